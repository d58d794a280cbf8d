// Bounding-box corners and transforms, and the box and sphere overlap tests that culling,
// lights, colliders and particles share. Pure functions; safe on any thread.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Sphere.h"

class Matrix4x4f;
struct Quaternionf;

// Bit order: corner k takes +extent on x, y, z by bits 0, 1, 2 of k.
void GetAABBCorners(const AABB& box, Vector3f corners[8]);
// Min/max order: (min x, min y), (max x, min y), (max x, max y), (min x, max y) at min z, then
// the same four at max z.
void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8]);

// Squared distance from the point to the box; 0 inside.
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);

// The corners through the upper 3×4 of the matrix (no perspective divide), their bounds.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
MinMaxAABB TransformAABBToMinMax(const MinMaxAABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);

// Touching boxes do not intersect.
bool IntersectAABBAABBStrict(const AABB& a, const AABB& b);
// Inclusive of the faces.
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// As IntersectMinMaxAABB; when true, out is the overlap (untouched otherwise).
bool CalculateMinMaxAABBIntersection(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);
// Inclusive of the faces.
bool IsAABBInsideAABB(const AABB& inner, const AABB& outer);
// A centre at exactly the radius from the box misses.
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);
// The local box under the local-to-world matrix against a world sphere. Transform type 0 means
// no scale, bit 1 non-uniform scale, anything else uniform scale.
bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& localToWorld, uint32_t transformType,
                                    const Sphere& sphere);
