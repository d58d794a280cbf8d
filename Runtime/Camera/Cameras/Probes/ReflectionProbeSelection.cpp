/*
 * Picks the two reflection slots and the blend weight for one drawn object.
 * GetReflectionProbeBlendData reads the usage bits from the node and, unless reflections are off,
 * calls SelectReflectionProbes, which gathers overlapping cube probes, sorts them and copies the
 * best two into slots. The weight belongs to the first slot, and the remainder goes to the second.
 * The culling data is only read, so the result depends on the records as they stood at the last
 * rebuild.
 */
#include "Runtime/Camera/Cameras/Probes/ReflectionProbeSelection.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/Probes/ReflectionProbeCullingData.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace reflectionprobeselection
{
constexpr float kMinimumVolume = 0.00001f;

// Extents are half sizes, so each axis contributes a factor of 2: extents (1, 1, 1) give a volume
// of 8.
float Volume(const Vector3f& extents)
{
    return 8.0f * extents.x * extents.y * extents.z;
}

bool IsInside(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin(), innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin(), outerMax = outer.GetMax();
    return innerMin.x >= outerMin.x && innerMin.y >= outerMin.y && innerMin.z >= outerMin.z && innerMax.x <= outerMax.x &&
           innerMax.y <= outerMax.y && innerMax.z <= outerMax.z;
}

ReflectionProbeSlot SlotOf(const ReflectionProbeCullingData& data, uint64_t index)
{
    const ReflectionProbeCubeRecord& record = data.cubeProbes[size_t(index)];
    ReflectionProbeSlot slot;
    slot.boxCentre = data.cubeBounds[size_t(index)].m_Center;
    slot.boxExtents = data.cubeBounds[size_t(index)].m_Extent;
    slot.texture = record.texture;
    slot.hdrDecode = record.hdrDecode;
    // The projection flag travels in w, where SelectReflectionProbes tests it before growing the
    // box.
    slot.position = Vector4f(record.position.x, record.position.y, record.position.z, record.boxProjection);
    return slot;
}
} // namespace reflectionprobeselection

float ReflectionProbeOverlapVolume(const AABB& a, const AABB& b)
{
    if (!IntersectAABBAABB(a, b))
        return -1.0f;
    const Vector3f low = Max(a.GetMin(), b.GetMin());
    const Vector3f high = Min(a.GetMax(), b.GetMax());
    const Vector3f size = high - low;
    // The floor keeps an object with no thickness on some axis above zero, since
    // SelectReflectionProbes drops candidates whose overlap is not positive.
    return std::max(size.x * size.y * size.z, reflectionprobeselection::kMinimumVolume);
}

// Returns the share of the first probe. With a bounds volume of 8 and overlaps 6 and 4, a more
// important first probe gets 6 / 8 = 0.75, a more important second one leaves it 1 - 4 / 8 = 0.5,
// and equal ranks with neither box inside the other give 6 / (6 + 4) = 0.6.
float ReflectionProbeBlendWeight(int32_t importance0, const AABB& box0, int32_t importance1, const AABB& box1, const AABB& bounds,
                                 uint32_t usage, float overlap0, float overlap1)
{
    using namespace reflectionprobeselection;
    const float volume = std::max(Volume(bounds.m_Extent), kMinimumVolume);
    const float d = overlap0;
    const float e = overlap1;
    if (e > 0.0f)
    {
        if (importance1 < importance0)
            return d / volume;
        if (importance1 > importance0)
            return 1.0f - e / volume;
        // At equal importance the inner box acts as the more important one: it gets its full share
        // of the object and the enclosing box fills the rest.
        if (IsInside(box0, box1))
            return d / volume;
        if (IsInside(box1, box0))
            return 1.0f - e / volume;
        return d / (d + e);
    }
    // With no second probe, only the skybox usage fades towards the default slot, by the part of
    // the object outside the box.
    return usage == kReflectionUsageBlendProbesAndSkybox ? std::clamp(d / volume, 0.0f, 1.0f) : 1.0f;
}

// True when a ranks before b: higher importance, then larger overlap, then the nearer box centre.
bool CompareReflectionProbeCandidates(const Vector3f& boundsCentre, const ReflectionProbeCullingData& data,
                                      const ReflectionProbeCandidate& a, const ReflectionProbeCandidate& b)
{
    if (a.importance != b.importance)
        return a.importance > b.importance;
    // Overlaps less than about 0.003 apart count as equal, so 1.000 and 1.002 fall through to the
    // distance test.
    const float difference = a.weight - b.weight;
    if (difference * difference > 0.00001f)
        return a.weight > b.weight;
    return SqrMagnitude(data.cubeBounds[size_t(a.probe)].m_Center - boundsCentre) <
           SqrMagnitude(data.cubeBounds[size_t(b.probe)].m_Center - boundsCentre);
}

void SelectReflectionProbes(const ReflectionProbeCullingData& data, const AABB& bounds, int32_t forcedIndex, int32_t forcedImportance,
                            uint32_t usage, ReflectionProbeBlend& out)
{
    using namespace reflectionprobeselection;
    // Bounds and records are parallel arrays, so the shorter one limits which indices can be read
    // in both.
    const size_t cubeCount = std::min(data.cubeBounds.size(), data.cubeProbes.size());
    if (cubeCount == 0)
    {
        out = data.defaultProbes;
        return;
    }
    dynamic_array<ReflectionProbeCandidate> candidates(kMemTempAlloc);
    if (forcedIndex != -1 && forcedIndex >= 0 && size_t(forcedIndex) < cubeCount)
    {
        candidates.push_back(ReflectionProbeCandidate{uint64_t(forcedIndex), 1.0f, forcedImportance});
        // A forced probe skips the overlap search, and the simple usage then gives it the full
        // weight of 1.
        usage = kReflectionUsageSimple;
    }
    else
    {
        for (size_t i = 0; i < cubeCount; ++i)
        {
            const float overlap = ReflectionProbeOverlapVolume(bounds, data.cubeBounds[i]);
            if (overlap > 0.0f)
                candidates.push_back(ReflectionProbeCandidate{uint64_t(i), overlap, data.cubeProbes[i].importance});
        }
        const Vector3f centre = bounds.m_Center;
        std::sort(candidates.begin(), candidates.end(), [&](const ReflectionProbeCandidate& a, const ReflectionProbeCandidate& b) {
            return CompareReflectionProbeCandidates(centre, data, a, b);
        });
        if (candidates.empty())
        {
            out = data.defaultProbes;
            return;
        }
    }
    // A lone candidate is paired with the default reflection in slot 1, which is what the skybox
    // usage fades to.
    for (size_t k = 0; k < 2; ++k)
        out.probes[k] = k < candidates.size() ? SlotOf(data, candidates[k].probe) : data.defaultProbes.probes[k];
    if (usage == kReflectionUsageSimple)
        out.blend = 1.0f;
    else
    {
        // Without a second candidate the overlap passed is 0, so the weight function never looks
        // at the placeholder importance and box.
        const bool second = candidates.size() > 1;
        const ReflectionProbeCandidate& first = candidates[0];
        out.blend = ReflectionProbeBlendWeight(first.importance, data.cubeBounds[size_t(first.probe)], second ? candidates[1].importance : -1,
                                               second ? data.cubeBounds[size_t(candidates[1].probe)] : AABB::zero, bounds, usage,
                                               first.weight, second ? candidates[1].weight : 0.0f);
    }
    // Box projection needs the object inside the box; only the draw's copy grows.
    for (ReflectionProbeSlot& slot : out.probes)
    {
        if (slot.position.w <= 0.0f)
            continue;
        AABB box(slot.boxCentre, slot.boxExtents);
        box.Encapsulate(bounds.GetMin());
        box.Encapsulate(bounds.GetMax());
        slot.boxCentre = box.m_Center;
        slot.boxExtents = box.m_Extent;
    }
}

void GetReflectionProbeBlendData(const ReflectionProbeCullingData& data, const RenderNode& node, const ReflectionProbeBlend& defaults,
                                 ReflectionProbeBlend& out)
{
    const uint32_t usage = (node.GetFlags() & kRendererReflectionProbeUsageMask) >> kRendererReflectionProbeUsageShift;
    if (usage == kReflectionUsageOff)
    {
        // With reflections off the caller's defaults are used, not the ones stored in the culling
        // data.
        out = defaults;
        return;
    }
    SelectReflectionProbes(data, node.reflectionProbeBounds, node.reflectionProbeAnchorA, node.reflectionProbeAnchorB, usage, out);
}

const ReflectionProbe* ResolveReflectionProbeAnchor(const Transform* anchor, const AABB& rendererBounds, AABB& outBounds,
                                                    int32_t& forcedIndex, int32_t& forcedImportance)
{
    forcedIndex = -1;
    forcedImportance = -1;
    // The anchor supplies the centre while the renderer keeps its own extents. The index of -1 set
    // above makes SelectReflectionProbes search by overlap.
    outBounds = anchor != nullptr ? AABB(anchor->GetPosition(), rendererBounds.m_Extent) : rendererBounds;
    return nullptr;
}
