/*
 * Scene-wide fog, ambient, skybox, halo and reflection settings are stored here and turned into
 * the values shaders and other systems read. ApplySettings pushes everything at once and runs when
 * the active scene changes or when the current settings object finishes loading. The setters store
 * one value and refresh only the state derived from it, while ambient shader vectors are written
 * separately by SetupAmbientShaderValues. Output goes to the device's built-in parameter block,
 * the global shader context's properties and keywords, and the probe hooks; each of these may be
 * absent and is then skipped. Class start-up and clean-up also own the light manager's lifetime.
 */
#include "Runtime/Camera/Lighting/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace rendersettings
{
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings, s_RenderSettingsTransfer);

constexpr uint32_t kFieldMetaFlags = 0x800;
constexpr const char* kSpotCookieName = "Soft.psd";

// Built-in vector indices of the device's parameter block.
enum : int32_t
{
    kVecLightModelAmbient = 33,
    kVecFogStart = 79,
    kVecFogEnd = 80,
    kVecFogDensity = 81,
    kVecFogColor = 82,
    kVecFogParams = 83,
    kVecAmbientSky = 94,
    kVecAmbientEquator = 95,
    kVecAmbientGround = 96,
    kVecIndirectSpecColor = 107,
};

// Built-in keyword indices of the fog modes.
enum : int32_t
{
    kKeywordFogLinear = 17,
    kKeywordFogExp = 18,
    kKeywordFogExp2 = 19,
};

// 1/√ln 2 and 1/ln 2.
constexpr float kFogExp2Factor = 1.2011224f;
// These factors turn powers of e into powers of two: 2^(-1.442695 x) equals e^(-x). The squared
// mode multiplies before squaring, so it needs the root, and 1.2011224 squared is 1.442695.
constexpr float kFogExpFactor = 1.442695f;

struct GlobalPropertyNames
{
    ShaderPropertyName lightTextureB0{"_LightTextureB0"};
    ShaderPropertyName lightTexture0{"_LightTexture0"};
    ShaderPropertyName shadowMapTexture{"_ShadowMapTexture"};
    ShaderPropertyName haloFalloff{"_HaloFalloff"};
    ShaderPropertyName lightPos{"_LightPos"};
    ShaderPropertyName lightDir{"_LightDir"};
    ShaderPropertyName lightColor{"_LightColor"};
    ShaderPropertyName lightAsQuad{"_LightAsQuad"};
    ShaderPropertyName lightmapHDR{"vorna_Lightmap_HDR"};
    ShaderPropertyName dynamicLightmapHDR{"vorna_DynamicLightmap_HDR"};
};
GlobalPropertyNames s_Names;

ColorRGBAf GammaToLinearRGB(const ColorRGBAf& c)
{
    return ColorRGBAf(ShaderGammaToLinear(c.r), ShaderGammaToLinear(c.g), ShaderGammaToLinear(c.b), c.a);
}

// The colour as shaders see it: linearised in linear colour space, alpha raw.
ColorRGBAf ActiveColorSpaceRGB(const ColorRGBAf& c)
{
    return IsShaderColorSpaceLinear() ? GammaToLinearRGB(c) : c;
}

// Alpha is scaled along with the colour channels.
ColorRGBAf Scaled(const ColorRGBAf& c, float s)
{
    return ColorRGBAf(c.r * s, c.g * s, c.b * s, c.a * s);
}

// Channels may come out negative; the ambient probe uses that to darken one direction relative to
// its base colour.
ColorRGBAf Difference(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a);
}

BuiltinVector4 Splat(float v)
{
    return BuiltinVector4{v, v, v, v};
}

BuiltinVector4 VectorOf(const ColorRGBAf& c)
{
    return BuiltinVector4{c.r, c.g, c.b, c.a};
}

// A null texture leaves whatever the sheet already holds under that name.
void SetGlobalTexture(ShaderPropertySheet& sheet, const ShaderPropertyName& name, const Texture* texture)
{
    if (texture != nullptr)
        sheet.SetTextureId(name.id, texture->GetTextureID(), texture->GetDimension());
}

// Neither scene argument is needed, because the settings are looked up afresh in the manager
// context.
void OnActiveSceneChanged(SceneRecord*, SceneRecord*)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->ApplySettings();
}
} // namespace rendersettings

IMPLEMENT_OBJECT_CLASS(RenderSettings, &RenderSettings::InitializeClass, &RenderSettings::PostInitializeClass,
                       &RenderSettings::CleanupClass)

RenderSettingsProbeManagers& GetRenderSettingsProbeManagers()
{
    // Constructed on first use, so the hooks can be installed before this class starts up,
    // whatever the order of static initialisation.
    static RenderSettingsProbeManagers s_Managers;
    return s_Managers;
}

// The old stored names ("m_Ambient", "m_AmbientSkyboxAmount") are in the engine's field-rename
// table.
void RenderSettings::InitializeClass()
{
    RegisterObjectTransferFunctions(kClassID, &rendersettings::s_RenderSettingsTransfer);
    LightManager::Create();
    if (GetRenderSettingsProbeManagers().create != nullptr)
        GetRenderSettingsProbeManagers().create();
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The check keeps a repeated class start-up from applying the settings twice per scene change.
    if (!registry.activeSceneChanged.IsRegistered(&rendersettings::OnActiveSceneChanged))
        registry.activeSceneChanged.Register(&rendersettings::OnActiveSceneChanged);
}

void RenderSettings::PostInitializeClass()
{
    CreateBuiltinTextures();
}

void RenderSettings::CleanupClass()
{
    // Scene changes stop reaching ApplySettings before the light and probe managers it works with
    // are destroyed.
    GetEngineCallbackRegistry().activeSceneChanged.Unregister(&rendersettings::OnActiveSceneChanged);
    LightManager::Destroy();
    if (GetRenderSettingsProbeManagers().destroy != nullptr)
        GetRenderSettingsProbeManagers().destroy();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

RenderSettings* GetRenderSettings()
{
    // The slot is typed only as Object, so the class is checked before the cast; callers must
    // handle null.
    Object* object = GetManagerFromContext(kRenderSettingsSlot);
    return object != nullptr && object->IsDerivedFromClassID(RenderSettings::kClassID) ? static_cast<RenderSettings*>(object) : nullptr;
}

RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}

RenderSettings::~RenderSettings() = default;

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    using namespace rendersettings;
    Super::Transfer(transfer);
    // The version is declared before the upgrade steps below query it.
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Fog, "m_Fog", kFieldMetaFlags);
    // The bool is followed by padding so that the next field starts aligned. The order of
    // transfers and the alignment calls together form the stored layout.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kFieldMetaFlags);
    transfer.Transfer(m_FogMode, "m_FogMode", kFieldMetaFlags);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kFieldMetaFlags);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kFieldMetaFlags);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kFieldMetaFlags);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", kFieldMetaFlags);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.Transfer(m_CustomReflection, "m_CustomReflection", kFieldMetaFlags);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.Transfer(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", kFieldMetaFlags);
    transfer.Transfer(m_Sun, "m_Sun");
    transfer.Transfer(m_IndirectSpecularColor, "m_IndirectSpecularColor");

    // The upgrade steps run from oldest to newest and build on each other. Version 1 data passes
    // through all of them: its single ambient colour fills sky, equator and ground here, and the
    // later steps then adjust those results.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        transfer.Transfer(m_AmbientSkyColor, "m_AmbientLight");
        m_AmbientEquatorColor = m_AmbientSkyColor;
        m_AmbientGroundColor = m_AmbientSkyColor;
        m_AmbientMode = kAmbientFlat;
    }
    // Flat mode in this older data kept its colour in the equator field, whereas
    // UpdateRenderingAmbientProbe reads flat ambient from the sky field.
    if (transfer.IsVersionSmallerOrEqual(4) && m_AmbientMode == kAmbientFlat)
        m_AmbientSkyColor = m_AmbientEquatorColor;
    // Must come before the next step, which multiplies the converted ambient intensity into the
    // colours. Trilight ambient keeps its intensity unconverted.
    if (transfer.IsVersionSmallerOrEqual(5))
    {
        if (m_AmbientMode != kAmbientTrilight && IsShaderColorSpaceLinear())
            m_AmbientIntensity = ShaderLinearToGamma(m_AmbientIntensity);
        m_ReflectionIntensity = ShaderLinearToGamma(m_ReflectionIntensity);
    }
    if (transfer.IsVersionSmallerOrEqual(6))
    {
        // The intensity is folded into the colours themselves: a sky channel of 0.2 with intensity
        // 1.5 becomes 0.3. The version test matters because a second pass over the same data would
        // multiply again.
        m_AmbientSkyColor = Scaled(m_AmbientSkyColor, m_AmbientIntensity);
        m_AmbientEquatorColor = Scaled(m_AmbientEquatorColor, m_AmbientIntensity);
        m_AmbientGroundColor = Scaled(m_AmbientGroundColor, m_AmbientIntensity);
    }
}

// The template body lives in this source file, so each transfer kind used elsewhere needs its
// instantiation here; a new kind without one fails to link.
template void RenderSettings::Transfer(BinaryWriteTransfer&);
template void RenderSettings::Transfer(BinaryReadTransfer&);
template void RenderSettings::Transfer(ReferenceRemapTransfer&);
template void RenderSettings::Transfer(TypeTreeBuildTransfer&);
template void RenderSettings::Transfer(SwappedBinaryReadTransfer&);
template void RenderSettings::Transfer(ConvertingReadTransfer&);

// Only the members are set; nothing is pushed to shaders until the settings are applied. The
// skybox material, sun, ambient probe and generated reflection are not assigned here.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = kFogExponentialSquared;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = kAmbientSkybox;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_HaloTexture.SetInstanceID(0);
    m_SpotCookie.SetInstanceID(GetBuiltinResourceManager().FindBuiltinIndex(Texture2D::kClassID, rendersettings::kSpotCookieName));
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_ReflectionIntensity = 1.0f;
    m_CustomReflection.SetInstanceID(0);
    m_IndirectSpecularColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
}

// These limits hold after loading or editing, but the fog setters store their argument without
// passing through here.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // A start of 50 with an end of 20 gives an end of 50.01. The gap keeps the linear fog divisor
    // positive, though at very large distances 0.01 can vanish in float rounding.
    m_LinearFogEnd = std::max(m_LinearFogEnd, m_LinearFogStart + 0.01f);
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

void RenderSettings::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Only the object in the manager slot may write the global shader state; another settings
    // object that loads would otherwise overwrite the active one's values.
    if (mode == 0 && GetManagerFromContext(kRenderSettingsSlot) == this)
        ApplySettings();
}

void RenderSettings::ApplySettings()
{
    using namespace rendersettings;
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
    {
        ShaderPropertySheet& sheet = context->properties;
        // Puts the shared light properties back to neutral defaults, among them a black light
        // colour and a position at the origin with w = 1.
        SetGlobalTexture(sheet, s_Names.lightTextureB0, GetAttenuationTexture());
        SetGlobalTexture(sheet, s_Names.lightTexture0, GetWhiteTexture());
        SetGlobalTexture(sheet, s_Names.shadowMapTexture, GetWhiteTexture());
        sheet.SetFloat(s_Names.lightAsQuad.id, 0.0f);
        sheet.SetVector(s_Names.lightPos.id, Vector4f(0.0f, 0.0f, 0.0f, 1.0f));
        sheet.SetVector(s_Names.lightDir.id, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        sheet.SetVector(s_Names.lightColor.id, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        sheet.SetVector(s_Names.lightmapHDR.id, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        sheet.SetVector(s_Names.dynamicLightmapHDR.id, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        const Texture2D* halo = m_HaloTexture.Get();
        SetGlobalTexture(sheet, s_Names.haloFalloff, halo != nullptr ? halo : GetHaloTexture());
    }
    // A cookie reference that does not resolve is pointed back at the built-in one, so
    // GetDefaultSpotCookie has something to return after settings are applied.
    if (m_SpotCookie.Get() == nullptr)
        m_SpotCookie.SetInstanceID(GetBuiltinResourceManager().FindBuiltinIndex(Texture2D::kClassID, kSpotCookieName));
    UpdateRenderingAmbientProbe();
    UpdateFogShaderValues();
    UpdateLightFlares();
    HandDefaultReflection();
    UpdateIndirectSpecularColor();
}

void RenderSettings::HandDefaultReflection() const
{
    // Mode 0 hands over the reflection generated from the skybox, any other mode the custom one.
    // Without an installed hook nothing happens.
    if (auto setDefaultReflection = GetRenderSettingsProbeManagers().setDefaultReflection)
        setDefaultReflection(m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection.GetInstanceID() : m_CustomReflection.GetInstanceID(),
                             m_ReflectionIntensity);
}

void RenderSettings::UpdateRenderingAmbientProbe()
{
    using namespace rendersettings;
    const bool hasSkybox = m_SkyboxMaterial.Get() != nullptr;
    if ((m_AmbientMode == kAmbientSkybox && hasSkybox) || m_AmbientMode == kAmbientCustom)
    {
        m_AmbientProbeForRendering = m_AmbientProbe;
        return;
    }
    // Probe colours are linearised in either colour space, unlike the shader vectors, which follow
    // the active one.
    const ColorRGBAf sky = GammaToLinearRGB(m_AmbientSkyColor);
    // Skybox mode gets this far only without a material and then counts as flat. All three colours
    // equal the sky, so both directional differences are zero and only the uniform term remains.
    const bool flat = m_AmbientMode == kAmbientFlat || m_AmbientMode == kAmbientSkybox;
    const ColorRGBAf base = flat ? sky : GammaToLinearRGB(m_AmbientEquatorColor);
    const ColorRGBAf bottom = flat ? sky : GammaToLinearRGB(m_AmbientGroundColor);
    // The calls below accumulate, so the previous probe has to be emptied first.
    m_AmbientProbeForRendering.Clear();
    m_AmbientProbeForRendering.AddAmbient(base);
    m_AmbientProbeForRendering.AddDirectionalLight(Vector3f(0.0f, 1.0f, 0.0f), Difference(sky, base));
    m_AmbientProbeForRendering.AddDirectionalLight(Vector3f(0.0f, -1.0f, 0.0f), Difference(bottom, base));
}

void RenderSettings::UpdateFogShaderValues() const
{
    using namespace rendersettings;
    // All later choices use the effective mode rather than m_FogMode, so switched-off fog takes
    // its own branch.
    const int32_t mode = GetEffectiveFogMode();
    float density = m_FogDensity;
    float start = m_LinearFogStart;
    float end = m_LinearFogEnd;
    BuiltinVector4 parameters{0.0f, 0.0f, 0.0f, 0.0f};
    if (mode == kFogOff)
    {
        // With fog off, zero density and a start at 10000 keep a shader that still evaluates these
        // values from fogging anything nearer than that.
        start = 10000.0f;
        end = 20000.0f;
        density = 0.0f;
    }
    else if (mode == kFogLinear)
    {
        // The last two parameters let a shader compute (end - z) / (end - start) with one multiply
        // and one add. For start 0 and end 300 they are -1/300 and 1, so z = 75 gives 0.75. When
        // start and end nearly coincide, the inverse becomes 0 instead of dividing by almost
        // nothing.
        const float inverse = std::fabs(end - start) > 0.0001f ? 1.0f / (end - start) : 0.0f;
        parameters = {density * kFogExp2Factor, density * kFogExpFactor, -inverse, end * inverse};
    }
    else
        parameters = {density * kFogExp2Factor, density * kFogExpFactor, 0.0f, 0.0f};

    // The device and the shader context are tested separately, because either may exist without
    // the other. The members keep their values, so a later update can still write them.
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
    {
        BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
        values.vectors[kVecFogStart] = Splat(start);
        values.vectors[kVecFogEnd] = Splat(end);
        values.vectors[kVecFogDensity] = Splat(density);
        values.vectors[kVecFogParams] = parameters;
        values.vectors[kVecFogColor] = VectorOf(ActiveColorSpaceRGB(m_FogColor));
    }
    if (ShaderPassContext* context = GetGlobalShaderPassContext())
    {
        ShaderKeywordSet& keywords = context->keywords;
        // All three keywords are cleared first, so at most one is on after a mode change and none
        // when fog is off.
        keywords.Disable(kKeywordFogLinear);
        keywords.Disable(kKeywordFogExp);
        keywords.Disable(kKeywordFogExp2);
        if (mode == kFogLinear)
            keywords.Enable(kKeywordFogLinear);
        else if (mode == kFogExponential)
            keywords.Enable(kKeywordFogExp);
        else if (mode == kFogExponentialSquared)
            keywords.Enable(kKeywordFogExp2);
    }
}

void RenderSettings::UpdateLightFlares() const
{
    // The list hands out const lights, hence the cast. The flare update must not enable or disable
    // lights, because the list may not change during the walk.
    if (LightManager* manager = GetLightManager())
        manager->ForEachLight([](const Light& light) { const_cast<Light&>(light).UpdateFlare(); });
}

void RenderSettings::UpdateIndirectSpecularColor()
{
    if (m_SkyboxMaterial.Get() == nullptr)
    {
        m_IndirectSpecularColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    // The probe stores its coefficients channel after channel, so 0, n and 2n are the first,
    // constant terms of red, green and blue. A term of 0.4 with a reflection intensity of 0.5
    // gives 0.2 before any gamma conversion.
    const int32_t n = SphericalHarmonicsL2::kCoefficientCount;
    float rgb[3] = {m_AmbientProbe.sh[0] * m_ReflectionIntensity, m_AmbientProbe.sh[n] * m_ReflectionIntensity,
                    m_AmbientProbe.sh[2 * n] * m_ReflectionIntensity};
    if (!IsShaderColorSpaceLinear())
        for (float& c : rgb)
            c = ShaderLinearToGamma(c);
    // Alpha carries the reflection intensity itself, without gamma conversion.
    m_IndirectSpecularColor = ColorRGBAf(rgb[0], rgb[1], rgb[2], m_ReflectionIntensity);
}

// The halving covers alpha too: in gamma space a sky colour of (0.212, 0.227, 0.259, 1) becomes
// (0.106, 0.1135, 0.1295, 0.5).
ColorRGBAf RenderSettings::GetLegacyAmbientColor() const
{
    return rendersettings::Scaled(rendersettings::ActiveColorSpaceRGB(m_AmbientSkyColor), 0.5f);
}

// The colours are written whatever the ambient mode is. No method here calls this, so a changed
// ambient colour reaches these vectors only at the next call. The specular colour is sent as last
// computed by UpdateIndirectSpecularColor.
void RenderSettings::SetupAmbientShaderValues() const
{
    using namespace rendersettings;
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    values.vectors[kVecLightModelAmbient] = VectorOf(GetLegacyAmbientColor());
    values.vectors[kVecAmbientSky] = VectorOf(ActiveColorSpaceRGB(m_AmbientSkyColor));
    values.vectors[kVecAmbientEquator] = VectorOf(ActiveColorSpaceRGB(m_AmbientEquatorColor));
    values.vectors[kVecAmbientGround] = VectorOf(ActiveColorSpaceRGB(m_AmbientGroundColor));
    values.vectors[kVecIndirectSpecColor] = VectorOf(m_IndirectSpecularColor);
}

void RenderSettings::SetFog(bool fog)
{
    m_Fog = fog;
    UpdateFogShaderValues();
}

void RenderSettings::SetFogMode(int32_t mode)
{
    m_FogMode = mode;
    UpdateFogShaderValues();
}

// Stored as given; the clamp to 0..1 belongs to CheckConsistency.
void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    UpdateFogShaderValues();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    UpdateFogShaderValues();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    UpdateFogShaderValues();
}

// An end equal to the start is accepted here, and UpdateFogShaderValues then uses an inverse of 0.
void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    UpdateFogShaderValues();
}

// Only the sky colour changes. That is the whole ambient in flat mode but just the upper part in
// trilight, where equator and ground keep their values.
void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientSkyColor = color;
    UpdateRenderingAmbientProbe();
}

// Without a skybox the generated reflection is stale: it is dropped. (The default reflection
// goes to the reflection-probe manager once one exists.)
void RenderSettings::SetSkyboxMaterial(int32_t materialInstanceID)
{
    // What counts below is whether the reference resolves, so an ID that finds no material is
    // treated like no skybox.
    m_SkyboxMaterial.SetInstanceID(materialInstanceID);
    if (m_SkyboxMaterial.Get() == nullptr)
    {
        // Cleared before the hand-over, so that in reflection mode 0 the probe side receives ID 0
        // rather than the old cubemap.
        if (m_GeneratedSkyboxReflection.Get() != nullptr)
            m_GeneratedSkyboxReflection.SetInstanceID(0);
        HandDefaultReflection();
    }
    // Has to follow the assignment, because the result depends on whether a skybox is present.
    UpdateIndirectSpecularColor();
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    return m_SkyboxMaterial.Get();
}

Texture2D* RenderSettings::GetDefaultSpotCookie() const
{
    return m_SpotCookie.Get();
}

// An explicitly assigned sun wins. The fallback passes false, so even a directional light with
// zero intensity can be chosen, but one marked as not important cannot. The result is null when no
// light qualifies or the light manager does not exist.
Light* RenderSettings::GetSun() const
{
    if (Light* sun = m_Sun.Get())
        return sun;
    const LightManager* manager = GetLightManager();
    return manager != nullptr ? manager->FindBrightestDirectionalLight(false) : nullptr;
}

// 0 means no fog and values near 1 mean full fog. With density 0.01 at distance 100 the exponent
// is -1, which gives about 0.632.
float RenderSettings::CalculateFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    return 1.0f - std::exp(-(m_FogDensity * m_FogDensity * distance * distance));
}
