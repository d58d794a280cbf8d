/*
 * Hands out the one shared hook table, built on first call.
 */
#include "Runtime/Misc/ProceduralWorkHooks.h"

ProceduralWorkHooks& GetProceduralWorkHooks()
{
    static ProceduralWorkHooks s_Hooks;
    return s_Hooks;
}
