// VornaEngine.Vector4: four 32-bit floats x, y, z, w, with the tolerant equality of the
// vector types.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
// A plain aggregate of four floats, built with braces in the order x, y, z, w; the functions here
// depend on that order.
struct Vector4
{
    float x;
    float y;
    float z;
    float w;

    static Vector4 Construct(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }
    // Fills z and w with zero, so (1, 2) becomes (1, 2, 0, 0).
    static Vector4 ConstructXY(float x, float y) { return Vector4{x, y, 0.0f, 0.0f}; }
    static Vector4 GetZero() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 GetOne() { return Vector4{1.0f, 1.0f, 1.0f, 1.0f}; }
    // Sets w to 0, not 1; a caller that needs another w has to set it afterwards.
    static Vector4 FromVector3(const Vector3& v) { return Vector4{v.x, v.y, v.z, 0.0f}; }
    // Discards w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    static Vector3 ToVector3(const Vector4& v) { return Vector3{v.x, v.y, v.z}; }
    static Vector4 FromVector2(const Vector2& v) { return Vector4{v.x, v.y, 0.0f, 0.0f}; }

    // Index 0..3; any other raises IndexOutOfRangeException and changes nothing.
    float GetByIndex(int32_t index) const;
    void SetByIndex(int32_t index, float value);

    static Vector4 Add(const Vector4& a, const Vector4& b) { return Vector4{a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
    static Vector4 Subtract(const Vector4& a, const Vector4& b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
    // Scales w together with the rest, which matters when w carries something other than a
    // coordinate.
    static Vector4 MultiplyByScalar(const Vector4& v, float s) { return Vector4{v.x * s, v.y * s, v.z * s, v.w * s}; }
    static Vector4 ScalarTimesVector(float s, const Vector4& v) { return Vector4{s * v.x, s * v.y, s * v.z, s * v.w}; }
    // A zero divisor is not caught and yields infinities or NaN; NormalizeVector checks the length
    // first.
    static Vector4 DivideByScalar(const Vector4& v, float s) { return Vector4{v.x / s, v.y / s, v.z / s, v.w / s}; }
    // Adds from left to right, x to w. Regrouping the sum can change the last bits of the result,
    // as float addition rounds at each step.
    static float Dot(const Vector4& a, const Vector4& b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }

    // Follows the same order as Dot, so it equals the dot product of the vector with itself: (1,
    // 2, 3, 4) gives 1 + 4 + 9 + 16 = 30.
    float GetSquaredMagnitude() const { return ((x * x + y * y) + z * z) + w * w; }
    static float SquaredMagnitudeOf(const Vector4& v) { return v.GetSquaredMagnitude(); }
    float GetMagnitude() const;
    static float MagnitudeOf(const Vector4& v) { return v.GetMagnitude(); }
    // Divided by the magnitude when that is above 1e-5, else the zero vector.
    static Vector4 NormalizeVector(const Vector4& v);
    // Returns a copy and leaves this vector as it was.
    Vector4 GetNormalized() const { return NormalizeVector(*this); }
    static Vector4 LerpClamped(const Vector4& a, const Vector4& b, float t);

    // Tolerant, and therefore not transitive: a can equal b and b equal c while a and c lie too
    // far apart.
    static bool OperatorEquals(const Vector4& a, const Vector4& b);
    static bool OperatorNotEquals(const Vector4& a, const Vector4& b);
    // Compares component by component with no tolerance, and treats two NaN components as equal,
    // which the operators do not.
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    friend Vector4 operator+(const Vector4& a, const Vector4& b) { return Add(a, b); }
    friend Vector4 operator-(const Vector4& a, const Vector4& b) { return Subtract(a, b); }
    friend Vector4 operator*(const Vector4& v, float s) { return MultiplyByScalar(v, s); }
    friend Vector4 operator*(float s, const Vector4& v) { return ScalarTimesVector(s, v); }
    friend Vector4 operator/(const Vector4& v, float s) { return DivideByScalar(v, s); }
    friend bool operator==(const Vector4& a, const Vector4& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Vector4& a, const Vector4& b) { return OperatorNotEquals(a, b); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Vector4)
