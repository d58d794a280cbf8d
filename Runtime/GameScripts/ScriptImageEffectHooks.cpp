/*
 * Hands out one shared hook table, created unset on first call.
 */
#include "Runtime/GameScripts/ScriptImageEffectHooks.h"

ScriptImageEffectHooks& GetScriptImageEffectHooks()
{
    static ScriptImageEffectHooks s_Hooks;
    return s_Hooks;
}
