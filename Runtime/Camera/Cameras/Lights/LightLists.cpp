#include "Runtime/Camera/Cameras/Lights/LightLists.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightingInputs.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"

namespace lightlists
{
enum : uint32_t
{
    kMaxJobs = 16,
    kPairsPerJob = 500,
    kReservedEntriesPerNode = 5,
};

const float kRenderModeBias[3] = {0.0f, 1000.0f, -1000.0f};

struct JobData
{
    const RenderNode* nodes = nullptr;
    uint32_t nodeCount = 0;
    const ActiveLights* lights = nullptr;
    int32_t renderingPath = 0;
    uint32_t lightProbeFlags = 0;
    NodeLightLists* output = nullptr;
    dynamic_array<uint32_t> offsets{kMemTempJobAlloc};
    JobRange ranges[kMaxJobs];
    dynamic_array<LightImportanceEntry> entries[kMaxJobs] = {
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc),
        dynamic_array<LightImportanceEntry>(kMemTempJobAlloc), dynamic_array<LightImportanceEntry>(kMemTempJobAlloc)};
    uint32_t jobCount = 0;
};

// The node's local box against the spot light's frustum taken into the node's space.
bool SpotLightReachesNode(const SharedLightData& light, const RenderNode& node)
{
    const float range = light.m_Range;
    Matrix4x4f clip;
    clip.SetPerspectiveCotan(light.spotCotangent, std::max(range * 0.00001f, 0.0001f), range);
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    clip.Multiply(flip);
    clip.Multiply(light.worldToLight);
    clip.Multiply(node.localToWorld);
    Plane planes[kFrustumPlaneCount];
    ExtractFrustumPlanes(clip, planes);
    return IntersectAABBFrustum(node.localAABB, planes);
}

bool PointLightReachesNode(const SharedLightData& light, const RenderNode& node)
{
    const Sphere sphere(light.GetWorldPosition(), light.m_Range);
    return IntersectAABBSphere(node.worldAABB, sphere) &&
           IntersectTransformedAABBSphere(node.localAABB, node.localToWorld, node.transformType, sphere);
}

bool IsCandidate(const ActiveLight& light, const RenderNode& node, bool skipMixed)
{
    return (!skipMixed || light.lightmapBakeType != kLightBakeMixed) && (light.cullingMask & (1u << (node.layer & 31u))) != 0;
}

float ImportanceFor(const ActiveLight& entry, const RenderNode& node)
{
    const SharedLightData& light = *entry.light;
    float importance = entry.importance;
    if (light.m_Type == kLightDirectional)
    {
        if (light.CastsShadows())
            importance *= 16.0f;
    }
    else
    {
        const float range = light.GetEffectiveRange();
        importance *= LightImportanceAttenuation(SqrMagnitude(light.GetWorldPosition() - node.worldAABB.m_Center), range * range);
    }
    return importance + GetRenderModeImportanceBias(entry.renderMode);
}

// Appends the candidates among lights [first, first + count) that pass the group's test.
void AddGroup(const ActiveLights& active, uint32_t first, uint32_t count, int32_t type, const RenderNode& node, bool skipMixed,
              dynamic_array<LightImportanceEntry>& out)
{
    for (uint32_t i = first; i < first + count; ++i)
    {
        const ActiveLight& entry = active.lights[i];
        if (!IsCandidate(entry, node, skipMixed))
            continue;
        const SharedLightData& light = *entry.light;
        bool reaches = true;
        if (type == kLightSpot)
            reaches = IntersectAABBAABBStrict(entry.boundingBox, node.worldAABB) && SpotLightReachesNode(light, node);
        else if (type == kLightPoint)
            reaches = PointLightReachesNode(light, node);
        if (reaches)
            out.push_back({int32_t(i), ImportanceFor(entry, node)});
    }
}

void NodeLightListJob(void* userData, uint32_t jobIndex)
{
    JobData& data = *static_cast<JobData*>(userData);
    const ActiveLights& active = *data.lights;
    const JobRange& range = data.ranges[jobIndex];
    dynamic_array<LightImportanceEntry>& entries = data.entries[jobIndex];
    entries.reserve(size_t(range.count) * kReservedEntriesPerNode);
    const uint32_t spotStart = active.numDirLights;
    const uint32_t pointStart = spotStart + active.numSpotLights;
    const uint32_t offSpotStart = pointStart + active.numPointLights;
    const uint32_t offPointStart = offSpotStart + active.numOffScreenSpotLights;
    for (uint64_t n = range.start; n < range.start + range.count; ++n)
    {
        const RenderNode& node = data.nodes[n];
        const size_t first = entries.size();
        // The deferred paths' rule (only nodes with forward-drawn materials) comes with those
        // paths: every node gets a list.
        const bool lightmapped = node.lightmapIndex < kNoLightmapTemporary;
        const bool probeLit = RenderNodeUsesLightProbes(node, (data.lightProbeFlags & 2u) != 0, data.lightProbeFlags & 1u);
        const bool skipMixed = lightmapped || (data.renderingPath != 0 && probeLit);
        AddGroup(active, 0, active.numDirLights, kLightDirectional, node, skipMixed, entries);
        AddGroup(active, spotStart, active.numSpotLights, kLightSpot, node, skipMixed, entries);
        AddGroup(active, pointStart, active.numPointLights, kLightPoint, node, skipMixed, entries);
        const size_t onScreenEnd = entries.size();
        AddGroup(active, offSpotStart, active.numOffScreenSpotLights, kLightSpot, node, skipMixed, entries);
        AddGroup(active, offPointStart, active.numOffScreenPointLights, kLightPoint, node, skipMixed, entries);
        std::sort(entries.begin() + first, entries.end(),
                  [](const LightImportanceEntry& a, const LightImportanceEntry& b) { return a.importance > b.importance; });
        data.offsets[n] = uint32_t(first) | (entries.size() > onScreenEnd ? kOffscreenLightsBit : 0u);
    }
}

void CombineNodeLightLists(void* userData)
{
    JobData* data = static_cast<JobData*>(userData);
    NodeLightLists& out = *data->output;
    size_t total = 0;
    for (uint32_t j = 0; j < data->jobCount; ++j)
        total += data->entries[j].size();
    out.entries.clear();
    out.entries.reserve(total);
    out.offsets.resize_uninitialized(data->nodeCount + 1);
    for (uint32_t j = 0; j < data->jobCount; ++j)
    {
        const uint32_t base = uint32_t(out.entries.size());
        const JobRange& range = data->ranges[j];
        for (uint64_t n = range.start; n < range.start + range.count; ++n)
        {
            const uint32_t offset = data->offsets[n];
            out.offsets[n] = ((offset & kNodeLightOffsetMask) + base) | (offset & kOffscreenLightsBit);
        }
        out.entries.insert(out.entries.end(), data->entries[j].begin(), data->entries[j].end());
    }
    out.offsets[data->nodeCount] = uint32_t(out.entries.size());
    VORNA_DELETE(data, kMemTempJobAlloc);
}
} // namespace lightlists

float LightImportanceAttenuation(float sqrDistance, float sqrRange)
{
    return 1.0f / (1.0f + (25.0f / sqrRange) * sqrDistance);
}

float GetRenderModeImportanceBias(int32_t renderMode)
{
    return renderMode >= 0 && renderMode < 3 ? lightlists::kRenderModeBias[renderMode] : 0.0f;
}

namespace lightlists
{
JobData* MakeJobData(int32_t renderingPath, const RenderNode* nodes, uint32_t nodeCount, const ActiveLights& lights,
                     uint32_t lightProbeFlags, NodeLightLists& out)
{
    JobData* data = VORNA_NEW(JobData, kMemTempJobAlloc)();
    data->nodes = nodes;
    data->nodeCount = nodeCount;
    data->lights = &lights;
    data->renderingPath = renderingPath;
    data->lightProbeFlags = lightProbeFlags;
    data->output = &out;
    data->offsets.resize_uninitialized(nodeCount);
    return data;
}
} // namespace lightlists

void ScheduleNodeLightLists(int32_t renderingPath, const RenderNode* nodes, uint32_t nodeCount, const ActiveLights& lights,
                            uint32_t lightProbeFlags, NodeLightLists& out)
{
    using namespace lightlists;
    const uint64_t lightCount = lights.lights.size();
    if (nodeCount == 0 || lightCount == 0)
        return;
    if (!IsMainJobSystemCreated())
    {
        BuildNodeLightListsOnCallingThread(renderingPath, nodes, nodeCount, lights, lightProbeFlags, out);
        return;
    }
    JobFence::Sync(out.fence);
    JobData* data = MakeJobData(renderingPath, nodes, nodeCount, lights, lightProbeFlags, out);
    const uint64_t wanted = (uint64_t(nodeCount) * lightCount + kPairsPerJob - 1) / kPairsPerJob;
    const uint32_t minimumPerJob = std::max<uint32_t>(1, uint32_t(nodeCount / wanted));
    data->jobCount = ConfigureJobRanges(data->ranges, nodeCount, minimumPerJob);
    ScheduleJobForEach(out.fence, &NodeLightListJob, data, data->jobCount, &CombineNodeLightLists);
}

void BuildNodeLightListsOnCallingThread(int32_t renderingPath, const RenderNode* nodes, uint32_t nodeCount, const ActiveLights& lights,
                                        uint32_t lightProbeFlags, NodeLightLists& out)
{
    using namespace lightlists;
    if (nodeCount == 0 || lights.lights.empty())
        return;
    JobFence::Sync(out.fence);
    JobData* data = MakeJobData(renderingPath, nodes, nodeCount, lights, lightProbeFlags, out);
    data->jobCount = FillJobRanges(data->ranges, nodeCount, 1);
    NodeLightListJob(data, 0);
    CombineNodeLightLists(data);
}
