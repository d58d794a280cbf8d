/*
 * Runs one camera's deferred pass, with RenderDeferredShading steering and a DeferredRenderLoop
 * shared with the jobs. Two chained jobs sort a copy of the records and flag them; the geometry
 * buffer jobs get the second one's fence and draw slices of the same array. The calling thread
 * syncs that fence before it reads the leftovers, receiver bounds and shadow flag. Reflections and
 * lights then go into the fourth target, and a final composition follows only without HDR, where
 * that target is not the camera's own.
 */
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredObjectOrder.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/ObjectDrawKey.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContextScratch.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace deferredshadingloop
{
enum : int32_t
{
    kDeferredPathGroup = 4,
    kGBufferCount = 4,
};

const ShaderPropertyName s_GBuffer[kGBufferCount] = {ShaderPropertyName("_CameraGBufferTexture0"), ShaderPropertyName("_CameraGBufferTexture1"),
                                                     ShaderPropertyName("_CameraGBufferTexture2"), ShaderPropertyName("_CameraGBufferTexture3")};
const ShaderPropertyName s_CameraDepth("_CameraDepthTexture");
const ShaderPropertyName s_LastCameraDepth("_LastCameraDepthTexture");
const ShaderPropertyName s_StencilNonBackground("_StencilNonBackground");
const ShaderPropertyName s_LightBuffer("_LightBuffer");

// Draws the records of one slice, firstItem up to but not including endItem. The loop is shared
// between jobs and only read here, so the batch, the light trackers and the last draw state are
// local to each job. Sorting and classification must be finished, as records and itemFlags are
// read by the same index.
void GBufferJob(GfxDeviceAsyncCommand* command, void* data)
{
    RenderLoopContextScratch& scratch = *static_cast<RenderLoopContextScratch*>(command);
    const DeferredRenderLoop& loop = *static_cast<const DeferredRenderLoop*>(data);
    GfxDevice& device = *scratch.device;
    ShaderPassContext& context = scratch.passContext;
    const RenderNodeQueue& queue = *loop.context.renderNodes;
    BatchRenderer batch(device, queue, loop.dynamicBatching);
    PerObjectLightingTrackers trackers;
    trackers.Init(batch, loop.context.sharedScene);
    // The reflections buffer holds the probes: every object takes the black cube.
    if (loop.deferredReflections)
        trackers.reflectionData = nullptr;
    const DeferredPassDraw draw{Lumisyn::kLightModeDeferred, true, loop.lightmapData, loop.gbufferStencil};
    DeferredDrawState last;
    for (uint32_t i = scratch.firstItem; i < scratch.endItem; ++i)
    {
        const RenderSortRecord& record = loop.records[i];
        const int32_t subShaderIndex = DeferredRenderLoop::DeferredSubShader(record);
        // Mirrors the test in ClassifyDeferredRecords: what is skipped here is what went to the
        // leftovers, so an object is neither drawn twice nor lost.
        if (subShaderIndex < 0 || (loop.itemFlags[i] & kDeferredItemDrawnForward) != 0)
            continue;
        const RenderNode& node = queue.GetNode(record.nodeIndex);
        ApplyDeferredObjectLighting(trackers, node, loop.lightingInputs);
        const bool within = (loop.itemFlags[i] & kDeferredItemWithinShadowDistance) != 0;
        DeferredDrawState current = MakeDeferredDrawState(record, node, subShaderIndex);
        current.reference = GetDeferredObjectStencil(node, within, loop.lightingInputs, loop.layerStencilTable);
        DrawDeferredRecordPasses(batch, device, context, record, node, subShaderIndex, draw, current, last);
    }
    // Batched draws can still be pending after the last record; without the flush the end of the
    // slice could be missing.
    batch.Flush();
}

RenderTexture* AcquireGBufferTarget(int32_t format, int32_t readWrite)
{
    return AcquireDeferredTarget("Deferred GBuffer", -1, -1, kDepthFormatNone, format, 0, readWrite);
}

// Binds and clears the buffer and draws the base pass; false when a target could not be made.
bool RenderGBuffer(DeferredRenderLoop& loop, RenderTexture* target, RenderTexture* gbuffer[kGBufferCount], bool hdr,
                   ShaderPassContext& global)
{
    RenderLoopContext& context = loop.context;
    Camera& camera = *context.camera;
    GfxDevice& device = *CurrentGfxDevice();
    device.SetWindingFlip(false);
    loop.gbufferStencil = CreateDeferredGeometryStencil(device);
    const int32_t wide = device.GetCapabilities().renderTextureFormatSupported[int32_t(GfxRenderTextureFormat::ARGB2101010)]
                             ? int32_t(GfxRenderTextureFormat::ARGB2101010)
                             : kRTFormatARGB32;
    const int32_t formats[kGBufferCount] = {kRTFormatARGB32, kRTFormatARGB32, wide, wide};
    // With HDR three targets are acquired and slot 3 is the camera target, so a null camera target
    // makes the loop below return false. Without HDR all four are acquired.
    const int32_t owned = hdr ? kGBufferCount - 1 : kGBufferCount;
    for (int32_t i = 0; i < kGBufferCount; ++i)
    {
        gbuffer[i] = i < owned ? AcquireGBufferTarget(formats[i], i < 2 ? 0 : 1) : target;
        if (gbuffer[i] == nullptr)
            return false;
        if (i < owned)
            context.owner->SetBuiltinTexture(kBuiltinGBuffer0 + i, gbuffer[i]);
    }
    RenderSurfaceBase* depth = target != nullptr ? target->GetDepthSurface() : nullptr;
    // A camera that clears nothing keeps the depth already in its target: it is loaded at binding
    // and left out of the clear.
    const bool keepDepth = camera.GetClearFlags() == Camera::kClearNothing;
    if (hdr)
    {
        RenderTexture::SetActive(target, 0, -1, 0, RenderTexture::kActivateKeepViewport);
        camera.Clear(global, true);
    }
    uint32_t flags = RenderTexture::kActivateDontLoadColor | (keepDepth ? 0u : uint32_t(RenderTexture::kActivateDontLoadDepth));
    if (hdr)
        flags |= RenderTexture::kActivateKeepViewport;
    RenderSurfaceBase* colors[kGBufferCount];
    for (int32_t i = 0; i < kGBufferCount; ++i)
        colors[i] = gbuffer[i]->GetColorSurface();
    // Binds only the acquired targets. With HDR the zero clear below therefore hits RT0 to RT2 and
    // spares the background that the camera's clear has just put into RT3.
    RenderTexture::SetActiveMRT(owned, colors, depth, gbuffer, 0, -1, 0, flags);
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    device.Clear(keepDepth ? GfxClearFlags::Color : GfxClearFlags::All, clear, 1.0f, 0);
    // The camera target joins as RT3 with what its clear left (nothing of it may be discarded).
    if (hdr)
        RenderTexture::SetActiveMRT(kGBufferCount, colors, depth, gbuffer, 0, -1, 0, RenderTexture::kActivateKeepViewport);
    device.SetViewMatrix(context.worldToCamera);
    camera.RunCommandBuffers(kCameraEventBeforeGBuffer, global);
    // Takes a reference that the destructor of DeferredRenderLoop releases. It has to be set
    // before the draw jobs start, because they read it.
    if (LightmapSettings* settings = GetLightmapSettings())
        loop.lightmapData = settings->RetainSharedData();
    SetColorSpaceLightmapDecodeValues(global);
    const BuildSettings* build = TryGetBuildSettings();
    const bool parallel = global.renderLoopFlag && IsMainJobSystemCreated();
    // Without build settings dynamic batching counts as enabled, but it is off whenever the draws
    // are spread over jobs.
    loop.dynamicBatching = (build == nullptr || build->m_EnableDynamicBatching) && !parallel;

    dynamic_array<DeferredJobSlice> slices(kMemTempJobAlloc);
    SplitDeferredGBufferJobs(uint32_t(loop.records.size()), parallel ? std::max(GetJobWorkerCount(), 1u) : 1u, slices);
    dynamic_array<RenderLoopContextScratch*> scratches(kMemTempJobAlloc);
    for (const DeferredJobSlice& slice : slices)
    {
        RenderLoopContextScratch* scratch = VORNA_NEW(RenderLoopContextScratch, kMemTempJobAlloc)(global, context);
        scratch->firstItem = slice.first;
        scratch->endItem = slice.end;
        scratches.push_back(scratch);
    }
    // The fence goes along because the draw jobs index records and itemFlags, which the sort and
    // classification may still be writing.
    RunRenderPassJobs(device, scratches, &GBufferJob, &loop, loop.classifyFence);
    camera.RunCommandBuffers(kCameraEventAfterGBuffer, global);
    return true;
}

// Composes the lighting target into the camera target. The clear comes before the BeforeFinalPass
// command buffers, so it cannot wipe what they draw.
void RenderFinalPass(const DeferredRenderLoop& loop, Material& material, RenderTexture* target, RenderTexture* lighting,
                     ShaderPassContext& global)
{
    Camera& camera = *loop.context.camera;
    GfxDevice& device = *CurrentGfxDevice();
    device.SetWindingFlip(false);
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    // In wireframe mode the full-screen blit would come out as lines, so the mode is switched off
    // and restored at the end.
    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    global.properties.SetFloat(s_StencilNonBackground.id, 128.0f);
    camera.Clear(global, true);
    if (lighting != nullptr)
        global.properties.SetTextureId(s_LightBuffer.id, lighting->GetTextureID(), kTexDim2D);
    else if (const Texture2D* white = GetWhiteTexture())
        global.properties.SetTextureId(s_LightBuffer.id, white->GetTextureID(), kTexDim2D);
    camera.RunCommandBuffers(kCameraEventBeforeFinalPass, global);
    BlitWithMaterial(global, nullptr, target, material, 1, false, -1, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    camera.RunCommandBuffers(kCameraEventAfterFinalPass, global);
    device.SetWireframe(wireframe);
}

} // namespace deferredshadingloop

// Copies the source so that the sort can reorder it in place without touching the caller's array.
// The context and the leftovers are held by reference and must outlive the jobs.
DeferredRenderLoop::DeferredRenderLoop(RenderLoopContext& loopContext, const dynamic_array<RenderSortRecord>& source,
                                       dynamic_array<RenderSortRecord>& left)
    : context(loopContext), leftovers(left)
{
    records.assign(source.begin(), source.end());
}

// Both jobs work on this object through a raw pointer, so they must finish before its arrays go.
// The lightmap reference exists only if RenderGBuffer took one.
DeferredRenderLoop::~DeferredRenderLoop()
{
    JobFence::Sync(sortFence);
    JobFence::Sync(classifyFence);
    if (lightmapData != nullptr)
        lightmapData->Release(kMemRenderer);
}

int32_t DeferredRenderLoop::DeferredSubShader(const RenderSortRecord& record)
{
    return GetDeferredPathSubShader(record, deferredshadingloop::kDeferredPathGroup);
}

void DeferredRenderLoop::SortJob(void* data)
{
    DeferredRenderLoop& loop = *static_cast<DeferredRenderLoop*>(data);
    SortDeferredRecords(loop.records.data(), loop.records.size(), loop.context.renderNodes->GetNodes(), loop.frontToBack, false);
}

// Expects the final sorted order, because itemFlags[i] belongs to records[i] and the draw jobs use
// the same index. The flags are reset, but the leftovers are appended to, so earlier entries
// survive and new ones keep the sorted order. The receiver bounds take in deferred and forward
// receivers alike.
bool ClassifyDeferredRecords(const RenderSortRecord* records, size_t count, const RenderNode* nodes,
                             const DeferredClassifyInputs& inputs, dynamic_array<uint8_t>& itemFlags,
                             dynamic_array<RenderSortRecord>& leftovers, MinMaxAABB& receiverBounds)
{
    itemFlags.assign(count, uint8_t(0));
    // Room for one forward record in sixteen, which only saves reallocations: 1600 records reserve
    // 100 more places, and push_back still grows past that.
    leftovers.reserve(leftovers.size() + count / 16);
    bool forwardShadowReceivers = false;
    for (size_t i = 0; i < count; ++i)
    {
        const RenderSortRecord& record = records[i];
        const RenderNode& node = nodes[record.nodeIndex];
        const int32_t subShader = DeferredRenderLoop::DeferredSubShader(record);
        const bool within = IsWithinShadowDistance(record, node, inputs.viewDirection, inputs.shadowDistance);
        const bool receiver = within && (node.GetFlags() & kRendererReceiveShadows) != 0;
        if (within)
            itemFlags[i] |= kDeferredItemWithinShadowDistance;
        if (receiver)
            GrowReceiverBounds(receiverBounds, node);
        bool forward = subShader < 0;
        // An object that has a deferred sub-shader but goes forward needs the flag, because the
        // draw jobs could not tell from the sub-shader alone. One without a sub-shader is skipped
        // there anyway.
        if (!forward && inputs.mainLightMixed && IsLightmappedOrProbeLit(node, *inputs.lightingInputs))
        {
            forward = true;
            itemFlags[i] |= kDeferredItemDrawnForward;
        }
        if (!forward)
            continue;
        leftovers.push_back(record);
        forwardShadowReceivers |= receiver;
    }
    return forwardShadowReceivers;
}

void DeferredRenderLoop::ClassifyJob(void* data)
{
    DeferredRenderLoop& loop = *static_cast<DeferredRenderLoop*>(data);
    const DeferredClassifyInputs inputs{&loop.lightingInputs, loop.viewDirection, loop.shadowDistance, loop.mainLightMixed};
    const bool receivers = ClassifyDeferredRecords(loop.records.data(), loop.records.size(), loop.context.renderNodes->GetNodes(),
                                                   inputs, loop.itemFlags, loop.leftovers, loop.receiverBounds);
    // Relaxed order is enough, since RenderDeferredShading syncs classifyFence before it loads the
    // value.
    loop.forwardShadowReceivers.store(receivers ? 1u : 0u, std::memory_order_relaxed);
}

// Stores the inputs before scheduling, since the jobs read them from this object without locks;
// lightingInputs must be filled by then too. Classification depends on the sort, as flags written
// earlier would end up beside the wrong records.
void DeferredRenderLoop::ScheduleSortAndClassify(bool sortFrontToBack, bool mixed, float distance)
{
    frontToBack = sortFrontToBack;
    mainLightMixed = mixed;
    shadowDistance = distance;
    const Matrix4x4f& m = context.worldToCamera;
    viewDirection = Vector3f(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
    if (IsMainJobSystemCreated())
    {
        ScheduleJob(sortFence, &DeferredRenderLoop::SortJob, this);
        ScheduleJobDepends(classifyFence, &DeferredRenderLoop::ClassifyJob, this, sortFence);
    }
    else
    {
        SortJob(this);
        ClassifyJob(this);
    }
}

// The + 1 makes a slice longer than count / jobs, so there are never more slices than jobs. 1000
// records on 4 jobs give 251 per slice: 0-251, 251-502, 502-753 and 753-1000, ends exclusive. 100
// records on 4 jobs give 26, raised to 128, hence the single slice 0-100. Zero jobs count as one.
void SplitDeferredGBufferJobs(uint32_t count, uint32_t jobs, dynamic_array<DeferredJobSlice>& out)
{
    out.clear();
    const uint32_t perJob = std::max(count / std::max(jobs, 1u) + 1, uint32_t(DeferredRenderLoop::kMinItemsPerJob));
    // The out.empty() test lets a zero count through once, giving the slice 0-0, whose job draws
    // no records.
    for (uint32_t first = 0; first < count || out.empty(); first += perJob)
        out.push_back(DeferredJobSlice{first, std::min(count, first + perJob)});
}

// Without the shading material nothing is drawn and the leftovers stay untouched. When a geometry
// buffer target cannot be made, the leftovers have already been filled, but the outputs keep their
// defaults.
void RenderDeferredShading(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& source,
                           dynamic_array<RenderSortRecord>& leftovers, const CameraCullingResult& result, DeferredPathOutputs& outputs)
{
    using namespace deferredshadingloop;
    outputs = DeferredPathOutputs();
    Material* material = GetDeferredPathMaterial(kDeferredPathShading);
    if (material == nullptr)
        return;
    GfxDevice& device = *CurrentGfxDevice();
    ShaderPassContext& global = *GetGlobalShaderPassContext();
    Camera& camera = *context.camera;
    // Lives on the heap because the jobs are handed its address. Both exits below release it
    // through the device instead of deleting it directly.
    DeferredRenderLoop* loop = VORNA_NEW(DeferredRenderLoop, kMemTempJobAlloc)(context, source, leftovers);
    // The classification job reads lightingInputs and the draw jobs read the layer table, so both
    // are filled before any job can run.
    loop->lightingInputs.Init(GetLightmapSettings(), GetRenderSettings());
    BuildLayerStencilTable(loop->layerStencilTable, GetLayersExcludedByLights());
    // The camera's opaque sort mode is 0 and both devices turn distance sorting off by default.
    loop->ScheduleSortAndClassify(false, MainLightIsMixed(result), result.shadowCullData.shadowDistance);
    const Vector4f fade = SetupDeferredFrameConstants(camera, device);
    RenderTexture* target = RenderTexture::FindByInstanceID(camera.GetCurrentTargetTexture());
    if (target != nullptr && !target->IsCreated())
        target->Create();
    const bool hdr = camera.GetUsingHDR();
    Material* reflectionsMaterial = GetDeferredPathMaterial(kDeferredPathReflections);
    loop->deferredReflections = reflectionsMaterial != nullptr;

    // Stays off through the lighting. Both exits below turn it back on, and any new early return
    // has to do the same.
    global.stencilFromContext = false;
    // While the geometry buffer is drawn only x and y of the fade apply, with z and w at 1; the
    // full value is set before the lights.
    SetDeferredLightmapFade(device, Vector4f(fade.x, fade.y, 1.0f, 1.0f));
    RenderTexture* gbuffer[kGBufferCount] = {};
    const bool drawn = RenderGBuffer(*loop, target, gbuffer, hdr, global);
    // From here on the calling thread may read what the classification wrote. The sync also stands
    // before the failure exit, so the caller gets a finished leftovers list there too.
    JobFence::Sync(loop->classifyFence);
    if (!drawn)
    {
        global.stencilFromContext = true;
        device.ReleaseThreadSharedObject(loop);
        return;
    }
    outputs.depthTexture = gbuffer[0];
    WidenReceiverBounds(loop->receiverBounds);
    DeferredLightingState lighting;
    lighting.context = &context;
    lighting.material = material;
    lighting.hdr = hdr;
    lighting.cameraTarget = target;
    lighting.lightTarget = gbuffer[3];
    lighting.normals = gbuffer[2];
    lighting.fade = fade;
    lighting.layers = &loop->layerStencilTable;
    lighting.forwardShadowReceivers = loop->forwardShadowReceivers.load(std::memory_order_relaxed) != 0;
    InitDeferredLightingSettings(lighting);
    DeferredLightList lights;
    // The shadow setup needs the widened receiver bounds, so the list cannot be built before the
    // classification is done.
    BuildDeferredLightList(lights, result, context.shadowMaps, loop->receiverBounds, lighting.qualityShadows);

    if (device.GetCapabilities().hasSampleableDepthBuffer && target != nullptr)
    {
        const bool wantsDepth = (camera.GetDepthTextureMode() & Camera::kDepthTextureDepth) != 0;
        // The leftovers were not drawn into the geometry buffer, so their depth is added before
        // the copy below when the camera wants a depth texture or the main light casts directional
        // shadows.
        if (wantsDepth || MainLightCastsDirectionalShadows(result))
        {
            RenderForwardObjectsIntoDepth(context, leftovers, gbuffer[0]->GetColorSurface(), gbuffer[0], target->GetDepthSurface(),
                                          wantsDepth, global);
            if (hdr)
                RenderTexture::SetActive(target, 0, -1, 0, 0);
        }
        TextureID depthID = target->GetSecondaryTextureID();
        CopyDeferredDepthTexture(device, *context.owner, target->GetDepthFormat(), outputs.depthTexture, depthID,
                                 outputs.depthUsesOwnBuffer);
        const Vector2f texel = target->GetTexelSize();
        for (const ShaderPropertyName* name : {&s_CameraDepth, &s_LastCameraDepth})
            global.properties.SetTextureIdWithSize(name->id, depthID, target->GetWidth(), target->GetHeight(), texel.x, texel.y);
    }
    for (int32_t i = 0; i < kGBufferCount; ++i)
        global.properties.SetTextureId(s_GBuffer[i].id, gbuffer[i]->GetTextureID(), kTexDim2D);
    // Reflections are composed into RT3 before the lights add to it. Without the material this is
    // skipped, and the draw jobs have kept each object's own reflection data instead.
    if (reflectionsMaterial != nullptr)
    {
        RenderTexture* reflections = DeferredRenderLoop::RenderReflectionProbes(*loop, target, *reflectionsMaterial, global);
        DeferredRenderLoop::CompositeReflections(*loop, reflections, gbuffer[3], reflectionsMaterial, global);
    }
    SetDeferredLightmapFade(device, fade);
    RenderDeferredLights(lighting, lights, global);
    global.stencilFromContext = true;
    // With HDR RT3 is the camera target, so the light is already in place and needs no
    // composition. The two events still run, so command buffers attached to them work for both
    // kinds of camera.
    if (hdr)
    {
        camera.RunCommandBuffers(kCameraEventBeforeFinalPass, global);
        camera.RunCommandBuffers(kCameraEventAfterFinalPass, global);
    }
    else
        RenderFinalPass(*loop, *material, target, gbuffer[3], global);
    if ((camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals) != 0)
        outputs.depthNormalsTexture = RenderCombinedDepthNormals(context, global);
    // The passes above and the command buffers can change these, so the camera target, view matrix
    // and flip states are set again for whatever renders next.
    RenderTexture::SetActive(target, 0, -1, 0, 0);
    device.SetViewMatrix(context.worldToCamera);
    device.SetWindingFlip(false);
    device.SetProjectionFlipSign(false);
    ReleaseDeferredLightList(lights);
    device.ReleaseThreadSharedObject(loop);
}
