/*
 * Finds the shadowed lights of a forward pass, gets a map for them and binds the right one for a
 * draw. Begin takes the camera's shadow settings, CollectReceivers grows a receiver box per light
 * as nodes are visited, and Prepare turns these boxes into cached maps or shadow map jobs. Render
 * then draws the jobs, and SetupReceiver binds the results between draws. The calls must come in
 * that order, since the steps hand data on through the light records and the fade parameters. One
 * record is set apart for the main shadowed light; other lights share a list searched by pointer.
 */
#include "Runtime/Camera/RenderLoops/ForwardShadows.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/ShadowSupport.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"

namespace forwardshadows
{
ShaderPropertyName s_ShadowMapTexture("_ShadowMapTexture");
ShaderPropertyName s_LightmapFade("vorna_LightmapFade");
ShaderPropertyName s_ShadowOffsets[4] = {ShaderPropertyName("_ShadowOffsets0"), ShaderPropertyName("_ShadowOffsets1"),
                                         ShaderPropertyName("_ShadowOffsets2"), ShaderPropertyName("_ShadowOffsets3")};

// Cameras with an oblique near clip draw no shadows: the maps assume the plain frustum.
bool HasObliqueNearClip(const Matrix4x4f& projection)
{
    // A plain projection has zero in both terms; an oblique near plane mixes view x and y into
    // clip depth.
    return projection.m_Data[2] != 0.0f || projection.m_Data[6] != 0.0f;
}

// A local light whose nearest reach along the view lies beyond the shadow distance casts nothing
// the camera sees shadowed.
bool CanSkipLocalShadow(const SharedLightData& light, const Vector3f& cameraPosition, const Vector3f& cameraForward,
                        float shadowDistance)
{
    if (light.m_Type == kLightDirectional)
        return false;
    // With the light 60 units ahead, a range of 10 and a shadow distance of 40, 60 - 10 = 50
    // exceeds 40 and the light is skipped. A light behind the camera gives a negative depth and is
    // kept, since its range may still reach into view.
    return Dot(light.lightToWorld.GetPosition() - cameraPosition, cameraForward) - light.GetEffectiveRange() > shadowDistance;
}

// The casters a directional light's map was drawn with, each grown by two of the map's texels (the
// filter reaches one beyond a caster's edge), and the way the light travels.
void TakeShadowReach(const ShadowMapJobHeader& header, ShadowReach& reach)
{
    // For other light types the reach stays as it was.
    if (header.lightType != kLightDirectional)
        return;
    // The coarsest valid cascade sets the margin for all casters, because a caster may be drawn
    // into more than one. A largest texel of 0.05 grows each box by 0.1 on every side.
    float texel = 0.0f;
    for (int32_t i = 0; i < header.cascadeCount && i < kShadowMaxCascades; ++i)
        if (header.cascades[i].valid)
            texel = std::max(texel, std::max(header.cascades[i].texelSize[0], header.cascades[i].texelSize[1]));
    const Vector3f margin(2.0f * texel, 2.0f * texel, 2.0f * texel);
    reach.casters.clear();
    for (const ShadowCaster& caster : header.casters)
        reach.casters.push_back(AABB(caster.bounds->m_Center, caster.bounds->m_Extent + margin));
    const float length = Magnitude(header.lightDirection);
    // A direction this short can't be normalized, so the function leaves before it marks the reach
    // as known.
    if (length < 1e-5f)
        return;
    reach.direction = header.lightDirection / length;
    reach.known = true;
}

void Grow(MinMaxAABB& box, const AABB& bounds)
{
    box.Encapsulate(bounds.GetMin());
    box.Encapsulate(bounds.GetMax());
}
} // namespace forwardshadows

ForwardShadows::~ForwardShadows()
{
    // The records own their job headers. The list skips a header that the main record also holds,
    // so that it isn't released twice.
    if (mainShadow.shadowMapJob != nullptr)
        mainShadow.shadowMapJob->Release(kMemTempJobAlloc);
    for (ForwardShadowedLight& record : shadowedLights)
        if (record.shadowMapJob != nullptr && record.shadowMapJob != mainShadow.shadowMapJob)
            record.shadowMapJob->Release(kMemTempJobAlloc);
}

// Must run before the first CollectReceivers: everything that later steps test against is copied
// here. If considered ends up false, CollectReceivers records nothing.
void ForwardShadows::Begin(const RenderLoopContext& context, const CameraCullingResult& result, bool opaque)
{
    using namespace forwardshadows;
    const Camera& camera = *context.camera;
    // The local-light form of the check: shadows in the build, on the device and in the quality level.
    considered = opaque && result.parameters.cullShadowCasters && AreShadowsEnabled(kLightPoint) &&
                 !HasObliqueNearClip(camera.GetProjectionMatrix());
    const BuildSettings* build = TryGetBuildSettings();
    // Gates the additional lights only; CollectReceivers handles a node's main light without
    // looking at this flag.
    localShadowsAllowed = considered && build != nullptr && build->m_HasLocalLightShadows;
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    shadowProjection = quality != nullptr ? quality->GetCurrent().shadowProjection : 0;
    const ShadowCullData& cull = result.shadowCullData;
    shadowDistance = cull.shadowDistance;
    cameraPosition = cull.cameraPosition;
    cameraForward = cull.cameraForward;
    cameraFarClip = camera.GetFarClipPlane();
    // Both forms of the range are filled in, the sphere and the far cull plane; useSphere tells
    // the range test which one applies.
    range.useSphere = cull.useCullSphere;
    range.sphereCenter = cull.cullSphereCenter;
    range.sphereRadius = cull.cullSphereRadius;
    range.sphereRadiusSquared = cull.cullSphereRadiusSquared;
    range.rangePlane = cull.shadowCullPlanes[kFrustumPlaneFar];
}

bool ForwardShadows::IsReceiver(const RenderNode& node) const
{
    // A node beyond the shadow range must not count, as it would stretch the receiver box and with
    // it the volume the map is prepared for.
    return (node.GetFlags() & kRendererReceiveShadows) != 0 && IsWithinShadowRange(range, node.worldAABB);
}

// Called once per node with the light block chosen for it, so that each light's box covers the
// nodes it lights and not the whole view.
void ForwardShadows::CollectReceivers(const RenderNode& node, const ForwardLightsBlock& block, const Lumisyn::SubShader& subShader)
{
    if (!considered || !IsReceiver(node))
        return;
    if (const ActiveLight* main = block.mainLight; main != nullptr && main->light->m_Shadows.m_Type != 0)
    {
        // The first shadowed main light met takes the main slot for the whole pass. A node with a
        // different main light puts that one in the list instead.
        if (mainShadowLight == nullptr)
        {
            mainShadowLight = main;
            mainShadow.light = main;
        }
        if (main == mainShadowLight)
            forwardshadows::Grow(mainShadow.receiverBounds, node.worldAABB);
        else
            AddReceiver(*main, node.worldAABB);
    }
    // Without shadows in the sub-shader's additive passes, a map for these lights would not be
    // read by this node.
    if (!localShadowsAllowed || subShader.forwardAddShadows == 0)
        return;
    for (int32_t i = 0; i < block.addLightCount; ++i)
    {
        const ActiveLight& light = *block.GetAddLights()[i];
        if (light.light->m_Shadows.m_Type != 0 && &light != mainShadowLight && light.insideShadowRange)
            AddReceiver(light, node.worldAABB);
    }
}

void ForwardShadows::AddReceiver(const ActiveLight& light, const AABB& bounds)
{
    // Keeps one record per light: a light already listed only has its box grown.
    for (ForwardShadowedLight& record : shadowedLights)
        if (record.light == &light)
        {
            forwardshadows::Grow(record.receiverBounds, bounds);
            return;
        }
    // Tested only for lights without a record. A rejected light leaves none, so it is tested again
    // for its next receiver.
    if (forwardshadows::CanSkipLocalShadow(*light.light, cameraPosition, cameraForward, shadowDistance))
        return;
    ForwardShadowedLight& record = shadowedLights.emplace_back();
    record.light = &light;
    forwardshadows::Grow(record.receiverBounds, bounds);
}

// Prefers a map already in the cache and otherwise sets up a job for a new one. False means that
// there is neither, and so nothing to render for this light.
bool ForwardShadows::PrepareLight(ForwardShadowedLight& record, const RenderLoopContext& context, const CameraCullingResult& result)
{
    if (context.shadowMaps != nullptr)
        record.cached = context.shadowMaps->Find(record.light->light->ownerInstanceID);
    if (record.cached != nullptr)
    {
        record.texture = record.cached->shadowMap;
        record.worldToShadow = record.cached->worldToShadow[0];
        return true;
    }
    // Works on a copy, so the record keeps its exact bounds. The margin gives flat receivers some
    // volume: a ground plane of zero height becomes 0.02 thick.
    MinMaxAABB box = record.receiverBounds;
    const Vector3f margin(0.01f, 0.01f, 0.01f);
    box.min -= margin;
    box.max += margin;
    record.shadowMapJob = PrepareShadowMap(result, *record.light, box);
    return record.shadowMapJob != nullptr;
}

void ForwardShadows::Prepare(const RenderLoopContext& context, const CameraCullingResult& result)
{
    // On failure both pointers are cleared together, so Render and Find act as if no main shadow
    // light had been chosen.
    if (mainShadowLight != nullptr && !PrepareLight(mainShadow, context, result))
        mainShadowLight = mainShadow.light = nullptr;
    // The result can be ignored here, because Render checks each listed record for a cached map or
    // a job.
    for (ForwardShadowedLight& record : shadowedLights)
        if (record.light != mainShadowLight)
            PrepareLight(record, context, result);
}

// Draws or fetches the maps before the pass's own draws, then puts the camera back. Returns
// whether any light was recorded, which also tells the caller that the camera was set up again.
bool ForwardShadows::Render(RenderLoopContext& context, ShaderPassContext& global, const ForwardLightDefaultTextures& defaults,
                            uint32_t setupFlags)
{
    ResetShadowKeywords(global);
    const BuildSettings* build = TryGetBuildSettings();
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    GfxDevice& device = *CurrentGfxDevice();
    const DeviceCapabilities& caps = device.GetCapabilities();
    // Soft shadows need the build, the device and the current quality level to allow them; missing
    // settings mean hard shadows.
    softShadows = build != nullptr && !caps.noSoftShadows && quality != nullptr &&
                  AreSoftShadowsEnabled(build->m_HasShadows, build->m_HasSoftShadows, quality->GetCurrent().shadows,
                                        quality->GetCurrent().shadowDistance);
    const bool any = mainShadowLight != nullptr || !shadowedLights.empty();
    Vector4f fade;
    // Fills shadowFadeParameters, which SetShadowConstants reads both while the maps are collected
    // and later for each receiver, so it must precede RenderLight.
    CalculateShadowFadeCenterAndType(*context.camera, fade, shadowFadeParameters[0], shadowFadeParameters[1]);
    SetBuiltinVector(device, kShaderVecShadowFadeCenterAndType, fade);
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    const bool cascadesForTier = graphics != nullptr && graphics->GetTierSettings(caps.hardwareTier).useCascadedShadowMaps;
    if (mainShadowLight != nullptr)
        RenderLight(mainShadow, context, global, defaults, setupFlags, cascadesForTier);
    for (ForwardShadowedLight& record : shadowedLights)
        if (record.light != mainShadowLight && (record.cached != nullptr || record.shadowMapJob != nullptr))
            RenderLight(record, context, global, defaults, setupFlags, cascadesForTier);
    if (any)
    {
        // Drawing maps changes the view and the shadow keywords; without this the pass's first
        // draws would inherit the last light's state.
        context.camera->SetupRender(global, setupFlags | 4);
        ResetShadowKeywords(global);
    }
    return any;
}

// Leaves the record with the texture and matrix that SetupReceiver binds. The caller must make
// sure that the record has a cached map or a job, as the job is dereferenced when there is no
// cached map.
void ForwardShadows::RenderLight(ForwardShadowedLight& record, RenderLoopContext& context, ShaderPassContext& global,
                                 const ForwardLightDefaultTextures& defaults, uint32_t setupFlags, bool cascadesForTier)
{
    const SharedLightData& light = *record.light->light;
    GfxDevice& device = *CurrentGfxDevice();
    SetShadowKeywords(global, light.m_Type, light.m_Shadows.m_Type, shadowProjection, false, softShadows);
    // Set for each light, since the map drawn before may have left another view behind.
    device.SetViewMatrix(context.worldToCamera);
    // Declared outside the branch because source may point at it until the end of the function.
    CachedShadowMap rendered;
    const CachedShadowMap* source = record.cached;
    if (source == nullptr)
    {
        rendered = RenderShadowMapForCache(*record.shadowMapJob, global);
        source = &rendered;
        if (rendered.shadowMap != nullptr)
            forwardshadows::TakeShadowReach(*record.shadowMapJob, record.reach);
    }
    record.texture = source->shadowMap;
    record.worldToShadow = source->worldToShadow[0];
    // Directional maps on tiers with cascades are resolved into a screen-space texture. Cached
    // ones are left out: the store below runs after this step, so what it puts in the cache is
    // already resolved.
    if (cascadesForTier && light.m_Type == kLightDirectional && record.texture != nullptr && record.cached == nullptr)
    {
        SetShadowKeywords(global, kLightDirectional, light.m_Shadows.m_Type, shadowProjection, false, softShadows);
        // The collection returns the map to the pool: from here on the record holds the
        // screen-space texture, or nothing when it could not be made.
        context.camera->SetupRender(global, setupFlags);
        // The collection samples the raw map, so its matrices, cascade splits and light values
        // must be bound while record.texture still refers to that map.
        SetShadowConstants(device, global, light, *record.texture, record.worldToShadow, cameraFarClip, shadowFadeParameters);
        SetCascadeShadowConstants(source->worldToShadow, source->cascadeCount, source->splitDistances, source->splitSpheres, global);
        SetupLightColorAndTexture(device, light, global, record.light->cookieTexture, defaults, 1.0f);
        record.texture = CollectScreenSpaceShadows(*context.camera, light, record.texture, light.m_Shadows.m_Type, shadowProjection, global);
    }
    else
        ResetShadowKeywords(global);
    // Stores the final texture, not the raw map that the collection gave back. A failed map is not
    // stored.
    if (record.cached == nullptr && record.texture != nullptr && context.shadowMaps != nullptr)
    {
        rendered.shadowMap = record.texture;
        context.shadowMaps->Store(rendered, light.ownerInstanceID);
    }
}

// Expects a non-null light: without a main shadow light, null would match mainShadowLight and
// return the main record. A light that has no record gives null.
const ForwardShadowedLight* ForwardShadows::Find(const ActiveLight* light) const
{
    if (light == mainShadowLight)
        return &mainShadow;
    for (const ForwardShadowedLight& record : shadowedLights)
        if (record.light == light)
            return &record;
    return nullptr;
}

// The caller keeps keywordsSet from draw to draw. It records whether shadow keywords are on, so
// runs of unshadowed draws don't reset them again and again.
void ForwardShadows::SetupReceiver(GfxDevice& device, ShaderPassContext& context, const ActiveLight* light, bool receives,
                                   bool& keywordsSet) const
{
    // A draw that does not receive clears what an earlier light set too: left on, it would sample
    // that light's shadow.
    const bool shadowed = receives && light != nullptr && light->light->m_Shadows.m_Type != 0;
    // A light can lack a record or a texture, for example when it was skipped for distance or its
    // map failed; it is then drawn as unshadowed.
    const ForwardShadowedLight* record = shadowed ? Find(light) : nullptr;
    if (record != nullptr && record->texture != nullptr)
    {
        const SharedLightData& data = *light->light;
        SetShadowConstants(device, context, data, *record->texture, record->worldToShadow, cameraFarClip, shadowFadeParameters);
        SetShadowKeywords(context, data.m_Type, data.m_Shadows.m_Type, shadowProjection, data.m_Type == kLightDirectional, softShadows);
        keywordsSet = true;
    }
    else if (keywordsSet)
    {
        ResetShadowKeywords(context);
        keywordsSet = false;
    }
}

// Shared by the screen-space collection and by receiver draws, so both see the same matrix, fade
// and texel offsets.
void SetShadowConstants(GfxDevice& device, ShaderPassContext& context, const SharedLightData& light, const RenderTexture& map,
                        const Matrix4x4f& worldToShadow, float cameraFarClip, const float fadeParameters[2])
{
    using namespace forwardshadows;
    device.GetBuiltinParamValues().matrices[kShaderMatWorldToShadow0] = worldToShadow;
    context.properties.SetTextureId(s_ShadowMapTexture.id, map.GetTextureID(), map.GetDimension());
    if (light.m_Type == kLightPoint)
    {
        const Vector3f position = light.lightToWorld.GetPosition();
        // Stores the reciprocal of the range, 0.1 for a range of 10, so that a shader can scale
        // distances without dividing. The range must not be zero.
        SetBuiltinVector(device, kShaderVecLightPositionRange, position.x, position.y, position.z, 1.0f / light.m_Range);
    }
    const Vector4f data = CalculateLightShadowData(cameraFarClip, light.m_Shadows.m_Strength, fadeParameters[0], fadeParameters[1]);
    SetBuiltinVector(device, kShaderVecLightShadowData, data);
    // The same vector goes out under a second name, for shaders that read the fade from the
    // property.
    context.properties.SetVector(s_LightmapFade.id, data);
    // Half a texel in texture coordinates: a map 1024 wide gives 0.5 / 1024, about 0.00049. The
    // four sign pairs place samples at the corners of a square one texel wide around the lookup
    // point.
    const float u = 0.5f / float(map.GetWidth());
    const float v = 0.5f / float(map.GetHeight());
    const Vector4f offsets[4] = {Vector4f(-u, -v, 0, 0), Vector4f(u, -v, 0, 0), Vector4f(-u, v, 0, 0), Vector4f(u, v, 0, 0)};
    for (int32_t i = 0; i < 4; ++i)
        context.properties.SetVector(s_ShadowOffsets[i].id, offsets[i]);
}
