/*
 * Checks boxes, rectangles and the 3x3 determinant on hand-computed cases. Comparisons are exact
 * where the inputs give exact floats, and allow 1e-5 where a rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"

namespace
{
TEST(AABB, EncapsulateContainAndTransform)
{
    AABB box = AABB::FromMinMax(Vector3f(-1, -2, -3), Vector3f(1, 2, 3));
    EXPECT_EQ(box.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(box.m_Extent, Vector3f(1, 2, 3));
    EXPECT_TRUE(box.IsInside(Vector3f(1, 2, 3)));
    EXPECT_FALSE(box.IsInside(Vector3f(1.5f, 0, 0)));
    box.Encapsulate(Vector3f(5, 0, 0));
    EXPECT_EQ(box.GetMax(), Vector3f(5, 2, 3));
    EXPECT_EQ(box.GetMin(), Vector3f(-1, -2, -3));
    // The added box spans y from 9 to 11, which sets the new maximum.
    box.Encapsulate(AABB(Vector3f(0, 10, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(box.GetMax().y, 11.0f);

    // A quarter turn about z swaps the x and y extents.
    Matrix4x4f m;
    m.SetTR(Vector3f(10, 0, 0), EulerToQuaternion(Vector3f(0, 0, kPI * 0.5f)));
    // The centre (1, 0, 0) turns to (0, 1, 0) and is then moved by 10 in x, giving (10, 1, 0).
    AABB turned = TransformAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)), m);
    EXPECT_NEAR(turned.m_Center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(turned.m_Center.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.m_Extent.x, 2.0f, 1e-5f);
    EXPECT_NEAR(turned.m_Extent.y, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.m_Extent.z, 3.0f, 1e-5f);
}

TEST(Rectf, EdgesContainmentAndOverlap)
{
    Rectf r(1, 2, 3, 4);
    EXPECT_EQ(r.GetXMax(), 4.0f);
    EXPECT_EQ(r.GetYMax(), 6.0f);
    EXPECT_TRUE(r.Contains(1, 2));
    // The minimum edge belongs to the rectangle but the maximum edge, x = 4, does not, so a
    // neighbour starting there does not overlap.
    EXPECT_FALSE(r.Contains(4, 3));
    EXPECT_TRUE(r.Intersects(Rectf(3.5f, 5.5f, 1, 1)));
    EXPECT_FALSE(r.Intersects(Rectf(4, 2, 1, 1)));
}

TEST(Matrix3x3f, Determinant)
{
    Matrix3x3f m;
    m.Scale(Vector3f(2, 3, -4));
    EXPECT_EQ(m.GetDeterminant(), -24.0f);
}
}
