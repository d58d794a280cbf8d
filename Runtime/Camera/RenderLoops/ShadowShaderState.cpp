/*
 * Puts shadow settings into the form shaders read: keywords in the pass context and builtin
 * vectors and matrices on the device. CollectScreenSpaceShadows goes further and resolves a
 * cascaded map into a screen-sized texture by drawing one quad. It switches the keywords to
 * reading a depth map for that draw, and afterwards to reading the screen texture for the passes
 * that follow. Its material is cached in a static pointer, which a cleanup callback resets. The
 * keywords and device values are shared state and stay set until something changes them.
 */
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"

#include <cmath>
#include <limits>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace shadowshaderstate
{
enum : uint32_t
{
    kScreenSpaceShadowHideFlags = 61,
};

// Kept between calls so the material need not be made for each light. ForgetMaterial clears it at
// object cleanup, so that a destroyed material is not used again.
Material* s_ScreenSpaceShadowMaterial = nullptr;
ShaderPropertyName s_ShadowMapTexture("_ShadowMapTexture");

// The material is an engine object destroyed with the others; only the pointer goes.
void ForgetMaterial()
{
    s_ScreenSpaceShadowMaterial = nullptr;
}

Material* GetScreenSpaceShadowMaterial()
{
    const GraphicsSettings* settings = TryGetGraphicsSettings();
    if (settings == nullptr)
        return nullptr;
    Shader* shader = dynamic_cast<Shader*>(settings->m_ScreenSpaceShadows.m_Shader.Get());
    CallbackArray<>& cleanup = GetEngineCallbackRegistry().willCleanupObjects;
    // This runs on every call, so the check keeps the callback from being registered again each
    // time.
    if (!cleanup.IsRegistered(&ForgetMaterial))
        cleanup.Register(&ForgetMaterial);
    return ValidateMaterialPass(shader, s_ScreenSpaceShadowMaterial, 1, kScreenSpaceShadowHideFlags);
}

// The caller has no light type to pass, so this tests just the shadow type and projection mode;
// SetShadowKeywords also asks for a directional light.
void ApplySplitSpheresKeyword(ShaderPassContext& context, int32_t shadowType, int32_t projectionMode)
{
    if (shadowType != 0 && projectionMode == 1)
        context.keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        context.keywords.Disable(kKeywordShadowsSplitSpheres);
}

// The soft filter pass where soft shadows are on; hard shadows keep pass 0.
int32_t ChooseCollectorPass(const Material& material, int32_t shadowType)
{
    const BuildSettings* build = TryGetBuildSettings();
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    const GfxDevice& device = *CurrentGfxDevice();
    const DeviceCapabilities& caps = device.GetCapabilities();
    // One unmet condition is enough for pass 0: soft filtering needs build support, shadow type 2,
    // quality 2 or more, a positive shadow distance, a device that allows it and shader level 30.
    if (build == nullptr || quality == nullptr || !build->m_HasShadows || !build->m_HasSoftShadows || shadowType != 2 ||
        quality->GetCurrent().shadows < 2 || caps.noSoftShadows || quality->GetCurrent().shadowDistance <= 0.0f || caps.shaderLevel < 30)
        return 0;
    const Shader* shader = material.GetShader();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return 0;
    const Lumisyn::SubShader& sub = runtime->GetActiveSubShader();
    const int32_t tag = ShaderTagMap::GetTagId("ShadowmapFilter");
    const int32_t value = ShaderTagMap::GetTagId("PCF_5x5");
    // The first pass with the tag wins. A shader without such a pass falls through to pass 0, so
    // the shadows are still collected.
    for (int32_t i = 0; i < sub.GetPassCount(); ++i)
        if (sub.GetPass(i)->GetTag(tag) == value)
            return i;
    return 0;
}

// The screen quad; each corner's normal is its view ray for reconstructing positions from depth.
void DrawCollectorQuad(const Camera& camera, const VertexInputBindings& bindings, GfxDevice& device)
{
    const float far = camera.GetProjectionFar();
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    device.ImmediateStart(GfxPrimitiveType::Quads, &bindings);
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (const float(&corner)[2] : corners)
    {
        // The corner is taken on the far plane, so scaling its view ray by a linear depth from 0
        // to 1 gives the position at that depth: 0.5 is halfway to the far plane.
        const Vector3f world = camera.ViewportToWorldPoint(Vector3f(corner[0], corner[1], far));
        Vector3f ray = worldToCamera.MultiplyPoint3(world);
        // View space looks down negative z; the flip makes distance along the view positive.
        ray.z = -ray.z;
        // Texture coordinate and normal are set first because the vertex call takes up the current
        // values. The vertex z of 0.1 lies inside the depth range of the projection set in
        // CollectScreenSpaceShadows.
        device.ImmediateSetTexCoord(0, corner[0], corner[1], 0.0f);
        device.ImmediateSetNormal(ray.x, ray.y, ray.z);
        device.ImmediateAddVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateFinish();
}
} // namespace shadowshaderstate

// Quality 1 allows hard shadows alone, so soft ones need 2 or more. A missing device rules nothing
// out, which leaves the answer to the build and quality values.
bool AreSoftShadowsEnabled(bool buildHasShadows, bool buildHasSoftShadows, int32_t qualityShadows, float qualityShadowDistance)
{
    if (!buildHasShadows || !buildHasSoftShadows)
        return false;
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    const bool ruledOut = device != nullptr && device->GetCapabilities().noSoftShadows;
    return !ruledOut && qualityShadows > 1 && qualityShadowDistance > 0.0f;
}

// Sets the keywords so that they match this light whatever the previous one left behind: both
// outcomes of each test are written.
void SetShadowKeywords(ShaderPassContext& context, int32_t lightType, int32_t shadowType, int32_t projectionMode, bool screenSpace,
                       bool softAllowed)
{
    ShaderKeywordSet& keywords = context.keywords;
    if (shadowType == 2 && softAllowed)
        keywords.Enable(kKeywordShadowsSoft);
    else
        keywords.Disable(kKeywordShadowsSoft);
    if (projectionMode == 1 && shadowType != 0 && lightType == kLightDirectional)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kKeywordShadowsSplitSpheres);
    // Exactly one of these three may be on, as they select how the map is sampled. All are cleared
    // before one is enabled, and screenSpace takes precedence over the light type.
    keywords.Disable(kKeywordShadowsDepth);
    keywords.Disable(kKeywordShadowsScreen);
    keywords.Disable(kKeywordShadowsCube);
    keywords.Enable(screenSpace ? kKeywordShadowsScreen : (lightType == kLightPoint ? kKeywordShadowsCube : kKeywordShadowsDepth));
}

void ResetShadowKeywords(ShaderPassContext& context)
{
    // Relies on the shadow keywords being consecutive in the enum, from depth to single cascade. A
    // keyword added between those two is switched off here as well.
    for (int32_t bit = kKeywordShadowsDepth; bit <= kKeywordShadowsSingleCascade; ++bit)
        context.keywords.Disable(bit);
}

// The fade is distance * z + w, 0 where fading starts and 1 at the fade distance. With both
// distances 100 it starts at 80, z is 0.05 and w is -4, so distance 90 gives 0.5. The x component
// is the light left in full shadow: strength 0.8 leaves 0.2.
Vector4f CalculateLightShadowData(float cameraFarClip, float shadowStrength, float shadowDistance, float fadeDistance)
{
    // A z of 0 and a w of 1 make the fade 1 at every distance. Leaving early also avoids dividing
    // by a shadow distance of zero.
    if (fadeDistance <= 0.0f)
        return Vector4f(1.0f - shadowStrength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    const float start = fadeDistance - 0.2f * shadowDistance;
    const float scale = 1.0f / (fadeDistance - start);
    // The y component turns a depth given as a fraction of the far plane into a fraction of the
    // shadow distance: with far 1000 and distance 100 it is 10, so depth 0.1 becomes 1.
    return Vector4f(1.0f - shadowStrength, cameraFarClip / shadowDistance, scale, -start * scale);
}

// With a cull sphere the fade distance becomes its radius, while shadowDistance keeps the camera's
// value. The two must therefore be passed on separately. The w of out is 1 for a sphere and 0
// otherwise.
bool CalculateShadowFadeCenterAndType(const Camera& camera, Vector4f& out, float& shadowDistance, float& fadeDistance)
{
    shadowDistance = fadeDistance = camera.GetShadowDistance();
    Vector3f center = camera.GetPosition();
    float radius = 0.0f;
    const bool sphere = CalculateShadowCullSphere(camera, center, radius);
    if (sphere)
        fadeDistance = radius;
    out = Vector4f(center.x, center.y, center.z, sphere ? 1.0f : 0.0f);
    return sphere;
}

void SetCascadeShadowConstants(const Matrix4x4f worldToShadow[4], int32_t cascadeCount, const float splitDistances[5],
                               const Vector4f splitSpheres[4], ShaderPassContext& context)
{
    using namespace shadowshaderstate;
    GfxDevice& device = *CurrentGfxDevice();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    // Starts at 1: the matrix in slot 0 is not written here and keeps its current value.
    for (int32_t i = 1; i < 4; ++i)
        values.matrices[kShaderMatWorldToShadow0 + i] = worldToShadow[i];
    const float* d = splitDistances;
    // The five distances overlap by one between the two vectors, so cascade i reaches from
    // component i of the near vector to component i of the far vector.
    SetBuiltinVector(device, kShaderVecLightSplitsNear, Vector4f(d[0], d[1], d[2], d[3]));
    SetBuiltinVector(device, kShaderVecLightSplitsFar, Vector4f(d[1], d[2], d[3], d[4]));
    for (int32_t i = 0; i < 4; ++i)
        SetBuiltinVector(device, kShaderVecShadowSplitSpheres0 + i, splitSpheres[i]);
    SetBuiltinVector(device, kShaderVecShadowSplitSqRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    float lengths[4];
    // The length of the x axis is how much the matrix scales world units. The small addition keeps
    // the zero matrices of unused cascades from causing a division by zero below.
    for (int32_t i = 0; i < 4; ++i)
        lengths[i] = Magnitude(worldToShadow[i].GetAxisX()) + 1e-6f;
    // Scales are relative to the first cascade: lengths of 0.1 and 0.05 give 2, for a cascade that
    // covers twice the width.
    SetBuiltinVector(device, kShaderVecShadowCascadeScales, Vector4f(1.0f, lengths[0] / lengths[1], lengths[0] / lengths[2], lengths[0] / lengths[3]));
    if (cascadeCount < 2)
        context.keywords.Enable(kKeywordShadowsSingleCascade);
    else
        context.keywords.Disable(kKeywordShadowsSingleCascade);
}

// Takes over shadowMap and gives it back to the pool on each way out, so the caller must not use
// or release it afterwards. The returned texture comes from the same pool and is the caller's to
// release; null means nothing was collected.
RenderTexture* CollectScreenSpaceShadows(const Camera& camera, const SharedLightData& light, RenderTexture* shadowMap, int32_t shadowType,
                                         int32_t projectionMode, ShaderPassContext& context)
{
    using namespace shadowshaderstate;
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    Material* material = GetScreenSpaceShadowMaterial();
    if (material == nullptr)
    {
        LogMessageOnce("Screenspace cascaded shadow map support is disabled in graphics settings", kLogModeWarning, 0);
        pool.Release(shadowMap);
        return nullptr;
    }
    // Clears what earlier lights left. The collector itself samples the cascaded map as a depth
    // map, so the depth keyword is the one it needs, not the screen keyword set at the end.
    for (int32_t bit = kKeywordShadowsDepth; bit <= kKeywordShadowsSplitSpheres; ++bit)
        context.keywords.Disable(bit);
    if (shadowType != 0 && projectionMode == 1)
        context.keywords.Enable(kKeywordShadowsSplitSpheres);
    context.keywords.Enable(kKeywordShadowsDepth);

    RenderTexture* screen = pool.Acquire(-1, -1, kDepthFormatNone, kRTFormatARGB32, 0, 0, 0, 1);
    if (screen == nullptr)
    {
        pool.Release(shadowMap);
        return nullptr;
    }
    screen->SetName("Screenspace ShadowMap");
    RenderTexture::SetActive(screen, 0, -1, 0, 0);
    GfxDevice& device = *CurrentGfxDevice();
    const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    device.Clear(GfxClearFlags::Color, clearColor, 1.0f, 0);
    Matrix4x4f ortho;
    // Makes the corners 0 and 1 of the collector quad fall on the edges of the target, so the quad
    // fills it.
    ortho.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(ortho);
    device.SetViewMatrix(Matrix4x4f::identity);
    device.SetWorldMatrix(Matrix4x4f::identity);
    device.UpdateViewProjectionMatrix();
    material->SetTexture(s_ShadowMapTexture.id, shadowMap != nullptr ? shadowMap->GetInstanceID() : 0);
    // These buffers run with the target, matrices and map texture already in place, and before the
    // pass is set, so the state they change can still take effect on the collector draw.
    RunLightCommandBuffers(light, kLightEventBeforeScreenspaceMask, context);
    const Shader* shader = material->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const VertexInputBindings* bindings = material->SetPass(ChooseCollectorPass(*material, shadowType), context, subShader);
    // If the pass cannot be set, the quad is skipped and the texture is returned with just its
    // clear colour.
    if (bindings != nullptr)
        DrawCollectorQuad(camera, *bindings, device);
    // Must wait until the quad is drawn, since the draw samples this map and the pool may hand it
    // out again once released.
    pool.Release(shadowMap);

    // From here the keywords describe the finished screen texture. They are set before the buffers
    // below run, so those already see the state the following passes will use.
    if (shadowType == 2)
        context.keywords.Enable(kKeywordShadowsSoft);
    else
        context.keywords.Disable(kKeywordShadowsSoft);
    ApplySplitSpheresKeyword(context, shadowType, projectionMode);
    context.keywords.Disable(kKeywordShadowsDepth);
    context.keywords.Disable(kKeywordShadowsCube);
    context.keywords.Enable(kKeywordShadowsScreen);
    RunLightCommandBuffers(light, kLightEventAfterScreenspaceMask, context);
    return screen;
}
