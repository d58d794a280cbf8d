// Whether a box, grown by a margin, overlaps any of a list of boxes; used by 3D physics.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

class AABB;

// The record physics hands over: one leading 32-bit field, then the corners and the margin.
struct BoundsWithMargin
{
    int32_t leading;
    Vector3f minimum;
    Vector3f maximum;
    float margin;
};

// The record as a centre-and-extents box (extents grown by the margin) against each box in
// order; false for a count of 0.
bool BoundsOverlapsAny(const BoundsWithMargin& bounds, const AABB* boxes, int32_t count);
