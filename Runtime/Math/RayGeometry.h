// Ray, segment, plane and triangle intersections. Pure functions; safe on any thread.
#pragma once

#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"

// Two-sided; edges and vertices count as inside, t = 0 hits; an (almost) parallel ray misses.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
// Writes the distance only on a hit.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT);
// t is written whenever the ray is not parallel to the plane; true when t > 0.
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);
// True when the segment crosses the plane at t in [0, 1]; the point is written then.
bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
