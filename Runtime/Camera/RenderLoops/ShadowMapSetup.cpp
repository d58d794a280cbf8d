/*
 * Turns a culled light with shadows into a ShadowMapJobHeader ready for rendering, or into null
 * when no map can or need be drawn. PrepareShadowMap waits for the light's caster lists, shows
 * them to the engine callbacks, copies the settings into the header, and works out splits, size
 * and format between starting and completing the preparation of the caster nodes. The size comes
 * from screen coverage and is then halved until it fits the memory budget. The matrices come last,
 * in a job on the header's fence, so whoever reads them must wait on that fence first.
 */
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

ShadowMapJobHeader::ShadowMapJobHeader(const ShadowCullData& data, SharedLightData& light, const MinMaxAABB& receivers)
    : lightData(&light), receiverBounds(receivers), cullData(data)
{
    // The header keeps its own reference, given back in the destructor, so the light data stays
    // valid for as long as the header exists.
    light.AddRef();
}

ShadowMapJobHeader::~ShadowMapJobHeader()
{
    // A header released before it was drawn may still have its matrix job running.
    JobFence::Sync(jobFence);
    // Comes after the sync because the job works on this header and may still be using it until
    // then.
    lightData->Release(kMemLightData);
}

namespace shadowmapsetup
{
enum : int32_t
{
    // From this amount of video memory up, CalculateShadowMapSize doubles its upper limits, for
    // example from 1024 to 2048 for a spot light.
    kLargeVideoMemoryMB = 480,
};

// The fraction is cut off before rounding up, so 512.9 gives 512 while 513 gives 1024. Values
// below 1, negative ones included, give 1.
int32_t NextPowerOfTwo(float value)
{
    const int32_t whole = std::max(int32_t(value), 1);
    int32_t size = 1;
    while (size < whole)
        size <<= 1;
    return size;
}

// Infinite minima on all three axes, or infinite maxima on all three, mark a box that nothing was
// added to. A box of zero size is not empty by this test, so a receiver that is a single point
// still counts.
bool IsEmpty(const MinMaxAABB& box)
{
    const float infinity = std::numeric_limits<float>::infinity();
    return (box.min.x == infinity && box.min.y == infinity && box.min.z == infinity) ||
           (box.max.x == -infinity && box.max.y == -infinity && box.max.z == -infinity);
}

// The renderer-type callbacks and the after-culling callbacks see the light's casters.
void InvokeCasterCallbacks(const CameraCullingResult& result, const ShadowedLight& shadowed, const SharedLightData& light)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    CullingOutput output;
    output.visibleStatic = shadowed.casters[kScenePartStaticOcclusion].indices;
    output.visibleStaticCount = shadowed.casters[kScenePartStaticOcclusion].count;
    output.visibleDynamic = shadowed.casters[kScenePartDynamic].indices;
    output.visibleDynamicCount = shadowed.casters[kScenePartDynamic].count;
    registry.afterCameraCulling.Invoke(&output, &result.parameters);
    const RenderManager* manager = TryGetRenderManager();
    // The camera is null when there is no render manager, and the callbacks below are then handed
    // that null.
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    dynamic_array<BaseRenderer*> renderers(kMemTempJobAlloc);
    for (uint32_t type = 0; type < kRendererTypeVisibleArrayCount; ++type)
    {
        // Types nobody listens to skip the walk over the casters, which is repeated for every type
        // that has a listener.
        if (registry.rendererTypeVisible[type].GetCount() == 0)
            continue;
        renderers.clear();
        for (int32_t k = 0; k < kScenePartCount; ++k)
        {
            const ScenePartList& part = result.parameters.parts[k];
            const VisibleNodeList& list = shadowed.casters[k];
            for (uint32_t i = 0; i < list.count; ++i)
            {
                // The indices in a caster list count within the node array of the same scene part,
                // so list and part must be taken with the same k.
                const RendererSceneNode& node = part.nodes[list.indices[i]];
                if (node.renderer != nullptr && node.rendererType == type)
                    renderers.push_back(node.renderer);
            }
        }
        if (!renderers.empty())
            registry.rendererTypeVisible[type].Invoke(renderers.data(), int32_t(renderers.size()), camera, light.worldToLight);
    }
}

// Missing managers fall back to values that turn features off: no cascades, no shadows in the
// build, quality 0 and distance 0. After this the header can answer for the settings without
// asking the managers again.
void CopySettings(ShadowMapJobHeader& header, const QualitySetting* level, const DeviceCapabilities& caps)
{
    const BuildSettings* build = TryGetBuildSettings();
    const GraphicsSettings* graphics = TryGetGraphicsSettings();
    header.cascadesEnabledForTier = graphics != nullptr && graphics->GetTierSettings(caps.hardwareTier).useCascadedShadowMaps;
    header.buildHasShadows = build != nullptr && build->m_HasShadows;
    header.buildHasSoftShadows = build != nullptr && build->m_HasSoftShadows;
    header.qualityShadows = level != nullptr ? level->shadows : 0;
    header.qualityShadowDistance = level != nullptr ? level->shadowDistance : 0.0f;
    header.nearPlaneOffset = level != nullptr ? level->shadowNearPlaneOffset : 0.0f;
}

// The preparation fills the header's casterNodes, so it has to be completed before the header is
// released; the other order would leave it writing into freed memory.
ShadowMapJobHeader* Fail(ShadowMapJobHeader* header, RenderNodePreparation* preparation)
{
    CompleteRenderNodeQueue(preparation);
    header->Release(kMemTempJobAlloc);
    return nullptr;
}
} // namespace shadowmapsetup

// Fractions run from the near plane to the shadow distance. With near 1, distance 101 and
// fourSplit (0.1, 0.3, 0.5) the distances are 1, 11, 31, 51, 101. With two cascades and twoSplit
// 0.25 they are 1, 26, 101, and the padding adds 102.01 and about 103.03. With one cascade neither
// split setting is used.
void CalculateShadowSplits(ShadowMapJobHeader& header, int32_t count, const Vector3f& fourSplit, float twoSplit)
{
    float* d = header.splitDistances;
    float* f = header.splitFractions;
    header.cascadeCount = count;
    const float nearClip = header.cullData.nearClip;
    const float distance = header.cullData.shadowDistance;
    d[0] = nearClip;
    f[0] = 0.0f;
    d[count] = distance;
    f[count] = 1.0f;
    if (count == 4)
    {
        f[1] = fourSplit.x;
        f[2] = fourSplit.y;
        f[3] = fourSplit.z;
    }
    else if (count == 2)
        f[1] = twoSplit;
    for (int32_t i = 1; i < count; ++i)
        d[i] = nearClip + (distance - nearClip) * f[i];
    // Entries past the count continue just beyond, so the split tests stay ordered.
    for (int32_t i = count + 1; i <= kShadowMaxCascades; ++i)
    {
        d[i] = 1.01f * d[i - 1];
        f[i] = 1.01f * f[i - 1];
    }
}

// Doubles as the place where quality lowers resolution: the shift divides the power of two after
// rounding. A spot light covering a quarter of a 1920 pixel wide view has 480 pixels on screen,
// doubled to 960 and rounded to 1024; a shift of 1 makes it 512. A point light of the same extent
// starts at 512 and ends at 256.
int32_t CalculateShadowMapSize(const ShadowMapJobHeader& header, const ActiveLight& light, const DeviceCapabilities& caps)
{
    using namespace shadowmapsetup;
    // A custom resolution skips the shift and the limits below, but FitShadowMapToMemoryBudget can
    // still halve it.
    if (header.customResolution > 0)
        return NextPowerOfTwo(float(header.customResolution));
    const bool large = caps.videoMemoryMB >= float(kLargeVideoMemoryMB);
    float w = light.screenRects[0].width;
    float h = light.screenRects[0].height;
    // One map serves both stereo rectangles, so the larger extent of the two decides.
    if (light.stereoRects)
    {
        w = std::max(w, light.screenRects[1].width);
        h = std::max(h, light.screenRects[1].height);
    }
    const float pixelWidth = header.cullData.pixelWidth;
    const float pixelHeight = header.cullData.pixelHeight;
    const float onScreen = std::max(w * pixelWidth, h * pixelHeight);
    int32_t size = 0;
    int32_t lowest = 16;
    int32_t highest = 0;
    switch (header.lightType)
    {
        case kLightSpot:
            size = NextPowerOfTwo(2.0f * onScreen) >> header.resolutionShift;
            highest = std::min(large ? 2048 : 1024, caps.maxRenderTextureSize);
            break;
        case kLightDirectional:
            // A directional light has no screen rectangle to go by, so the whole view counts: 1920
            // pixels times 3.8 is 7296, rounded up to 8192. With a shift of 0 the limit then
            // brings it to at most 4096.
            size = NextPowerOfTwo(float(int32_t(std::max(pixelWidth, pixelHeight) * 3.8f))) >> header.resolutionShift;
            lowest = 32;
            highest = std::min(large ? 4096 : 2048, caps.maxRenderTextureSize);
            break;
        case kLightPoint:
            size = NextPowerOfTwo(onScreen) >> header.resolutionShift;
            highest = std::min(large ? 1024 : 512, caps.maxCubeMapSize);
            break;
        default: return 128;
    }
    // std::clamp needs its lower limit not to exceed the upper one, which a device with a very
    // small maximum texture size would break without the inner max.
    return std::clamp(size, lowest, std::max(highest, lowest));
}

int32_t ChooseShadowMapFormat(int32_t lightType, const DeviceCapabilities& caps)
{
    if (lightType != kLightPoint)
        return caps.nativeShadowMapFormat ? int32_t(kRTFormatShadowMap) : int32_t(kRTFormatDepth);
    // These devices have a single candidate, with no fallback to the float formats.
    // kShadowNoFormat makes PrepareShadowMap give up on the light.
    if (caps.pointShadowsNeedRGBA)
        return caps.renderTextureFormatSupported[kRTFormatARGB32] ? int32_t(kRTFormatARGB32) : int32_t(kShadowNoFormat);
    // One 32-bit float channel, two 32-bit float channels, one 16-bit float channel.
    for (int32_t format : {14, 12, 15})
        if (caps.renderTextureFormatSupported[format])
            return format;
    return kShadowNoFormat;
}

void FitShadowMapToMemoryBudget(ShadowMapJobHeader& header, const DeviceCapabilities& caps, int64_t allocatedTextureBytes)
{
    // The budget is 30 percent of the video memory not yet taken, in kilobytes. With 1024 MB in
    // total and 200 MB allocated, 843776 KB are free and the budget is 253132 KB.
    const int64_t budget = int64_t(0.3 * double(int64_t(caps.videoMemoryMB * 1024.0f) - allocatedTextureBytes / 1024));
    const int32_t dimension = header.isCube ? kTexDimCUBE : kTexDim2D;
    while (int64_t(CalculateRenderTextureMemorySize(header.width, header.height, 1, header.format, kDepthFormat24, dimension, false)) /
               1024 >=
           budget)
    {
        const int32_t width = header.width;
        const int32_t height = header.height;
        header.width /= 2;
        header.height /= 2;
        // Tests the size from before the halving, which ends the loop even when the budget is zero
        // or negative. A square map then goes 16, 8, 4 and stops, and PrepareShadowMap rejects a
        // side of 4.
        if (height < 10 || width <= 9)
            break;
    }
}

// The caller owns the returned header and releases it. Null means there is nothing to draw or no
// map can be made, and what was allocated on the way has been released by then.
ShadowMapJobHeader* PrepareShadowMap(const CameraCullingResult& result, const ActiveLight& light, const MinMaxAABB& receiverBounds)
{
    using namespace shadowmapsetup;
    if (IsEmpty(receiverBounds) || light.shadowIndex < 0 || size_t(light.shadowIndex) >= result.shadowedLights.size() ||
        !HasGfxDevice())
        return nullptr;
    ShadowedLight& shadowed = *result.shadowedLights[size_t(light.shadowIndex)];
    // The caster lists are read from here on, first by the callbacks, so the work behind this
    // fence must be finished.
    JobFenceList::Sync(shadowed.fence);
    SharedLightData& data = *light.light;
    InvokeCasterCallbacks(result, shadowed, data);

    const DeviceCapabilities& caps = CurrentGfxDevice()->GetCapabilities();
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    const QualitySetting* level = quality != nullptr ? &quality->GetCurrent() : nullptr;
    ShadowMapJobHeader* header = VORNA_NEW(ShadowMapJobHeader, kMemTempJobAlloc)(result.shadowCullData, data, receiverBounds);
    header->lightType = data.m_Type;
    CopySettings(*header, level, caps);
    int32_t count = 1;
    // Cascades need a directional light, a perspective camera and a tier that allows them. A
    // quality value other than 2 or 4 counts as one cascade.
    if (data.m_Type == kLightDirectional && !header->cullData.orthographic && header->cascadesEnabledForTier && level != nullptr)
        count = level->shadowCascades == 4 || level->shadowCascades == 2 ? level->shadowCascades : 1;
    CalculateShadowSplits(*header, count, level != nullptr ? level->shadowCascade4Split : Vector3f::zero,
                          level != nullptr ? level->shadowCascade2Split : 0.0f);
    // Resolution 3 keeps the full size and each step down halves it: resolution 1 gives a shift of
    // 2, a quarter of the size.
    header->resolutionShift = 3 - GetLightShadowResolution(data);
    header->customResolution = data.m_Shadows.m_CustomResolution;
    header->projectionMode = level != nullptr ? level->shadowProjection : 0;
    if (header->projectionMode == 1)
    {
        header->stableProjection = header->cullData.projection;
        header->stableCameraToWorld = header->cullData.cameraToWorld;
    }
    // The w component is a squared radius. At minus infinity no point lies inside, so a sphere
    // left unfilled cannot win a cascade test.
    for (int32_t i = 0; i < kShadowMaxCascades; ++i)
        header->splitSpheres[i] = Vector4f(0.0f, 0.0f, 0.0f, -std::numeric_limits<float>::infinity());
    // SetCascadeShadowConstants loads matrices 1 to 3 whatever the cascade count, so the unused
    // ones need defined values.
    for (int32_t i = count; i < kShadowMaxCascades; ++i)
        header->worldToShadow[i].SetZero();

    // Once this has returned a preparation, each way out must complete it, which is why the
    // failures below go through Fail and not through a plain Release.
    RenderNodePreparation* preparation =
        PrepareRenderNodeQueue(header->casterNodes, result.parameters.parts, shadowed.casters, kRenderNodeQueueShadowCastersOnly,
                               result.parameters.lodSelections, result.parameters.lodManagerCount);
    if (preparation == nullptr)
    {
        header->Release(kMemTempJobAlloc);
        return nullptr;
    }
    header->width = header->height = CalculateShadowMapSize(*header, light, caps);
    if (data.m_Type == kLightPoint)
    {
        if (!caps.supportsCubemapRenderTextures)
            return Fail(header, preparation);
        header->format = ChooseShadowMapFormat(kLightPoint, caps);
        if (header->format == kShadowNoFormat)
            return Fail(header, preparation);
        header->isCube = true;
    }
    else
    {
        // Two cascades need half the area: 2048 x 1024 holds two squares of 1024.
        if (count == 2)
            header->height = header->width / 2;
        header->format = ChooseShadowMapFormat(data.m_Type, caps);
        header->isCube = false;
    }
    // Must follow the choice of format and isCube, since the memory estimate reads both.
    FitShadowMapToMemoryBudget(*header, caps, CurrentGfxDevice()->GetStats().GetRenderTextureBytes());
    if (header->width <= 4 || header->height <= 4)
        return Fail(header, preparation);
    CompleteRenderNodeQueue(preparation);
    // The node count is final only after the preparation has completed. Without nodes there is no
    // caster to draw and no map is needed.
    if (header->casterNodes.GetNodeCount() == 0)
    {
        header->Release(kMemTempJobAlloc);
        return nullptr;
    }
    // Without a job system the work is done before returning. Otherwise the header goes back while
    // the job may still be writing to it.
    if (IsMainJobSystemCreated())
        ScheduleJob(header->jobFence, &ComputeShadowMapJob, header);
    else
        ComputeShadowMapJob(header);
    return header;
}
