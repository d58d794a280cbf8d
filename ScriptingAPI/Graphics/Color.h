// VornaEngine.Color: r, g, b, a as 32-bit floats, carried as given (no clamping). Equality is
// the tolerant vector equality, and unlike the vectors the inequality is its negation, so a
// NaN channel makes a colour unequal to everything.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
struct Color
{
    // The order of these fields matters: the initialisers below fill r, g, b, a by position, so a
    // reordered field would take another channel's value without a compile error.
    float r;
    float g;
    float b;
    float a;

    static Color Construct(float r, float g, float b, float a) { return Color{r, g, b, a}; }
    static Color ConstructOpaque(float r, float g, float b) { return Color{r, g, b, 1.0f}; }
    static Color GetRed() { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color GetGreen() { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color GetBlue() { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color GetWhite() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color GetBlack() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    // (1, 235/255, 4/255, 1).
    static Color GetYellow() { return Color{1.0f, 0.921568632f, 0.0156862754f, 1.0f}; }
    static Color GetHalfGrey() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color GetGrey() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    // Differs from GetBlack in alpha alone, 0 against 1.
    static Color GetTransparentBlack() { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
    // Maps r, g, b, a to x, y, z, w; FromVector4 is the exact reverse, so a round trip changes
    // nothing.
    static Vector4 ToVector4(const Color& c) { return Vector4{c.r, c.g, c.b, c.a}; }
    static Color FromVector4(const Vector4& v) { return Color{v.x, v.y, v.z, v.w}; }

    // Alpha is summed like the other channels, so two opaque colours give alpha 2.
    static Color Add(const Color& x, const Color& y) { return Color{x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    // Alpha is subtracted too: white minus red is (0, 1, 1, 0), fully transparent.
    static Color Subtract(const Color& x, const Color& y) { return Color{x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Works as a tint: white leaves the other colour unchanged, and a 0 channel removes that
    // channel.
    static Color MultiplyComponents(const Color& x, const Color& y) { return Color{x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    // Scales alpha as well, so white times 0.5 is (0.5, 0.5, 0.5, 0.5) and not an opaque grey.
    static Color MultiplyByScalar(const Color& c, float s) { return Color{c.r * s, c.g * s, c.b * s, c.a * s}; }
    static Color ScalarTimesColor(float s, const Color& c) { return Color{s * c.r, s * c.g, s * c.b, s * c.a}; }
    static Color LerpClamped(const Color& x, const Color& y, float t);
    // The weights add up to 1, so a grey keeps its own value; pure green gives 0.587 and pure blue
    // 0.114. Alpha has no part in it.
    float GetLuma() const { return (r * 0.299f + g * 0.587f) + b * 0.114f; }
    float GetMaxComponent() const;
    Color ToLinearSpace() const;
    Color ToGammaSpace() const;

    // Alpha counts as the fourth component, so colours that differ clearly in alpha alone are
    // unequal.
    static bool OperatorEquals(const Color& x, const Color& y) { return Vector4::OperatorEquals(ToVector4(x), ToVector4(y)); }
    static bool OperatorNotEquals(const Color& x, const Color& y) { return !OperatorEquals(x, y); }
    bool EqualsObject(System::Object* other) const;
    // Hashes the same four channels that EqualsObject compares; a channel added to or dropped from
    // one must change in the other, or equal colours could hash differently.
    int32_t HashValue() const { return ToVector4(*this).HashValue(); }
    Managed::Ref<System::String> FormatComponents() const;

    // The operators forward to the named functions, so a change to the arithmetic belongs there
    // and reaches both forms.
    friend Color operator+(const Color& x, const Color& y) { return Add(x, y); }
    friend Color operator-(const Color& x, const Color& y) { return Subtract(x, y); }
    friend Color operator*(const Color& x, const Color& y) { return MultiplyComponents(x, y); }
    friend Color operator*(const Color& c, float s) { return MultiplyByScalar(c, s); }
    friend Color operator*(float s, const Color& c) { return ScalarTimesColor(s, c); }
    friend bool operator==(const Color& x, const Color& y) { return OperatorEquals(x, y); }
    friend bool operator!=(const Color& x, const Color& y) { return OperatorNotEquals(x, y); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Color)
