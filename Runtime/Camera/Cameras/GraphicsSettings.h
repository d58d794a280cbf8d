// The project-wide manager (manager-context slot 6) that names the shaders of the engine's
// built-in rendering features, the shader variant collections warmed up at start-up, the
// always-included shaders, the default sprite material and a per-tier cascaded-shadows switch.
//
// The shader, material and variant-collection classes live above this module: references to
// them are held as PPtr<Object> and carry their classes' names in type trees.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"

// One built-in feature's shader and mode. Where a consumer consults the mode, 0 turns the
// feature off; elsewhere a null shader alone means no material.
struct BuiltinShaderSettings
{
    PPtr<Object> m_Shader;
    int32_t m_Mode = 1;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    // The mode is stored before the shader. Instantiated for the six transfer kinds.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Indexed by the device's shader tier (0, 1 or 2).
struct PlatformShaderSettings
{
    bool useCascadedShadowMaps = false;

    static const char* GetTypeString() { return "PlatformShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The feature types consumers ask for; 7 is not a feature.
enum BuiltinShaderType : int32_t
{
    kBuiltinShaderDeferredShading = 0,
    kBuiltinShaderDeferredReflections = 1,
    kBuiltinShaderLegacyDeferredLighting = 2,
    kBuiltinShaderScreenSpaceShadows = 3,
    kBuiltinShaderDepthNormals = 4,
    kBuiltinShaderLightHalo = 5,
    kBuiltinShaderLensFlare = 6,
    kBuiltinShaderMotionVectors = 8,
};

// Warms one shader variant collection up; installed by the shader module.
using ShaderVariantCollectionWarmUp = void (*)(Object& collection);
void SetShaderVariantCollectionWarmUp(ShaderVariantCollectionWarmUp warmUp);

class GraphicsSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, 30)
public:
    static constexpr int32_t kSerializedVersion = 7;
    static constexpr int32_t kTierCount = 3;

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    // Every mode becomes 1 and the tier flags false; the references stay.
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Any type outside the table (7 and negative values too) yields the deferred-shading record.
    const BuiltinShaderSettings& GetBuiltinShaderSetting(int32_t type) const;
    // The default sprite material for kind 0, a null reference for any other kind.
    PPtr<Object> GetSpritesDefaultMaterial(int32_t kind) const;
    // Tiers outside 0 ... 2 are clamped.
    const PlatformShaderSettings& GetTierSettings(int32_t tier) const;
    // Loads each listed collection and warms it up; null entries are skipped.
    void PreloadShaderVariantCollections() const;

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_ScreenSpaceShadows;
    BuiltinShaderSettings m_LegacyDeferred;
    BuiltinShaderSettings m_DepthNormals;
    BuiltinShaderSettings m_MotionVectors;
    BuiltinShaderSettings m_LightHalo;
    BuiltinShaderSettings m_LensFlare;
    // Serialized and remapped only.
    std::vector<PPtr<Object>> m_AlwaysIncludedShaders;
    std::vector<PPtr<Object>> m_PreloadedShaders;
    PPtr<Object> m_SpritesDefaultMaterial;
    PlatformShaderSettings m_ShaderSettings_Tier1;
    PlatformShaderSettings m_ShaderSettings_Tier2;
    PlatformShaderSettings m_ShaderSettings_Tier3;
};

// The manager of slot 6; TryGetGraphicsSettings answers null when there is none.
GraphicsSettings& GetGraphicsSettings();
GraphicsSettings* TryGetGraphicsSettings();
