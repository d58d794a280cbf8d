// Which two reflection sources a drawn object blends: the cube probes whose boxes overlap its
// bounds, ranked by importance, overlap and distance (or a probe its anchor forces), falling back
// to the default reflection; box-projected boxes grow to hold the object.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/Probes/ProbeRecords.h"
#include "Runtime/Math/AABB.h"

class Transform;
struct ReflectionProbe;
struct ReflectionProbeCullingData;
struct RenderNode;

enum : uint32_t
{
    kReflectionUsageOff = 0,
    kReflectionUsageBlendProbes = 1,
    kReflectionUsageBlendProbesAndSkybox = 2,
    kReflectionUsageSimple = 3,
};

struct ReflectionProbeCandidate
{
    uint64_t probe;
    float weight;
    int32_t importance;
};

void GetReflectionProbeBlendData(const ReflectionProbeCullingData& data, const RenderNode& node, const ReflectionProbeBlend& defaults,
                                 ReflectionProbeBlend& out);
void SelectReflectionProbes(const ReflectionProbeCullingData& data, const AABB& bounds, int32_t forcedIndex, int32_t forcedImportance,
                            uint32_t usage, ReflectionProbeBlend& out);
// -1 apart, else the intersection's volume, at least 0.00001.
float ReflectionProbeOverlapVolume(const AABB& a, const AABB& b);
float ReflectionProbeBlendWeight(int32_t importance0, const AABB& box0, int32_t importance1, const AABB& box1, const AABB& bounds,
                                 uint32_t usage, float overlap0, float overlap1);
bool CompareReflectionProbeCandidates(const Vector3f& boundsCentre, const ReflectionProbeCullingData& data,
                                      const ReflectionProbeCandidate& a, const ReflectionProbeCandidate& b);
// No reflection-probe component can sit on an anchor here, so the anchor only moves the bounds;
// the answer is always null.
const ReflectionProbe* ResolveReflectionProbeAnchor(const Transform* anchor, const AABB& rendererBounds, AABB& outBounds,
                                                    int32_t& forcedIndex, int32_t& forcedImportance);
