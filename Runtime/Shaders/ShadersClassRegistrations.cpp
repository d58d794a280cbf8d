/*
 * Forwards to the static registration functions of three classes in a fixed order, keeping no
 * state.
 */
#include "Runtime/Shaders/ShadersClassRegistrations.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

void InvokeShadersClassRegistrations()
{
    Shader::StaticRegisterClassID();
    ScriptMapper::StaticRegisterClassID();
    Material::StaticRegisterClassID();
}
