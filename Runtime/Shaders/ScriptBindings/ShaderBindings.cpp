/*
 * Serves the managed Shader calls and holds two helpers the material bindings share: the
 * name-to-id conversion and access to the global pass context. Global colors and floats are
 * written to that context's property sheet, and it is the same context MaterialBindings::SetPass
 * hands to a material. Find goes through the ScriptMapper, so legacy names work from script too.
 */
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

int32_t ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    if (ICallString::IsNull(name))
        return -1;
    int32_t id = -1;
    ShaderPropertyName::Init(&id, ICallString::ToUTF8(name).c_str());
    return id;
}

ShaderPassContext& GetGlobalShaderPassContextForScripts()
{
    // CreateShared has to install the global context, because the pointer is read again and
    // dereferenced straight after.
    if (GetGlobalShaderPassContext() == nullptr)
        ShaderPropertySheet::CreateShared();
    return *GetGlobalShaderPassContext();
}

namespace ShaderBindings
{
ShaderPropertySheet& GlobalSheet()
{
    return GetGlobalShaderPassContextForScripts().properties;
}

ScriptingObjectPtr Find(ScriptingStringPtr name)
{
    ScriptMapper* mapper = GetScriptMapper();
    if (mapper == nullptr)
        return nullptr;
    return GetOrCreateScriptingWrapper(mapper->LookupShaderByName(ICallString::ToUTF8(name)));
}

bool get_isSupported(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<Shader>(self)->IsSupported();
}

bool get_disableBatching(ScriptingObjectPtr self)
{
    // The mode has more than two values, and any nonzero one reads as true here.
    // Shader::IsBatchingDisabled is the test that also weighs the LOD fade.
    return GetNativeObjectOrThrow<Shader>(self)->GetDisableBatchingMode() != 0;
}

void INTERNAL_CALL_SetGlobalColor(int32_t id, const Vector4f* color)
{
    GlobalSheet().SetVector(id, *color);
}

void SetGlobalFloat(int32_t id, float value)
{
    GlobalSheet().SetFloat(id, value);
}

int32_t PropertyToID(ScriptingStringPtr name)
{
    return ScriptingStringToPropertyID(name);
}
}

void RegisterShaderBindings()
{
#define SHADER_BINDING(name) RegisterInternalCall("VornaEngine.Shader::" #name, reinterpret_cast<const void*>(&ShaderBindings::name))
    SHADER_BINDING(Find);
    SHADER_BINDING(get_isSupported);
    SHADER_BINDING(get_disableBatching);
    SHADER_BINDING(INTERNAL_CALL_SetGlobalColor);
    SHADER_BINDING(SetGlobalFloat);
    SHADER_BINDING(PropertyToID);
#undef SHADER_BINDING
}
