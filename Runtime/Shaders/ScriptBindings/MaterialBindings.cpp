/*
 * Carries the managed Material calls over to the native Material. Nearly every call first turns
 * its wrapper into a native object through Self, which throws when there is none, and then
 * forwards the values; optional object arguments go through NullSafe, which yields null instead.
 * Textures and buffers are handed on as ids, with 0 for none. SetPass is the one call with wider
 * effect: it checks the index and the quality level, applies the pass to the global context and
 * records the result in the shared ShaderLastSetPass. The constructors tie a new native material
 * to the managed object already being built.
 */
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/Logging.h"

namespace MaterialBindings
{
Material& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Material>(self);
}

// Optional engine-object arguments: a null or destroyed wrapper is no object.
template<class T>
T* NullSafe(ScriptingObjectPtr wrapper)
{
    void* native = GetCachedPtrFromScriptingObject(wrapper);
    // The untyped address is read as an Object first and only then narrowed to T, so any pointer
    // adjustment between the two classes is made by the compiler.
    return native != nullptr ? static_cast<T*>(static_cast<Object*>(native)) : nullptr;
}

// A pass marked for soft vegetation is skipped while the current quality level has it off.
bool IsPassEnabledAtQuality(const Material& material, int32_t pass)
{
    // Anything that cannot be looked up counts as enabled: no shader, no runtime form, no such
    // pass or no quality settings. Only a flagged pass under a quality level with soft vegetation
    // off gives false.
    const Shader* shader = material.GetShaderOrError();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr)
        return true;
    const Lumisyn::Pass* applied = runtime->GetActiveSubShader().GetPass(pass);
    if (applied == nullptr || (applied->flags & Lumisyn::kPassFlagSoftVegetation) == 0)
        return true;
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    return quality == nullptr || quality->GetCurrent().softVegetation;
}

ScriptingObjectPtr get_shader(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetShaderOrError());
}

void set_shader(ScriptingObjectPtr self, ScriptingObjectPtr shader)
{
    Self(self).SetShader(NullSafe<Shader>(shader));
}

void INTERNAL_CALL_SetColor(ScriptingObjectPtr self, int32_t id, const Vector4f* color)
{
    Self(self).SetColor(id, *color);
}

void INTERNAL_CALL_GetColor(ScriptingObjectPtr self, int32_t id, Vector4f* color)
{
    *color = Self(self).GetColor(id);
}

void SetTexture(ScriptingObjectPtr self, int32_t id, ScriptingObjectPtr texture)
{
    const Object* native = NullSafe<Object>(texture);
    // The material is given the texture's instance id and not its address, and a null or destroyed
    // texture becomes 0, which GetTexture reads back as null.
    Self(self).SetTexture(id, native != nullptr ? native->GetInstanceID() : 0);
}

ScriptingObjectPtr GetTexture(ScriptingObjectPtr self, int32_t id)
{
    const int32_t texture = Self(self).GetTexture(id);
    return texture != 0 ? GetOrCreateScriptingWrapper(Object::IDToPointer(texture)) : nullptr;
}

void Internal_GetTextureScaleAndOffset(ScriptingObjectPtr material, ScriptingStringPtr name, Vector4f* value)
{
    *value = Self(material).GetTextureScaleAndOffset(ScriptingStringToPropertyID(name));
}

// Scale and offset are one stored pair: each setter keeps the other half as it is.
void INTERNAL_CALL_SetTextureOffset(ScriptingObjectPtr material, ScriptingStringPtr name, const Vector2f* offset)
{
    Material& target = Self(material);
    const int32_t id = ScriptingStringToPropertyID(name);
    // The stored vector holds the scale in x and y and the offset in z and w. With (2, 2, 0, 0)
    // stored, setting the offset (0.5, 0) writes scale (2, 2) and offset (0.5, 0).
    const Vector4f current = target.GetTextureScaleAndOffset(id);
    target.SetTextureScaleOffset(id, Vector2f(current.x, current.y), *offset);
}

void INTERNAL_CALL_SetTextureScale(ScriptingObjectPtr material, ScriptingStringPtr name, const Vector2f* scale)
{
    Material& target = Self(material);
    const int32_t id = ScriptingStringToPropertyID(name);
    const Vector4f current = target.GetTextureScaleAndOffset(id);
    // The mirror of the offset setter: z and w are passed back unchanged as the offset.
    target.SetTextureScaleOffset(id, *scale, Vector2f(current.z, current.w));
}

void INTERNAL_CALL_SetMatrix(ScriptingObjectPtr self, int32_t id, const Matrix4x4f* matrix)
{
    Self(self).SetMatrix(id, *matrix);
}

void SetFloat(ScriptingObjectPtr self, int32_t id, float value)
{
    Self(self).SetFloat(id, value);
}

float GetFloat(ScriptingObjectPtr self, int32_t id)
{
    return Self(self).GetFloat(id);
}

// The buffer's native record sits in the managed buffer's first field.
void SetBufferImpl(ScriptingObjectPtr self, int32_t id, ScriptingObjectPtr buffer)
{
    // Self runs first, so a material without a native object throws before the buffer is looked
    // at.
    Material& target = Self(self);
    const ComputeBuffer* native = static_cast<const ComputeBuffer*>(GetCachedPtrFromScriptingObject(buffer));
    target.SetBuffer(id, native != nullptr ? int32_t(native->GetBufferId()) : 0);
}

bool HasProperty(ScriptingObjectPtr self, int32_t id)
{
    return Self(self).HasProperty(id);
}

int32_t get_passCount(ScriptingObjectPtr self)
{
    return Self(self).GetPassCount();
}

// True only when the pass was applied and gave a channel binding. A false answer can mean a bad
// index, a pass switched off by quality or a pass that Material::SetPass did not apply; only the
// first logs an error here.
bool SetPass(ScriptingObjectPtr self, int32_t pass)
{
    Material& material = Self(self);
    const int32_t count = material.GetPassCount();
    // Valid passes run from 0 to count - 1: with 3 passes, 2 is accepted while 3 and -1 are
    // refused. The check comes before the quality test because that test uses the index to fetch
    // the pass. Both early returns leave the last-set-pass record untouched.
    if (pass < 0 || pass >= count)
    {
        LogMessage(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.", pass,
                                material.GetName(), count)
                       .c_str(),
                   0, __FILE__, __LINE__, kLogModeError);
        return false;
    }
    if (!IsPassEnabledAtQuality(material, pass))
        return false;
    ShaderLastSetPass& last = GetShaderLastSetPass();
    const Shader* shader = material.GetShaderOrError();
    // The record keeps an id, so it holds no pointer to a shader that may be destroyed later.
    last.shaderInstanceID = shader != nullptr ? shader->GetInstanceID() : 0;
    // The passes were counted on the active sub-shader, so that is the one applied.
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // The binding points into the runtime shader's passes. Shader::ReleaseOwnedRuntimeShader
    // resets this field when it frees a runtime shader.
    last.channels = material.SetPass(pass, GetGlobalShaderPassContextForScripts(), subShader);
    return last.channels != nullptr;
}

int32_t get_renderQueue(ScriptingObjectPtr self)
{
    return Self(self).GetRenderQueue();
}

void set_renderQueue(ScriptingObjectPtr self, int32_t queue)
{
    Self(self).SetRenderQueue(queue);
}

// The managed object the constructor runs on becomes the new material's wrapper.
void Internal_CreateWithShader(ScriptingObjectPtr material, ScriptingObjectPtr shader)
{
    // The shader is resolved before anything is created, so a missing one throws without leaving a
    // material behind. If creation gives null, the managed object gets no native material from
    // this call.
    Material* created = Material::NewForShader(GetNativeObjectOrThrow<Shader>(shader), 0);
    if (created != nullptr)
        GetOrCreateScriptingWrapperLocked(*created, material);
}

void Internal_CreateWithMaterial(ScriptingObjectPtr material, ScriptingObjectPtr source)
{
    Material* created = Material::CreateWithMaterial(*GetNativeObjectOrThrow<Material>(source), 0);
    if (created != nullptr)
        GetOrCreateScriptingWrapperLocked(*created, material);
}

void CopyPropertiesFromMaterial(ScriptingObjectPtr self, ScriptingObjectPtr other)
{
    Material& target = Self(self);
    Material* source = NullSafe<Material>(other);
    // A missing source is an error in the log and not an exception, and the target keeps its
    // properties.
    if (source == nullptr)
    {
        LogMessage("Trying to copy properties from null material.", 0, __FILE__, __LINE__, kLogModeError);
        return;
    }
    target.CopyPropertiesFromMaterial(*source);
}

void EnableKeyword(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Self(self).EnableKeyword(ICallString::ToUTF8(name).c_str());
}

void DisableKeyword(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Self(self).DisableKeyword(ICallString::ToUTF8(name).c_str());
}

ScriptingArrayPtr get_shaderKeywords(ScriptingObjectPtr self)
{
    dynamic_array<core::string> names(kMemTempAlloc);
    Self(self).GetShaderKeywords(names);
    // The elements are references to strings, hence the pointer-sized element. The array is made
    // at its final length and filled by index, and a material with no keywords gives an empty
    // array, not null.
    ScriptingArrayPtr array = ScriptingArrayNew(&System::String::StaticClass(), sizeof(ScriptingObjectPtr), int64_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        ScriptingArraySetRef(array, int32_t(i), ScriptingStringNewWithLength(names[i].data(), names[i].size()));
    return array;
}
}

void RegisterMaterialBindings()
{
#define MATERIAL_BINDING(name) \
    RegisterInternalCall("VornaEngine.Material::" #name, reinterpret_cast<const void*>(&MaterialBindings::name))
    MATERIAL_BINDING(get_shader);
    MATERIAL_BINDING(set_shader);
    MATERIAL_BINDING(INTERNAL_CALL_SetColor);
    MATERIAL_BINDING(INTERNAL_CALL_GetColor);
    MATERIAL_BINDING(SetTexture);
    MATERIAL_BINDING(GetTexture);
    MATERIAL_BINDING(Internal_GetTextureScaleAndOffset);
    MATERIAL_BINDING(INTERNAL_CALL_SetTextureOffset);
    MATERIAL_BINDING(INTERNAL_CALL_SetTextureScale);
    MATERIAL_BINDING(INTERNAL_CALL_SetMatrix);
    MATERIAL_BINDING(SetFloat);
    MATERIAL_BINDING(GetFloat);
    MATERIAL_BINDING(SetBufferImpl);
    MATERIAL_BINDING(HasProperty);
    MATERIAL_BINDING(get_passCount);
    MATERIAL_BINDING(SetPass);
    MATERIAL_BINDING(get_renderQueue);
    MATERIAL_BINDING(set_renderQueue);
    MATERIAL_BINDING(Internal_CreateWithShader);
    MATERIAL_BINDING(Internal_CreateWithMaterial);
    MATERIAL_BINDING(CopyPropertiesFromMaterial);
    MATERIAL_BINDING(EnableKeyword);
    MATERIAL_BINDING(DisableKeyword);
    MATERIAL_BINDING(get_shaderKeywords);
#undef MATERIAL_BINDING
}
