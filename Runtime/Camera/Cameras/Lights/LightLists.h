// Per-node light lists: for every render node of a culled camera, the active lights that reach
// it with their importance, highest first, built on jobs of about 500 node·light pairs and
// joined in node order. The forward loop reads a node's list after waiting on the fence. The
// attenuation curve they share with the built-in attenuation texture is LightAttenuationFalloff
// (Runtime/Graphics/BuiltinTextures.h).
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ActiveLights;
struct RenderNode;

struct LightImportanceEntry
{
    // Index into the ActiveLights array.
    int32_t lightIndex;
    float importance;
};
static_assert(sizeof(LightImportanceEntry) == 8, "two words");

enum : uint32_t
{
    // On a node's offset: its list holds an off-screen light.
    kOffscreenLightsBit = 0x80000000u,
    kNodeLightOffsetMask = 0x7FFFFFFFu,
};

struct NodeLightLists
{
    NodeLightLists() = default;
    ~NodeLightLists() { JobFence::Sync(fence); }
    NodeLightLists(const NodeLightLists&) = delete;
    NodeLightLists& operator=(const NodeLightLists&) = delete;

    // Completes the jobs that fill the lists.
    void Sync() { JobFence::Sync(fence); }
    // The node's entries and their count (after Sync).
    const LightImportanceEntry* GetNodeLights(uint32_t node, uint32_t& count) const
    {
        const uint32_t first = offsets[node] & kNodeLightOffsetMask;
        count = (offsets[node + 1] & kNodeLightOffsetMask) - first;
        return entries.data() + first;
    }
    bool HasOffscreenLights(uint32_t node) const { return (offsets[node] & kOffscreenLightsBit) != 0; }

    JobFence fence;
    dynamic_array<LightImportanceEntry> entries{kMemTempJobAlloc};
    // One per node plus the total.
    dynamic_array<uint32_t> offsets{kMemTempJobAlloc};
};

float LightImportanceAttenuation(float sqrDistance, float sqrRange);
// 0 auto, +1000 important, -1000 not important.
float GetRenderModeImportanceBias(int32_t renderMode);

// lightProbeFlags: bit 1 probes allowed, bit 0 the second probe source allowed (the lightmap
// settings' light-probe data). Nothing is scheduled without nodes or lights; the nodes and
// lights must stay unchanged until the fence completes.
void ScheduleNodeLightLists(int32_t renderingPath, const RenderNode* nodes, uint32_t nodeCount, const ActiveLights& lights,
                            uint32_t lightProbeFlags, NodeLightLists& out);
// The same lists as one job on the calling thread, complete on return.
void BuildNodeLightListsOnCallingThread(int32_t renderingPath, const RenderNode* nodes, uint32_t nodeCount, const ActiveLights& lights,
                                        uint32_t lightProbeFlags, NodeLightLists& out);
