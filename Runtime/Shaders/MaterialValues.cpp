// Material property setters and getters, copying between materials, creation and pass application.
#include "Runtime/Shaders/Material.h"

#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/MaterialTextureResolver.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/Logging.h"

namespace materialvalues
{
Material::CloneMaterialHook s_CloneMaterial = nullptr;
}

// Returns whether the sheet is built. On false the record still exists, which is why the setters
// and getters go through m_SharedData without a null test.
bool Material::PrepareForChange()
{
    // A built record without a shader counts as not ready, so the build is tried again at each
    // call until the record has one.
    if (m_SharedData == nullptr || !m_SharedData->IsBuilt() || m_SharedData->shader == nullptr)
        EnsurePropertiesBuilt();
    // The build may have produced nothing, for example without a usable shader; this still
    // provides a record to write into.
    EnsureSharedData();
    // Comes last so that the copy is taken from the finished record. It can replace m_SharedData,
    // so a pointer or reference into the record taken before this call must not be used after it.
    MakeSharedDataUnique();
    return m_SharedData->IsBuilt();
}

// The pattern of the value setters: prepare the record, update the saved entry if there is one,
// write the sheet, then mark the state that depends on the property. The sheet takes the value
// even when no saved entry exists.
void Material::SetFloat(int32_t id, float value)
{
    PrepareForChange();
    if (auto found = m_SavedProperties.floats.find(id); found != m_SavedProperties.floats.end())
        found->second = value;
    m_SharedData->properties.SetFloat(id, value);
    MarkStateDirtyForProperty(id);
}

void Material::SetColor(int32_t id, const Vector4f& color)
{
    PrepareForChange();
    if (auto found = m_SavedProperties.colors.find(id); found != m_SavedProperties.colors.end())
        found->second = MaterialColor::FromVector(color);
    m_SharedData->properties.SetVector(id, color);
    MarkStateDirtyForProperty(id);
}

void Material::SetFloatArrayElement(int32_t id, int32_t component, float value)
{
    // Tested before the preparation, so a bad component neither builds nor copies the record.
    if (component < 0 || component > 3)
        return;
    PrepareForChange();
    if (auto found = m_SavedProperties.colors.find(id); found != m_SavedProperties.colors.end())
        (&found->second.r)[component] = value;
    m_SharedData->properties.SetFloatElement(id, component, Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 0, value);
    MarkStateDirtyForProperty(id);
}

// The saved maps have no place for matrices, so the value lives in the built sheet only and
// Transfer does not write it.
void Material::SetMatrix(int32_t id, const Matrix4x4f& matrix)
{
    PrepareForChange();
    m_SharedData->properties.SetMatrix(id, matrix);
    MarkStateDirtyForProperty(id);
}

// The saved reference is updated whether or not the sheet could be built. The device texture is
// bound only when the shader has its runtime form.
void Material::SetTexture(int32_t id, int32_t textureInstanceID)
{
    const bool built = PrepareForChange();
    if (auto found = m_SavedProperties.texEnvs.find(id); found != m_SavedProperties.texEnvs.end())
        found->second.texture = MaterialTextureRef(textureInstanceID);
    if (built && GetShader() != nullptr && GetShader()->GetRuntimeShader() != nullptr)
    {
        // Makes sure the sheet has the texture property before the resolved texture, or none, is
        // written to it.
        m_SharedData->properties.FindOrAddTexture(id);
        AssignMaterialTexture(m_SharedData->properties, id, textureInstanceID);
    }
    MarkStateDirtyForProperty(id);
}

// Leaves the saved entry alone, so the texture and scale given here are not serialized and
// GetTexture goes on returning the saved reference.
void Material::SetTextureIdAndScaleNoSize(int32_t id, TextureID texture, int32_t dimension, const Vector2f& scale)
{
    PrepareForChange();
    m_SharedData->properties.SetTextureId(id, texture, dimension);
    m_SharedData->properties.SetTextureScaleOffset(id, scale.x, scale.y, 0.0f, 0.0f);
    MarkStateDirtyForProperty(id);
}

void Material::SetTextureScaleOffset(int32_t id, const Vector2f& scale, const Vector2f& offset)
{
    PrepareForChange();
    if (auto found = m_SavedProperties.texEnvs.find(id); found != m_SavedProperties.texEnvs.end())
    {
        found->second.scale = MaterialVector2{scale.x, scale.y};
        found->second.offset = MaterialVector2{offset.x, offset.y};
    }
    m_SharedData->properties.SetTextureScaleOffset(id, scale.x, scale.y, offset.x, offset.y);
    MarkStateDirtyForProperty(id);
}

void Material::SetTextureScaleOffsetElement(int32_t id, int32_t component, float value)
{
    if (component < 0 || component > 3)
        return;
    PrepareForChange();
    if (auto found = m_SavedProperties.texEnvs.find(id); found != m_SavedProperties.texEnvs.end())
    {
        MaterialTexEnv& env = found->second;
        // The same order as the vector from GetTextureScaleAndOffset: 0 and 1 are the scale, 2 and
        // 3 the offset. Component 2 with value 0.5 sets offset.x to 0.5 and keeps the other three.
        float* const slots[4] = {&env.scale.x, &env.scale.y, &env.offset.x, &env.offset.y};
        *slots[component] = value;
    }
    m_SharedData->properties.SetTextureScaleOffsetComponent(id, component, value);
    MarkStateDirtyForProperty(id);
}

// Like a matrix, a buffer handle has no saved entry and is held by the sheet alone.
void Material::SetBuffer(int32_t id, int32_t handle)
{
    PrepareForChange();
    m_SharedData->properties.SetBuffer(id, handle);
    MarkStateDirtyForProperty(id);
}

// Not const, because reading prepares the record as a setter does: it can trigger a build and,
// while a render loop retains the record, a copy. The value comes from the sheet, and an id
// without a float property gives 0.
float Material::GetFloat(int32_t id)
{
    PrepareForChange();
    const int32_t index = m_SharedData->properties.FindIndex(kShaderPropFloat, id);
    return index >= 0 ? m_SharedData->properties.GetFloat(index) : 0.0f;
}

Vector4f Material::GetColor(int32_t id)
{
    PrepareForChange();
    const int32_t index = m_SharedData->properties.FindIndex(kShaderPropVector, id);
    return index >= 0 ? m_SharedData->properties.GetVector(index) : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
}

// Reads the saved map without building anything, so a texture set for an id that has no saved
// entry is not reported here.
int32_t Material::GetTexture(int32_t id) const
{
    auto found = m_SavedProperties.texEnvs.find(id);
    return found != m_SavedProperties.texEnvs.end() ? found->second.texture.GetInstanceID() : 0;
}

Vector4f Material::GetTextureScaleAndOffset(int32_t id)
{
    PrepareForChange();
    // The sheet is asked first, then the saved entry, which can still answer when the sheet lacks
    // the property; the identity is the last resort.
    if (m_SharedData->properties.FindIndex(kShaderPropTexture, id) >= 0)
        return m_SharedData->properties.GetTextureScaleOffset(id);
    if (auto found = m_SavedProperties.texEnvs.find(id); found != m_SavedProperties.texEnvs.end())
        return Vector4f(found->second.scale.x, found->second.scale.y, found->second.offset.x, found->second.offset.y);
    return Vector4f(1.0f, 1.0f, 0.0f, 0.0f);
}

bool Material::HasProperty(int32_t id)
{
    PrepareForChange();
    return m_SharedData->properties.HasProperty(id);
}

// Copies keywords, queue, lightmap flags and tags. The shader, the saved values and the sheet's
// values stay as they are, and the state is not marked dirty here.
void Material::CopySettingsFrom(Material& source)
{
    // The keyword set and the tags are read from the source's record, so it has to be built first.
    if (!source.IsPropertiesBuilt())
        source.EnsurePropertiesBuilt();
    EnsureSharedData();
    MakeSharedDataUnique();
    m_ShaderKeywords = source.m_ShaderKeywords;
    m_CustomRenderQueue = source.m_CustomRenderQueue;
    m_LightmapFlags = source.m_LightmapFlags;
    // Without a source record this material keeps its own keyword set and tags, although the
    // keyword text above has been replaced.
    if (source.m_SharedData != nullptr)
    {
        m_SharedData->keywords = source.m_SharedData->keywords;
        m_SharedData->tags = source.m_SharedData->tags;
    }
}

// Takes over the saved values, the sheet and the settings, but not the shader: m_Shader stays this
// material's own.
void Material::CopyPropertiesFromMaterial(Material& source)
{
    if (&source == this)
        return;
    m_SavedProperties = source.m_SavedProperties;
    if (!source.IsPropertiesBuilt())
        source.EnsurePropertiesBuilt();
    EnsureSharedData();
    MakeSharedDataUnique();
    if (source.m_SharedData != nullptr)
        m_SharedData->properties.CopyFrom(source.m_SharedData->properties);
    // Set by hand because the sheet was filled by copying. Otherwise the next PrepareForChange
    // would see an unbuilt record and start a build over the copied values.
    m_SharedData->SetFlag(SharedMaterialData::kPropertiesBuilt, true);
    CopySettingsFrom(source);
    // While this flag is set, GetSharedDataForRender returns null, so the render path does not
    // pick up the record before its state has been refreshed.
    m_SharedData->SetFlag(SharedMaterialData::kStateDirty, true);
}

Material* Material::CreateRuntime()
{
    Material* material = static_cast<Material*>(Object::Produce(kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    material->Reset();
    material->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return material;
}

Material* Material::NewForShader(Shader* shader, uint32_t hideFlags)
{
    Material* material = CreateRuntime();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    // A null shader is accepted and gives an empty name.
    material->SetName(shader != nullptr ? shader->GetName() : "");
    // Has to be in place before the build, which takes its shader from here.
    material->m_Shader = PPtr<Shader>(shader);
    material->EnsurePropertiesBuilt();
    return material;
}

Material* Material::CreateWithMaterial(Material& source, uint32_t hideFlags)
{
    Material* material = CreateRuntime();
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    // Entries are merged over whatever creation left in the maps, replacing those with the same
    // id. This is done before the build so that the new sheet picks them up. Values that exist
    // only in the source's sheet, such as matrices, are not carried over.
    for (const auto& entry : source.m_SavedProperties.texEnvs)
        material->m_SavedProperties.texEnvs[entry.first] = entry.second;
    for (const auto& entry : source.m_SavedProperties.floats)
        material->m_SavedProperties.floats[entry.first] = entry.second;
    for (const auto& entry : source.m_SavedProperties.colors)
        material->m_SavedProperties.colors[entry.first] = entry.second;
    material->EnsurePropertiesBuilt();
    // Runs after the build, so the source's keywords and tags replace those the build put in the
    // record.
    material->CopySettingsFrom(source);
    return material;
}

void Material::SetCloneMaterialHook(CloneMaterialHook clone)
{
    materialvalues::s_CloneMaterial = clone;
}

Material* Material::InstantiateForRenderer(Material* material, int32_t rendererInstanceID, bool quiet)
{
    Material* source = material != nullptr ? material : GetDefaultStandardMaterial();
    if (source == nullptr)
        return nullptr;
    // Asking again for the same renderer returns the instance it already owns. Id 0 is excluded
    // because m_OwnerRenderer is 0 for a material without an owner, which would otherwise match
    // and be handed out uncopied.
    if (source->m_OwnerRenderer == rendererInstanceID && rendererInstanceID != 0)
        return source;
    // Only reports; the copy is made all the same.
    if (!quiet && !IsWorldPlaying())
    {
        LogMessage("Instantiating material due to calling renderer.material during edit mode. This will leak materials into "
                   "the scene. You most likely want to use renderer.sharedMaterial instead.",
                   0, __FILE__, __LINE__, kLogModeError, rendererInstanceID);
    }
    if (!source->IsPropertiesBuilt())
        source->EnsurePropertiesBuilt();
    // A procedural material's copy carries its procedural part, made by its module.
    Material* copy = source->GetClassID() == kProceduralMaterialClassID && materialvalues::s_CloneMaterial != nullptr
                         ? materialvalues::s_CloneMaterial(*source)
                         : CreateRuntime();
    if (copy == nullptr)
        return nullptr;
    // The suffix is added each time: "Rock" becomes "Rock (Instance)", and copying that for
    // another renderer gives "Rock (Instance) (Instance)".
    copy->SetName((core::string(source->GetName()) + " (Instance)").c_str());
    copy->m_Shader = source->m_Shader;
    copy->m_OwnerRenderer = rendererInstanceID;
    // Gives up the record the copy got at creation before the pointer is overwritten; its
    // reference would be lost otherwise.
    copy->ReleaseSharedData();
    if (source->m_SharedData != nullptr)
    {
        // A record of its own, not a shared one, so later changes to the copy don't reach the
        // source. It carries the whole sheet, including values that have no saved entry.
        copy->m_SharedData = VORNA_NEW(SharedMaterialData, kMemMaterial)(*source->m_SharedData);
        // The duplicated record still names the source, so it is pointed at the copy.
        copy->m_SharedData->material = copy->GetInstanceID();
    }
    copy->CopySettingsFrom(*source);
    copy->m_SavedProperties = source->m_SavedProperties;
    return copy;
}

// Counts the passes of the active sub-shader. SetPass checks its index against the sub-shader it
// is given, so the two ranges can differ.
int32_t Material::GetPassCount() const
{
    const Shader* shader = GetShaderOrError();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->GetActiveSubShader().GetPassCount() : 0;
}

// Returns null, with nothing applied, when there is no runtime shader or either index is out of
// range.
const VertexInputBindings* Material::SetPass(int32_t passIndex, ShaderPassContext& context, int32_t subShaderIndex)
{
    Shader* shader = GetShaderOrError();
    Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
        return nullptr;
    Lumisyn::SubShader& subShader = runtime->GetSubShader(subShaderIndex);
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return nullptr;
    return ApplyPassWithShader(*subShader.GetPass(passIndex), context, shader, passIndex);
}

namespace materialpass
{
// Applies the pass with the record's values and keywords ORed into the context's, restored after.
const VertexInputBindings* Apply(const SharedMaterialData& data, ShaderPassContext& context, const Shader* shader,
                                 Lumisyn::Pass& pass, Lumisyn::SubProgram** outSubPrograms)
{
    // The context outlives this call, so without the restore one material's keywords would leak
    // into the next pass. With A on in the context and B in the record, the pass sees A and B, and
    // the context ends with A alone.
    const ShaderKeywordSet saved = context.keywords;
    context.keywords |= data.keywords;
    const VertexInputBindings* result = pass.ApplyPass(data.stateKey, &data.properties, context, shader, outSubPrograms);
    context.keywords = saved;
    return result;
}
}

const VertexInputBindings* Material::ApplyPassWithShader(Lumisyn::Pass& pass, ShaderPassContext& context, Shader* shader,
                                                         int32_t passIndex)
{
    (void)passIndex;
    // Builds and refreshes first, so the state key and values handed to the pass are current. When
    // nothing can be built the pass is not applied and the result is null.
    SharedMaterialData* data = PrepareSharedData();
    return data != nullptr ? materialpass::Apply(*data, context, shader, pass, nullptr) : nullptr;
}

// Uses the given record as it stands, with no build or refresh, so the caller must pass one that
// is already prepared. The sub-programs are reported through outSubPrograms, which the material's
// own path leaves null.
const VertexInputBindings* Lumisyn::Pass::ApplyPassForRenderLoop(const SharedMaterialData& data,
                                                                 ShaderPassContext& context, const Shader* shader,
                                                                 Pass& pass, int32_t passIndex,
                                                                 SubProgram* outSubPrograms[kProgramStageCount])
{
    (void)passIndex;
    return materialpass::Apply(data, context, shader, pass, outSubPrograms);
}
