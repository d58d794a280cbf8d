/*
 * Grows, tests and transforms boxes held as centre and half sizes; growing goes through the
 * corners and converts back, while the tests compare centre distances with the extents directly.
 */
#include "Runtime/Math/AABB.h"

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"

const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

void AABB::Encapsulate(const Vector3f& point)
{
    *this = FromMinMax(Min(GetMin(), point), Max(GetMax(), point));
}

void AABB::Encapsulate(const AABB& box)
{
    Encapsulate(box.GetMin());
    Encapsulate(box.GetMax());
}

bool AABB::IsInside(const Vector3f& point) const
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(point[i] - m_Center[i]) > m_Extent[i])
            return false;
    return true;
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    // Absolute matrix entries add up how far each half size reaches along an output axis: a
    // quarter turn about z takes extents (1, 2, 3) to (2, 1, 3).
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
        extent[row] = std::fabs(m.Get(row, 0)) * box.m_Extent.x + std::fabs(m.Get(row, 1)) * box.m_Extent.y +
                      std::fabs(m.Get(row, 2)) * box.m_Extent.z;
    return AABB(m.MultiplyPoint3(box.m_Center), extent);
}

bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (std::fabs(a.m_Center[axis] - b.m_Center[axis]) > a.m_Extent[axis] + b.m_Extent[axis])
            return false;
    }
    return true;
}
