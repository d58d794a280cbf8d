/*
 * Builds world-space or local-space bounds and answers overlap questions by comparing boxes and
 * spheres axis by axis. The corner transforms push eight points through a matrix and enclose the
 * results, while the position-rotation transforms reach their bounds from the centre and extent
 * alone. The box and sphere tests rest on one squared point-to-box distance, taken in the box's
 * own space when the matrix has no scale or a uniform one. Other matrices are handled in world
 * space by projecting onto the normals of the box's faces.
 */
#include "Runtime/Math/BoundsGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// The upper 3×4 of the matrix applied to the point: the bottom row is ignored.
Vector3f BoundsAffinePoint(const Matrix4x4f& m, const Vector3f& p)
{
    return m.MultiplyPoint3(p);
}

Vector3f BoundsRotate(const Matrix3x3f& r, const Vector3f& v)
{
    return r.MultiplyVector3(v);
}

// Taking absolute values adds up the largest reach of the rotated box along each output axis, so
// no corners are needed. Extent (1, 1, 1) turned 45 degrees about z gives about (1.414, 1.414, 1).
Vector3f BoundsAbsRotate(const Matrix3x3f& r, const Vector3f& e)
{
    Vector3f out;
    for (int row = 0; row < 3; ++row)
        out[row] = std::fabs(r.Get(row, 0)) * e.x + std::fabs(r.Get(row, 1)) * e.y + std::fabs(r.Get(row, 2)) * e.z;
    return out;
}

bool BoundsSphereAgainstLocalBox(const AABB& box, const Matrix4x4f& m, float scale, const Sphere& sphere)
{
    const Vector3f offset = sphere.center - m.GetPosition();
    // The transposed basis takes the offset into box space; the scale undoes a uniform scale.
    const Vector3f local(Dot(m.GetAxisX(), offset), Dot(m.GetAxisY(), offset), Dot(m.GetAxisZ(), offset));
    const float radius = sphere.radius * scale;
    // The scale argument is the reciprocal of the matrix scale s. Each dot product above holds s
    // twice, once from the offset and once from the axis, hence the square. With s = 2 and a local
    // x of 3, the offset is 6, the dot is 12, and 12 × 0.25 is 3 again.
    return SqrDistancePointAABB(local * (scale * scale), box) < radius * radius;
}
}

void GetAABBCorners(const AABB& box, Vector3f corners[8])
{
    for (int k = 0; k < 8; ++k)
    {
        corners[k] = Vector3f((k & 1) ? box.m_Center.x + box.m_Extent.x : box.m_Center.x - box.m_Extent.x,
                              (k & 2) ? box.m_Center.y + box.m_Extent.y : box.m_Center.y - box.m_Extent.y,
                              (k & 4) ? box.m_Center.z + box.m_Extent.z : box.m_Center.z - box.m_Extent.z);
    }
}

void GetMinMaxAABBCorners(const MinMaxAABB& box, Vector3f corners[8])
{
    const Vector3f& a = box.min;
    const Vector3f& b = box.max;
    corners[0] = Vector3f(a.x, a.y, a.z);
    corners[1] = Vector3f(b.x, a.y, a.z);
    corners[2] = Vector3f(b.x, b.y, a.z);
    corners[3] = Vector3f(a.x, b.y, a.z);
    corners[4] = Vector3f(a.x, a.y, b.z);
    corners[5] = Vector3f(b.x, a.y, b.z);
    corners[6] = Vector3f(b.x, b.y, b.z);
    corners[7] = Vector3f(a.x, b.y, b.z);
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float d = point[axis] - box.m_Center[axis];
        const float e = box.m_Extent[axis];
        float excess = 0.0f;
        // Only the part beyond the face counts: d = -3 with e = 2 leaves -1, whose sign disappears
        // in the square.
        if (d < -e)
            excess = d + e;
        else if (d > e)
            excess = d - e;
        sum += excess * excess;
    }
    return sum;
}

AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    MinMaxAABB bounds;
    // After a rotation or mirroring any corner may become an extreme, so all eight are enclosed.
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(BoundsAffinePoint(matrix, corner));
    return bounds.ToAABB();
}

MinMaxAABB TransformAABBToMinMax(const MinMaxAABB& box, const Matrix4x4f& matrix)
{
    Vector3f corners[8];
    GetMinMaxAABBCorners(box, corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(BoundsAffinePoint(matrix, corner));
    return bounds;
}

AABB TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    QuaternionToMatrix3x3(rotation, r);
    // The position moves the centre only. The extent is a size and must not be translated.
    return AABB(BoundsRotate(r, box.m_Center) + position, BoundsAbsRotate(r, box.m_Extent));
}

AABB InverseTransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation)
{
    Matrix3x3f r;
    // The conjugate is the inverse only for a unit quaternion. The position is subtracted before
    // rotating, the reverse of the forward order. A forward and inverse pair does not restore the
    // box, because each step encloses a rotated one: at 45 degrees about z an x and y extent of 1
    // grows to 1.414 and then to 2.
    QuaternionToMatrix3x3(Conjugate(rotation), r);
    return AABB(BoundsRotate(r, box.m_Center - position), BoundsAbsRotate(r, box.m_Extent));
}

bool IntersectAABBAABBStrict(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        // Written as a negated less-than so that a NaN also ends in false. Centres 2 apart with
        // extents of 1 and 1 fail, since 2 < 2 does not hold.
        if (!(std::fabs(b.m_Center[axis] - a.m_Center[axis]) < a.m_Extent[axis] + b.m_Extent[axis]))
            return false;
    }
    return true;
}

bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        if (a.min[axis] > b.max[axis] || a.max[axis] < b.min[axis])
            return false;
    }
    return true;
}

bool CalculateMinMaxAABBIntersection(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out)
{
    if (!IntersectMinMaxAABB(a, b))
        return false;
    // The ranges 0..2 and 1..3 give 1..2. Boxes that merely touch give an overlap of zero
    // thickness and still return true.
    out.min = Max(a.min, b.min);
    out.max = Min(a.max, b.max);
    return true;
}

bool IsAABBInsideAABB(const AABB& inner, const AABB& outer)
{
    const Vector3f innerMin = inner.GetMin();
    const Vector3f innerMax = inner.GetMax();
    const Vector3f outerMin = outer.GetMin();
    const Vector3f outerMax = outer.GetMax();
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!(innerMin[axis] >= outerMin[axis] && innerMax[axis] <= outerMax[axis]))
            return false;
    }
    return true;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere)
{
    // The strict comparison means a sphere of radius 0 never hits, even with its centre inside the
    // box.
    return SqrDistancePointAABB(sphere.center, box) < sphere.radius * sphere.radius;
}

bool IntersectTransformedAABBSphere(const AABB& localBox, const Matrix4x4f& m, uint32_t transformType, const Sphere& sphere)
{
    if (transformType == 0)
        return BoundsSphereAgainstLocalBox(localBox, m, 1.0f, sphere);
    // With bit 1 clear the length of the x axis stands for all three, so the caller's type must
    // match the matrix.
    if ((transformType & 2u) == 0)
        return BoundsSphereAgainstLocalBox(localBox, m, 1.0f / Magnitude(m.GetAxisX()), sphere);

    const float r = sphere.radius;
    const Vector3f delta = sphere.center - m.MultiplyPoint3(localBox.m_Center);
    // The box centre belongs to the box, so a sphere containing it overlaps and the costlier work
    // below is skipped.
    if (SqrMagnitude(delta) < r * r)
        return true;

    Vector3f axes[3] = {m.GetAxisX(), m.GetAxisY(), m.GetAxisZ()};
    float lengths[3];
    for (int j = 0; j < 3; ++j)
    {
        lengths[j] = Magnitude(axes[j]);
        // A collapsed axis stays a zero vector instead of being divided by zero.
        if (lengths[j] > 0.0f)
            axes[j] = axes[j] / lengths[j];
    }
    // The largest absolute cosine between two axes; 0 means that they are mutually perpendicular.
    const float shear = std::max({std::fabs(Dot(axes[0], axes[1])), std::fabs(Dot(axes[1], axes[2])), std::fabs(Dot(axes[2], axes[0]))});
    const bool sheared = shear > 1e-4f;

    Vector3f normals[3] = {axes[0], axes[1], axes[2]};
    if (sheared)
    {
        // Face normals: the rows of the inverse of the normalised basis (its inverse-transpose's columns).
        Matrix3x3f inverse;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                inverse.Get(row, column) = axes[column][row];
        inverse.Invert();
        for (int j = 0; j < 3; ++j)
        {
            Vector3f n(inverse.Get(j, 0), inverse.Get(j, 1), inverse.Get(j, 2));
            const float length = Magnitude(n);
            // A row too short to normalise becomes a zero normal, which makes both projections
            // below 0, so that axis cannot reject the sphere.
            normals[j] = length > 1e-5f ? n / length : Vector3f::zero;
        }
    }

    float outside[3];
    for (int j = 0; j < 3; ++j)
    {
        const Vector3f column = j == 0 ? m.GetAxisX() : (j == 1 ? m.GetAxisY() : m.GetAxisZ());
        // When sheared, the thickness is measured along the face normal and not along the edge: a
        // column (1, 1, 0) with normal (0, 1, 0) counts as 1, not 1.414.
        const float halfSize = sheared ? localBox.m_Extent[j] * Dot(column, normals[j]) : localBox.m_Extent[j] * lengths[j];
        outside[j] = std::max(0.0f, std::fabs(Dot(delta, normals[j])) - std::fabs(halfSize));
    }
    // Sheared normals are not perpendicular, so their squares cannot be summed. The largest single
    // distance never exceeds the true one, which keeps real overlaps but can also accept a sphere
    // just beyond an edge or corner.
    if (sheared)
        return std::max({outside[0], outside[1], outside[2]}) < r;
    // Perpendicular normals let the three distances combine by Pythagoras: 3 and 4 outside make 5,
    // so a radius of 5 misses.
    return outside[0] * outside[0] + outside[1] * outside[1] + outside[2] * outside[2] < r * r;
}
