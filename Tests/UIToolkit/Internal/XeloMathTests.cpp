/*
 * Checks the toolkit's math helpers against hand-worked values, mostly through tables of inputs
 * and expected results. The tests are independent, keep no shared state and need no fixture.
 * Inputs at the edges get as much attention as ordinary ones: empty sizes, out-of-range digits, a
 * segment of zero length, an unknown pivot and a corner array that is too short. Exact comparison
 * is used where the result has no rounding error, and a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/XeloMath.h"

using VornaEngine::Color;
using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// Builds the managed array that DistanceToRectangle takes, keeping the corners in the order given.
// The length is not checked, which lets a test pass three corners.
Managed::Ref<System::Array> XeloMathTestQuad(std::initializer_list<Vector2> points)
{
    Managed::Ref<System::Array> array = System::Array::NewOf<Vector2>(int64_t(points.size()));
    int32_t i = 0;
    for (Vector2 p : points)
        array->At<Vector2>(i++) = p;
    return array;
}
}

TEST(XeloMath, ScalarsIndicesAndAngles)
{
    // Integer results are converted to float so that one table serves both kinds; values this
    // small convert exactly.
    struct Case
    {
        const char* what;
        float got;
        float expected;
    };
    // Wrapping brings -2 in a size of 5 round to 3, and a size of 0 gives 0 instead of dividing by
    // it. Both 180 and -180 are left as they are, while -545 plus two turns is 175. Turning from
    // 10 towards 350 takes the short way, -20 degrees, limited to -5, which gives 5. Characters
    // that are not hex digits count as 15.
    const Case cases[] = {
        {"WrapIndex(-2, 5)", float(XeloMath::WrapIndex(-2, 5)), 3},
        {"WrapIndex(12, 5)", float(XeloMath::WrapIndex(12, 5)), 2},
        {"WrapIndex(-7, 0)", float(XeloMath::WrapIndex(-7, 0)), 0},
        {"ClampIndex(7, 5)", float(XeloMath::ClampIndex(7, 5)), 4},
        {"ClampIndex(-1, 5)", float(XeloMath::ClampIndex(-1, 5)), 0},
        {"WrapAngle(190)", XeloMath::WrapAngle(190), -170},
        {"WrapAngle(180)", XeloMath::WrapAngle(180), 180},
        {"WrapAngle(-180)", XeloMath::WrapAngle(-180), -180},
        {"WrapAngle(-545)", XeloMath::WrapAngle(-545), 175},
        {"RotateTowards(350, 10, 5)", XeloMath::RotateTowards(350, 10, 5), 355},
        {"RotateTowards(10, 350, 5)", XeloMath::RotateTowards(10, 350, 5), 5},
        {"RotateTowards(10, 12, 5)", XeloMath::RotateTowards(10, 12, 5), 12},
        {"Wrap01(-0.25)", XeloMath::Wrap01(-0.25f), 0.75f},
        {"Lerp(0, 10, 2) unclamped", XeloMath::Lerp(0, 10, 2), 20},
        {"HexDigitValue('g')", float(XeloMath::HexDigitValue(u'g')), 15},
        {"HexDigitValue(' ')", float(XeloMath::HexDigitValue(u' ')), 15},
        {"HexDigitValue('b')", float(XeloMath::HexDigitValue(u'b')), 11},
        {"HexDigitChar(16)", float(XeloMath::HexDigitChar(16)), float(u'F')},
        {"HexDigitChar(10)", float(XeloMath::HexDigitChar(10)), float(u'A')},
        {"HexDigitChar(3)", float(XeloMath::HexDigitChar(3)), float(u'3')},
        {"AdjustByDpi(1001) at DPI 0 on platform 8", float(XeloMath::AdjustByDpi(1001)), 602},
        {"AdjustByDpi(1000)", float(XeloMath::AdjustByDpi(1000)), 600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(XeloMath, HexTextsAndPackedColours)
{
    // Each form keeps only the low digits that fit, so 0x1AB becomes AB and the leading 7 of
    // 0x7abcdef is lost.
    EXPECT_EQ(XeloMath::ToHex2(0x1AB)->ToUTF8(), "AB");
    EXPECT_EQ(XeloMath::ToHex6(0x7abcdef)->ToUTF8(), "ABCDEF");
    EXPECT_EQ(XeloMath::ToHex8(-1)->ToUTF8(), "FFFFFFFF");
    EXPECT_EQ(XeloMath::ToHex8(0x0F)->ToUTF8(), "0000000F");
    EXPECT_EQ(XeloMath::BitString(5, 4)->ToUTF8(), "0101");
    // Groups of eight are counted from the low end, so the ninth bit stands alone in front of the
    // space.
    EXPECT_EQ(XeloMath::BitString(5, 9)->ToUTF8(), "0 00000101");
    EXPECT_EQ(XeloMath::BitString(-1, 32)->ToUTF8(), "11111111 11111111 11111111 11111111");
    EXPECT_EQ(XeloMath::BitString(5, 0)->ToUTF8(), "");

    // Red is in the top byte and alpha in the lowest: FF, 80, 00, FF. The top bit makes the
    // integer negative, so this value also catches sign extension leaking into a channel.
    const int32_t packed = int32_t(0xFF8000FFu);
    const Color c = XeloMath::ColorFromPackedInt(packed);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128.0f / 255.0f);
    EXPECT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(XeloMath::PackColor(c), packed);
    // Channels outside 0..1 stay in their own byte.
    EXPECT_EQ(uint32_t(XeloMath::PackColor(Color{2.0f, -1.0f, 0.5f, 1.0f})), 0xFF0080FFu);
}

TEST(XeloMath, Rectangles)
{
    // Pixel rows count from the top and UV from the bottom, so y is flipped: the top edge 0
    // becomes 1 and the bottom edge 16 becomes 1 - 16/64 = 0.75.
    const Rect uv = XeloMath::PixelRectToUV(Rect{0, 0, 32, 16}, 64, 64);
    EXPECT_EQ(uv.GetXMin(), 0.0f);
    EXPECT_EQ(uv.GetXMax(), 0.5f);
    EXPECT_EQ(uv.GetYMin(), 0.75f);
    EXPECT_EQ(uv.GetYMax(), 1.0f);
    // A texture with no width cannot be divided by, so the rectangle comes back unchanged.
    const Rect same = XeloMath::PixelRectToUV(Rect{1, 2, 3, 4}, 0, 64);
    EXPECT_EQ(same.x, 1.0f);
    EXPECT_EQ(same.height, 4.0f);
    const Rect pixels = XeloMath::UVToPixelRect(uv, 64, 64, true);
    EXPECT_EQ(pixels.x, 0.0f);
    EXPECT_EQ(pixels.y, 0.0f);
    EXPECT_EQ(pixels.width, 32.0f);
    EXPECT_EQ(pixels.height, 16.0f);
    // 0.26 × 10 = 2.6 goes to the whole pixel 3, which is 0.3 in UV.
    const Rect snapped = XeloMath::SnapUVToPixels(Rect{0.26f, 0.0f, 0.5f, 1.0f}, 10, 10);
    EXPECT_FLOAT_EQ(snapped.GetXMin(), 0.3f);
    const Rect rounded = XeloMath::RoundRect(Rect{0.5f, 1.5f, 2.0f, 2.0f});
    EXPECT_EQ(rounded.x, 0.0f);     // 0.5 to the even 0
    EXPECT_EQ(rounded.y, 2.0f);     // 1.5 to the even 2
    EXPECT_EQ(rounded.width, 2.0f); // xMax 2.5 → 2
    EXPECT_EQ(rounded.height, 2.0f);// yMax 3.5 → 4

    struct Case
    {
        Vector2 rectMin, rectMax, areaMin, areaMax, expected;
    };
    // The result is the offset to add to the rectangle: one reaching 105 in an area ending at 100
    // gets -5. In the last row the grown area spans -20 to 30, so a rectangle starting at -30
    // moves by 10.
    const Case cases[] = {
        {{-5, 0}, {5, 10}, {0, 0}, {100, 100}, {5, 0}},
        {{95, 95}, {105, 105}, {0, 0}, {100, 100}, {-5, -5}},
        {{10, 10}, {20, 20}, {0, 0}, {100, 100}, {0, 0}},
        // 30 wide in a 10 wide area: the area grows by 20 on each side.
        {{0, 0}, {30, 1}, {0, 0}, {10, 1}, {0, 0}},
        {{-30, 0}, {0, 1}, {0, 0}, {10, 1}, {10, 0}},
    };
    for (const Case& c : cases)
    {
        const Vector2 offset = XeloMath::ConstrainRect(c.rectMin, c.rectMax, c.areaMin, c.areaMax);
        EXPECT_EQ(offset.x, c.expected.x);
        EXPECT_EQ(offset.y, c.expected.y);
    }
}

TEST(XeloMath, SpringsStepWholeMillisecondsOfAtMostOneSecond)
{
    EXPECT_EQ(XeloMath::SpringFactor(8, 0), 0.0f);
    // Time beyond one second is cut off, so 5 s gives the same factor as 1 s.
    EXPECT_EQ(XeloMath::SpringFactor(8, 5), XeloMath::SpringFactor(8, 1));
    EXPECT_GT(XeloMath::SpringFactor(8, 1), XeloMath::SpringFactor(8, 0.5f));
    EXPECT_EQ(XeloMath::SpringFactor(1000, 0.001f), 1.0f);
    // Strength 500 covers half of the remaining distance per millisecond: two steps go from 0 to
    // 5, then to 7.5.
    EXPECT_FLOAT_EQ(XeloMath::SpringApproach(0, 10, 500, 0.002f), 7.5f);
    const Vector3 v = XeloMath::SpringApproachVector3(Vector3{0, 0, 0}, Vector3{10, 0, 0}, 1000, 0.01f);
    EXPECT_EQ(v.x, 10.0f);

    Vector3 velocity{10, 0, 0};
    // The velocity is changed in place. Strength 1000 removes all of it in the first millisecond.
    XeloMath::SpringDamping(velocity, 1000, 0.016f);
    EXPECT_EQ(velocity.x, 0.0f);

    // Strength 0 or less moves nothing; above 1000 acts as 1000.
    for (float strength : {0.0f, -5.0f})
    {
        Vector3 kept{10, 0, 0};
        const Vector3 moved = XeloMath::SpringDamping(kept, strength, 0.016f);
        EXPECT_EQ(moved.x, 0.0f) << strength;
        EXPECT_EQ(kept.x, 10.0f) << strength;
    }
    Vector2 fast{10, 4};
    const Vector2 travelled = XeloMath::SpringDampingVector2(fast, 5000, 0.016f);
    EXPECT_EQ(fast.x, 0.0f);
    EXPECT_EQ(travelled.x, 0.0f);

    Vector2 damped{10, 0};
    const Vector2 d = XeloMath::SpringDampingVector2(damped, 10, 0.1f);
    // Strength 10 keeps 0.99 of the velocity per millisecond, so 100 steps leave about 3.66 of 10.
    EXPECT_NEAR(damped.x, 10.0f * std::pow(0.99f, 100.0f), 1e-4f);
    EXPECT_GT(d.x, 0.0f);
}

TEST(XeloMath, HitDistances)
{
    // A segment of zero length is treated as a point, which avoids dividing by its length.
    EXPECT_FLOAT_EQ(XeloMath::DistancePointToSegment({0, 5}, {0, 0}, {0, 0}), 5.0f);
    // The nearest point is held within the segment: (-3, 4) lies before the start, so the distance
    // is that of a 3-4-5 triangle to the end point, not the height 4.
    EXPECT_FLOAT_EQ(XeloMath::DistancePointToSegment({-3, 4}, {0, 0}, {10, 0}), 5.0f);
    EXPECT_FLOAT_EQ(XeloMath::DistancePointToSegment({5, 2}, {0, 0}, {10, 0}), 2.0f);
    EXPECT_FLOAT_EQ(XeloMath::DistancePointToSegment({13, 4}, {0, 0}, {10, 0}), 5.0f);
    Managed::Ref<System::Array> quad = XeloMathTestQuad({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_EQ(XeloMath::DistanceToRectangle(quad.Get(), {5, 5}), 0.0f);
    EXPECT_FLOAT_EQ(XeloMath::DistanceToRectangle(quad.Get(), {15, 5}), 5.0f);
    // Beyond a corner the distance runs to the corner itself: 3 across and 4 up from (10, 10) give
    // 5.
    EXPECT_FLOAT_EQ(XeloMath::DistanceToRectangle(quad.Get(), {13, 14}), 5.0f);
    Managed::Ref<System::Array> three = XeloMathTestQuad({{0, 0}, {0, 10}, {10, 10}});
    bool raised = false;
    try
    {
        XeloMath::DistanceToRectangle(three.Get(), {5, 5});
    }
    catch (const Managed::Thrown<System::IndexOutOfRangeException>&)
    {
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST(XeloMath, PivotsAndTheirOffsets)
{
    // Each of the nine pivots must survive the trip to an offset and back.
    for (int32_t p = 0; p < 9; ++p)
        EXPECT_EQ(int32_t(XeloMath::GetPivot(XeloMath::GetPivotOffset(UIWidgetPivot(p)))), p);
    const Vector2 topLeft = XeloMath::GetPivotOffset(UIWidgetPivot::TopLeft);
    EXPECT_EQ(topLeft.x, 0.0f);
    EXPECT_EQ(topLeft.y, 1.0f);
    // A value past the last pivot falls back to a zero offset.
    const Vector2 none = XeloMath::GetPivotOffset(UIWidgetPivot(9));
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    // Offsets between the fixed positions still find a pivot: 0.3 across counts as the middle
    // column.
    EXPECT_EQ(XeloMath::GetPivot({0.3f, 1}), UIWidgetPivot::Top);
    EXPECT_EQ(XeloMath::GetPivot({1, 0}), UIWidgetPivot::BottomRight);
}
