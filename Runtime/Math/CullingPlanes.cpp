/*
 * Rejects boxes and spheres that lie wholly behind at least one plane, with plane normals pointing
 * to the inside. The plain tests walk the planes one at a time, whereas the grouped tests evaluate
 * four per step on data that PrepareOptimizedPlanes must have filled beforehand. Passing every
 * plane does not prove an overlap, since a large box near a frustum corner can straddle several
 * planes while staying outside.
 */
#include "Runtime/Math/CullingPlanes.h"

#include <cmath>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Float4.h"

namespace
{
// n·c + d + projected radius, in the same operation order as the four-lane form.
inline float CullingPlaneBoxDistance(const AABB& box, const Plane& p)
{
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    const float center = p.normal.x * c.x + p.normal.y * c.y + p.normal.z * c.z + p.distance;
    // The box's reach along the normal, so that centre plus radius is the signed distance of its
    // most inward corner. With normal (1, 0, 0), distance 0, centre x -2 and extent x 1 the sum is
    // -1, and the box is outside.
    const float radius = std::fabs(p.normal.x) * e.x + std::fabs(p.normal.y) * e.y + std::fabs(p.normal.z) * e.z;
    return center + radius;
}
}

bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (CullingPlaneBoxDistance(box, planes[i]) < 0.0f)
            return false;
    }
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Plane planes[6])
{
    return IntersectAABBPlanes(box, planes, 6);
}

bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask)
{
    // Shifting until the mask is empty stops the loop at the highest set bit, so later planes are
    // not read. Mask 5 tests planes 0 and 2.
    for (uint32_t i = 0; mask != 0; ++i, mask >>= 1)
    {
        if ((mask & 1u) != 0 && CullingPlaneBoxDistance(box, planes[i]) < 0.0f)
            return false;
    }
    return true;
}

int32_t PrepareOptimizedPlanes(const Plane* planes, int32_t count, OptimizedPlanes* groups)
{
    if (count < 1)
        return 0;
    // Rounds up to a multiple of four: 6 becomes 8, which fills two groups.
    const int32_t padded = (count + 3) & ~3;
    for (int32_t i = 0; i < padded; ++i)
    {
        // Repeating the last plane gives the spare lanes a result that is already part of the
        // answer, so padding cannot change it.
        const Plane& plane = planes[i < count ? i : count - 1];
        OptimizedPlanes& group = groups[i / 4];
        group.nx[i % 4] = plane.normal.x;
        group.ny[i % 4] = plane.normal.y;
        group.nz[i % 4] = plane.normal.z;
        group.d[i % 4] = plane.distance;
    }
    return padded;
}

bool IntersectAABBOptimizedPlanes(const AABB& box, const OptimizedPlanes* groups, int32_t paddedCount)
{
    const Float4 cx = Float4::Splat(box.m_Center.x), cy = Float4::Splat(box.m_Center.y), cz = Float4::Splat(box.m_Center.z);
    const Float4 ex = Float4::Splat(box.m_Extent.x), ey = Float4::Splat(box.m_Extent.y), ez = Float4::Splat(box.m_Extent.z);
    for (int32_t g = 0; g < paddedCount / 4; ++g)
    {
        const OptimizedPlanes& group = groups[g];
        const Float4 nx = Float4::Load(group.nx), ny = Float4::Load(group.ny), nz = Float4::Load(group.nz);
        const Float4 center = nx * cx + ny * cy + nz * cz + Float4::Load(group.d);
        const Float4 radius = Abs(nx) * ex + Abs(ny) * ey + Abs(nz) * ez;
        if (AnyNegative(center + radius))
            return false;
    }
    return true;
}

bool IntersectSphereOptimizedPlanes(const Sphere& sphere, const OptimizedPlanes* groups, int32_t paddedCount)
{
    const Float4 cx = Float4::Splat(sphere.center.x), cy = Float4::Splat(sphere.center.y), cz = Float4::Splat(sphere.center.z);
    const Float4 r = Float4::Splat(sphere.radius);
    for (int32_t g = 0; g < paddedCount / 4; ++g)
    {
        const OptimizedPlanes& group = groups[g];
        const Float4 distance = Float4::Load(group.nx) * cx + Float4::Load(group.ny) * cy + Float4::Load(group.nz) * cz +
                                Float4::Load(group.d);
        // n·c + d < -r exactly when n·c + d + r < 0.
        if (AnyNegative(distance + r))
            return false;
    }
    return true;
}

float CalculateSmallestOutsideDistance(const Vector3f& point, const Plane* planes, int32_t count)
{
    float nearest = 0.0f;
    bool found = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const float distance = planes[i].GetDistanceToPoint(point);
        // Among negative distances the largest is the nearest: -5, -2 and 3 return 2. The flag is
        // needed because nearest starts at 0, which no negative distance exceeds.
        if (distance < 0.0f && (!found || distance > nearest))
        {
            nearest = distance;
            found = true;
        }
    }
    return found ? -nearest : 0.0f;
}
