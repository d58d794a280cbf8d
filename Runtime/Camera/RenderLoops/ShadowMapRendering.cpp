/*
 * Draws one light's shadow map from a header whose matrices and casters were computed by an
 * earlier job. RenderShadowMap takes a temporary texture, waits for that job, sets the light's
 * constants and divides the casters, or the cube faces, over render jobs. Each job runs
 * RenderShadowMapJob with its own scratch and the shared header, picks the cube, cascade or spot
 * path, and ends in DrawShadowCasters, which sorts the casters' parts and batches them. The
 * target, matrices and bias constant have to be set before DrawShadowCasters is called, because it
 * draws with whatever the device holds.
 */
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/RendererScene/BillboardParams.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"
#include "Runtime/Camera/Cameras/Culling/ShadowMapCache.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/LightShaderConstants.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace shadowmaprendering
{
enum : uint32_t
{
    // Flags of SetActive the shadow map is made current with.
    kShadowMapActivateFlags = 12,
    // Masked out before the transform type is compared, so the low two bits have no say in the
    // normal-bias choice.
    kCasterScaleBits = 3,
    kCasterOddNegativeScale = 4,
};

// Constant bias for point and spot lights, doubled on devices that ask for it. Cascades don't use
// this; RenderCascades scales the light's bias by the projection instead.
float ShadowBias(const ShadowMapJobHeader& header, const DeviceCapabilities& caps)
{
    return caps.doubleShadowBias ? header.shadowBias * 2.0f : header.shadowBias;
}

// Colour and depth are both cleared to 1, so a texel no caster covers reads as farthest whichever
// of the two the map is sampled from.
void ClearToFar(ShaderPassContext& context)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    GraphicsHelper::Clear(GfxClearFlags(7), white, 1.0f, 0, context);
}

// Puts the device's wireframe flag and front-face flip back however the job is left.
struct JobStateScope
{
    // The wireframe flag is read before it is switched off, so the destructor can restore it. The
    // front-face flip is not saved: the scope counts on it being off on entry, since the
    // destructor always sets it to false.
    JobStateScope(GfxDevice& device, bool flipFrontFace) : device(device), wireframe(device.GetWireframe())
    {
        device.SetWireframe(false);
        device.SetUserFrontFaceFlip(flipFrontFace);
    }
    ~JobStateScope()
    {
        device.SetUserFrontFaceFlip(false);
        device.SetWireframe(wireframe);
    }
    JobStateScope(const JobStateScope&) = delete;
    JobStateScope& operator=(const JobStateScope&) = delete;
    GfxDevice& device;
    bool wireframe;
};

// Billboards in the map face the light's view, as they face the camera in the scene.
void SetViewAndProjection(GfxDevice& device, BillboardParamsScope& billboards, const Matrix4x4f& projection,
                          const Matrix4x4f& view)
{
    // The combined matrix is updated only after both parts are set; updating between them would
    // mix the new projection with the previous view.
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    device.UpdateViewProjectionMatrix();
    Matrix4x4f viewToWorld;
    // The inverse of the view carries the light's eye position in world space, which the
    // billboards need as their camera position. Without quality settings they don't face that
    // position.
    view.InvertAffine(viewToWorld);
    const QualitySettings* quality = GetQualitySettingsUnchecked();
    billboards.Update(quality != nullptr && quality->GetCurrent().billboardsFaceCameraPosition, view, viewToWorld.GetPosition());
}

// Draws this job's range of cube faces, each with its own target, clear and culling. The masks in
// the scratch are overwritten for every face, so the scratch needs its own copy of the caster
// list; the header's list is shared with the other jobs.
void RenderPointFaces(ShadowMapJobScratch& scratch, ShadowMapJobHeader& header, GfxDevice& device, BillboardParamsScope& billboards)
{
    // Both ends are inclusive.
    for (int32_t f = scratch.firstFace; f <= scratch.lastFace; ++f)
    {
        RenderTexture::SetActive(scratch.shadowMap, 0, f, 0, kShadowMapActivateFlags);
        // Cleared here and not in RenderShadowMap, because each face belongs to exactly one job
        // and no other job's drawing can be lost.
        ClearToFar(scratch.passContext);
        SetViewAndProjection(device, billboards, header.faceProjections[f], header.faceViews[f]);
        Matrix4x4f viewProjection = header.faceProjections[f];
        viewProjection.Multiply(header.faceViews[f]);
        Plane planes[kFrustumPlaneCount];
        ExtractFrustumPlanes(viewProjection, planes);
        // Only the side planes: casters behind the near plane still throw shadows into the face.
        for (ShadowCaster& caster : scratch.casters)
            caster.cascadeMask = IntersectAABBPlanes(*caster.bounds, planes, 4) ? 1u : 0u;
        // Index 0 matches the mask just written, where bit 0 means "touches this face", whichever
        // face it is.
        DrawShadowCasters(0, header.cullData, scratch.passContext, scratch.casters, header.casterParts, header.casterNodes,
                          scratch.allowDynamicBatching);
    }
}

// Draws this job's slice of the casters into every valid cascade tile. Other jobs draw their
// slices into the same tiles, so nothing may be cleared here.
void RenderCascades(ShadowMapJobScratch& scratch, ShadowMapJobHeader& header, GfxDevice& device, BillboardParamsScope& billboards)
{
    RenderTexture::SetActive(scratch.shadowMap, 0, -1, 0, kShadowMapActivateFlags);
    const float normalBias = header.shadowNormalBias * CalculateShadowNormalBiasScale(header, device.GetCapabilities());
    const bool single = header.cascadeCount == 1;
    for (int32_t row = 0; row < header.cascadeRows; ++row)
    {
        for (int32_t column = 0; column < header.cascadeColumns; ++column)
        {
            // Tiles are numbered row by row: with two columns, row 1 and column 0 give cascade 2,
            // whose viewport starts at x 0 and y cascadeHeight. An invalid cascade is skipped and
            // its tile keeps the cleared depth.
            const int32_t c = row * header.cascadeColumns + column;
            const ShadowCascade& cascade = header.cascades[c];
            if (!cascade.valid)
                continue;
            SetViewAndProjection(device, billboards, cascade.projection, cascade.view);
            // Read back from the device after the projection is set, so the bias follows the
            // device's own depth convention rather than that of the matrix passed in.
            const float p = device.GetDeviceProjectionMatrix().Get(2, 2);
            // The bias is turned into projected depth: a bias of 0.05 with p at -0.02 gives 0.001.
            // The normal bias grows with the larger texel side, so a coarser cascade shifts its
            // casters further. It has to be set again per cascade because both p and the texel
            // size change.
            SetBuiltinVector(device, kShaderVecLightShadowBias, -header.shadowBias * p, 1.0f,
                      normalBias * std::max(cascade.texelSize[0], cascade.texelSize[1]), 0.0f);
            const GfxRectInt viewport{column * header.cascadeWidth, row * header.cascadeHeight, header.cascadeWidth, header.cascadeHeight};
            device.SetViewport(viewport);
            // One cascade keeps its outer texel ring at the cleared depth, so clamped samples stay lit.
            if (single)
                device.SetScissorRect(GfxRectInt{viewport.x + 1, viewport.y + 1, viewport.width - 2, viewport.height - 2});
            DrawShadowCasters(c, header.cullData, scratch.passContext, scratch.casters, header.casterParts, header.casterNodes,
                              scratch.allowDynamicBatching);
            // Switched off again, or later draws on this device would still be clipped to the
            // inset rectangle.
            if (single)
                device.DisableScissor();
        }
    }
}

// A spot light has a single view, so only casters with mask bit 0 are drawn. The z of the bias
// vector is 0, which means no normal bias for any caster.
void RenderSpotView(ShadowMapJobScratch& scratch, ShadowMapJobHeader& header, GfxDevice& device, BillboardParamsScope& billboards)
{
    RenderTexture::SetActive(scratch.shadowMap, 0, -1, 0, kShadowMapActivateFlags);
    SetViewAndProjection(device, billboards, header.spotProjection, header.spotView);
    SetBuiltinVector(device, kShaderVecLightShadowBias, ShadowBias(header, device.GetCapabilities()), 0.0f, 0.0f, 0.0f);
    DrawShadowCasters(0, header.cullData, scratch.passContext, scratch.casters, header.casterParts, header.casterNodes,
                      scratch.allowDynamicBatching);
}

} // namespace shadowmaprendering

// Decides how many jobs draw the map and how much each one gets: cube faces for a point light,
// casters for other lights. The result always has at least one job, even with no workers or no
// casters.
ShadowMapJobSplit CalculateShadowMapJobSplit(int32_t lightType, int32_t workers, int32_t casterCount)
{
    if (lightType == kLightPoint)
    {
        // The job count is always 1, 2, 3 or 6, so it divides the six faces evenly. With 8 workers
        // and 500 casters the first test fails and the second gives 3 jobs of 2 faces; 300 casters
        // give 2 jobs of 3, and 200 give one job with all 6.
        int32_t jobs = 2;
        if (workers >= 6 && casterCount >= 769)
            jobs = 6;
        else if (workers >= 3 && casterCount >= 385)
            jobs = 3;
        else if (casterCount < 257 || workers < 2)
            jobs = 1;
        return ShadowMapJobSplit{jobs, 6 / jobs};
    }
    // One job more than the number of full groups of 128, capped by the workers: 300 casters on 8
    // workers make 3 jobs of 100. The division rounds down, so the caller must give the remainder
    // to the last job.
    const int32_t jobs = std::max(1, std::min(workers, casterCount / 128 + 1));
    return ShadowMapJobSplit{jobs, casterCount / jobs};
}

// Builds the sort key, most significant field first: two-sided in bit 63, material in 40 to 62,
// static batch in 39, mesh in 23 to 38, submesh in 15 to 22, and depth in the lowest 14 bits.
// Sorting therefore groups by state first and only then orders by depth. DrawShadowCasters relies
// on the split at bit 40, so moving a field means changing its shifts too.
uint64_t MakeShadowCasterKey(const ShadowCaster& caster, const ShadowCasterPart& part, const RenderNode& node,
                             const Matrix4x4f& shadowWorldToClip)
{
    const Vector3f& c = caster.bounds->m_Center;
    const float* m = shadowWorldToClip.GetPtr();
    // Only the z and w rows of the column-major matrix are needed. A w of 0 gives depth 0 instead
    // of a division by zero, and the clamp keeps the scaled value within 14 bits: depth 0.5
    // becomes 8191.
    const float z = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
    const float w = m[3] * c.x + m[7] * c.y + m[11] * c.z + m[15];
    const float depth = std::clamp(w != 0.0f ? z / w : 0.0f, 0.0f, 1.0f);
    const uint32_t casting = (node.GetFlags() & kRendererShadowCastingMask) >> kRendererShadowCastingShift;
    return uint64_t(uint32_t(depth * 16383.0f)) | uint64_t(part.subMeshIndex & 0xFFu) << 15 | uint64_t(node.meshHandle & 0xFFFFu) << 23 |
           uint64_t(node.staticBatchMesh != 0 ? 1 : 0) << 39 | uint64_t(uint32_t(part.material->material) & 0x7FFFFFu) << 40 |
           uint64_t(casting == 2 ? 1 : 0) << 63;
}

// True for transform types 4 to 7, false for 0 to 3 and for any type with a higher bit set.
bool CasterDrawsWithoutNormalBias(uint32_t transformType)
{
    using namespace shadowmaprendering;
    return (transformType & ~uint32_t(kCasterScaleBits)) == kCasterOddNegativeScale;
}

// Widens the normal bias to 2.5 times when the wide soft filter applies, since it samples further
// from the shaded point. Every condition must hold: soft shadows on the light, in the build and in
// the quality settings, a sufficient shader level, cascades for the tier, and a device that allows
// the filter.
float CalculateShadowNormalBiasScale(const ShadowMapJobHeader& header, const DeviceCapabilities& caps)
{
    const bool wideFilter = header.shadowType == 2 && caps.shaderLevel >= 30 && header.cascadesEnabledForTier && header.buildHasShadows &&
                            header.buildHasSoftShadows && !caps.noShadowPCF5x5 && header.qualityShadows > 1 &&
                            header.qualityShadowDistance > 0.0f;
    return wideFilter ? 2.5f : 1.0f;
}

// Makes one item per part of each caster whose mask has bit index set, so a caster with three
// parts gives three items. casterIndex refers to the list passed in, which may be a job's slice,
// while partIndex refers to the full part array.
void BuildShadowCasterItems(int32_t index, const Matrix4x4f& shadowWorldToClip, const dynamic_array<ShadowCaster>& casters,
                            const dynamic_array<ShadowCasterPart>& parts, const RenderNode* nodes,
                            dynamic_array<ShadowCasterItem>& items)
{
    items.clear();
    for (uint32_t i = 0; i < casters.size(); ++i)
    {
        const ShadowCaster& caster = casters[i];
        if ((caster.cascadeMask & (1u << index)) == 0)
            continue;
        const RenderNode& node = nodes[caster.nodeIndex];
        for (uint64_t p = caster.firstPart; p < caster.endPart; ++p)
            items.push_back(ShadowCasterItem{MakeShadowCasterKey(caster, parts[p], node, shadowWorldToClip), i, uint32_t(p)});
    }
    // Equal keys keep the order they were made in.
    std::sort(items.begin(), items.end(), [](const ShadowCasterItem& a, const ShadowCasterItem& b) {
        // std::sort isn't stable, so the indices break ties. No two items share both indices,
        // which makes the order the same on every run.
        return a.key != b.key ? a.key < b.key : a.casterIndex != b.casterIndex ? a.casterIndex < b.casterIndex : a.partIndex < b.partIndex;
    });
}

// Draws the parts of the casters selected by index, flushing the batch whenever state that the
// pending draws depend on is about to change. View and world matrices, depth bias and cull
// override are reset at the end; the projection is not touched. The shadow bias vector may be left
// without its normal bias, so a caller that needs it must set it before each call.
void DrawShadowCasters(int32_t index, const ShadowCullData& cullData, ShaderPassContext& passContext,
                       const dynamic_array<ShadowCaster>& casters, const dynamic_array<ShadowCasterPart>& parts,
                       const RenderNodeQueue& nodes, bool allowDynamicBatching)
{
    using namespace shadowmaprendering;
    GfxDevice& device = *CurrentGfxDevice();
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    dynamic_array<ShadowCasterItem> items(kMemTempJobAlloc);
    BuildShadowCasterItems(index, cullData.shadowWorldToClip, casters, parts, nodes.GetNodes(), items);
    // Counts parts rather than casters, and counts them again for every cascade or face they are
    // drawn into.
    device.GetStats().Counters().shadowCasters += int32_t(items.size());
    if (!items.empty())
    {
        device.SetDepthBiasOverride(1.0f, 1.0f);
        SetLODFade(device, passContext, 0.0f);
        BatchRenderer batch(device, nodes, allowDynamicBatching);
        LODFadeState fade;
        fade.Init(batch);
        // Copied from what the caller set, so the z part can be dropped for some casters and
        // brought back for the next.
        const BuiltinVector4 withNormalBias = device.GetBuiltinParamValues().vectors[kShaderVecLightShadowBias];
        BuiltinVector4 withoutNormalBias = withNormalBias;
        withoutNormalBias.z = 0.0f;
        bool normalBiasOff = false;
        bool twoSided = false;
        const ShadowCasterItem* previous = nullptr;
        for (const ShadowCasterItem& item : items)
        {
            const ShadowCaster& caster = casters[item.casterIndex];
            const RenderNode& node = nodes.GetNode(caster.nodeIndex);
            const ShadowCasterPart& part = parts[item.partIndex];
            const bool oddNegative = CasterDrawsWithoutNormalBias(node.transformType);
            if (oddNegative != normalBiasOff)
            {
                // Draws already queued must go out with the old bias before the constant changes.
                batch.Flush();
                normalBiasOff = oddNegative;
                device.GetBuiltinParamValues().vectors[kShaderVecLightShadowBias] = oddNegative ? withoutNormalBias : withNormalBias;
            }
            fade.Apply(caster.lodFade);
            const RenderNode* previousNode = previous != nullptr ? &nodes.GetNode(casters[previous->casterIndex].nodeIndex) : nullptr;
            // From bit 40 up the key holds the material and the two-sided bit, so a change of
            // mesh, submesh or depth alone doesn't count as a new material.
            const bool materialChanged = previous == nullptr || (previous->key >> 40) != (item.key >> 40);
            if (previous == nullptr || materialChanged ||
                FadeSign(casters[previous->casterIndex].lodFade) != FadeSign(caster.lodFade) ||
                previousNode->customProperties != node.customProperties)
            {
                batch.Flush();
                SetLODFadeKeyword(passContext, FadeSign(caster.lodFade));
                const bool itemTwoSided = (item.key >> 63) != 0;
                if (itemTwoSided != twoSided)
                {
                    // Tracked so the override is touched only on a change. Two-sided items sort
                    // last because of bit 63, so culling goes off at most once per call.
                    twoSided = itemTwoSided;
                    device.SetCullModeOverride(twoSided ? GfxCullMode::Off : GfxCullMode::NotForced);
                }
                if (materialChanged)
                {
                    int32_t passIndex = 0;
                    // The pass is used without a test, so a part must name a subshader that has a
                    // shadow caster pass.
                    Lumisyn::Pass* pass = part.shader->GetShadowCasterPassForSubShader(part.subShaderIndex, &passIndex);
                    batch.ApplyShaderPass(passContext, *part.material, part.shader, *pass, passIndex, false);
                }
            }
            else if (FadesPerObject(part.shader, caster.lodFade))
                batch.Flush();
            batch.Add(caster.nodeIndex, int32_t(part.subMeshIndex));
            previous = &item;
        }
        // The last batch is still pending when the loop ends.
        batch.Flush();
    }
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
    device.SetDepthBiasOverride(0.0f, 0.0f);
    device.SetCullModeOverride(GfxCullMode::NotForced);
}

// Entry point of one render job: command is this job's scratch, shared is the header that all jobs
// read. Any light that is neither point nor directional takes the spot path.
void RenderShadowMapJob(GfxDeviceAsyncCommand* command, void* shared)
{
    using namespace shadowmaprendering;
    ShadowMapJobScratch& scratch = *static_cast<ShadowMapJobScratch*>(command);
    ShadowMapJobHeader& header = *static_cast<ShadowMapJobHeader*>(shared);
    GfxDevice& device = *CurrentGfxDevice();
    {
        // Only cube faces are drawn with the front face flipped.
        const JobStateScope state(device, header.lightType == kLightPoint);
        BillboardParamsScope billboards(scratch.passContext.keywords, device.GetBuiltinParamValues());
        if (header.lightType == kLightPoint)
            RenderPointFaces(scratch, header, device, billboards);
        else if (header.lightType == kLightDirectional)
            RenderCascades(scratch, header, device, billboards);
        else
            RenderSpotView(scratch, header, device, billboards);
    }
    // With the billboard state and the front face back.
    ExecuteLightCommandBuffers(*header.lightData, kLightEventAfterShadowMap, scratch.passContext, header.casterNodes);
}

// Returns the drawn map, or null when the texture can't be acquired or created. A returned map has
// not been released to the pool, so that is left to the caller.
RenderTexture* RenderShadowMap(ShadowMapJobHeader& header, ShaderPassContext& passContext)
{
    using namespace shadowmaprendering;
    GfxDevice& device = *CurrentGfxDevice();
    const DeviceCapabilities& caps = device.GetCapabilities();
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // Created below, once its filtering is set; every face is cleared before it is drawn.
    const uint32_t flags = kTempRTFlagLazyDiscard | (header.isCube ? kTempRTFlagCube : 0u);
    RenderTexture* map = pool.Acquire(header.width, header.height, kDepthFormat24, header.format, flags, 0, 0, 1);
    if (map == nullptr)
        return nullptr;
    map->SetName("Shadowmap");
    // The lookups' texture-space bias puts light-space y up the map's rows as GL draws them; a
    // device that draws clip-space y up its rows from the top (Metal) flips the casters' projection.
    map->SetFlipWhenRenderedInto(true);
    // Filtering needs the native shadow format. Beyond that, a device that always allows it wins;
    // otherwise the tier must have cascades or the light soft shadows, and the device must not
    // forbid it.
    const bool filtered = header.format == kRTFormatShadowMap &&
                          (caps.shadowFilteringAlwaysAllowed ||
                           ((header.cascadesEnabledForTier || header.lightData->m_Shadows.m_Type == 2) && !caps.shadowFilteringForbidden));
    map->SetFilterMode(filtered ? 1 : 0);
    // The pool may hand back a texture that already exists, in which case Create is skipped.
    if (!map->IsCreated() && !map->Create())
    {
        pool.Release(map);
        return nullptr;
    }
    // The casters' node queue is complete before the buffers' draws are appended to it.
    JobFence::Sync(header.jobFence);
    const SharedLightData& light = *header.lightData;
    PrepareLightCommandBuffers(light, kLightEventBeforeShadowMap, passContext, header.casterNodes);
    // The after event is prepared here too, before any job starts, because the jobs read this
    // queue and it must not grow under them.
    PrepareLightCommandBuffers(light, kLightEventAfterShadowMap, passContext, header.casterNodes);
    if (header.lightType == kLightPoint)
    {
        // The w part holds the reciprocal of the range, 0.1 for a range of 10, so a point light's
        // range must not be zero.
        SetBuiltinVector(device, kShaderVecLightPositionRange, header.lightPosition.x, header.lightPosition.y, header.lightPosition.z,
                  1.0f / header.lightRange);
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, header.lightPosition.x, header.lightPosition.y, header.lightPosition.z, 1.0f);
        // RenderPointFaces never sets the bias, so it must be in place before the jobs start. The
        // cascade and spot paths set their own.
        SetBuiltinVector(device, kShaderVecLightShadowBias, ShadowBias(header, caps), 0.0f, 0.0f, 0.0f);
    }
    else if (header.lightType == kLightDirectional)
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, header.lightDirection.x, header.lightDirection.y, header.lightDirection.z, 0.0f);
    else
        SetBuiltinVector(device, kShaderVecWorldSpaceLightPos0, header.lightPosition.x, header.lightPosition.y, header.lightPosition.z, 1.0f);
    // Cleared once here, because several jobs draw into the same target and a clear inside a job
    // would wipe what another has drawn.
    if (header.lightType != kLightPoint)
    {
        RenderTexture::SetActive(map, 0, -1, 0, kShadowMapActivateFlags);
        ClearToFar(passContext);
    }
    ExecuteLightCommandBuffers(light, kLightEventBeforeShadowMap, passContext, header.casterNodes);

    const bool parallel = passContext.renderLoopFlag && IsMainJobSystemCreated();
    // Outside the render loop, or without a job system, one worker is assumed, which always leads
    // to a single job.
    const int32_t workers = parallel ? int32_t(GetJobWorkerCount()) : 1;
    const int32_t casterCount = int32_t(header.casters.size());
    const ShadowMapJobSplit split = CalculateShadowMapJobSplit(header.lightType, workers, casterCount);
    const BuildSettings* build = TryGetBuildSettings();
    const bool batching = build != nullptr && build->m_EnableDynamicBatching && !passContext.renderLoopFlag;
    dynamic_array<ShadowMapJobScratch*> scratches(kMemTempJobAlloc);
    for (int32_t j = 0; j < split.jobCount; ++j)
    {
        ShadowMapJobScratch* scratch = VORNA_NEW(ShadowMapJobScratch, kMemTempJobAlloc)(passContext, map);
        scratch->allowDynamicBatching = batching;
        if (header.lightType == kLightPoint)
        {
            // Every job gets all casters, since each face culls the whole list for itself. With 3
            // jobs of 2 faces, job 1 draws faces 2 and 3.
            scratch->casters = header.casters;
            scratch->firstFace = split.perJob * j;
            scratch->lastFace = split.perJob * j + split.perJob - 1;
        }
        else
        {
            const int32_t first = j * split.perJob;
            // The last job takes the remainder: 1000 casters in 3 jobs are split at 333 and 666,
            // and the last one draws 334.
            const int32_t end = j == split.jobCount - 1 ? casterCount : first + split.perJob;
            // Copied entries stay valid in a slice, because their node and part indices point into
            // the header's full arrays.
            scratch->casters.assign(header.casters.begin() + first, header.casters.begin() + end);
        }
        scratches.push_back(scratch);
    }
    RunRenderPassJobs(device, scratches, &RenderShadowMapJob, &header, header.jobFence);
    ExecuteLightCommandBuffersForShadows(light, kLightEventAfterShadowMap, passContext, map);
    return map;
}

// Draws the map and copies what a later lookup needs, so the result doesn't depend on the header.
// When drawing fails, shadowMap is null while the other fields are still filled; test the pointer
// before using them.
CachedShadowMap RenderShadowMapForCache(ShadowMapJobHeader& header, ShaderPassContext& passContext)
{
    CachedShadowMap map;
    map.shadowMap = RenderShadowMap(header, passContext);
    map.cascadeCount = header.cascadeCount;
    for (int32_t i = 0; i < kShadowMaxCascades; ++i)
    {
        map.worldToShadow[i] = header.worldToShadow[i];
        map.splitSpheres[i] = header.splitSpheres[i];
    }
    // One more entry than there are cascades, because the distances are the borders between them:
    // four cascades have five.
    for (int32_t i = 0; i <= kShadowMaxCascades; ++i)
        map.splitDistances[i] = header.splitDistances[i];
    return map;
}
