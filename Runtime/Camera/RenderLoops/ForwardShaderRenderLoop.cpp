/*
 * Turns one list of sort records into forward draws, spread over render jobs where that is
 * allowed. Render drives it: BuildItems picks a sub-shader per record, appends the node's light
 * block and emits one item per usable pass, then the items are sorted and Draw cuts the sorted
 * list into slices for RenderJob. Records, light blocks and items are shared by the jobs, so they
 * are complete before the sort is scheduled, and the sort fence comes before any slice is drawn.
 * Callback nodes run between items by render queue, which is why each slice needs its own starting
 * position in them.
 */
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/RenderLoops/ForwardLightBlock.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/RenderLoops/PerObjectLightState.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Cameras/RendererScene/SharedRendererScene.h"
#include "Runtime/Camera/RenderLoops/BatchRenderer.h"
#include "Runtime/Camera/RenderLoops/NodeDrawHelpers.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContextScratch.h"
#include "Runtime/Camera/RenderLoops/ShadowReach.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SharedMaterialData.h"

namespace forwardloop
{
// Rendering-path groups of the sub-shader choice.
enum : int32_t
{
    kGroupVertexLit = 0,
    kGroupVertexLitLightmapped = 1,
    // Tried first unless the camera is vertex-lit. When the lookup answers -1, one of the two
    // groups above is used instead.
    kGroupForward = 2,
};

// One job's slice of the sorted items, firstItem up to but not including endItem, with the state
// of the callback walk at its start. Draw gives each slice the start of the whole list;
// AssignJobStartPositions then corrects the later ones.
class Scratch : public RenderLoopContextScratch
{
public:
    using RenderLoopContextScratch::RenderLoopContextScratch;

    // The first queue-ordered callback node not yet run and the queue reached, at firstItem.
    uint32_t callbackNodeCursor = 0;
    int32_t queueCursor = 0;
    // Exclusive: the last job runs the callback nodes up to endQueue - 1.
    int32_t endQueue = 0;
    // Set on exactly one slice, so the callback nodes behind the last item run once.
    bool isLastJob = false;
};

// The callback nodes follow the regular nodes in queue order.
struct CallbackNodes
{
    const RenderNodeQueue& queue;
    uint32_t end;

    // With 100 written nodes and 3 projector nodes the callback nodes are 100 to 102 and end is
    // 103. Cursors therefore start at GetWrittenCount().
    explicit CallbackNodes(const RenderNodeQueue& nodes) : queue(nodes), end(nodes.GetWrittenCount() + nodes.GetProjectorCount()) {}
    int32_t QueueOf(uint32_t index) const { return queue.GetNode(index).callbackQueue; }
    // Past the nodes whose queue is at most lastQueue.
    uint32_t Skip(uint32_t cursor, int32_t lastQueue) const
    {
        // Stops at the first higher queue, so it relies on the queue order: for queues 10, 20, 20,
        // 30 and lastQueue 20 the cursor moves by three.
        while (cursor < end && QueueOf(cursor) <= lastQueue)
            ++cursor;
        return cursor;
    }
    // Runs the nodes from the cursor whose queue is at most lastQueue; true when one ran.
    bool Run(uint32_t& cursor, int32_t lastQueue, GfxDevice& device, ShaderPassContext& context) const
    {
        bool ran = false;
        // The cursor is the caller's and moves past nodes of other kinds too, so a later call
        // neither runs nor tests a node again.
        for (; cursor < end && QueueOf(cursor) <= lastQueue; ++cursor)
        {
            const RenderNode& node = queue.GetNode(cursor);
            if (node.callbackKind == kRenderNodeQueueCallback && node.queueCallback != nullptr)
            {
                node.queueCallback(queue, cursor, device, context);
                ran = true;
            }
        }
        return ran;
    }
};

// What the start-position job reads: the loop and its scratches in job order.
struct JobStartPositions
{
    // Both pointers lead to objects Draw works with, and the scratch array is a local there, so
    // the job has to finish before Draw returns.
    ForwardShaderRenderLoop* loop;
    dynamic_array<Scratch*>* scratches;
};

// What decides whether a draw continues the batch of the previous one.
struct DrawState
{
    // A default-constructed state has no pass and no block, so it differs from every real item.
    // RenderJob resets to it to force a full setup on the next draw.
    const SharedMaterialData* material = nullptr;
    const Shader* shader = nullptr;
    const Lumisyn::Pass* pass = nullptr;
    const ShaderPropertySheet* customProperties = nullptr;
    const ForwardLightsBlock* block = nullptr;
    bool oddNegativeScale = false;
    bool receivesShadows = false;

    bool operator!=(const DrawState& other) const
    {
        // The light blocks come last because comparing them can mean walking their light lists; a
        // different material or pass settles it sooner.
        return material != other.material || shader != other.shader || pass != other.pass ||
               customProperties != other.customProperties || oddNegativeScale != other.oddNegativeScale ||
               receivesShadows != other.receivesShadows || BlocksDiffer(block, other.block);
    }
    static bool Near(float a, float b) { return std::fabs(a - b) <= 1e-6f; }
    // Main light, counts, the lights and the fades.
    static bool BlocksDiffer(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
    {
        // The passes of one record share a block and end here without a deeper look. A missing
        // block equals only another missing one.
        if (a == b || a == nullptr || b == nullptr)
            return a != b;
        // The SH is left out on purpose: RenderJob applies it for each node, so nodes that differ
        // only in SH can share a batch. The counts must match before the lights are compared
        // below, since std::equal reads as many pointers from b as a has.
        if (a->mainLight != b->mainLight || a->addLightCount != b->addLightCount || a->vertexLightCount != b->vertexLightCount ||
            !Near(a->lastAddLightFade, b->lastAddLightFade) || !Near(a->lastVertexLightFade, b->lastVertexLightFade) ||
            !Near(a->mainLightOcclusion, b->mainLightOcclusion))
            return true;
        return !std::equal(a->GetLights(), a->GetLights() + a->addLightCount + a->vertexLightCount, b->GetLights());
    }
};

// The node's light list, or none when the lists hold no entry for it.
size_t AppendLightBlock(dynamic_array<uint8_t>& out, const NodeLightLists& lists, uint32_t nodeIndex,
                        const ActiveLights& lights, const RenderNode& node, const ForwardLightsSettings& settings)
{
    // Index nodeIndex + 1 has to exist: with 4 offsets nodes 0 to 2 pass and node 3 does not.
    // Widening before the addition keeps the largest 32-bit index from wrapping to 0.
    if (size_t(nodeIndex) + 1 < lists.offsets.size())
        return ComputeForwardLightsBlock(out, lists, nodeIndex, lights, node, settings);
    // An empty list still gives a full block, with the ambient or probe light and, where the
    // node's layer allows it, the scene's main light.
    return ComputeForwardLightsBlock(out, nullptr, 0, lights, node, false, settings);
}

bool IsVertexLitMode(int32_t mode)
{
    return mode == Lumisyn::kLightModeVertex || mode == Lumisyn::kLightModeVertexLM || mode == Lumisyn::kLightModeVertexLMRGBM;
}

// Bit 2 of a node's transform type: odd negative scale.
constexpr uint32_t kTransformOddNegativeScale = 1u << 2;

const QualitySetting* CurrentQuality()
{
    // Null is a valid answer; BuildItems then uses no pixel lights and no soft vegetation.
    const QualitySettings* settings = GetQualitySettingsUnchecked();
    return settings != nullptr ? &settings->GetCurrent() : nullptr;
}

bool DynamicBatchingEnabled()
{
    const BuildSettings* build = TryGetBuildSettings();
    // Without build settings dynamic batching counts as enabled.
    return build == nullptr || build->m_EnableDynamicBatching;
}
// Halfway between the camera and its near plane: what lies in front of it can be drawn, and a
// box clipped there projects no smaller than its drawn part.
Plane NearPlaneForShadowReach(const ForwardShaderRenderLoop& loop)
{
    const Vector3f& forward = loop.shadows.cameraForward;
    Plane plane;
    plane.normal = forward;
    // For a camera at the origin looking along +z with a near distance of 0.3 this is -0.15, so
    // the plane passes through z = 0.15.
    plane.distance = -(Dot(forward, loop.shadows.cameraPosition) + 0.5f * loop.context.camera->GetProjectionNear());
    return plane;
}

// The main shadow light's split of a receiving node's draw; false when it draws as one.
bool SplitByShadowReach(const ForwardShaderRenderLoop& loop, const ForwardLightsBlock& block, const RenderNode& node,
                        const Matrix4x4f& worldToClip, const Plane& nearPlane, const GfxRectInt& viewport, ShadowReachSplit& split)
{
    // A light without a record or without a shadow texture leaves split as it was, so the caller
    // may read split only after a true answer.
    const ForwardShadowedLight* record = loop.shadows.Find(block.mainLight);
    return record != nullptr && record->texture != nullptr &&
           SplitReceiverByShadowReach(record->reach, node.worldAABB, worldToClip, nearPlane, viewport, split);
}
} // namespace forwardloop

ForwardShaderRenderLoop::ForwardShaderRenderLoop(RenderLoopContext& loopContext, const dynamic_array<RenderSortRecord>& source)
    : context(loopContext)
{
    // A copy, because BuildItems writes the chosen sub-shader back into the records and the jobs
    // read them later. The caller's list stays as it is.
    records.assign(source.begin(), source.end());
    // The reference taken here keeps the lightmap data alive for the jobs; the destructor gives it
    // back.
    if (LightmapSettings* settings = GetLightmapSettings())
        lightmapData = settings->RetainSharedData();
}

ForwardShaderRenderLoop::~ForwardShaderRenderLoop()
{
    // The sort job works on this object's items and records, so it must be done before the members
    // go away.
    JobFence::Sync(sortFence);
    if (lightmapData != nullptr)
        lightmapData->Release(kMemRenderer);
}

// Decides whether a pass takes part, from the node's filter. A lightmapped vertex-lit node without
// RGBM accepts Always and VertexLM and drops Vertex and ForwardBase; a forward node accepts Always
// and ForwardBase, and ForwardAdd only with lights to add.
bool ForwardShaderRenderLoop::IsPassUsable(const ForwardPassFilter& filter, int32_t passFlags, int32_t lightMode)
{
    // Checked before the light mode, so it applies to vertex-lit and forward nodes alike.
    if (!filter.softVegetation && (passFlags & Lumisyn::kPassFlagSoftVegetation) != 0)
        return false;
    if (filter.vertexLit)
    {
        switch (lightMode)
        {
            case Lumisyn::kLightModeAlways: return true;
            case Lumisyn::kLightModeVertex: return !filter.lightmapped;
            case Lumisyn::kLightModeVertexLM: return filter.lightmapped && !filter.rgbmLightmaps;
            case Lumisyn::kLightModeVertexLMRGBM: return filter.lightmapped && filter.rgbmLightmaps;
            default: return false;
        }
    }
    switch (lightMode)
    {
        case Lumisyn::kLightModeAlways:
        case Lumisyn::kLightModeForwardBase: return true;
        // Without additional lights the pass would have no light to loop over, so it gets no item
        // at all.
        case Lumisyn::kLightModeForwardAdd: return filter.hasAdditionalLights;
        default: return false;
    }
}

uint32_t ForwardShaderRenderLoop::ItemsPerJob(uint32_t itemCount, uint32_t jobCount)
{
    // The + 1 makes the slices cover the list in at most jobCount parts and never be empty: 10
    // items for 3 jobs give 4 each, so 4, 4 and 2, when the minimum is no larger. The inner max
    // avoids a division by zero.
    return std::max(itemCount / std::max(jobCount, 1u) + 1, uint32_t(kMinItemsPerJob));
}

const ForwardLightsBlock& ForwardShaderRenderLoop::GetLightBlock(uint32_t recordIndex) const
{
    // Blocks are found by offset because the byte array may move while it grows. Records that
    // BuildItems skipped keep offset 0, which is not their block; they have no items, so the draw
    // jobs do not ask for them.
    return GetForwardLightsBlock(lightBlocks, lightBlockOffsets[recordIndex]);
}

// Walks the records once. For each it settles the sub-shader, then the light block, then the
// passes, in that order: the block's flags depend on the sub-shader, and whether additional passes
// are usable depends on the block.
void ForwardShaderRenderLoop::BuildItems(ShaderPassContext& global, const ActiveLights& lights)
{
    using namespace forwardloop;
    const QualitySetting* quality = CurrentQuality();
    const bool vertexLitCamera = context.renderPath == kRenderLoopPathVertexLit;
    const int32_t pixelLights = vertexLitCamera || quality == nullptr ? 0 : quality->pixelLightCount;
    NodeLightLists& lists = context.sharedScene->lightLists;
    // The light lists are filled by a job; they may be read only once it is done.
    lists.Sync();
    lightBlockOffsets.resize(records.size(), 0u);
    // An estimate that saves regrowth. A block that does not fit makes the array grow by itself.
    lightBlocks.reserve(records.size() * kLightBlockBytesPerRecord);
    ForwardPassFilter filter{quality != nullptr && quality->softVegetation, false, false, false, false};
    // No device of this system decodes RGBM lightmaps.
    filter.rgbmLightmaps = false;
    items.reserve(records.size());
    for (uint32_t k = 0; k < records.size(); ++k)
    {
        // By reference, since the chosen sub-shader is stored in the record for later use.
        RenderSortRecord& record = records[k];
        const RenderNode& node = context.renderNodes->GetNode(record.nodeIndex);
        const Lumisyn::RuntimeShader* runtime = record.shader != nullptr ? record.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
            continue;
        filter.lightmapped = node.lightmapIndex < kNoLightmapTemporary;
        // Set again for each record, because the fallback below turns it on for a single node.
        filter.vertexLit = vertexLitCamera;
        // -1 means not chosen yet; an index that is already set is kept.
        if (record.subShaderIndex == -1)
        {
            int32_t chosen = vertexLitCamera ? -1 : runtime->GetPerPathSubShader(kGroupForward);
            if (chosen == -1)
            {
                chosen = runtime->GetPerPathSubShader(filter.lightmapped ? kGroupVertexLitLightmapped : kGroupVertexLit);
                // Has to change together with the group. A forward camera meeting a shader with
                // only vertex-lit sub-shaders would otherwise filter by forward modes and reject
                // its Vertex passes, and the block would not be built from up to eight vertex
                // lights.
                filter.vertexLit = true;
            }
            if (chosen == -1)
                continue;
            record.subShaderIndex = int16_t(chosen);
        }
        const Lumisyn::SubShader& subShader = runtime->GetSubShader(record.subShaderIndex);
        ForwardLightsSettings settings;
        settings.flags = uint8_t((filter.lightmapped ? kForwardLightsLightmapped : 0) | (filter.vertexLit ? kForwardLightsVertexLitPass : 0));
        if (!filter.vertexLit && subShader.forwardBaseOnlyDirectional != 0)
            settings.flags |= kForwardLightsMainLightOnly;
        // With no pass to draw them, the lights beyond the main one go to the vertex lights and
        // the SH, or are dropped for a lightmapped node.
        if (!filter.vertexLit && subShader.hasForwardAddPass == 0)
            settings.flags |= kForwardLightsNoAddPass;
        settings.pixelLightCount = pixelLights;
        settings.lightingInputs = &lightingInputs;
        settings.probesAllowed = true;
        const size_t offset = AppendLightBlock(lightBlocks, lists, record.nodeIndex, lights, node, settings);
        lightBlockOffsets[k] = uint32_t(offset);
        // Good only until the next append, which may move the array; the offset above is what
        // lasts.
        const ForwardLightsBlock& block = GetForwardLightsBlock(lightBlocks, offset);
        // Must be known before the passes are tested below.
        filter.hasAdditionalLights = block.addLightCount > 0;
        shadows.CollectReceivers(node, block, subShader);
        int32_t usable = 0;
        // Counted ahead of the item loop because the first item already carries the multi-pass
        // flag. Two is enough to know, so the count stops there.
        for (int32_t i = 0; i < subShader.GetPassCount() && usable < 2; ++i)
        {
            const Lumisyn::Pass& pass = *subShader.GetPass(i);
            if (pass.kind != Lumisyn::kPassUsePass && IsPassUsable(filter, pass.flags, pass.state.lightMode))
                ++usable;
        }
        bool first = true;
        for (int32_t i = 0; i < subShader.GetPassCount(); ++i)
        {
            Lumisyn::Pass& pass = *subShader.GetPass(i);
            if (pass.kind == Lumisyn::kPassUsePass || !IsPassUsable(filter, pass.flags, pass.state.lightMode))
                continue;
            // Pass 2 with light mode 5 packs to 0x502, and the first-pass flag makes it 0x1000502.
            // Both numbers have to stay below 256 to fit their fields.
            uint32_t itemFlags = uint32_t(i) | uint32_t(pass.state.lightMode) << kForwardItemLightModeShift;
            if (first)
                itemFlags |= kForwardItemFirstPass;
            if (usable >= 2)
                itemFlags |= kForwardItemMultiPass;
            if (pass.kind == Lumisyn::kPassGrab)
            {
                // The grab copies the frame as it is now, before any of this list draws, and
                // publishes it in the global context the jobs' contexts are copied from.
                const SharedMaterialData* material = node.materials[record.materialIndex].sharedData;
                Lumisyn::Pass::ApplyPassForRenderLoop(*material, global, record.shader, pass, i, nullptr);
                flags |= kForwardLoopGrabbed;
                itemFlags |= kForwardItemGrabbed;
            }
            items.push_back(ForwardPassItem{&pass, k, itemFlags, uint32_t(items.size())});
            first = false;
        }
    }
}

// Sorts the items in place, either on a worker or directly from ScheduleSort. It reads the records
// and nodes, so neither may change until sortFence is done.
void ForwardShaderRenderLoop::SortJob(void* data)
{
    auto* loop = static_cast<ForwardShaderRenderLoop*>(data);
    const ForwardItemOrderState state{loop->records.data(), loop->context.renderNodes->GetNodes(), loop->m_DistanceSort};
    SortForwardItems(loop->items.data(), loop->items.size(), state, loop->opaque);
}

void ForwardShaderRenderLoop::ScheduleSort(bool distanceSort)
{
    // Stored before scheduling, because the job reads it from the loop.
    m_DistanceSort = distanceSort;
    // A short list sorts in less time than a job takes to schedule and finish.
    if (IsMainJobSystemCreated() && items.size() >= kMinItemsPerJob)
        ScheduleJob(sortFence, &ForwardShaderRenderLoop::SortJob, this);
    else
        SortJob(this);
}

void ForwardShaderRenderLoop::Render(RenderLoopContext& context, const dynamic_array<RenderSortRecord>& records,
                                     const CameraCullingResult& result, ShaderPassContext& global,
                                     const ForwardPassOptions& options)
{
    if (!HasGfxDevice())
        return;
    // On the heap rather than the stack because the render jobs take the loop as their data. It is
    // handed to the device for release at the end instead of being deleted here.
    ForwardShaderRenderLoop* loop = VORNA_NEW(ForwardShaderRenderLoop, kMemTempJobAlloc)(context, records);
    loop->opaque = options.opaque;
    RenderSettings* settings = GetRenderSettings();
    // BuildItems passes the address of these inputs to each light block, so they are filled first.
    loop->lightingInputs.Init(GetLightmapSettings(), settings);
    if (settings != nullptr)
    {
        const Object* cookie = Object::IDToPointer(settings->GetSpotCookieInstanceID());
        // The stored ID may name no object or one of another class; the cast is made only for a
        // texture, and otherwise the default spot cookie is left unchanged.
        if (cookie != nullptr && cookie->IsDerivedFromClassID(Texture::kClassID))
            loop->defaultTextures.spot = static_cast<const Texture*>(cookie);
    }
    loop->defaultTextures.point = GetAttenuationTexture();
    // Begin comes before BuildItems, which reports each receiver to the shadows, and Prepare after
    // it, when all receivers are known.
    loop->shadows.Begin(context, result, options.opaque);
    loop->BuildItems(global, result.activeLights);
    loop->shadows.Prepare(context, result);
    // The camera's opaque sort mode is 0 and both devices turn distance sorting off by default;
    // the transparent order gets the same flag.
    loop->ScheduleSort(false);
    loop->Draw(global, options);
    CurrentGfxDevice()->ReleaseThreadSharedObject(loop);
}

void ForwardShaderRenderLoop::Draw(ShaderPassContext& global, const ForwardPassOptions& options)
{
    using namespace forwardloop;
    GfxDevice& device = *CurrentGfxDevice();
    // Only the bits decided below are cleared; the grab flag set by BuildItems must survive.
    flags = uint8_t(flags & ~(kForwardLoopShadows | kForwardLoopSoftShadows));
    if (shadows.Render(context, global, defaultTextures, options.setupFlags))
        flags |= kForwardLoopShadows;
    if (shadows.softShadows)
        flags |= kForwardLoopSoftShadows;
    SetColorSpaceLightmapDecodeValues(global);
    // Set after the shadows are rendered, so that the list draws with the camera's view whatever
    // came before.
    device.SetViewMatrix(context.worldToCamera);
    if (options.clearTarget)
        context.camera->Clear(global, false);
    else
        device.MarkCurrentTargetRestoreExpected();
    const bool batching = !options.noDynamicBatching && DynamicBatchingEnabled();
    flags = uint8_t(flags & ~(kForwardLoopDynamicBatching | kForwardLoopBatchingMode));
    // The dynamic bit needs batching allowed and renderLoopFlag clear. Several jobs need
    // renderLoopFlag set, so dynamic batching and a split list do not occur together.
    flags |= batching ? (global.renderLoopFlag ? kForwardLoopBatchingMode : kForwardLoopBatchingMode | kForwardLoopDynamicBatching)
                      : kForwardLoopBatchingMode;

    // One job after a grab pass or without parallel render jobs, else one per worker.
    uint32_t jobCount = 1;
    if ((flags & kForwardLoopGrabbed) == 0 && global.renderLoopFlag && IsMainJobSystemCreated())
        jobCount = std::max(GetJobWorkerCount(), 1u);
    const uint32_t itemCount = uint32_t(items.size());
    const uint32_t perJob = ItemsPerJob(itemCount, jobCount);
    const RenderNodeQueue& nodes = *context.renderNodes;
    dynamic_array<Scratch*> scratches(kMemTempJobAlloc);
    // The second condition makes one slice even for an empty list, so its callback nodes still
    // run. With 10 items and 4 per job the slices are 0 to 3, 4 to 7 and 8 to 9.
    for (uint32_t first = 0; first < itemCount || scratches.empty(); first += perJob)
    {
        Scratch* scratch = VORNA_NEW(Scratch, kMemTempJobAlloc)(global, context);
        scratch->firstItem = first;
        scratch->endItem = std::min(itemCount, first + perJob);
        scratch->callbackNodeCursor = nodes.GetWrittenCount();
        // The opaque and transparent lists split the queues at kQueueFirstTransparent, so a
        // callback node belongs to one of them and does not run twice.
        scratch->queueCursor = opaque ? 0 : kQueueFirstTransparent;
        scratch->endQueue = opaque ? kQueueFirstTransparent : kQueueTransparentEnd;
        scratches.push_back(scratch);
    }
    scratches.back()->isLastJob = true;
    JobStartPositions positions{this, &scratches};
    JobFence startFence;
    JobFence* runAfter = &sortFence;
    // A single slice already starts at the right place, and without callback nodes the starting
    // position does not matter.
    if (scratches.size() >= 2 && itemCount > 0 && nodes.GetProjectorCount() > 0)
    {
        // Depends on the sort, because the start positions follow from the sorted order.
        ScheduleJobDepends(startFence, &ForwardShaderRenderLoop::AssignJobStartPositions, &positions, sortFence);
        runAfter = &startFence;
    }
    RunRenderPassJobs(device, scratches, &ForwardShaderRenderLoop::RenderJob, this, *runAfter);
    device.SetViewMatrix(context.worldToCamera);
}

// Replays the queue steps of RenderJob without drawing. Take items with queues 10, 10, 20, 20 in
// two slices and callback nodes at 10 and 15: the second slice starts at queue 10 with the cursor
// on the second node, so it runs the node at 15 before its first item.
void ForwardShaderRenderLoop::AssignJobStartPositions(void* data)
{
    using namespace forwardloop;
    const JobStartPositions& positions = *static_cast<const JobStartPositions*>(data);
    const ForwardShaderRenderLoop& loop = *positions.loop;
    const CallbackNodes callbacks(*loop.context.renderNodes);
    dynamic_array<Scratch*>& scratches = *positions.scratches;
    uint32_t cursor = scratches[0]->callbackNodeCursor;
    int32_t currentQueue = scratches[0]->queueCursor;
    size_t job = 0;
    for (uint32_t i = 0; i < uint32_t(loop.items.size()) && job < scratches.size(); ++i)
    {
        // Recorded before this item's own queue step: when a slice begins with a new queue, that
        // slice runs the callbacks, not the one before it.
        if (scratches[job]->firstItem == i)
        {
            scratches[job]->callbackNodeCursor = cursor;
            scratches[job]->queueCursor = currentQueue;
            ++job;
        }
        const int32_t itemQueue = loop.records[loop.items[i].recordIndex].renderQueue;
        if (itemQueue > currentQueue)
        {
            if (!loop.context.skipQueueCallbacks)
                cursor = callbacks.Skip(cursor, itemQueue);
            currentQueue = itemQueue;
        }
    }
}

// Draws one slice. Items whose DrawState matches the previous one are only added to the open
// batch; additional lights and receivers split by shadow reach are drawn at once, outside the
// batch.
void ForwardShaderRenderLoop::RenderJob(GfxDeviceAsyncCommand* command, void* data)
{
    using namespace forwardloop;
    Scratch& scratch = *static_cast<Scratch*>(command);
    ForwardShaderRenderLoop& loop = *static_cast<ForwardShaderRenderLoop*>(data);
    GfxDevice& device = *scratch.device;
    ShaderPassContext& passContext = scratch.passContext;
    const RenderNodeQueue& queue = *loop.context.renderNodes;
    BatchRenderer batch(device, queue, (loop.flags & kForwardLoopDynamicBatching) != 0);
    PerObjectLightingTrackers trackers;
    trackers.Init(batch, loop.context.sharedScene);
    const bool scissorWasEnabled = device.IsScissorEnabled();
    const GfxRectInt savedScissor = device.GetScissorRect();
    const GfxRectInt viewport = device.GetViewport();
    const Rectf viewportRect(float(viewport.x), float(viewport.y), float(viewport.width), float(viewport.height));
    Matrix4x4f worldToClip = loop.context.projection;
    worldToClip.Multiply(loop.context.worldToCamera);
    const Plane nearPlane = NearPlaneForShadowReach(loop);
    DrawState last;
    const bool runCallbacks = !loop.context.skipQueueCallbacks;
    const CallbackNodes callbacks(queue);
    int32_t currentQueue = scratch.queueCursor;
    // The - 1 keeps the nodes of the starting queue itself. Only lower ones are passed over, such
    // as the opaque list's nodes when the transparent list starts.
    uint32_t callbackCursor = callbacks.Skip(scratch.callbackNodeCursor, currentQueue - 1);
    int32_t previousMode = -1;
    bool shadowKeywordsSet = false;
    for (uint32_t i = scratch.firstItem; i < scratch.endItem; ++i)
    {
        const ForwardPassItem& item = loop.items[i];
        const RenderSortRecord& record = loop.records[item.recordIndex];
        const RenderNode& node = queue.GetNode(record.nodeIndex);
        const ForwardLightsBlock& block = loop.GetLightBlock(item.recordIndex);
        const int32_t mode = item.GetLightMode();
        if (record.renderQueue > currentQueue)
        {
            // What is still batched belongs to a lower queue and has to be drawn before the
            // callbacks.
            batch.Flush();
            // A callback node draws with passes of its own: the next draw sets its state again.
            if (runCallbacks && callbacks.Run(callbackCursor, record.renderQueue, device, passContext))
            {
                last = DrawState();
                previousMode = -1;
            }
            currentQueue = record.renderQueue;
        }
        DrawState state;
        state.material = node.materials[record.materialIndex].sharedData;
        state.shader = record.shader;
        state.pass = item.pass;
        state.customProperties = node.customProperties;
        state.block = &block;
        state.oddNegativeScale = (node.transformType & kTransformOddNegativeScale) != 0;
        state.receivesShadows = (loop.flags & kForwardLoopShadows) != 0 && loop.shadows.IsReceiver(node);
        ShadowReachSplit split;
        // The parts are cut with the scissor rectangle, so a scissor that is already on rules the
        // split out.
        const bool splitByReach = mode == Lumisyn::kLightModeForwardBase && state.receivesShadows && !scissorWasEnabled &&
                                  SplitByShadowReach(loop, block, node, worldToClip, nearPlane, viewport, split);
        // No shadow reaches this receiver, so it is drawn like an unshadowed node and can share a
        // batch with others.
        if (splitByReach && !split.anyShadowed)
            state.receivesShadows = false;
        const bool drawInParts = splitByReach && split.anyShadowed;
        // An additional pass changes light state for each of its lights, so both it and the item
        // after it count as changed even when their states compare equal.
        const bool changed = mode == Lumisyn::kLightModeForwardAdd || previousMode == Lumisyn::kLightModeForwardAdd ||
                             drawInParts || state != last;
        if (changed)
        {
            // The nodes collected so far must be drawn with the old state before the lines below
            // replace it.
            batch.Flush();
            last = state;
            SetLODFadeKeyword(passContext, FadeSign(node.lodFade));
            device.SetProjectionFlipSign(state.oddNegativeScale);
        }
        else if (FadesPerObject(record.shader, node.lodFade))
            batch.Flush();
        previousMode = mode;
        trackers.ApplyNode(node);
        // Ambient and probe light belong to the base pass alone; in the additional passes they
        // would be added again.
        trackers.sh.Apply(mode == Lumisyn::kLightModeForwardBase ? block.sh : SHState::GetZero());
        if (mode == Lumisyn::kLightModeForwardAdd)
        {
            // One draw per light: three additional lights on a node mean three draws of the same
            // pass.
            for (int32_t j = 0; j < block.addLightCount; ++j)
            {
                const ActiveLight& light = *block.GetAddLights()[j];
                SetupForwardAddLight(device, *light.light, passContext, light.cookieTexture, loop.defaultTextures,
                                     block.GetAddLightFade(j));
                loop.shadows.SetupReceiver(device, passContext, &light, state.receivesShadows, shadowKeywordsSet);
                // A directional light reaches the whole screen; the others are limited to their
                // screen rectangle.
                const bool scissored = light.lightType != kLightDirectional;
                if (scissored)
                    SetLightScissorRect(light.screenRects[0], viewportRect, false, device);
                batch.DrawNodeWithPass(passContext, *state.material, record.shader, *item.pass, item.GetPassIndex(),
                                       record.nodeIndex, record.subMeshIndex, false);
                // Put back after each light, so a directional light following a point light is not
                // cut to that light's rectangle.
                if (scissored)
                    RestoreScissorRect(scissorWasEnabled, savedScissor, device);
            }
            continue;
        }
        if (drawInParts)
        {
            // The shadowed rectangle with the lookup, the rest of the receiver without it: every
            // pixel is drawn once, and the parts the shadow cannot reach come out as they would lit.
            SetupForwardBaseLights(device, block, passContext, loop.defaultTextures);
            ApplyLightmapState(loop.lightmapData, node.lightmapIndex, node.realtimeLightmapIndex, passContext, device);
            // Part 0 is the shadowed rectangle and part n is unshadowed[n - 1], hence the <=: with
            // three unshadowed rectangles there are four draws.
            for (int32_t part = 0; part <= split.unshadowedCount; ++part)
            {
                loop.shadows.SetupReceiver(device, passContext, block.mainLight, part == 0, shadowKeywordsSet);
                device.SetScissorRect(part == 0 ? split.shadowed : split.unshadowed[part - 1]);
                batch.DrawNodeWithPass(passContext, *state.material, record.shader, *item.pass, item.GetPassIndex(),
                                       record.nodeIndex, record.subMeshIndex, false);
            }
            RestoreScissorRect(scissorWasEnabled, savedScissor, device);
            // The next draw applies its pass again.
            last = DrawState();
            continue;
        }
        // Five nodes in a row with equal states set up lights and pass once and are added five
        // times.
        if (changed)
        {
            if (mode == Lumisyn::kLightModeForwardBase)
            {
                SetupForwardBaseLights(device, block, passContext, loop.defaultTextures);
                loop.shadows.SetupReceiver(device, passContext, block.mainLight, state.receivesShadows, shadowKeywordsSet);
            }
            else if (IsVertexLitMode(mode))
            {
                // Keeps the world matrix of an earlier draw out of the light setup.
                device.SetWorldMatrix(Matrix4x4f::identity);
                SetupVertexLitPassLights(device, block.vertexLightCount, block.GetVertexLights(), passContext);
            }
            ApplyLightmapState(loop.lightmapData, node.lightmapIndex, node.realtimeLightmapIndex, passContext, device);
            // Comes after the lights, shadows and lightmaps, since they write to the context this
            // pass is applied with.
            batch.ApplyShaderPass(passContext, *state.material, record.shader, *item.pass, item.GetPassIndex(),
                                  (item.flags & kForwardItemMultiPass) != 0);
        }
        batch.Add(record.nodeIndex, record.subMeshIndex);
    }
    // Draws the last open batch, ahead of the trailing callback nodes.
    batch.Flush();
    RestoreScissorRect(scissorWasEnabled, savedScissor, device);
    // Covers callback nodes with queues above the last item's, and all of the list's callback
    // nodes when it has no items.
    if (scratch.isLastJob && runCallbacks)
        callbacks.Run(callbackCursor, scratch.endQueue - 1, device, passContext);
}
