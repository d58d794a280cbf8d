// The per-scene manager of fog, ambient light, skybox material, halo and flare settings, default
// reflection and sun light (manager-context slot 24). It turns them into global shader state
// (the device's built-in fog and ambient vectors, the fog keywords, textures and vectors of the
// global property sheet), keeps the ambient spherical harmonics rendering reads, and answers the
// render loops' questions (fog factor, sun, default spot cookie, ambient colours). Its class
// start-up creates the light manager and the built-in textures.
#pragma once

#include <cstdint>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/SphericalHarmonicsL2.h"

class Cubemap;
class Light;
class Material;
class Texture2D;

class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, LevelGameManager, 104)
public:
    static constexpr int32_t kSerializedVersion = 7;

    enum FogMode : int32_t
    {
        kFogOff = 0,
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3,
    };
    enum AmbientMode : int32_t
    {
        kAmbientSkybox = 0,
        kAmbientTrilight = 1,
        // Stored by older files; treated as the gradient.
        kAmbientTrilightAlias = 2,
        kAmbientFlat = 3,
        kAmbientCustom = 4,
    };

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Global sheet defaults, spot cookie, ambient probe, fog, halo texture, flares, indirect
    // specular colour, in this order.
    void ApplySettings();
    // The forward loop's per-camera ambient vectors.
    void SetupAmbientShaderValues() const;
    void UpdateFogShaderValues() const;
    void UpdateRenderingAmbientProbe();
    void UpdateIndirectSpecularColor();
    // Mode 0 every light's flare; halos wait for a halo manager.
    void UpdateLightFlares() const;

    void SetFog(bool fog);
    // The render loops' switch around parts of the deferred path.
    void SetFogEnabled(bool fog) { SetFog(fog); }
    void SetFogMode(int32_t mode);
    void SetFogDensity(float density);
    void SetFogColor(const ColorRGBAf& color);
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    // The sky colour and the rendering probe only.
    void SetAmbientLight(const ColorRGBAf& color);
    void SetAmbientEquatorColor(const ColorRGBAf& color) { m_AmbientEquatorColor = color; }
    void SetAmbientGroundColor(const ColorRGBAf& color) { m_AmbientGroundColor = color; }
    void SetAmbientMode(int32_t mode) { m_AmbientMode = mode; }
    void SetAmbientIntensity(float intensity) { m_AmbientIntensity = intensity; }
    void SetAmbientProbe(const SphericalHarmonicsL2& probe) { m_AmbientProbe = probe; }
    void SetReflectionIntensity(float intensity) { m_ReflectionIntensity = intensity; }
    // 0 for none.
    void SetSkyboxMaterial(int32_t materialInstanceID);
    // 0 the generated skybox reflection, anything else the custom cubemap.
    void SetDefaultReflectionMode(int32_t mode) { m_DefaultReflectionMode = mode; }
    void SetCustomReflectionInstanceID(int32_t instanceID) { m_CustomReflection.SetInstanceID(instanceID); }
    void SetReflectionBounces(int32_t bounces) { m_ReflectionBounces = bounces; }
    void SetSunInstanceID(int32_t instanceID) { m_Sun.SetInstanceID(instanceID); }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    void SetFlareFadeSpeed(float speed) { m_FlareFadeSpeed = speed; }

    bool GetFog() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    // 0 while fog is off.
    int32_t GetEffectiveFogMode() const { return m_Fog ? m_FogMode : int32_t(kFogOff); }
    float GetFogDensity() const { return m_FogDensity; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_AmbientProbe; }
    const SphericalHarmonicsL2& GetAmbientProbeForRendering() const { return m_AmbientProbeForRendering; }
    // The sky colour (linear in linear colour space, alpha raw), halved.
    ColorRGBAf GetLegacyAmbientColor() const;
    const ColorRGBAf& GetIndirectSpecularColor() const { return m_IndirectSpecularColor; }
    int32_t GetSkyboxMaterialInstanceID() const { return m_SkyboxMaterial.GetInstanceID(); }
    Material* GetSkyboxMaterial() const;
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    int32_t GetHaloTextureInstanceID() const { return m_HaloTexture.GetInstanceID(); }
    int32_t GetSpotCookieInstanceID() const { return m_SpotCookie.GetInstanceID(); }
    // Loaded on demand; null when the reference does not resolve.
    Texture2D* GetDefaultSpotCookie() const;
    int32_t GetDefaultReflectionMode() const { return m_DefaultReflectionMode; }
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    int32_t GetCustomReflectionInstanceID() const { return m_CustomReflection.GetInstanceID(); }
    int32_t GetGeneratedSkyboxReflectionInstanceID() const { return m_GeneratedSkyboxReflection.GetInstanceID(); }
    // The stored sun, else the brightest directional light of the light manager, else null.
    Light* GetSun() const;
    // 1 - exp(-(density × distance)²) whatever the fog mode; 0 without fog.
    float CalculateFogFactor(float distance) const;

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();

private:
    void HandDefaultReflection() const;

    bool m_Fog = false;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    int32_t m_FogMode = kFogExponentialSquared;
    float m_FogDensity = 0.01f;
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    ColorRGBAf m_AmbientSkyColor{0.212f, 0.227f, 0.259f, 1.0f};
    ColorRGBAf m_AmbientEquatorColor{0.114f, 0.125f, 0.133f, 1.0f};
    ColorRGBAf m_AmbientGroundColor{0.047f, 0.043f, 0.035f, 1.0f};
    float m_AmbientIntensity = 1.0f;
    int32_t m_AmbientMode = kAmbientSkybox;
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    float m_FlareFadeSpeed = 3.0f;
    PPtr<Texture2D> m_HaloTexture;
    PPtr<Texture2D> m_SpotCookie;
    int32_t m_DefaultReflectionMode = 0;
    int32_t m_DefaultReflectionResolution = 128;
    int32_t m_ReflectionBounces = 1;
    float m_ReflectionIntensity = 1.0f;
    PPtr<Cubemap> m_CustomReflection;
    SphericalHarmonicsL2 m_AmbientProbe;
    PPtr<Cubemap> m_GeneratedSkyboxReflection;
    PPtr<Light> m_Sun;
    ColorRGBAf m_IndirectSpecularColor{0.0f, 0.0f, 0.0f, 1.0f};
    SphericalHarmonicsL2 m_AmbientProbeForRendering;
};

// The active scene's settings (manager-context slot 24), or null.
RenderSettings* GetRenderSettings();

// The reflection-probe and proxy-volume managers live in the camera module above this one, which
// installs them here before the classes initialise: the class callbacks make and destroy them and
// the settings hand the default reflection over. Unset entries do nothing.
struct RenderSettingsProbeManagers
{
    void (*create)() = nullptr;
    void (*destroy)() = nullptr;
    void (*setDefaultReflection)(int32_t textureInstanceID, float intensity) = nullptr;
};
RenderSettingsProbeManagers& GetRenderSettingsProbeManagers();
