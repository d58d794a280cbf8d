/*
 * Intersects rays and segments with triangles and planes by solving for the parameter t along the
 * direction, so t counts in direction lengths and not in world units. Each test first rejects a
 * near-zero denominator, then checks the range of its parameters. The segment test reuses the
 * plane formula with the segment's own delta as direction.
 */
#include "Runtime/Math/RayGeometry.h"

#include <cmath>

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    float t;
    return IntersectRayTriangle(ray, a, b, c, t);
}

bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT)
{
    const Vector3f e1 = b - a;
    const Vector3f e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    // The determinant is near 0 when the ray lies along the triangle's plane or the triangle has
    // no area. Its sign is ignored, which makes the test two-sided.
    if (std::fabs(det) < 1e-6f)
        return false;
    const float inverse = 1.0f / det;
    const Vector3f s = ray.origin - a;
    const float u = inverse * Dot(s, p);
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vector3f q = Cross(s, e1);
    const float v = inverse * Dot(ray.direction, q);
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = inverse * Dot(e2, q);
    if (t < 0.0f)
        return false;
    outT = t;
    return true;
}

bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT)
{
    const float denominator = Dot(plane.normal, ray.direction);
    // The negated comparison also turns a NaN into a miss.
    if (!(std::fabs(denominator) > 1e-6f))
        return false;
    outT = (-Dot(plane.normal, ray.origin) - plane.distance) / denominator;
    return outT > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& p0, const Vector3f& p1, const Plane& plane, Vector3f& outPoint)
{
    const Vector3f delta = p1 - p0;
    const float m = Dot(plane.normal, delta);
    if (!(std::fabs(m) > 1e-6f))
        return false;
    // m is the change in signed distance from p0 to p1. With distances 3 and -1, m = -4 and t = -3
    // / -4 = 0.75.
    const float t = (-Dot(plane.normal, p0) - plane.distance) / m;
    if (t < 0.0f || t > 1.0f)
        return false;
    outPoint = p0 + delta * t;
    return true;
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
