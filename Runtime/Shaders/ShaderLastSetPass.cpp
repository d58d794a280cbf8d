/*
 * Hands out one shared record by reference, built on first call.
 */
#include "Runtime/Shaders/ShaderLastSetPass.h"

ShaderLastSetPass& GetShaderLastSetPass()
{
    static ShaderLastSetPass s_LastSetPass;
    return s_LastSetPass;
}
