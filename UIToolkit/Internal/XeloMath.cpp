/*
 * Computes the numeric results behind the toolkit's layout, colour, motion and hit-test code;
 * nothing is stored between calls, and results leave through the return value or, for damping,
 * through the velocity passed in. The rectangle helpers convert by edges and flip the vertical
 * axis, so snapping is a round trip through pixels. The spring helpers share one conversion of
 * seconds into whole millisecond steps, which makes their result depend on elapsed time and hardly
 * on how it is split into frames. The class registration at the end also lists the widget and
 * camera methods that are defined outside this source.
 */
#include "UIToolkit/Internal/XeloMath.h"

#include <cfloat>
#include <cstdio>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Color;
using VornaEngine::Mathf;
using VornaEngine::Quaternion;
using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
Managed::Ref<System::String> XeloMathHex(uint32_t value, int digits)
{
    // Eight digits and the terminator are the longest text the callers below ask for.
    char text[12];
    std::snprintf(text, sizeof(text), "%0*X", digits, value);
    return System::String::New(text);
}

// Shifts as unsigned, because a red of 128 or more moved up by 24 would not fit a signed 32-bit
// value. A channel of 0.5 gives 127.5, rounds to 128 and lands as 0x80 in its byte.
int32_t XeloMathPackChannel(float channel, int shift)
{
    const int32_t rounded = Mathf::ClampInt(Mathf::RoundToInteger(channel * 255.0f), 0, 255);
    return static_cast<int32_t>(static_cast<uint32_t>(rounded) << shift);
}
}

// The result is a usable index only when max is at least 1: with max 5, −3 gives 0 and 9 gives 4.
int32_t XeloMath::ClampIndex(int32_t value, int32_t max)
{
    if (value < 0)
        return 0;
    return value < max ? value : max - 1;
}

int32_t XeloMath::WrapIndex(int32_t value, int32_t max)
{
    if (max <= 0)
        return 0;
    // The remainder takes the sign of the value, so −1 with max 5 stays −1 here and becomes 4 on
    // the next line.
    value %= max;
    return value < 0 ? value + max : value;
}

// Takes off one turn per pass, so the cost grows with the number of turns: 540 needs one pass and
// ends at 180, −190 becomes 170.
float XeloMath::WrapAngle(float angle)
{
    while (angle > 180.0f)
        angle -= 360.0f;
    while (angle < -180.0f)
        angle += 360.0f;
    return angle;
}

float XeloMath::Wrap01(float value)
{
    // Flooring rather than truncating brings negatives into the range too: −0.25 floors to −1 and
    // gives 0.75.
    return value - static_cast<float>(Mathf::FloorToInteger(value));
}

int32_t XeloMath::HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return 15;
}

char16_t XeloMath::HexDigitChar(int32_t value)
{
    if (value > 15)
        return u'F';
    // Adding 55 takes 10 to 'A' (65) and adding 48 takes 0 to '0'.
    return static_cast<char16_t>(value >= 10 ? value + 55 : value + 48);
}

Managed::Ref<System::String> XeloMath::ToHex2(int32_t value)
{
    // The mask is needed because the width in the format is only a minimum: 0x1FF would otherwise
    // print three digits.
    return XeloMathHex(static_cast<uint32_t>(value) & 0xFFu, 2);
}

Managed::Ref<System::String> XeloMath::ToHex6(int32_t value)
{
    return XeloMathHex(static_cast<uint32_t>(value) & 0xFFFFFFu, 6);
}

Managed::Ref<System::String> XeloMath::ToHex8(int32_t value)
{
    return XeloMathHex(static_cast<uint32_t>(value), 8);
}

int32_t XeloMath::PackColor(const Color& color)
{
    // The shifted bytes do not overlap, so OR joins them: red 1, green 0.5, blue 0 and alpha 1
    // give 0xFF8000FF.
    return XeloMathPackChannel(color.r, 24) | XeloMathPackChannel(color.g, 16) | XeloMathPackChannel(color.b, 8) |
           XeloMathPackChannel(color.a, 0);
}

Color XeloMath::ColorFromPackedInt(int32_t value)
{
    return ColorFromHex(static_cast<uint32_t>(value));
}

Color XeloMath::ColorFromHex(uint32_t value)
{
    // About 1/255, so a byte of 255 comes back as 1 and 128 as about 0.502.
    const float inv = 0.003921569f;
    return Color{static_cast<float>((value >> 24) & 0xFFu) * inv, static_cast<float>((value >> 16) & 0xFFu) * inv,
                 static_cast<float>((value >> 8) & 0xFFu) * inv, static_cast<float>(value & 0xFFu) * inv};
}

Managed::Ref<System::String> XeloMath::BitString(int32_t value, int32_t bitCount)
{
    // Room for 32 digits and three spaces; no terminator is written, as the length goes to the
    // string with the text.
    char text[40];
    int length = 0;
    for (int32_t i = bitCount > 32 ? 32 : bitCount; i > 0; --i)
    {
        // The space is written before the digit, so a bitCount of exactly 8, 16 or 24 starts with
        // one. The value 0x1A5 with 12 bits reads "0001 10100101".
        if (i == 8 || i == 16 || i == 24)
            text[length++] = ' ';
        text[length++] = (static_cast<uint32_t>(value) >> (i - 1)) & 1u ? '1' : '0';
    }
    return System::String::New(text, static_cast<size_t>(length));
}

Rect XeloMath::PixelRectToUV(const Rect& rect, int32_t width, int32_t height)
{
    if (width == 0 || height == 0)
        return rect;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The flip swaps the vertical edges: the pixel maximum gives the UV minimum. Rows 0 to 32 of a
    // texture 128 high become 0.75 to 1.
    return Rect::FromMinMax(rect.GetXMin() / w, 1.0f - rect.GetYMax() / h, rect.GetXMax() / w, 1.0f - rect.GetYMin() / h);
}

Rect XeloMath::UVToPixelRect(const Rect& rect, int32_t width, int32_t height, bool round)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    float xMin = rect.GetXMin() * w;
    float xMax = rect.GetXMax() * w;
    // The inverse flip: the upper UV edge becomes the smaller pixel row, which keeps the minimum
    // below the maximum.
    float yMin = (1.0f - rect.GetYMax()) * h;
    float yMax = (1.0f - rect.GetYMin()) * h;
    if (round)
    {
        xMin = static_cast<float>(Mathf::RoundToInteger(xMin));
        xMax = static_cast<float>(Mathf::RoundToInteger(xMax));
        yMin = static_cast<float>(Mathf::RoundToInteger(yMin));
        yMax = static_cast<float>(Mathf::RoundToInteger(yMax));
    }
    return Rect::FromMinMax(xMin, yMin, xMax, yMax);
}

Rect XeloMath::RoundRect(const Rect& rect)
{
    // Rounds the edges and not the size, so two rectangles that share an edge still share it
    // afterwards.
    return Rect::FromMinMax(Mathf::RoundFloat(rect.GetXMin()), Mathf::RoundFloat(rect.GetYMin()), Mathf::RoundFloat(rect.GetXMax()),
                            Mathf::RoundFloat(rect.GetYMax()));
}

Rect XeloMath::SnapUVToPixels(const Rect& rect, int32_t width, int32_t height)
{
    return PixelRectToUV(RoundRect(UVToPixelRect(rect, width, height, true)), width, height);
}

Vector2 XeloMath::ConstrainRect(Vector2 rectMin, Vector2 rectMax, Vector2 areaMin, Vector2 areaMax)
{
    // An area that is too small grows by the whole excess on each side, so the rectangle then fits
    // with room to spare and at most one of the two corrections per axis applies. A rectangle from
    // 110 to 210 in an area from 0 to 80 exceeds it by 20; the area becomes −20 to 100 and the
    // offset −110.
    const float overX = (rectMax.x - rectMin.x) - (areaMax.x - areaMin.x);
    if (overX > 0.0f)
    {
        areaMin.x -= overX;
        areaMax.x += overX;
    }
    const float overY = (rectMax.y - rectMin.y) - (areaMax.y - areaMin.y);
    if (overY > 0.0f)
    {
        areaMin.y -= overY;
        areaMax.y += overY;
    }
    Vector2 offset{0.0f, 0.0f};
    if (rectMin.x < areaMin.x)
        offset.x += areaMin.x - rectMin.x;
    if (rectMax.x > areaMax.x)
        offset.x -= rectMax.x - areaMax.x;
    if (rectMin.y < areaMin.y)
        offset.y += areaMin.y - rectMin.y;
    if (rectMax.y > areaMax.y)
        offset.y -= rectMax.y - areaMax.y;
    return offset;
}

int32_t XeloMath::SpringSteps(float deltaTime)
{
    // The cap bounds the loops below to 1000 passes after a long stall. A frame of 0.016 seconds
    // gives 16 steps; a time that rounds to zero or less gives none that run.
    return Mathf::RoundToInteger((deltaTime > 1.0f ? 1.0f : deltaTime) * 1000.0f);
}

// Each step closes the same share of the remaining gap, leaving (1 − strength / 1000) to the power
// of the steps. Strength 10 over 0.1 seconds leaves 0.99^100, so the factor is about 0.634.
float XeloMath::SpringFactor(float strength, float deltaTime)
{
    float value = 0.0f;
    for (int32_t steps = SpringSteps(deltaTime); steps > 0; --steps)
        value = Mathf::LerpClamped(value, 1.0f, strength * 0.001f);
    return value;
}

float XeloMath::SpringApproach(float from, float to, float strength, float deltaTime)
{
    for (int32_t steps = SpringSteps(deltaTime); steps > 0; --steps)
        from = Mathf::LerpClamped(from, to, strength * 0.001f);
    return from;
}

Vector2 XeloMath::SpringApproachVector2(const Vector2& from, const Vector2& to, float strength, float deltaTime)
{
    // The factor is worked out once and applied to all components, instead of stepping each
    // component through the loop.
    return Vector2::LerpClamped(from, to, SpringFactor(strength, deltaTime));
}

Vector3 XeloMath::SpringApproachVector3(const Vector3& from, const Vector3& to, float strength, float deltaTime)
{
    return Vector3::LerpClamped(from, to, SpringFactor(strength, deltaTime));
}

Quaternion XeloMath::SpringApproachQuaternion(const Quaternion& from, const Quaternion& to, float strength, float deltaTime)
{
    return Quaternion::Slerp(from, to, SpringFactor(strength, deltaTime));
}

// (total − 1) / ln(factor) in closed form; total = factor ^ steps.
float XeloMath::DampingScale(float strength, int32_t steps, float& total)
{
    // The share of velocity kept per millisecond. Strength 9 keeps 0.991, so after 16 steps total
    // is about 0.865 and the scale about 14.9 instead of 16. At strength 1000 the factor is 0, its
    // logarithm is minus infinity, and the scale comes out as 0.
    const float factor = 1.0f - (strength > 1000.0f ? 1000.0f : strength) * 0.001f;
    total = Mathf::PowFloat(factor, static_cast<float>(steps));
    return (total - 1.0f) / Mathf::LogNatural(factor);
}

Vector3 XeloMath::SpringDamping(Vector3& velocity, float strength, float deltaTime)
{
    // A strength of 0 would make the factor 1 and its logarithm 0, and DampingScale would divide
    // zero by zero. The negated test also catches NaN.
    if (!(strength > 0.0f))
        return Vector3{0.0f, 0.0f, 0.0f};
    float total = 1.0f;
    const float scale = DampingScale(strength, SpringSteps(deltaTime), total);
    // Must be taken before velocity is overwritten, since the distance follows from the speed at
    // the start of the interval.
    const Vector3 travelled{velocity.x * scale, velocity.y * scale, velocity.z * scale};
    velocity = Vector3{velocity.x * total, velocity.y * total, velocity.z * total};
    return Vector3{travelled.x * 0.06f, travelled.y * 0.06f, travelled.z * 0.06f};
}

Vector2 XeloMath::SpringDampingVector2(Vector2& velocity, float strength, float deltaTime)
{
    if (!(strength > 0.0f))
        return Vector2{0.0f, 0.0f};
    float total = 1.0f;
    const float scale = DampingScale(strength, SpringSteps(deltaTime), total);
    const Vector2 travelled{velocity.x * scale, velocity.y * scale};
    velocity = Vector2{velocity.x * total, velocity.y * total};
    return Vector2{travelled.x * 0.06f, travelled.y * 0.06f};
}

float XeloMath::RotateTowards(float from, float to, float maxAngle)
{
    // Wrapping the difference picks the shorter way round: from 170 to −170 is 20 and not −340, so
    // a maxAngle of 5 gives 175. The sum is not wrapped again, so from 178 the result is 183.
    float diff = WrapAngle(to - from);
    if (Mathf::AbsFloat(diff) > maxAngle)
        diff = maxAngle * (diff >= 0.0f ? 1.0f : -1.0f);
    return from + diff;
}

float XeloMath::DistancePointToSegment(Vector2 point, Vector2 start, Vector2 end)
{
    const Vector2 segment = end - start;
    const float l2 = segment.GetSquaredMagnitude();
    // Both ends coincide, and the projection below would divide by zero.
    if (l2 == 0.0f)
        return (point - start).GetMagnitude();
    // The position of the perpendicular foot along the segment, 0 at start and 1 at end; outside
    // that range the nearer end is the closest point.
    const float t = Vector2::Dot(point - start, segment) / l2;
    if (t < 0.0f)
        return (point - start).GetMagnitude();
    if (t > 1.0f)
        return (point - end).GetMagnitude();
    return (point - (start + segment * t)).GetMagnitude();
}

float XeloMath::DistanceToRectangle(System::Array* points, Vector2 point)
{
    if (points == nullptr)
        Managed::Raise<System::NullReferenceException>();
    points->CheckIndex(3);
    auto at = [points](int32_t i) { return points->At<Vector2>(i % 4); };
    bool inside = false;
    // Even-odd test: each edge crossed to the right of the point flips the flag. The first pass
    // pairs corner 0 with itself through the modulo and never counts; the last one closes the
    // outline from corner 3 to 0.
    for (int32_t i = 0, j = 4; i < 5; j = i++)
    {
        const Vector2 a = at(i);
        const Vector2 b = at(j);
        // The first condition must stay first: it holds only when the two heights differ, which
        // keeps the division away from zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    if (inside)
        return 0.0f;
    float best = -1.0f;
    for (int32_t i = 0; i < 4; ++i)
    {
        const float distance = DistancePointToSegment(point, at(i), at(i + 1));
        if (best < 0.0f || distance < best)
            best = distance;
    }
    return best;
}

UIWidgetPivot XeloMath::GetPivot(Vector2 offset)
{
    // Undoes GetPivotOffset by exact comparison, so an offset between 0 and 1 counts as the
    // middle. (1, 0) gives column 2 and row 2, hence pivot 8.
    const int32_t column = offset.x == 0.0f ? 0 : (offset.x == 1.0f ? 2 : 1);
    const int32_t row = offset.y == 1.0f ? 0 : (offset.y == 0.0f ? 2 : 1);
    return static_cast<UIWidgetPivot>(row * 3 + column);
}

int32_t XeloMath::AdjustByDpi(float height)
{
    float dpi = VornaEngine::Screen::GetDpi();
    // A density of 0 would divide by zero below, so an assumed one stands in for it.
    if (dpi == 0.0f)
    {
        const int32_t platform = VornaEngine::Application::GetPlatform();
        dpi = platform == 8 || platform == 11 ? 160.0f : 96.0f;
    }
    // A height of 48 at 160 DPI scales to 28.8, rounds to 29 and is raised to 30.
    int32_t h = Mathf::RoundToInteger(height * (96.0f / dpi));
    if ((h & 1) != 0)
        ++h;
    return h;
}

// Overloads have distinct names in C++ and are listed here under one shared string, so a new
// overload needs the same string as its siblings.
VORNA_CLASS_BEGIN(XeloMath, "", "XeloMath", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed | Managed::kClassAbstract)
    VORNA_METHOD(Lerp);
    VORNA_METHOD(ClampIndex);
    VORNA_METHOD(WrapIndex);
    VORNA_METHOD(WrapAngle);
    VORNA_METHOD(Wrap01);
    VORNA_METHOD(HexDigitValue);
    VORNA_METHOD(HexDigitChar);
    VORNA_METHOD(ToHex2);
    VORNA_METHOD(ToHex6);
    VORNA_METHOD(ToHex8);
    VORNA_METHOD(PackColor);
    VORNA_METHOD(ColorFromPackedInt);
    VORNA_METHOD(ColorFromHex);
    VORNA_METHOD(BitString);
    VORNA_METHOD(PixelRectToUV);
    VORNA_METHOD(UVToPixelRect);
    VORNA_METHOD(RoundRect);
    VORNA_METHOD(SnapUVToPixels);
    VORNA_METHOD(ConstrainRect);
    VORNA_METHOD(SpringFactor);
    VORNA_NAMED_METHOD("SpringApproach", SpringApproach);
    VORNA_NAMED_METHOD("SpringApproach", SpringApproachVector2);
    VORNA_NAMED_METHOD("SpringApproach", SpringApproachVector3);
    VORNA_NAMED_METHOD("SpringApproach", SpringApproachQuaternion);
    VORNA_NAMED_METHOD("SpringDamping", SpringDamping);
    VORNA_NAMED_METHOD("SpringDamping", SpringDampingVector2);
    VORNA_METHOD(RotateTowards);
    VORNA_METHOD(DistancePointToSegment);
    VORNA_METHOD(DistanceToRectangle);
    VORNA_METHOD(GetPivotOffset);
    VORNA_METHOD(GetPivot);
    VORNA_NAMED_METHOD("DistanceToRectangle", DistanceToRectangleThroughCamera);
    VORNA_METHOD(AdjustByDpi);
    VORNA_METHOD(MoveRect);
    VORNA_METHOD(MoveWidget);
    VORNA_METHOD(ResizeWidgetByHandle);
    VORNA_NAMED_METHOD("ResizeWidgetByHandle", ResizeWidgetByHandleDefault);
    VORNA_NAMED_METHOD("ResizeWidget", ResizeWidgetLimited);
    VORNA_METHOD(ResizeWidget);
    VORNA_NAMED_METHOD("ResizeWidget", ResizeWidgetWithMinimum);
    VORNA_METHOD(AbsoluteWidgetBounds);
    VORNA_METHOD(RelativeWidgetBounds);
    VORNA_NAMED_METHOD("RelativeWidgetBounds", RelativeWidgetBoundsConsidering);
    VORNA_NAMED_METHOD("RelativeWidgetBounds", RelativeWidgetBoundsOf);
    VORNA_NAMED_METHOD("RelativeWidgetBounds", RelativeWidgetBoundsFull);
    VORNA_METHOD(ScreenToPixels);
    VORNA_METHOD(ScreenToLocalPixels);
    VORNA_METHOD(WorldToLocalPoint);
    VORNA_METHOD(PlaceOverlay);
    VORNA_NAMED_METHOD("PlaceOverlay", PlaceOverlayThroughLayer);
    VORNA_NAMED_METHOD("PlaceOverlay", PlaceOverlayOverTarget);
VORNA_CLASS_END
