/*
 * Derives planes and corner points from matrices, then cuts slices out of the corners and fits
 * spheres around them. Corners 0 to 3 form the near face and i + 4 is the far end of the edge that
 * starts at i; slicing and sphere fitting both depend on that order. The sphere fit tries two
 * cheap candidates before solving for a sphere through four points.
 */
#include "Runtime/Math/FrustumGeometry.h"

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
Vector3f FrustumProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // The negated comparison also sends a NaN w to the zero vector.
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f::zero;
    return m.MultiplyPoint3(p) / w;
}

Vector3f FrustumLerp(const Vector3f& p, const Vector3f& q, float t)
{
    // Weighting both ends returns finite endpoints exactly at t = 0 and t = 1.
    return q * t + p * (1.0f - t);
}

bool FrustumWithin(const Vector3f& point, const Vector3f& center, float sqrRadius)
{
    return SqrMagnitude(point - center) <= sqrRadius;
}
}

void ExtractFrustumPlanes(const Matrix4x4f& m, Plane planes[kFrustumPlaneCount])
{
    for (int i = 0; i < kFrustumPlaneCount; ++i)
    {
        // Planes come in pairs per row, the even one adding and the odd one subtracting: i = 3
        // uses row 1 with a minus, the top plane.
        const int row = i / 2;
        const float sign = (i % 2) == 0 ? 1.0f : -1.0f;
        planes[i] = Plane(m.Get(3, 0) + sign * m.Get(row, 0), m.Get(3, 1) + sign * m.Get(row, 1),
                          m.Get(3, 2) + sign * m.Get(row, 2), m.Get(3, 3) + sign * m.Get(row, 3));
        // Without unit normals the plane distances would not be lengths and could not be compared
        // with a sphere's radius.
        planes[i].NormalizeByNormalLength();
    }
}

void CalculateFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f corners[8])
{
    static const Vector3f kClipCorners[8] = {
        {-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1},
    };
    for (int i = 0; i < 8; ++i)
        corners[i] = FrustumProjectPoint(clipToWorld, kClipCorners[i]);
}

void CalculateFrustumSliceCorners(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        // The output must not be the input array, because corners[i] is read again after out[i] is
        // written.
        out[i] = FrustumLerp(corners[i], corners[i + 4], nearFraction);
        out[i + 4] = FrustumLerp(corners[i], corners[i + 4], farFraction);
    }
}

void CalculateSpotPyramidCorners(const Matrix4x4f& matrix, float distance, float ratio, Vector3f out[5])
{
    const float h = distance / ratio;
    out[0] = matrix.GetPosition();
    out[1] = matrix.MultiplyPoint3(Vector3f(-h, -h, distance));
    out[2] = matrix.MultiplyPoint3(Vector3f(h, -h, distance));
    out[3] = matrix.MultiplyPoint3(Vector3f(h, h, distance));
    out[4] = matrix.MultiplyPoint3(Vector3f(-h, h, distance));
}

Sphere CalculateFrustumSliceBoundingSphere(const Vector3f corners[8])
{
    const Vector3f farCenter = (corners[5] + corners[7]) * 0.5f;
    const float farSqr = SqrMagnitude(corners[5] - farCenter);
    // If the sphere centred between far corners 5 and 7 already holds near corners 0 and 3, it is
    // used without solving.
    if (FrustumWithin(corners[0], farCenter, farSqr) && FrustumWithin(corners[3], farCenter, farSqr))
        return Sphere(farCenter, std::sqrt(farSqr));
    const Vector3f nearCenter = (corners[0] + corners[3]) * 0.5f;
    const float nearSqr = SqrMagnitude(corners[0] - nearCenter);
    if (FrustumWithin(corners[5], nearCenter, nearSqr) && FrustumWithin(corners[7], nearCenter, nearSqr))
        return Sphere(nearCenter, std::sqrt(nearSqr));
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};
    return CalculateSphereThroughFourPoints(points);
}

Sphere CalculateSphereThroughFourPoints(const Vector3f points[4])
{
    // One determinant per column choice: the rows are the points, the columns picked from
    // (|p|², x, y, z, 1).
    auto determinant = [&points](int c0, int c1, int c2, int c3) {
        Matrix4x4f m;
        for (int row = 0; row < 4; ++row)
        {
            const Vector3f& p = points[row];
            const float values[5] = {SqrMagnitude(p), p.x, p.y, p.z, 1.0f};
            m.Get(row, 0) = values[c0];
            m.Get(row, 1) = values[c1];
            m.Get(row, 2) = values[c2];
            m.Get(row, 3) = values[c3];
        }
        return static_cast<float>(m.GetDeterminant());
    };
    const float a = determinant(1, 2, 3, 4);
    // Cramer's rule on |p|² = 2 · centre · p + k: each coordinate's column is replaced in turn by
    // |p|², which gives twice the centre once divided by a.
    const float dx = determinant(0, 2, 3, 4);
    const float dy = determinant(1, 0, 3, 4);
    const float dz = determinant(1, 2, 0, 4);
    const float c = determinant(0, 1, 2, 3);
    const Vector3f center = Vector3f(dx, dy, dz) * (0.5f / a);
    // Here -c / a equals k, the squared radius minus the squared length of the centre. For (1, 0,
    // 0), (-1, 0, 0), (0, 1, 0) and (0, 0, 1) the centre is 0, k is 1 and the radius is 1.
    return Sphere(center, std::sqrt(SqrMagnitude(center) - c / a));
}
