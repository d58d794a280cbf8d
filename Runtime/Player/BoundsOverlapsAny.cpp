#include "Runtime/Player/BoundsOverlapsAny.h"

#include <cmath>

#include "Runtime/Math/AABB.h"

namespace
{
// On every axis the distance between the centres is at most the sum of the extents.
bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    }
    return true;
}
}

bool BoundsOverlapsAny(const BoundsWithMargin& bounds, const AABB* boxes, int32_t count)
{
    AABB box;
    for (int axis = 0; axis < 3; ++axis)
    {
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
