// The camera-facing strip against hand-computed tables: half widths along the strip, the last
// pair on the last segment's direction, a segment pointing at the camera, the five-key colours
// with their fixed-point steps, the float blend of two colours, and the input bounds.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Renderers/LineStripBuilder.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Tests/Runtime/Camera/LineTrail/LineTrailTestSupport.h"

namespace
{
// A view with the camera at z = 5 looking down −z: world (x, y, 0) is 5 in front of it.
LineParameters ParametersFromZ5(float startWidth, float endWidth)
{
    LineParameters params;
    params.m_WorldToCamera.SetTranslate(Vector3f(0.0f, 0.0f, -5.0f));
    params.m_CameraToWorld.SetTranslate(Vector3f(0.0f, 0.0f, 5.0f));
    params.startWidth = startWidth;
    params.endWidth = endWidth;
    return params;
}

std::vector<LineVertex> Build(LineParameters params, const std::vector<Vector3f>& positions)
{
    std::vector<LineVertex> out(2 * positions.size());
    params.m_Vertices = out.data();
    BuildLineStripVertices(params, positions.data(), int32_t(positions.size()));
    return out;
}

uint32_t Packed(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return ColorRGBA32(r, g, b, a).GetUInt32();
}
}

TEST(LineStripBuilder, HalfWidthsRunFromStartToEndAcrossTheSegment)
{
    struct Case
    {
        float startWidth, endWidth;
        // The half widths at x = 0, 1 and 2.
        float half[3];
    };
    const Case cases[] = {
        {1.0f, 3.0f, {0.5f, 1.0f, 1.5f}},
        {2.0f, 2.0f, {1.0f, 1.0f, 1.0f}},
        {0.0f, 4.0f, {0.0f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        // Along +x: the side vector is +y in camera space; the last pair keeps the segment's.
        const std::vector<LineVertex> vertices =
            Build(ParametersFromZ5(c.startWidth, c.endWidth), {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)});
        for (int i = 0; i < 3; ++i)
        {
            ExpectNearPoint(Vector3f(float(i), -c.half[i], 0.0f), vertices[size_t(2 * i)].position, "first of the pair");
            ExpectNearPoint(Vector3f(float(i), c.half[i], 0.0f), vertices[size_t(2 * i + 1)].position, "second of the pair");
            EXPECT_FLOAT_EQ(0.5f * float(i), vertices[size_t(2 * i)].u);
            EXPECT_EQ(1.0f, vertices[size_t(2 * i)].v);
            EXPECT_EQ(0.0f, vertices[size_t(2 * i + 1)].v);
        }
    }
}

TEST(LineStripBuilder, TheLastPairFollowsTheLastSegmentAndASegmentAtTheCameraHasNoWidth)
{
    // A corner: along +x, then up +y. The middle pair uses the second segment (its own
    // outgoing direction), and so does the last.
    const std::vector<LineVertex> corner =
        Build(ParametersFromZ5(2.0f, 2.0f), {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0)});
    ExpectNearPoint(Vector3f(0, -1, 0), corner[0].position, "start");
    ExpectNearPoint(Vector3f(2, 0, 0), corner[2].position, "corner");
    ExpectNearPoint(Vector3f(0, 0, 0), corner[3].position, "corner");
    ExpectNearPoint(Vector3f(2, 1, 0), corner[4].position, "end");
    ExpectNearPoint(Vector3f(0, 1, 0), corner[5].position, "end");

    // Straight along the view axis: v × d has no x or y, both vertices sit on the point.
    const std::vector<LineVertex> axial = Build(ParametersFromZ5(1.0f, 1.0f), {Vector3f(0, 0, 0), Vector3f(0, 0, -3)});
    for (size_t i = 0; i < axial.size(); ++i)
        ExpectNearPoint(i < 2 ? Vector3f(0, 0, 0) : Vector3f(0, 0, -3), axial[i].position, "axial");
}

TEST(LineStripBuilder, ColorKeysStepInEighthsOfAKeyAndTwoColorsBlendAsFloats)
{
    LineParameters params = ParametersFromZ5(1.0f, 1.0f);
    params.m_UseColorKeys = true;
    const ColorRGBA32 keys[kLineColorKeyCount] = {
        ColorRGBA32(255, 0, 0, 255), ColorRGBA32(0, 255, 0, 255), ColorRGBA32(0, 0, 255, 255), ColorRGBA32(255, 255, 255, 255),
        ColorRGBA32(255, 255, 255, 0)};
    std::copy(std::begin(keys), std::end(keys), params.m_ColorKeys);
    // t = 0.25, 0.5, 0.75 and 1 land one step short of the next key: ⌊t · 262143⌋ has 0xFF in
    // bits 8..15, so each is the lower key blended 255/256 towards the upper one.
    const uint32_t expected[5] = {Packed(255, 0, 0, 255), Packed(0, 254, 0, 255), Packed(0, 0, 254, 255), Packed(254, 254, 255, 255),
                                  Packed(255, 255, 255, 0)};
    std::vector<Vector3f> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(Vector3f(float(i), 0, 0));
    const std::vector<LineVertex> keyed = Build(params, five);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(expected[i], keyed[size_t(2 * i)].color.GetUInt32()) << "t = " << 0.25f * float(i);
        EXPECT_EQ(expected[i], keyed[size_t(2 * i + 1)].color.GetUInt32());
        EXPECT_EQ(expected[i], InterpolateColorKeys(keys, 0.25f * float(i)).GetUInt32());
    }

    params.m_UseColorKeys = false;
    params.m_StartColor = ColorRGBA32(200, 0, 0, 255);
    params.m_EndColor = ColorRGBA32(0, 0, 100, 55);
    const std::vector<LineVertex> blended = Build(params, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)});
    EXPECT_EQ(Packed(200, 0, 0, 255), blended[0].color.GetUInt32());
    EXPECT_EQ(Packed(100, 0, 50, 155), blended[2].color.GetUInt32());
    EXPECT_EQ(Packed(0, 0, 100, 55), blended[4].color.GetUInt32());
}

TEST(LineStripBuilder, TheBoundsGrowByTheInputPositions)
{
    LineParameters params = ParametersFromZ5(10.0f, 10.0f);
    MinMaxAABB bounds;
    params.m_Bounds = &bounds;
    Build(params, {Vector3f(-1, 2, 0), Vector3f(3, -4, 1)});
    // The width does not reach the box.
    ExpectNearPoint(Vector3f(-1, -4, 0), bounds.min, "min");
    ExpectNearPoint(Vector3f(3, 2, 1), bounds.max, "max");
}
