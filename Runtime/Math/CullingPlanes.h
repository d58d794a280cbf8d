// Box and sphere tests against plane sets, in the plain form and in the optimised form that
// tests four planes per step (planes transposed once per culling pass). Pure functions; the
// culling jobs call them from worker threads.
#pragma once

#include <cstdint>

#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Sphere.h"

class AABB;

// Four planes regrouped by component: all nx, all ny, all nz, all d. 64 bytes.
struct alignas(16) OptimizedPlanes
{
    float nx[4];
    float ny[4];
    float nz[4];
    float d[4];
};

// False when the box lies wholly on the negative side of some plane; a corner exactly on a plane
// is inside. A count of 0 or less is true.
bool IntersectAABBPlanes(const AABB& box, const Plane* planes, int32_t count);
bool IntersectAABBFrustum(const AABB& box, const Plane planes[6]);
// Tests plane i only when bit i of the mask is set; the array holds planes up to the highest set
// bit. Mask 0 is true.
bool IntersectAABBPlaneMask(const AABB& box, const Plane* planes, uint32_t mask);

// Fills (count + 3) / 4 groups, padding with the last plane; returns the padded count (a multiple
// of 4), 0 when count < 1.
int32_t PrepareOptimizedPlanes(const Plane* planes, int32_t count, OptimizedPlanes* groups);
// The padded count is the value PrepareOptimizedPlanes returned.
bool IntersectAABBOptimizedPlanes(const AABB& box, const OptimizedPlanes* groups, int32_t paddedCount);
bool IntersectSphereOptimizedPlanes(const Sphere& sphere, const OptimizedPlanes* groups, int32_t paddedCount);

// Of the planes the point is outside of, the distance to the nearest (positive); 0 when the
// point is inside every plane or count < 1.
float CalculateSmallestOutsideDistance(const Vector3f& point, const Plane* planes, int32_t count);
