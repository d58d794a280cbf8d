/*
 * Chooses which opaque records need an object motion draw, gives each its pass and puts the result
 * in drawing order. BuildMotionVectorEntries filters the records and stores in each entry the
 * index of the record it came from. SortMotionVectorEntries goes back through that index to the
 * record and its node, so the record array must stay unchanged between the two calls.
 */
#include "Runtime/Camera/RenderLoops/MotionVectorEntries.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/Shader.h"

namespace motionvectorentries
{
constexpr float kMovedThreshold = 1e-5f;

uint32_t TopBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    // Keeps the sign and the upper seven exponent bits, a coarse distance bucket: 0.5 and 1.0 both
    // give 0x3F, 2.0 gives 0x40.
    return bits >> 24;
}
} // namespace motionvectorentries

Lumisyn::Pass* FindMotionVectorPass(const Shader& shader, int32_t& passIndex)
{
    const Lumisyn::RuntimeShader* runtime = shader.GetRuntimeShader();
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return nullptr;
    const Lumisyn::SubShader& sub = runtime->GetActiveSubShader();
    for (int32_t i = 0; i < sub.GetPassCount(); ++i)
        if (sub.GetPass(i)->state.lightMode == Lumisyn::kLightModeMotionVectors)
        {
            // Written only on success; callers must test the returned pass before they use the
            // index.
            passIndex = i;
            return sub.GetPass(i);
        }
    return nullptr;
}

bool NodeMoved(const RenderNode& node)
{
    const float* now = node.localToWorld.GetPtr();
    const float* before = node.previousLocalToWorld.GetPtr();
    // The tolerance is absolute and per element, so rotation, scale and translation are all held
    // to the same limit.
    for (int32_t i = 0; i < 16; ++i)
        if (std::fabs(now[i] - before[i]) > motionvectorentries::kMovedThreshold)
            return true;
    return false;
}

void BuildMotionVectorEntries(const dynamic_array<RenderSortRecord>& records, const RenderNodeQueue& nodes,
                              const MotionVectorDraw& draw, dynamic_array<MotionVectorEntry>& entries)
{
    for (size_t i = 0; i < records.size(); ++i)
    {
        const RenderSortRecord& record = records[i];
        const RenderNode& node = nodes.GetNode(record.nodeIndex);
        const uint32_t flags = node.GetFlags();
        if ((flags & kRendererMotionVectors) == 0)
            continue;
        int32_t ownIndex = 0;
        Lumisyn::Pass* own = record.shader != nullptr ? FindMotionVectorPass(*record.shader, ownIndex) : nullptr;
        // Last-frame vertex positions move the object whatever its transform did.
        if ((flags & kRendererPerTypeBit) == 0 && own == nullptr && !NodeMoved(node))
            continue;
        // Starts from the shared draw, so the two view-projection matrices are already right when
        // the fields below are replaced.
        MotionVectorEntry entry{draw, int32_t(i), node.previousLocalToWorld};
        if (own != nullptr)
        {
            // Copied without taking a reference, so the entry must not outlive the node's material
            // data.
            entry.draw.materialData = node.materials[record.materialIndex].sharedData;
            entry.draw.shader = record.shader;
            entry.draw.pass = own;
            entry.draw.passIndex = ownIndex;
        }
        entries.push_back(entry);
    }
}

void SortMotionVectorEntries(dynamic_array<MotionVectorEntry>& entries, const dynamic_array<RenderSortRecord>& records,
                             const RenderNodeQueue& nodes)
{
    using motionvectorentries::TopBits;
    std::sort(entries.begin(), entries.end(), [&](const MotionVectorEntry& a, const MotionVectorEntry& b) {
        const RenderSortRecord& ra = records[size_t(a.recordIndex)];
        const RenderSortRecord& rb = records[size_t(b.recordIndex)];
        const uint32_t ka = nodes.GetNode(ra.nodeIndex).sortKey;
        const uint32_t kb = nodes.GetNode(rb.nodeIndex).sortKey;
        if (ka != kb)
            return ka < kb;
        if (ra.renderQueue != rb.renderQueue)
            return ra.renderQueue < rb.renderQueue;
        if (TopBits(ra.sortDistance) != TopBits(rb.sortDistance))
            return TopBits(ra.sortDistance) < TopBits(rb.sortDistance);
        if (ra.batchKey != rb.batchKey)
            return ra.batchKey > rb.batchKey;
        if (ra.sortDistance != rb.sortDistance)
            return ra.sortDistance > rb.sortDistance;
        // std::sort is not stable; the record index, different for each entry of one build, makes
        // the order repeatable.
        return a.recordIndex < b.recordIndex;
    });
}

uint32_t MotionVectorItemsPerJob(uint32_t itemCount, uint32_t workers)
{
    // The inner max avoids dividing by zero, and the + 1 keeps the slices from outnumbering the
    // workers: 1000 items on 4 workers give 251, while 300 give 76, raised to 128.
    return std::max(itemCount / std::max(workers, 1u) + 1, uint32_t(kMotionVectorMinItemsPerJob));
}
