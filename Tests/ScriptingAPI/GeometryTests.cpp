/*
 * Works through rectangles, bounds, rays and planes with numbers small enough to follow by hand,
 * and ends with the layer mask and the memory layout of the UI vertex. Several cases change one
 * value step by step, so a later expectation depends on the calls before it. Most comparisons are
 * exact, which the chosen numbers allow because they have exact float forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "Platform/ManagedRuntime/Boxing.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using VornaEngine::Bounds;
using VornaEngine::Plane;
using VornaEngine::Ray;
using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

TEST(Rect, HalfOpenContainmentAndStrictOverlapWithInversion)
{
    // Covers 0 to 10 on both axes, with the lower edges inside and the upper ones outside.
    const Rect r{0, 0, 10, 10};
    const struct
    {
        Vector2 p;
        bool inside;
    } points[] = {{{0, 0}, true}, {{9.99f, 5}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false}};
    for (const auto& c : points)
        EXPECT_EQ(r.ContainsPoint(c.p), c.inside) << c.p.x << " " << c.p.y;
    EXPECT_TRUE(r.ContainsPointOfVector3({5, 5, 100}));

    EXPECT_FALSE(r.OverlapsRect({10, 0, 5, 5}));  // touching edges
    EXPECT_TRUE(r.OverlapsRect({9.5f, 0, 5, 5}));
    // A width of -5 from x = 10 spans 5 to 10. Taken as written, its left edge at 10 is not below
    // the other's right edge at 10, so there is no overlap until the edges are put in order.
    const Rect inverted{10, 0, -5, 5};
    EXPECT_FALSE(r.OverlapsRectAllowingInverse(inverted, false));
    EXPECT_TRUE(r.OverlapsRectAllowingInverse(inverted, true));
    // Negative sizes move the corner: 10 - 5 = 5 and 8 - 2 = 6, with sizes 5 and 2.
    const Rect normalized = Rect::NormalizedMinMax({10, 8, -5, -2});
    EXPECT_TRUE(Rect::OperatorEquals(normalized, {5, 6, 5, 2}));
}

TEST(Rect, EdgesMoveAsWrittenAndEqualityIsExact)
{
    Rect r{0, 0, 10, 10};
    // Moving one edge keeps the opposite one: the right edge stays at 10, so the width becomes 8.
    // Setting the centre keeps the size, so 2 by 6 around the origin starts at (-1, -3).
    r.SetXMin(2);
    EXPECT_TRUE(Rect::OperatorEquals(r, {2, 0, 8, 10}));
    r.SetXMax(4);
    EXPECT_TRUE(Rect::OperatorEquals(r, {2, 0, 2, 10}));
    r.SetYMin(4);
    EXPECT_TRUE(Rect::OperatorEquals(r, {2, 4, 2, 6}));
    r.SetCenter({0, 0});
    EXPECT_TRUE(Rect::OperatorEquals(r, {-1, -3, 2, 6}));
    EXPECT_EQ(Rect::FromMinMax(1, 2, 4, 8).height, 6.0f);

    const Rect nan{NAN, 0, 1, 1};
    EXPECT_FALSE(Rect::OperatorEquals(nan, nan));
    EXPECT_TRUE(Rect::OperatorNotEquals(nan, nan));
    EXPECT_TRUE(nan.EqualsObject(Managed::Box(nan).Get()));
    EXPECT_FALSE(Rect::OperatorEquals({0, 0, 1, 1}, {0, 0, 1, 1.000001f}));
    EXPECT_EQ(Rect({1, 2, 3, 4}).FormatComponents()->ToUTF8(), "(1.0, 2.0, 3.0, 4.0)");
}

TEST(Bounds, EncapsulationMinMaxAndTolerantEquality)
{
    // Construct takes the full size, while extents hold half of it. The box starts at -1 to 1;
    // reaching x = 5 makes it -1 to 5, with centre 2 and extent 3.
    Bounds box = Bounds::Construct({0, 0, 0}, {2, 2, 2});
    box.EncapsulatePoint({5, 0, 0});
    EXPECT_TRUE(Vector3::OperatorEquals(box.center, {2, 0, 0}));
    EXPECT_EQ(box.extents.x, 3.0f);
    EXPECT_EQ(box.extents.y, 1.0f);
    // The added box covers y from -5 to -3, which joined with -1 to 1 gives -5 to 1.
    box.EncapsulateBounds(Bounds::Construct({0, -4, 0}, {2, 2, 2}));
    EXPECT_EQ(box.GetMin().y, -5.0f);
    EXPECT_EQ(box.GetMax().y, 1.0f);
    box.SetMin({-1, -1, -1});
    EXPECT_EQ(box.GetMax().x, 5.0f);
    EXPECT_EQ(box.GetSize().x, 6.0f);

    const Bounds a = Bounds::Construct({1, 1, 1}, {1, 1, 1});
    const Bounds b = Bounds::Construct({1, 1, 1.000001f}, {1, 1, 1});
    EXPECT_TRUE(Bounds::OperatorEquals(a, b));
    EXPECT_FALSE(a.EqualsObject(Managed::Box(b).Get()));
    EXPECT_TRUE(a.EqualsObject(Managed::Box(a).Get()));
    EXPECT_EQ(a.HashValue(), a.center.HashValue() ^ (a.extents.HashValue() << 2));
    EXPECT_EQ(a.FormatComponents()->ToUTF8(), "((1.0, 1.0, 1.0), (0.5, 0.5, 0.5))");
}

TEST(RayAndPlane, TheRayMeetsThePlaneInFrontOnly)
{
    // The direction is scaled to length 1, and a zero direction stays zero instead of turning into
    // NaN.
    EXPECT_EQ(Ray::Construct({0, 0, 0}, {0, 0, 5}).direction.z, 1.0f);
    EXPECT_EQ(Ray::Construct({0, 0, 0}, {0, 0, 0}).direction.z, 0.0f);
    EXPECT_EQ(Ray::Construct({1, 0, 0}, {0, 2, 0}).GetPointAtDistance(3).y, 3.0f);
    EXPECT_EQ(Ray::Construct({1, 2, 3}, {0, 0, 1}).FormatComponents()->ToUTF8(), "((1.0, 2.0, 3.0), (0.0, 0.0, 1.0))");

    // The distance is minus the dot product of the unit normal and the point, here -3.
    const Plane plane = Plane::ConstructFromNormalAndPoint({0, 2, 0}, {0, 3, 0});
    EXPECT_EQ(plane.normal.y, 1.0f);
    EXPECT_EQ(plane.distance, -3.0f);
    float enter = -1.0f;
    EXPECT_TRUE(plane.RaycastRay(Ray::Construct({0, 0, 0}, {0, 1, 0}), enter));
    EXPECT_EQ(enter, 3.0f);
    // On a miss, enter tells the cases apart: 0 for a ray parallel to the plane, a negative
    // distance for a plane behind it.
    EXPECT_FALSE(plane.RaycastRay(Ray::Construct({0, 0, 0}, {1, 0, 0}), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(plane.RaycastRay(Ray::Construct({0, 0, 0}, {0, -1, 0}), enter));
    EXPECT_EQ(enter, -3.0f);

    // The order of the points sets the side the normal faces; swapping the last two would turn it
    // to -y.
    const Plane fromPoints = Plane::ConstructFromPoints({0, 1, 0}, {0, 1, 1}, {1, 1, 0});
    EXPECT_EQ(fromPoints.normal.y, 1.0f);
    EXPECT_EQ(fromPoints.distance, -1.0f);
    EXPECT_EQ(Plane::ConstructFromNormalAndDistance({0, 0, 4}, 7).distance, 7.0f);
}

TEST(SmallValueTypes, LayerMaskAndTheSimpleVertex)
{
    EXPECT_EQ(VornaEngine::LayerMask::ToInt(VornaEngine::LayerMask::FromInt(-5)), -5);
    const VornaEngine::UIVertex& simple = VornaEngine::UIVertex::s_SimpleVertex;
    EXPECT_EQ(simple.normal.z, -1.0f);
    EXPECT_EQ(simple.color.a, 255);
    EXPECT_EQ(simple.tangent.w, -1.0f);
    EXPECT_EQ(simple.uv1.x, 0.0f);
    // The vertex is laid out without gaps: color takes 4 bytes from 24, and tangent takes 16 from
    // 44 up to the end at 60.
    static_assert(offsetof(VornaEngine::UIVertex, color) == 24 && offsetof(VornaEngine::UIVertex, uv0) == 28 &&
                  offsetof(VornaEngine::UIVertex, tangent) == 44 && sizeof(VornaEngine::UIVertex) == 60);
}
