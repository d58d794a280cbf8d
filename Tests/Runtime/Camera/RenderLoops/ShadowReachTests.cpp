// Where a directional light's casters can shadow a receiver: a caster's box swept along the light
// meets a receiver's box in the part it passes through, or not at all; a receiver's draw is split
// into the pixels of what the sweeps meet and the bands around them, which together cover the
// receiver's own pixels once each.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/RenderLoops/ShadowReach.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
AABB Box(const Vector3f& min, const Vector3f& max)
{
    return AABB::FromMinMax(min, max);
}

Vector3f Unit(const Vector3f& v)
{
    return v / Magnitude(v);
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// A ground slab 20 wide and 1 deep whose top is at y = 0.
const AABB kGround = Box(Vector3f(-10.0f, -1.0f, -10.0f), Vector3f(10.0f, 0.0f, 10.0f));

struct OverlapCase
{
    const char* name;
    AABB caster;
    Vector3f direction;
    bool meets;
    Vector3f min, max;
};

TEST(ShadowReach, ACastersSweepMeetsTheReceiverInThePartItPassesThrough)
{
    const Vector3f down(0.0f, -1.0f, 0.0f);
    const OverlapCase cases[] = {
        {"a box above the ground, the sun overhead", Box(Vector3f(1, 2, 1), Vector3f(2, 3, 2)), down, true, Vector3f(1, -1, 1),
         Vector3f(2, 0, 2)},
        {"a low sun moves the shadow along x as far as the box stands high", Box(Vector3f(0, 1, 0), Vector3f(1, 2, 1)),
         Unit(Vector3f(1, -1, 0)), true, Vector3f(1, -1, 0), Vector3f(4, 0, 1)},
        {"a box beside the ground, the sun overhead", Box(Vector3f(12, 1, 0), Vector3f(13, 2, 1)), down, false, {}, {}},
        {"a sun shining up from below the box", Box(Vector3f(1, 2, 1), Vector3f(2, 3, 2)), Vector3f(0, 1, 0), false, {}, {}},
        {"a sun along the ground past a box on it", Box(Vector3f(0, -0.5f, 0), Vector3f(1, 0.5f, 1)), Vector3f(1, 0, 0), true,
         Vector3f(0, -0.5f, 0), Vector3f(10, 0, 1)},
        {"a box standing in the ground is met where it stands", Box(Vector3f(-1, -0.5f, -1), Vector3f(1, 1, 1)), down, true,
         Vector3f(-1, -1, -1), Vector3f(1, 0, 1)},
    };
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        AABB overlap;
        ASSERT_EQ(c.meets, SweptCasterOverlap(c.caster, c.direction, kGround, overlap));
        if (!c.meets)
            continue;
        ExpectNear(c.min, overlap.GetMin());
        ExpectNear(c.max, overlap.GetMax());
    }
}

class ShadowReachSplitTest : public testing::Test
{
protected:
    // A camera at the origin looking down -z through an orthographic view 20 wide and high onto a
    // 200 × 200 viewport, and the ground seen from above: the slab turned to face the camera.
    ShadowReachSplitTest()
    {
        m_WorldToClip.SetOrtho(-10.0f, 10.0f, -10.0f, 10.0f, 0.1f, 100.0f);
        m_Near.normal = Vector3f(0.0f, 0.0f, -1.0f);
        m_Near.distance = -0.05f;
        m_Reach.direction = Vector3f(0.0f, 0.0f, -1.0f);
        m_Reach.known = true;
    }
    bool Split(const AABB& receiver, ShadowReachSplit& split) const
    {
        return SplitReceiverByShadowReach(m_Reach, receiver, m_WorldToClip, m_Near, m_Viewport, split);
    }
    static int64_t Area(const GfxRectInt& r) { return int64_t(r.width) * r.height; }
    static bool Overlap(const GfxRectInt& a, const GfxRectInt& b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

    Matrix4x4f m_WorldToClip;
    Plane m_Near;
    GfxRectInt m_Viewport{0, 0, 200, 200};
    ShadowReach m_Reach;
    // The ground's top faces the camera at z = -20.
    AABB m_Ground = Box(Vector3f(-5.0f, -5.0f, -21.0f), Vector3f(5.0f, 5.0f, -20.0f));
};

TEST_F(ShadowReachSplitTest, AReceiverNoSweepMeetsDrawsWithoutItsShadowAndAnUnknownReachAsOne)
{
    m_Reach.casters.push_back(Box(Vector3f(7.0f, 7.0f, -15.0f), Vector3f(8.0f, 8.0f, -14.0f)));
    ShadowReachSplit split;
    ASSERT_TRUE(Split(m_Ground, split));
    EXPECT_FALSE(split.anyShadowed);
    m_Reach.known = false;
    EXPECT_FALSE(Split(m_Ground, split));
}

TEST_F(ShadowReachSplitTest, TheShadowedRectangleAndTheBandsAroundItCoverTheReceiverOnce)
{
    // A caster over the ground's middle, and one whose shadow covers it all.
    m_Reach.casters.push_back(Box(Vector3f(-1.0f, 0.0f, -15.0f), Vector3f(1.0f, 2.0f, -14.0f)));
    ShadowReachSplit split;
    ASSERT_TRUE(Split(m_Ground, split));
    ASSERT_TRUE(split.anyShadowed);
    // The caster's pixels (90 to 110 across, 100 to 120 up) a pixel or two wider on each side.
    const GfxRectInt& shadowed = split.shadowed;
    EXPECT_TRUE(shadowed.x <= 89 && shadowed.x >= 88) << shadowed.x;
    EXPECT_TRUE(shadowed.y <= 99 && shadowed.y >= 98) << shadowed.y;
    EXPECT_TRUE(shadowed.x + shadowed.width >= 111 && shadowed.x + shadowed.width <= 112) << shadowed.width;
    EXPECT_TRUE(shadowed.y + shadowed.height >= 121 && shadowed.y + shadowed.height <= 122) << shadowed.height;
    std::vector<GfxRectInt> parts(split.unshadowed, split.unshadowed + split.unshadowedCount);
    parts.push_back(split.shadowed);
    int64_t area = 0;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        area += Area(parts[i]);
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " " << j;
    }
    // The ground's own pixels: 50 to 150 both ways, a pixel or two wider on each side.
    EXPECT_GE(area, 102 * 102);
    EXPECT_LE(area, 104 * 104);
    EXPECT_EQ(4, split.unshadowedCount);

    m_Reach.casters.push_back(Box(Vector3f(-6.0f, -6.0f, -15.0f), Vector3f(6.0f, 6.0f, -14.0f)));
    EXPECT_FALSE(Split(m_Ground, split)) << "the shadow reaches all of it: one draw";
}
} // namespace
