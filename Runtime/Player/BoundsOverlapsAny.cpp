/*
 * Turns the corner box into a centre-and-extents box grown by its margin and stops at the first
 * box that overlaps it.
 */
#include "Runtime/Player/BoundsOverlapsAny.h"

#include <cmath>

#include "Runtime/Math/AABB.h"

bool BoundsOverlapsAny(const BoundsWithMargin& bounds, const AABB* boxes, int32_t count)
{
    AABB box;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Corners 2 and 6 with margin 0.5 give centre 4 and extent 2.5. Swapped corners give the
        // same, because fabs drops the sign.
        const float size = bounds.maximum[axis] - bounds.minimum[axis];
        box.m_Center[axis] = bounds.minimum[axis] + size / 2.0f;
        box.m_Extent[axis] = std::fabs(size) / 2.0f + bounds.margin;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        if (IntersectAABBAABB(box, boxes[i]))
            return true;
    }
    return false;
}
