// The forward loop's items (one per usable pass of a sort record) and the two orders they are
// drawn in. Both orders end in the item's position in the unsorted list, so the unstable sort
// gives one result only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/RenderLoops/RenderSortRecord.h"

struct RenderNode;
namespace Lumisyn
{
class Pass;
}

enum ForwardPassItemFlags : uint32_t
{
    kForwardItemPassIndexMask = 0xFFu,
    kForwardItemLightModeShift = 8,
    kForwardItemLightModeMask = 0xFFu << 8,
    kForwardItemFirstPass = 1u << 24,
    kForwardItemMultiPass = 1u << 25,
    kForwardItemGrabbed = 1u << 26,
};

struct ForwardPassItem
{
    Lumisyn::Pass* pass;
    uint32_t recordIndex;
    uint32_t flags;
    // Position in the unsorted list: the last rule of both orders.
    uint32_t position;

    int32_t GetPassIndex() const { return int32_t(flags & kForwardItemPassIndexMask); }
    int32_t GetLightMode() const { return int32_t((flags & kForwardItemLightModeMask) >> kForwardItemLightModeShift); }
    bool IsFirstPass() const { return (flags & kForwardItemFirstPass) != 0; }
};

struct ForwardItemOrderState
{
    const RenderSortRecord* records;
    const RenderNode* nodes;
    // Coarse front-to-back buckets by the top 8 bits of the distance key.
    bool distanceSort;
};

// Base passes before additional-light passes, then state: lightmaps, static batch, shader,
// material, pass, mesh, nearer first.
bool ForwardOpaqueItemLess(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b);
// Farther first, then draw order, material slot, base passes first and state.
bool ForwardTransparentItemLess(const ForwardItemOrderState& state, const ForwardPassItem& a, const ForwardPassItem& b);
void SortForwardItems(ForwardPassItem* items, size_t count, const ForwardItemOrderState& state, bool opaque);
