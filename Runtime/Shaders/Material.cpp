/*
 * Builds the property sheet a material renders with, laying its saved values over the shader's
 * defaults, and keeps it with keywords, tags and state key in a reference-counted record. Others
 * may hold that record while it is in use, so changes first go through MakeSharedDataUnique, which
 * copies it when it is shared. Loading, resetting and changing the shader rebuild the sheet
 * through EnsurePropertiesBuilt, while keyword and state-property changes just mark it dirty.
 * PrepareSharedData does whatever rebuild or refresh is due before handing the record out.
 */
#include "Runtime/Shaders/Material.h"

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/MaterialTextureResolver.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace materialclass
{
IMPLEMENT_OBJECT_SERIALIZE(Material, s_MaterialTransfer);

constexpr uint32_t kBuiltinHideFlags = 61;

// CleanupBeforeDestroy empties whichever of these slots points at the material being destroyed, so
// none is left dangling.
Material* s_DefaultForRenderers = nullptr;
Material* s_DefaultStandard = nullptr;
Material* s_StencilWrite = nullptr;

// Interned at static initialisation: shader-data conversion recognises the stereo buffers by them.
const ShaderPropertyName kStereoGlobals("VornaStereoGlobals");
const ShaderPropertyName kStereoGlobalsLeftRight("VornaStereoGlobals_LeftRight");
const ShaderPropertyName kStereoEyeIndex("VornaStereoEyeIndex");
const ShaderPropertyName kEyeIndexLeft("VornaEyeIndex_Left");
const ShaderPropertyName kEyeIndexRight("VornaEyeIndex_Right");
const ShaderPropertyName kDrawCallInfo("VornaDrawCallInfo");

void CreateDefaultMaterialForRenderers()
{
    if (s_DefaultForRenderers != nullptr)
        return;
    Material* material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return;
    // Nothing is read from a file for this material, so Reset supplies the starting values before
    // AwakeFromLoad builds from them.
    material->Reset();
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    material->SetHideFlags(kBuiltinHideFlags);
    s_DefaultForRenderers = material;
}

void InitializeMaterialClass()
{
    RegisterObjectTransferFunctions(Material::kClassID, &s_MaterialTransfer);
    // Creation waits for graphics because building a material's properties can also create device
    // states, through RefreshPassState.
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Register(&CreateDefaultMaterialForRenderers);
    GetEngineCallbackRegistry().playerShutdown.Register(&Material::ClearAllLoadedProperties);
    Shader::SetDropCachedShaderHook(&Material::DropCachedShader);
}

// Undoes each registration of InitializeMaterialClass. The materials themselves are not deleted
// here; the slots are just forgotten.
void CleanupMaterialClass()
{
    RegisterObjectTransferFunctions(Material::kClassID, nullptr);
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Unregister(&CreateDefaultMaterialForRenderers);
    GetEngineCallbackRegistry().playerShutdown.Unregister(&Material::ClearAllLoadedProperties);
    Shader::SetDropCachedShaderHook(nullptr);
    s_DefaultForRenderers = nullptr;
    s_DefaultStandard = nullptr;
    s_StencilWrite = nullptr;
}

// Fills the caller's slot on first use and returns the same material afterwards. A name that
// cannot be found gives a material with the error shader, which then stays in the slot like any
// other.
Material* MaterialForNamedShader(Material*& slot, const char* name)
{
    if (slot != nullptr)
        return slot;
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->LookupShaderByName(name) : nullptr;
    if (shader == nullptr)
        shader = GetErrorShader();
    slot = Material::NewForShader(shader, kBuiltinHideFlags);
    return slot;
}

Lumisyn::RuntimeShader* RuntimeOf(const Shader* shader)
{
    return shader != nullptr ? shader->GetRuntimeShader() : nullptr;
}

ShaderPropertySheet* GlobalSheet()
{
    ShaderPassContext* context = GetGlobalShaderPassContext();
    return context != nullptr ? &context->properties : nullptr;
}
}

IMPLEMENT_OBJECT_CLASS(Material, &materialclass::InitializeMaterialClass, nullptr, &materialclass::CleanupMaterialClass)

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Material::~Material()
{
    ReleaseSharedData();
}

// Gives up this material's reference only; a record that someone else retained lives on until they
// release it.
void Material::ReleaseSharedData()
{
    if (m_SharedData != nullptr)
        m_SharedData->Release(kMemMaterial);
    m_SharedData = nullptr;
}

void Material::CleanupBeforeDestroy()
{
    // A record a render loop still holds stays as it was; only the sole owner clears it.
    if (m_SharedData != nullptr && m_SharedData->GetRefCount() == 1)
        m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, false);
    ReleaseSharedData();
    if (materialclass::s_DefaultForRenderers == this)
        materialclass::s_DefaultForRenderers = nullptr;
    if (materialclass::s_DefaultStandard == this)
        materialclass::s_DefaultStandard = nullptr;
    if (materialclass::s_StencilWrite == this)
        materialclass::s_StencilWrite = nullptr;
    Super::CleanupBeforeDestroy();
}

int64_t Material::GetRuntimeMemorySize() const
{
    int64_t size = Super::GetRuntimeMemorySize();
    if (IsPropertiesBuilt())
        size += int64_t(m_SharedData->properties.GetSerializedSize()) + 152;
    return size;
}

SharedMaterialData& Material::EnsureSharedData()
{
    if (m_SharedData == nullptr)
        m_SharedData = VORNA_NEW(SharedMaterialData, kMemMaterial)();
    return *m_SharedData;
}

// Copy on write: a count of 1 means this material is the sole holder and may write in place.
// Otherwise it moves to a private copy and the other holders keep the values they had. References
// into the old record, such as to its sheet, must be taken again after this call.
void Material::MakeSharedDataUnique()
{
    if (m_SharedData == nullptr || m_SharedData->GetRefCount() == 1)
        return;
    SharedMaterialData* copy = VORNA_NEW(SharedMaterialData, kMemMaterial)(*m_SharedData);
    // Released after the copy is made, because this reference keeps the source alive while it is
    // being read.
    m_SharedData->Release(kMemMaterial);
    m_SharedData = copy;
}

Shader* Material::GetShader() const
{
    return m_Shader.Get();
}

Shader* Material::GetShaderOrError() const
{
    Shader* shader = GetShader();
    return shader != nullptr ? shader : GetErrorShader();
}

// Does not fall back to the error shader, so a material without a usable shader gets null.
const ShaderPropertySheet* Material::GetShaderDefaultsForWrite() const
{
    const Lumisyn::RuntimeShader* runtime = materialclass::RuntimeOf(GetShader());
    return runtime != nullptr ? runtime->GetDefaults() : nullptr;
}

// Adds the shader's properties that the material has no saved value for. emplace leaves existing
// keys alone: with 0.5 saved for one float and defaults of 1 for it and 2 for another, the saved
// floats become 0.5 and 2. Each kind occupies one index range, which ends where the next kind
// starts.
void Material::CompleteSavedPropertiesFromDefaults(const ShaderPropertySheet& defaults)
{
    const dynamic_array<int32_t>& ids = defaults.GetIds();
    const dynamic_array<uint32_t>& descriptors = defaults.GetDescriptors();
    for (int32_t i = defaults.GetRangeStart(kShaderPropFloat); i < defaults.GetRangeStart(kShaderPropFloat + 1); ++i)
        m_SavedProperties.floats.emplace(ids[i], defaults.GetFloat(i));
    for (int32_t i = defaults.GetRangeStart(kShaderPropVector); i < defaults.GetRangeStart(kShaderPropVector + 1); ++i)
    {
        // Companion vectors are not saved as colours of their own.
        if ((descriptors[i] & kShaderPropCompanionFlag) == 0)
            m_SavedProperties.colors.emplace(ids[i], MaterialColor::FromVector(defaults.GetVector(i)));
    }
    for (int32_t i = defaults.GetRangeStart(kShaderPropTexture); i < defaults.GetRangeStart(kShaderPropTexture + 1); ++i)
    {
        if (m_SavedProperties.texEnvs.count(ids[i]) != 0)
            continue;
        // x and y are the scale, z and w the offset: (2, 2, 0.5, 0) gives scale 2, 2 and offset
        // 0.5, 0. The texture reference is left unset, which ApplySavedProperties takes to mean
        // the shader's default texture.
        const Vector4f st = defaults.GetTextureScaleOffset(ids[i]);
        MaterialTexEnv env;
        env.scale = MaterialVector2{st.x, st.y};
        env.offset = MaterialVector2{st.z, st.w};
        m_SavedProperties.texEnvs.emplace(ids[i], env);
    }
}

// Writes only properties the sheet already has. Values saved under another shader are therefore
// ignored but not lost, and take effect again if a shader that declares them is assigned.
void Material::ApplySavedProperties(ShaderPropertySheet& sheet) const
{
    for (const auto& [id, value] : m_SavedProperties.floats)
    {
        if (sheet.FindIndex(kShaderPropFloat, id) >= 0)
            sheet.SetFloat(id, value);
    }
    for (const auto& [id, value] : m_SavedProperties.colors)
    {
        if (sheet.FindIndex(kShaderPropVector, id) >= 0)
            sheet.SetVector(id, value.ToVector());
    }
    for (const auto& [id, env] : m_SavedProperties.texEnvs)
    {
        if (sheet.FindIndex(kShaderPropTexture, id) < 0)
            continue;
        sheet.SetTextureScaleOffset(id, env.scale.x, env.scale.y, env.offset.x, env.offset.y);
        // Without a saved texture the sheet keeps the one copied from the defaults, although the
        // saved scale and offset above still apply.
        if (env.texture.GetInstanceID() == 0)
            continue;
        // The texture is loaded on demand: one not in memory (unloaded, or not yet read from its
        // file) is read before the sheet takes its device texture.
        PPtrBase::Dereference(env.texture.GetInstanceID());
        AssignMaterialTexture(sheet, id, env.texture.GetInstanceID());
    }
}

// Copies the defaults first, because ApplySavedProperties skips ids the sheet lacks, and then lays
// the saved values over them. A missing shader is replaced by the error shader. If that has no
// runtime shader either, nothing changes and the record may still be null.
void Material::EnsurePropertiesBuilt()
{
    Shader* shader = GetShaderOrError();
    const Lumisyn::RuntimeShader* runtime = materialclass::RuntimeOf(shader);
    if (runtime == nullptr)
        return;
    EnsureSharedData();
    MakeSharedDataUnique();
    ShaderPropertySheet& sheet = m_SharedData->properties;
    if (const ShaderPropertySheet* defaults = runtime->GetDefaults())
    {
        sheet.CopyFrom(*defaults);
        CompleteSavedPropertiesFromDefaults(*defaults);
    }
    else
    {
        sheet.Clear(false);
    }
    ApplySavedProperties(sheet);
    m_SharedData->shader = shader;
    // Set before RefreshPassState, which computes nothing for a record that is not built.
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, true);
    m_SharedData->material = GetInstanceID();
    RefreshPassState();
}

// Recomputes what depends on keywords and property values: the shadow caster's parameter hash and
// the render-state key.
void Material::RefreshPassState()
{
    MakeSharedDataUnique();
    if (m_SharedData == nullptr)
        return;
    // Cleared and zeroed before the early return, so a material without its own runtime shader
    // ends up with hash and key 0 and is not refreshed again on each use. The error shader is not
    // consulted here.
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, false);
    m_SharedData->shadowCasterHash = 0;
    m_SharedData->stateKey = 0;
    Shader* shader = GetShader();
    Lumisyn::RuntimeShader* runtime = materialclass::RuntimeOf(shader);
    if (runtime == nullptr || !m_SharedData->IsBuilt())
        return;
    ShaderPassContext* context = GetGlobalShaderPassContext();
    const ShaderPropertySheet* global = materialclass::GlobalSheet();
    if (Lumisyn::Pass* caster = shader->GetShadowCasterPass(); caster != nullptr && context != nullptr)
        m_SharedData->shadowCasterHash = caster->ComputeParameterHash(m_SharedData->keywords, &m_SharedData->properties, *context);
    m_SharedData->stateKey = Lumisyn::ComputeStateKey(runtime->GetStatePropertyIds(), &m_SharedData->properties, global);
    // Runs after the key is computed, since the device states are prepared for exactly that key
    // and these property values.
    runtime->EnsureDeviceStates(int32_t(m_SharedData->stateKey), &m_SharedData->properties, global);
}

// A changed value makes the state dirty only if the shadow caster or the render state reads that
// property; for others the hash and key still hold. A record that is not built is left alone,
// because building it refreshes everything.
void Material::MarkStateDirtyForProperty(int32_t id)
{
    Shader* shader = GetShader();
    Lumisyn::RuntimeShader* runtime = materialclass::RuntimeOf(shader);
    if (runtime == nullptr || !IsPropertiesBuilt())
        return;
    MakeSharedDataUnique();
    m_SharedData->shader = shader;
    const auto contains = [id](const dynamic_array<int32_t>& ids) {
        for (int32_t candidate : ids)
        {
            if (candidate == id)
                return true;
        }
        return false;
    };
    const Lumisyn::Pass* caster = shader->GetShadowCasterPass();
    // The caster's list grows as GPU programs are created for the pass, so it is looked up afresh
    // on each change.
    if ((caster != nullptr && contains(caster->drawTimePropertyIds)) || contains(runtime->GetStatePropertyIds()))
        m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

// Building comes before the dirty test because a build already refreshes the state, leaving the
// second step for records that were built earlier. Returns null when no record exists and none
// could be made.
SharedMaterialData* Material::PrepareSharedData()
{
    if (m_SharedData == nullptr || !m_SharedData->IsBuilt() || m_SharedData->shader == nullptr)
        EnsurePropertiesBuilt();
    if (m_SharedData == nullptr)
        return nullptr;
    if (m_SharedData->IsDirty())
        RefreshPassState();
    return m_SharedData;
}

// The caller must release the reference. While it is held, a change to the material goes to a new
// copy, so the caller's record keeps its values.
SharedMaterialData* Material::RetainSharedData()
{
    SharedMaterialData* data = PrepareSharedData();
    if (data != nullptr)
        data->AddRef();
    return data;
}

// Never builds or refreshes: a missing, unbuilt or dirty record gives null, so PrepareSharedData
// has to run beforehand. A record that is returned carries a reference for the caller to release.
SharedMaterialData* Material::GetSharedDataForRender()
{
    if (m_SharedData == nullptr || !m_SharedData->IsBuilt() || m_SharedData->IsDirty())
        return nullptr;
    m_SharedData->AddRef();
    return m_SharedData;
}

// The saved properties are untouched, so the next PrepareSharedData can rebuild the sheet from
// them.
void Material::ClearProperties()
{
    MakeSharedDataUnique();
    if (m_SharedData == nullptr)
        return;
    m_SharedData->properties.Clear(false);
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, false);
}

void Material::ClearAllLoadedProperties()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, materials, false);
    for (Object* object : materials)
        static_cast<Material*>(object)->ClearProperties();
}

// Redirects every material whose record still points at the given shader. If the error shader is
// not loaded the pointer becomes null, which PrepareSharedData treats as a reason to rebuild.
void Material::DropCachedShader(Shader* shader)
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, materials, false);
    for (Object* object : materials)
    {
        Material& material = *static_cast<Material*>(object);
        if (material.m_SharedData == nullptr)
            continue;
        material.MakeSharedDataUnique();
        if (material.m_SharedData->shader == shader)
            material.m_SharedData->shader = GetErrorShaderIfLoaded();
    }
}

void Material::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    EnsureSharedData();
    MakeSharedDataUnique();
    // Keywords are restored before the build because the shadow caster's hash is computed from
    // them.
    ShaderKeywordSetFromString(m_ShaderKeywords.c_str(), m_SharedData->keywords);
    m_SharedData->properties.Clear(false);
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, false);
    EnsurePropertiesBuilt();
}

void Material::Reset()
{
    Super::Reset();
    EnsureSharedData();
    MakeSharedDataUnique();
    m_SharedData->properties.Clear(false);
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, false);
    // Emptied before ResetSettings rebuilds, so the material ends up with the shader's defaults as
    // its saved values.
    m_SavedProperties.Clear();
    Shader* shader = GetShader();
    m_SharedData->shader = shader;
    // With neither a shader nor the error shader there is nothing to build from, and the record
    // stays unbuilt.
    if (shader == nullptr && GetErrorShader() == nullptr)
        return;
    ResetSettings();
}

// Drops the queue and RenderType overrides but keeps the saved properties. A change of shader
// therefore carries over the values of properties that both shaders declare.
void Material::ResetSettings()
{
    m_CustomRenderQueue = -1;
    EnsureSharedData();
    MakeSharedDataUnique();
    m_SharedData->RemoveTag(ShaderTagMap::GetTagId("RenderType"));
    // Read back from the string, which EnableKeyword and DisableKeyword keep up to date; a keyword
    // missing from it would be lost here.
    ShaderKeywordSetFromString(m_ShaderKeywords.c_str(), m_SharedData->keywords);
    EnsurePropertiesBuilt();
}

void Material::SetShader(Shader* shader)
{
    // Assigned first, because ResetSettings builds from the current shader.
    m_Shader = PPtr<Shader>(shader);
    ResetSettings();
}

// Any override from 0 up wins, so 0 is a real queue and -1 means the shader decides. Without a
// runtime shader the result is 2000.
int32_t Material::GetRenderQueue() const
{
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    const Lumisyn::RuntimeShader* runtime = materialclass::RuntimeOf(GetShaderOrError());
    return runtime != nullptr ? runtime->renderQueue : 2000;
}

// Looks at the assigned shader alone, so a material that falls back to the error shader counts as
// missing.
bool Material::IsShaderMissingOrUnsupported() const
{
    const Shader* shader = GetShader();
    return shader == nullptr || !shader->IsSupported();
}

// A null or empty value removes the material's own tag instead of storing an empty one.
void Material::SetTag(const char* tag, const char* value)
{
    EnsureSharedData();
    MakeSharedDataUnique();
    const int32_t tagId = ShaderTagMap::GetTagId(tag);
    if (value == nullptr || value[0] == '\0')
        m_SharedData->RemoveTag(tagId);
    else
        m_SharedData->SetTag(tagId, ShaderTagMap::GetTagId(value));
}

// Searches the material's own tags and not the shader's; a tag that is not set gives an empty
// string, never null.
const char* Material::GetTag(const char* tag) const
{
    if (m_SharedData == nullptr)
        return "";
    const int32_t value = m_SharedData->GetTag(ShaderTagMap::GetTagId(tag));
    return value >= 0 ? ShaderTagMap::GetTagName(value) : "";
}

// Adds to the tags already present; those not named in the map stay.
void Material::ReadTags(const std::map<core::string, core::string>& tags)
{
    EnsureSharedData();
    MakeSharedDataUnique();
    for (const auto& [key, value] : tags)
        m_SharedData->SetTag(ShaderTagMap::GetTagId(key.c_str()), ShaderTagMap::GetTagId(value.c_str()));
}

void Material::WriteTags(std::map<core::string, core::string>& tags) const
{
    if (m_SharedData == nullptr)
        return;
    // emplace keeps an entry the map already has under the same name.
    for (const MaterialTag& tag : m_SharedData->tags)
        tags.emplace(ShaderTagMap::GetTagName(tag.tagId), ShaderTagMap::GetTagName(tag.valueId));
}

void Material::EnableKeyword(const char* name)
{
    EnsureSharedData();
    MakeSharedDataUnique();
    const int32_t index = ShaderKeywordMap::Create(name);
    // An already enabled keyword returns early, so repeated calls do not cause a refresh.
    if (m_SharedData->keywords.IsEnabled(index))
        return;
    m_SharedData->keywords.Enable(index);
    // Keeps the saved string in step with the set. The dirty flag that follows is needed because
    // the shadow caster's hash depends on the keywords.
    ShaderKeywordSetToString(m_SharedData->keywords, m_ShaderKeywords);
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

void Material::DisableKeyword(const char* name)
{
    EnsureSharedData();
    MakeSharedDataUnique();
    const int32_t index = ShaderKeywordMap::Create(name);
    // A keyword that is not enabled leaves the string and the state as they are.
    if (!m_SharedData->keywords.IsEnabled(index))
        return;
    m_SharedData->keywords.Disable(index);
    ShaderKeywordSetToString(m_SharedData->keywords, m_ShaderKeywords);
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

bool Material::IsKeywordEnabled(const char* name) const
{
    return m_SharedData != nullptr && m_SharedData->keywords.IsEnabled(ShaderKeywordMap::Create(name));
}

void Material::GetShaderKeywords(dynamic_array<core::string>& names) const
{
    names.clear();
    if (m_SharedData != nullptr)
        ShaderKeywordSetToNames(m_SharedData->keywords, names);
}

// Null until the graphics callback has created it; unlike the two getters below, this one creates
// nothing.
Material* Material::GetDefaultMaterialForRenderers()
{
    return materialclass::s_DefaultForRenderers;
}

Material* Material::GetDefaultStandardMaterial()
{
    return materialclass::MaterialForNamedShader(materialclass::s_DefaultStandard, "Standard");
}

Material* Material::GetStencilWriteMaterial()
{
    return materialclass::MaterialForNamedShader(materialclass::s_StencilWrite, "Hidden/Internal-StencilWrite");
}
