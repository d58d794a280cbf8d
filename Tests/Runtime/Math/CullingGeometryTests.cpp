// The culling geometry: box forms and transforms, the overlap tests with their boundary cases,
// the plane tests in plain, masked and four-plane forms (which must agree exactly), rays and
// segments, frustum corners and slices, clipping, caster points and slice spheres.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/PolygonClipping.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/RayGeometry.h"

namespace
{
// Six planes with inward normals enclose the cube from -1 to 1. A point is inside when normal ·
// point + d is not negative: for plane 1, x = 100 gives -100 + 1 = -99, which is outside.
const Plane kBoxPlanes[6] = {
    Plane(1, 0, 0, 1), Plane(-1, 0, 0, 1), Plane(0, 1, 0, 1), Plane(0, -1, 0, 1), Plane(0, 0, 1, 1), Plane(0, 0, -1, 1),
};

TEST(CullingGeometry, BoxOverlapTestsOnTheirBoundaries)
{
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The centres are 2 apart, exactly the sum of the extents 1 + 1, so the boxes share one face.
    // The plain test counts that as an overlap and the strict one does not.
    const AABB touching(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    const AABB apart(Vector3f(2.001f, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(a, touching));
    EXPECT_FALSE(IntersectAABBAABBStrict(a, touching));
    EXPECT_TRUE(IntersectAABBAABBStrict(a, AABB(Vector3f(1.5f, 0.5f, 0), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IntersectAABBAABB(a, apart));
    EXPECT_TRUE(IntersectMinMaxAABB(MinMaxAABB(a), MinMaxAABB(touching)));
    EXPECT_FALSE(IntersectMinMaxAABB(MinMaxAABB(a), MinMaxAABB(apart)));

    // The nines are a marker: a call that finds no overlap must leave the output as it was.
    MinMaxAABB overlap(Vector3f(9, 9, 9), Vector3f(9, 9, 9));
    EXPECT_FALSE(CalculateMinMaxAABBIntersection(MinMaxAABB(a), MinMaxAABB(apart), overlap));
    EXPECT_EQ(overlap.min, Vector3f(9, 9, 9));
    // The second box spans 0 to 2 in x and y and -1 to 1 in z, so the part shared with the first
    // runs from (0, 0, -1) to (1, 1, 1).
    ASSERT_TRUE(CalculateMinMaxAABBIntersection(MinMaxAABB(a), MinMaxAABB(AABB(Vector3f(1, 1, 0), Vector3f(1, 1, 1))), overlap));
    EXPECT_EQ(overlap.min, Vector3f(0, 0, -1));
    EXPECT_EQ(overlap.max, Vector3f(1, 1, 1));

    EXPECT_TRUE(IsAABBInsideAABB(a, a));
    // Sharing a face still counts as inside: this box reaches x = 0.5 + 0.5 = 1. The next one
    // reaches 1.1 and sticks out.
    EXPECT_TRUE(IsAABBInsideAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.5f, 1, 1)), a));
    EXPECT_FALSE(IsAABBInsideAABB(AABB(Vector3f(0.5f, 0, 0), Vector3f(0.6f, 1, 1)), a));

    // A centre at exactly the radius from the box misses; a hair closer hits.
    EXPECT_FALSE(IntersectAABBSphere(a, Sphere(Vector3f(3, 0, 0), 2.0f)));
    EXPECT_TRUE(IntersectAABBSphere(a, Sphere(Vector3f(2.999f, 0, 0), 2.0f)));
    // The point lies 2 beyond the box in x and 3 beyond it in y, but within it in z, so only two
    // axes add to the squared distance.
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(Vector3f(3, -4, 0.5f), a), 4.0f + 9.0f);
    EXPECT_EQ(AABB::zero, AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)));
}

TEST(CullingGeometry, CornerOrdersAndBoxTransforms)
{
    const AABB box(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
    Vector3f bits[8];
    // Index 1 takes the maximum x, index 2 the maximum y and index 7 the maximum on all axes, as
    // if the index bits chose the sides.
    GetAABBCorners(box, bits);
    EXPECT_EQ(bits[0], Vector3f(0, 1, 2));
    EXPECT_EQ(bits[1], Vector3f(2, 1, 2));
    EXPECT_EQ(bits[2], Vector3f(0, 3, 2));
    EXPECT_EQ(bits[7], Vector3f(2, 3, 4));
    Vector3f minMax[8];
    // This order walks around the face instead, so entries 2 and 3 are swapped compared with
    // GetAABBCorners. Code that indexes corners must know which of the two filled the array.
    GetMinMaxAABBCorners(MinMaxAABB(box), minMax);
    EXPECT_EQ(minMax[2], Vector3f(2, 3, 2));
    EXPECT_EQ(minMax[3], Vector3f(0, 3, 2));
    EXPECT_EQ(minMax[6], Vector3f(2, 3, 4));

    Matrix4x4f m;
    m.SetTRS(Vector3f(5, 0, 0), EulerToQuaternion(Vector3f(0.3f, 0.7f, -0.2f)), Vector3f(2, 1, 3));
    // The extent rule and the corner rule give the same box for an affine matrix.
    const AABB byExtent = TransformAABB(box, m);
    const AABB byCorners = TransformAABBByCorners(box, m);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(byExtent.m_Center[i], byCorners.m_Center[i], 1e-4f);
        EXPECT_NEAR(byExtent.m_Extent[i], byCorners.m_Extent[i], 1e-4f);
    }
    const MinMaxAABB grown = TransformAABBToMinMax(MinMaxAABB(box), m);
    EXPECT_NEAR(grown.min.x, byCorners.GetMin().x, 1e-4f);

    const Quaternionf q = EulerToQuaternion(Vector3f(0.1f, 1.1f, 0.4f));
    const AABB moved = TransformAABBByPositionRotation(box, Vector3f(1, 1, 1), q);
    // A rotated box is enclosed by a larger one, so going forth and back would not restore the
    // extent. The original extent is passed in, and only the centre is expected to return.
    const AABB back = InverseTransformAABBByPositionRotation(AABB(moved.m_Center, box.m_Extent), Vector3f(1, 1, 1), q);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back.m_Center[i], box.m_Center[i], 1e-5f);
}

TEST(CullingGeometry, PlaneTestsCountACornerOnAPlaneAsInside)
{
    // The box's farthest corner lies exactly on the plane x = 3 (facing -x): inside.
    const AABB box(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    const Plane onCorner(-1, 0, 0, 3);
    EXPECT_TRUE(IntersectAABBPlanes(box, &onCorner, 1));
    // The smallest x of the box is 1, so its best signed distance is -1 + 0.999 = -0.001 and the
    // whole box is outside.
    const Plane beyond(-1, 0, 0, 0.999f);
    EXPECT_FALSE(IntersectAABBPlanes(box, &beyond, 1));

    // With no planes, or with an empty mask on the next line, nothing can reject the box, however
    // far away it is.
    EXPECT_TRUE(IntersectAABBPlanes(AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), kBoxPlanes, 0));
    EXPECT_TRUE(IntersectAABBPlaneMask(AABB(Vector3f(100, 0, 0), Vector3f(1, 1, 1)), kBoxPlanes, 0));
    // Far along +x: only plane 1 (x <= 1) rejects it.
    const AABB far(Vector3f(100, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBFrustum(far, kBoxPlanes));
    // 0x3D is binary 111101: bit 1 is clear, so the one plane that would reject the box is
    // skipped. The mask 0x02 below selects just that plane.
    EXPECT_TRUE(IntersectAABBPlaneMask(far, kBoxPlanes, 0x3Du));
    EXPECT_FALSE(IntersectAABBPlaneMask(far, kBoxPlanes, 0x02u));

    OptimizedPlanes groups[2];
    const Plane onCornerSix[6] = {onCorner, onCorner, onCorner, onCorner, onCorner, onCorner};
    // Six planes are rounded up to eight, which fills two groups of four. The padded count
    // returned here is what the four-plane tests expect, not the original six.
    ASSERT_EQ(8, PrepareOptimizedPlanes(onCornerSix, 6, groups));
    EXPECT_TRUE(IntersectAABBOptimizedPlanes(box, groups, 8));
}

TEST(CullingGeometry, OptimizedPlanesPadWithTheLastPlane)
{
    struct Case
    {
        int32_t count;
        int32_t padded;
    };
    // Zero and negative counts give 0, and the others are rounded up to a multiple of four, so 5
    // becomes 8.
    for (const Case c : {Case{0, 0}, Case{-3, 0}, Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{6, 8}})
    {
        OptimizedPlanes scratch[2];
        EXPECT_EQ(c.padded, PrepareOptimizedPlanes(kBoxPlanes, c.count, scratch)) << c.count;
    }

    // Each component gets its own range of values, so a mixed-up lane or component shows in the
    // checks below.
    Plane planes[6];
    for (int i = 0; i < 6; ++i)
        planes[i] = Plane(float(i), float(10 + i), float(20 + i), float(30 + i));
    OptimizedPlanes groups[2];
    ASSERT_EQ(8, PrepareOptimizedPlanes(planes, 6, groups));
    // The second group holds planes 4 and 5 and then plane 5 twice more. Repeating a real plane
    // adds no new condition, so the padding cannot change the result of a test.
    const float expectedX[4] = {4, 5, 5, 5};
    for (int lane = 0; lane < 4; ++lane)
    {
        EXPECT_EQ(groups[0].nx[lane], float(lane));
        EXPECT_EQ(groups[1].nx[lane], expectedX[lane]);
        EXPECT_EQ(groups[1].ny[lane], expectedX[lane] + 10);
        EXPECT_EQ(groups[1].nz[lane], expectedX[lane] + 20);
        EXPECT_EQ(groups[1].d[lane], expectedX[lane] + 30);
    }
}

TEST(CullingGeometry, FourPlaneFormAgreesWithThePlainFormOnRandomBoxes)
{
    // A fixed seed keeps the sequence the same from run to run, so a failing box can be
    // reproduced.
    std::mt19937 random(46);
    std::uniform_real_distribution<float> position(-20.0f, 20.0f), size(0.0f, 5.0f), unit(-1.0f, 1.0f);
    for (int round = 0; round < 200; ++round)
    {
        Plane planes[7];
        // Counts cycle from 1 to 7, which covers partly filled and full groups. The padded count
        // is then at most 8, the capacity of two groups.
        const int32_t count = 1 + round % 7;
        for (int32_t i = 0; i < count; ++i)
        {
            planes[i] = Plane(unit(random), unit(random), unit(random), position(random));
            // The sphere comparison below needs unit normals, because only then is the plane value
            // a true distance that can be compared with a radius.
            planes[i].NormalizeByNormalLength();
        }
        OptimizedPlanes groups[2];
        const int32_t padded = PrepareOptimizedPlanes(planes, count, groups);
        for (int box = 0; box < 200; ++box)
        {
            const AABB b(Vector3f(position(random), position(random), position(random)),
                         Vector3f(size(random), size(random), size(random)));
            ASSERT_EQ(IntersectAABBPlanes(b, planes, count), IntersectAABBOptimizedPlanes(b, groups, padded));
            const Sphere s(b.m_Center, b.m_Extent.x);
            bool plainSphere = true;
            // Written as "not less than", so a sphere that just touches a plane from outside still
            // counts as inside, as in the grouped form.
            for (int32_t i = 0; i < count; ++i)
                plainSphere = plainSphere && !(planes[i].GetDistanceToPoint(s.center) < -s.radius);
            ASSERT_EQ(plainSphere, IntersectSphereOptimizedPlanes(s, groups, padded));
        }
    }
}

TEST(CullingGeometry, SmallestOutsideDistance)
{
    // Outside x <= 1 by 5 and y <= 1 by 1: the nearer one wins.
    EXPECT_FLOAT_EQ(1.0f, CalculateSmallestOutsideDistance(Vector3f(6, 2, 0), kBoxPlanes, 6));
    // Zero is the answer both for a point inside and for an empty plane list, so the caller cannot
    // tell the two apart from the result.
    EXPECT_EQ(0.0f, CalculateSmallestOutsideDistance(Vector3f(0, 0, 0), kBoxPlanes, 6));
    EXPECT_EQ(0.0f, CalculateSmallestOutsideDistance(Vector3f(6, 2, 0), kBoxPlanes, 0));
}

TEST(CullingGeometry, RaysSegmentsAndTriangles)
{
    // A right triangle with both legs of length 1 in the plane z = 0, so the hit coordinates u and
    // v are simply x and y.
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    struct Case
    {
        Ray ray;
        bool hit;
    };
    // The rim of the triangle and a ray starting on it count as hits. The point (0.6, 0.6) misses
    // since u + v = 1.2 is above 1, and the ray starting at z = -1 points away from the triangle.
    const Case cases[] = {
        {Ray(Vector3f(0.25f, 0.25f, 1), Vector3f(0, 0, -1)), true},
        {Ray(Vector3f(0.5f, 0, 1), Vector3f(0, 0, -1)), true},     // on an edge
        {Ray(Vector3f(0.5f, 0.5f, 1), Vector3f(0, 0, -1)), true},  // u + v = 1
        {Ray(Vector3f(0.25f, 0.25f, -1), Vector3f(0, 0, -1)), false},
        {Ray(Vector3f(0.6f, 0.6f, 1), Vector3f(0, 0, -1)), false},
        {Ray(Vector3f(0.25f, 0.25f, 1), Vector3f(1, 0, 0)), false}, // parallel
        {Ray(Vector3f(0.25f, 0.25f, 0), Vector3f(0, 0, 1)), true},  // t = 0
    };
    for (const Case& k : cases)
        EXPECT_EQ(k.hit, IntersectRayTriangle(k.ray, a, b, c)) << k.ray.origin.x << "," << k.ray.origin.y;
    // A miss must leave t alone, which the marker -7 shows.
    float t = -7.0f;
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(3, 3, 1), Vector3f(0, 0, -1)), a, b, c, t));
    EXPECT_EQ(-7.0f, t);
    // t counts multiples of the direction, not units of length: from z = 2 with direction -2 the
    // plane z = 0 is reached at t = 1.
    ASSERT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2), Vector3f(0, 0, -2)), a, b, c, t));
    EXPECT_FLOAT_EQ(1.0f, t);

    const Plane ground(0, 1, 0, 0);
    // Unlike the triangle test, a ray that starts on the plane is reported as no hit, yet t is
    // still overwritten with 0.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0, 0, 0), Vector3f(0, -1, 0)), ground, t));
    EXPECT_EQ(0.0f, t);
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0, 4, 0), Vector3f(0, -2, 0)), ground, t));
    EXPECT_FLOAT_EQ(2.0f, t);
    Vector3f point;
    // Both ends of a segment belong to it: one that starts on the plane and one that ends on it
    // each hit, while one that stops at y = 0.1 does not.
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 5, 0), ground, point));
    EXPECT_EQ(point, Vector3f(0, 0, 0));
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(1, 5, 0), Vector3f(1, 0, 0), ground, point));
    EXPECT_EQ(point, Vector3f(1, 0, 0));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(1, 5, 0), Vector3f(1, 0.1f, 0), ground, point));
    EXPECT_FLOAT_EQ(0.5f, TriangleArea(a, b, c));
}

TEST(CullingGeometry, FrustumPlanesCornersAndSlices)
{
    Matrix4x4f projection;
    // With 90 degrees and aspect 1 the half width equals the depth, so the near corners are at ±1
    // and the far corners at ±10, as listed in the expected array below.
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    Plane planes[kFrustumPlaneCount];
    ExtractFrustumPlanes(projection, planes);
    // View space looks down -z: a point at z = -5 is inside, one behind the camera or beyond far is not.
    for (const Plane& plane : planes)
    {
        EXPECT_NEAR(Magnitude(plane.normal), 1.0f, 1e-6f);
        EXPECT_GE(plane.GetDistanceToPoint(Vector3f(0, 0, -5)), 0.0f);
    }
    EXPECT_LT(planes[kFrustumPlaneNear].GetDistanceToPoint(Vector3f(0, 0, 1)), 0.0f);
    EXPECT_LT(planes[kFrustumPlaneFar].GetDistanceToPoint(Vector3f(0, 0, -11)), 0.0f);
    // The near plane passes through z = -1, so a point there has distance 0.
    EXPECT_NEAR(planes[kFrustumPlaneNear].GetDistanceToPoint(Vector3f(0, 0, -1)), 0.0f, 1e-5f);

    Matrix4x4f clipToView;
    ASSERT_TRUE(projection.Invert(clipToView));
    Vector3f corners[8];
    // The first four corners belong to the near face and the last four to the far face, both in
    // the same order around the face, so corner i and corner i + 4 share an edge.
    CalculateFrustumCorners(clipToView, corners);
    const Vector3f expected[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                  {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}};
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(corners[i][k], expected[i][k], 1e-3f) << i;

    // An all-zero matrix gives w = 0 for each corner. The result must be the zero vector, not the
    // infinities or NaNs of a division.
    Matrix4x4f zeroW;
    zeroW.SetZero();
    CalculateFrustumCorners(zeroW, corners);
    EXPECT_EQ(corners[5], Vector3f(0, 0, 0));

    Vector3f slice[8];
    // The two fractions run along each edge from the near to the far corner. Half way, corner 6 is
    // at 1 + 0.5 * (10 - 1) = 5.5.
    CalculateFrustumSliceCorners(expected, 0.0f, 0.5f, slice);
    EXPECT_EQ(slice[0], expected[0]);
    EXPECT_EQ(slice[6], Vector3f(5.5f, 5.5f, -5.5f));

    Vector3f pyramid[5];
    Matrix4x4f spot;
    spot.SetTranslate(Vector3f(1, 2, 3));
    // The apex is the light's position. The base lies 4 further along z, at 3 + 4 = 7, and reaches
    // 2 to each side, so corner 1 is at (1 - 2, 2 - 2, 7).
    CalculateSpotPyramidCorners(spot, 4.0f, 2.0f, pyramid);
    EXPECT_EQ(pyramid[0], Vector3f(1, 2, 3));
    EXPECT_EQ(pyramid[1], Vector3f(-1, 0, 7));
    EXPECT_EQ(pyramid[3], Vector3f(3, 4, 7));
}

TEST(CullingGeometry, SliceSpheresHoldTheirCorners)
{
    const Vector3f points[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Sphere unit = CalculateSphereThroughFourPoints(points);
    EXPECT_NEAR(Magnitude(unit.center), 0.0f, 1e-5f);
    EXPECT_NEAR(unit.radius, 1.0f, 1e-5f);
    // The same four points moved by (2, 2, 1), so the centre must move by exactly that amount.
    const Vector3f shifted[4] = {{3, 2, 1}, {1, 2, 1}, {2, 3, 1}, {2, 2, 2}};
    const Sphere moved = CalculateSphereThroughFourPoints(shifted);
    EXPECT_NEAR(moved.center.x, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.center.y, 2.0f, 1e-4f);
    EXPECT_NEAR(moved.center.z, 1.0f, 1e-4f);

    // Wide far face: the sphere over corners 5 and 7 already holds the near corners.
    const Vector3f slice[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                               {-10, -10, -10}, {10, -10, -10}, {10, 10, -10}, {-10, 10, -10}};
    // The midpoint of corners 5 and 7 is (0, 0, -10) and the radius is √200, about 14.1. The near
    // corners are √83, about 9.1, away, so this sphere is enough.
    const Sphere sphere = CalculateFrustumSliceBoundingSphere(slice);
    EXPECT_EQ(sphere.center, Vector3f(0, 0, -10));
    for (const Vector3f& corner : slice)
        EXPECT_LE(Magnitude(corner - sphere.center), sphere.radius * 1.0001f);
    // A long thin slice needs the sphere through four points.
    const Vector3f thin[8] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0},
                              {-1.2f, -1.2f, -20}, {1.2f, -1.2f, -20}, {1.2f, 1.2f, -20}, {-1.2f, 1.2f, -20}};
    // A sphere over the far face alone has a radius of about 1.7, while the near corners are 20
    // away, so the simple choice cannot hold them.
    const Sphere through = CalculateFrustumSliceBoundingSphere(thin);
    // These are the four corners the sphere is built through, so each must lie on its surface
    // within rounding.
    for (int i : {0, 3, 5, 7})
        EXPECT_NEAR(Magnitude(thin[i] - through.center), through.radius, 1e-3f) << i;
}

TEST(CullingGeometry, SphereAgainstTransformedBoxMatchesTheWorldBox)
{
    const AABB local(Vector3f(0.5f, 0, 0), Vector3f(1, 2, 0.5f));
    Matrix4x4f rigid;
    rigid.SetTR(Vector3f(3, -1, 2), EulerToQuaternion(Vector3f(0.4f, 1.2f, -0.3f)));
    Matrix4x4f uniform;
    uniform.SetTRS(Vector3f(3, -1, 2), EulerToQuaternion(Vector3f(0.4f, 1.2f, -0.3f)), Vector3f(2, 2, 2));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-8.0f, 8.0f), radius(0.1f, 3.0f);
    struct Case
    {
        const Matrix4x4f* matrix;
        uint32_t type;
    };
    // The type passed along must describe the matrix: here 0 goes with no scale, 1 with uniform
    // scale and, further down, 2 with non-uniform scale.
    for (const Case c : {Case{&rigid, 0u}, Case{&uniform, 1u}})
    {
        for (int i = 0; i < 500; ++i)
        {
            const Sphere s(Vector3f(position(random), position(random), position(random)), radius(random));
            // The exact answer: the sphere centre in box space against the box, radius scaled.
            Matrix4x4f inverse;
            ASSERT_TRUE(c.matrix->Invert(inverse));
            // The centre is moved into box space, so the radius must shrink with it: under a scale
            // of 2 a world length is half as long there.
            const float scale = c.type == 0 ? 1.0f : 0.5f;
            const float distance = std::sqrt(SqrDistancePointAABB(inverse.MultiplyPoint3(s.center), local));
            const float r = s.radius * scale;
            // Spheres that almost exactly touch the box are left out, since rounding may decide
            // them either way.
            if (std::fabs(distance - r) < 1e-3f)
                continue;
            EXPECT_EQ(distance < r, IntersectTransformedAABBSphere(local, *c.matrix, c.type, s)) << c.type << " " << i;
        }
    }
    // Non-uniform scale: a sphere touching the stretched face from outside, and one just inside it.
    Matrix4x4f stretched;
    // The local box ends at x = 0.5 + 1 = 1.5, which the scale stretches to 6. A centre at 6.5 is
    // 0.5 away, so radius 0.6 reaches the box and 0.4 does not.
    stretched.SetScale(Vector3f(4, 1, 1));
    EXPECT_TRUE(IntersectTransformedAABBSphere(local, stretched, 2u, Sphere(Vector3f(6.5f, 0, 0), 0.6f)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(local, stretched, 2u, Sphere(Vector3f(6.5f, 0, 0), 0.4f)));
}

TEST(CullingGeometry, PolygonClipping)
{
    const Plane keepBelowOne(0, -1, 0, 1);  // y <= 1
    const Vector3f inside[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0.5f, 0}};
    Vector3f out[8], cap[255];
    // The start value 9 shows that the call sets the count itself.
    uint8_t outCount = 9, capCount = 0;
    ASSERT_TRUE(ClipPolygonAgainstPlane(3, inside, keepBelowOne, out, outCount, cap, capCount));
    ASSERT_EQ(3, outCount);
    // Even an unclipped polygon comes out turned by one place, starting with its second vertex.
    // The winding is kept, but callers must not expect vertex 0 to stay first.
    EXPECT_EQ(out[0], inside[1]);
    EXPECT_EQ(out[1], inside[2]);
    EXPECT_EQ(out[2], inside[0]);
    EXPECT_EQ(0, capCount);
    // Two points do not form a polygon, so the call fails and the output count is reset to 0.
    EXPECT_FALSE(ClipPolygonAgainstPlane(2, inside, keepBelowOne, out, outCount, cap, capCount));
    EXPECT_EQ(0, outCount);

    // A square from y = 0 to 2 keeps its lower half and gains two cap points on y = 1.
    const Vector3f square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0}};
    // The edge from (1, 0) to (1, 2) crosses the plane at (1, 1), and the closing edge from (0, 2)
    // to (0, 0) crosses it at (0, 1). These two points, in edge order, become the cap.
    ASSERT_TRUE(ClipPolygonAgainstPlane(4, square, keepBelowOne, out, outCount, cap, capCount));
    EXPECT_EQ(4, outCount);
    ASSERT_EQ(2, capCount);
    EXPECT_EQ(cap[0], Vector3f(1, 1, 0));
    EXPECT_EQ(cap[1], Vector3f(0, 1, 0));
    const Vector3f above[3] = {{0, 3, 0}, {1, 3, 0}, {0, 4, 0}};
    EXPECT_FALSE(ClipPolygonAgainstPlane(3, above, keepBelowOne, out, outCount, cap, capCount));
}

TEST(CullingGeometry, ClippedVolumeCoveringTheScreenClampsToTheUnitSquare)
{
    Matrix4x4f worldToClip;
    worldToClip.SetPerspective(60.0f, 1.0f, 0.5f, 100.0f);
    // A huge quad across the view at z = -10 covers the whole screen.
    const Vector3f quad[4] = {{-100, -100, -10}, {100, -100, -10}, {100, 100, -10}, {-100, 100, -10}};
    const uint8_t counts[1] = {4};
    MinMaxAABB bounds;
    // The plane keeps z <= -0.5, which is the near distance. At z = -10 a 60 degree view reaches
    // only about ±5.8, so corners at ±100 project to about ±17 and must be cut to ±1.
    ProjectClippedPolygonsBounds(counts, 1, quad, Plane(0, 0, -1, -0.5f), worldToClip, bounds);
    EXPECT_EQ(-1.0f, bounds.min.x);
    EXPECT_EQ(-1.0f, bounds.min.y);
    EXPECT_EQ(1.0f, bounds.max.x);
    EXPECT_EQ(1.0f, bounds.max.y);
}

TEST(CullingGeometry, CasterPointsStayInTheSceneAndReachItsFarSide)
{
    const Vector3f slice[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                               {-2, -2, -5}, {2, -2, -5}, {2, 2, -5}, {-2, 2, -5}};
    const MinMaxAABB scene(Vector3f(-10, -10, -10), Vector3f(10, 10, 10));
    // Light shining down -y: rays from each point go up (+y) to the scene's top.
    dynamic_array<Vector3f> points(kMemTempAlloc);
    ClipFrustumAndExtrudeTowardLight(slice, Vector3f(0, -1, 0), scene, points);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(0u, points.size() % 2);
    // Points come in pairs: a point of the clipped slice, then the same point pushed toward the
    // light. The light here is vertical, so only y may differ, and it ends on the scene's top at
    // 10.
    for (size_t i = 0; i < points.size(); i += 2)
    {
        EXPECT_NEAR(points[i + 1].y, 10.0f, 1e-4f);
        EXPECT_EQ(points[i + 1].x, points[i].x);
    }

    // A scene box that misses the slice leaves nothing.
    dynamic_array<Vector3f> none(kMemTempAlloc);
    ClipFrustumAndExtrudeTowardLight(slice, Vector3f(0, -1, 0), MinMaxAABB(Vector3f(50, 50, 50), Vector3f(60, 60, 60)), none);
    EXPECT_TRUE(none.empty());

    // A scene box cutting the slice keeps every point inside it.
    dynamic_array<Vector3f> cut(kMemTempAlloc);
    const MinMaxAABB half(Vector3f(-10, -10, -3), Vector3f(0, 10, 10));
    // The light now shines along +z, so points are pushed toward -z and stop at the scene's face z
    // = -3. The bounds below therefore hold for the pushed points as well.
    ClipFrustumAndExtrudeTowardLight(slice, Vector3f(0, 0, 1), half, cut);
    ASSERT_FALSE(cut.empty());
    for (const Vector3f& p : cut)
    {
        EXPECT_LE(p.x, 1e-4f);
        EXPECT_GE(p.z, -3.0f - 1e-4f);
    }
}
}
