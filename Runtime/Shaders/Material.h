// The material asset: a shader with keywords, saved property values, a queue override and tags,
// built into a property sheet kept in a reference-counted SharedMaterialData that render loops
// retain as a snapshot (the material copies it before every change while it is retained).
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/MaterialPropertyMaps.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Utilities/EngineString.h"

class Shader;
struct ShaderPassContext;
struct VertexInputBindings;
namespace Lumisyn
{
class Pass;
}

// The class of procedural materials, whose module lies above this one.
constexpr int32_t kProceduralMaterialClassID = 185;

class Material : public NamedObject
{
    DECLARE_OBJECT_CLASS(Material, NamedObject, 21)
public:
    Material(MemoryLabel label, ObjectCreationMode mode);
    ~Material() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    // With a built sheet: its command-stream size and the record's 152 bytes.
    int64_t GetRuntimeMemorySize() const override;

    // Building and state.
    void EnsurePropertiesBuilt();
    void RefreshPassState();
    void MakeSharedDataUnique();
    // One reference added, built and refreshed; the caller releases it (label Material). Null
    // when nothing can be built.
    SharedMaterialData* RetainSharedData();
    // One reference added when built and not dirty, else null.
    SharedMaterialData* GetSharedDataForRender();
    void ClearProperties();
    void MarkStateDirtyForProperty(int32_t id);
    const SharedMaterialData* GetSharedData() const { return m_SharedData; }
    bool IsPropertiesBuilt() const { return m_SharedData != nullptr && m_SharedData->IsBuilt(); }
    // Every loaded material that built from the shader (null included) now holds the error
    // shader as far as it is loaded.
    static void DropCachedShader(Shader* shader);

    // Shader, queue, tags and keywords.
    Shader* GetShader() const;
    Shader* GetShaderOrError() const;
    int32_t GetShaderInstanceID() const { return m_Shader.GetInstanceID(); }
    void SetShader(Shader* shader);
    int32_t GetRenderQueue() const;
    void SetRenderQueue(int32_t queue) { m_CustomRenderQueue = queue; }
    int32_t GetCustomRenderQueue() const { return m_CustomRenderQueue; }
    void SetTag(const char* tag, const char* value);
    // The value text, or "" when the tag is not set.
    const char* GetTag(const char* tag) const;
    void EnableKeyword(const char* name);
    void DisableKeyword(const char* name);
    bool IsKeywordEnabled(const char* name) const;
    void GetShaderKeywords(dynamic_array<core::string>& names) const;
    const core::string& GetShaderKeywordsText() const { return m_ShaderKeywords; }
    void SetShaderKeywordsText(const core::string& text) { m_ShaderKeywords = text; }
    uint32_t GetLightmapFlags() const { return m_LightmapFlags; }
    void SetLightmapFlags(uint32_t flags) { m_LightmapFlags = flags; }
    int32_t GetOwnerRenderer() const { return m_OwnerRenderer; }
    bool IsShaderMissingOrUnsupported() const;

    // Property values.
    void SetFloat(int32_t id, float value);
    void SetColor(int32_t id, const Vector4f& color);
    void SetFloatArrayElement(int32_t id, int32_t component, float value);
    void SetMatrix(int32_t id, const Matrix4x4f& matrix);
    // The texture's instance id (0 none). The sheet sees only its scale and offset here: device
    // textures are bound where the texture module resolves them.
    void SetTexture(int32_t id, int32_t textureInstanceID);
    void SetTextureScaleOffset(int32_t id, const Vector2f& scale, const Vector2f& offset);
    // Binds the device texture into the built values with that scale and a zero offset, leaving
    // the texture's size companions alone (screen-rectangle drawing sets its texture per draw).
    void SetTextureIdAndScaleNoSize(int32_t id, TextureID texture, int32_t dimension, const Vector2f& scale);
    void SetTextureScaleOffsetElement(int32_t id, int32_t component, float value);
    void SetBuffer(int32_t id, int32_t handle);
    float GetFloat(int32_t id);
    Vector4f GetColor(int32_t id);
    // The texture instance id of the saved entry, or 0.
    int32_t GetTexture(int32_t id) const;
    Vector4f GetTextureScaleAndOffset(int32_t id);
    bool HasProperty(int32_t id);
    MaterialSavedProperties& GetSavedProperties() { return m_SavedProperties; }
    const MaterialSavedProperties& GetSavedProperties() const { return m_SavedProperties; }

    void CopyPropertiesFromMaterial(Material& source);
    void CopySettingsFrom(Material& source);

    // Creation.
    static Material* NewForShader(Shader* shader, uint32_t hideFlags);
    static Material* CreateWithMaterial(Material& source, uint32_t hideFlags);
    static Material* InstantiateForRenderer(Material* material, int32_t rendererInstanceID, bool quiet);
    // Makes the procedural part of a procedural material's per-renderer copy (installed by the
    // procedural module with its class; without it the copy is a plain material).
    using CloneMaterialHook = Material* (*)(Material& source);
    static void SetCloneMaterialHook(CloneMaterialHook clone);
    static Material* Identity(Material* material) { return material; }

    // Pass application.
    int32_t GetPassCount() const;
    const VertexInputBindings* SetPass(int32_t passIndex, ShaderPassContext& context, int32_t subShaderIndex);
    const VertexInputBindings* ApplyPassWithShader(Lumisyn::Pass& pass, ShaderPassContext& context, Shader* shader,
                                                   int32_t passIndex);

    // Process-wide materials, forgotten by the class clean-up.
    static Material* GetDefaultMaterialForRenderers();
    static Material* GetDefaultStandardMaterial();
    static Material* GetStencilWriteMaterial();
    // Frees every loaded material's built sheet (player shut-down).
    static void ClearAllLoadedProperties();

private:
    // Built and refreshed for use; null when nothing can be built.
    SharedMaterialData* PrepareSharedData();
    friend struct MaterialClassAccess;
    SharedMaterialData& EnsureSharedData();
    void ReleaseSharedData();
    // Build when needed, then copy on write: the common start of every setter.
    bool PrepareForChange();
    void CompleteSavedPropertiesFromDefaults(const ShaderPropertySheet& defaults);
    void ApplySavedProperties(ShaderPropertySheet& sheet) const;
    void ResetSettings();
    void ReadTags(const std::map<core::string, core::string>& tags);
    void WriteTags(std::map<core::string, core::string>& tags) const;
    static Material* CreateRuntime();
    // The runtime defaults of m_Shader's shader, or null.
    const ShaderPropertySheet* GetShaderDefaultsForWrite() const;

    PPtr<Shader> m_Shader;
    int32_t m_CustomRenderQueue = -1;
    int32_t m_OwnerRenderer = 0;
    MaterialSavedProperties m_SavedProperties;
    core::string m_ShaderKeywords;
    uint32_t m_LightmapFlags = 5;
    SharedMaterialData* m_SharedData = nullptr;
};

template<class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    if (transfer.IsWriting() && !IsPropertiesBuilt())
    {
        // An unbuilt material still writes its saved properties completed from the defaults.
        if (const ShaderPropertySheet* defaults = GetShaderDefaultsForWrite())
            CompleteSavedPropertiesFromDefaults(*defaults);
    }
    Super::Transfer(transfer);
    transfer.Transfer(m_Shader, "m_Shader");
    transfer.Transfer(m_ShaderKeywords, "m_ShaderKeywords");
    transfer.Transfer(m_LightmapFlags, "m_LightmapFlags");
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    std::map<core::string, core::string> tags;
    if (!transfer.IsReading())
        WriteTags(tags);
    transfer.Transfer(tags, "stringTagMap");
    if (transfer.IsReading())
        ReadTags(tags);
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}
