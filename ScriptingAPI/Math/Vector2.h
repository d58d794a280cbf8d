// VornaEngine.Vector2: two 32-bit floats x, y, with the tolerant equality of the vector types.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
// A plain aggregate: the factories and operators build it with braces in the order x, y, so
// reordering the fields or adding a constructor would break or change those expressions.
struct Vector2
{
    float x;
    float y;

    static Vector2 Construct(float x, float y) { return Vector2{x, y}; }
    static Vector2 GetZero() { return Vector2{0.0f, 0.0f}; }
    static Vector2 GetOne() { return Vector2{1.0f, 1.0f}; }
    static Vector2 GetUp() { return Vector2{0.0f, 1.0f}; }
    static Vector2 GetRight() { return Vector2{1.0f, 0.0f}; }
    // Drops z, so (1, 2, 3) becomes (1, 2). Going back through ToVector3 gives (1, 2, 0), not the
    // starting vector.
    static Vector2 FromVector3(const Vector3& v) { return Vector2{v.x, v.y}; }
    static Vector3 ToVector3(const Vector2& v) { return Vector3{v.x, v.y, 0.0f}; }

    // Index 0..1; any other raises IndexOutOfRangeException and changes nothing.
    float GetByIndex(int32_t index) const;
    void SetByIndex(int32_t index, float value);

    static Vector2 Add(const Vector2& a, const Vector2& b) { return Vector2{a.x + b.x, a.y + b.y}; }
    static Vector2 Subtract(const Vector2& a, const Vector2& b) { return Vector2{a.x - b.x, a.y - b.y}; }
    static Vector2 Negate(const Vector2& v) { return Vector2{-v.x, -v.y}; }
    static Vector2 MultiplyByScalar(const Vector2& v, float s) { return Vector2{v.x * s, v.y * s}; }
    static Vector2 ScalarTimesVector(float s, const Vector2& v) { return Vector2{s * v.x, s * v.y}; }
    // The divisor is not checked. Under IEEE rules (1, 0) divided by 0 gives infinity in x and NaN
    // in y, with no exception raised.
    static Vector2 DivideByScalar(const Vector2& v, float s) { return Vector2{v.x / s, v.y / s}; }
    // Component by component, unlike Dot: (2, 3) and (4, 5) give (8, 15) here, while Dot gives the
    // single number 23.
    static Vector2 MultiplyComponents(const Vector2& a, const Vector2& b) { return Vector2{a.x * b.x, a.y * b.y}; }
    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }

    // Needs no square root, which suits comparing lengths: compare with the squared limit, so (3,
    // 4) gives 25 and is longer than 4 because 25 > 16.
    float GetSquaredMagnitude() const { return x * x + y * y; }
    static float SquaredMagnitudeOf(const Vector2& v) { return v.GetSquaredMagnitude(); }
    float GetMagnitude() const;
    // Divided by the magnitude when that is above 1e-5, else the zero vector.
    static Vector2 NormalizeVector(const Vector2& v);
    // The normalised copy is complete before it is assigned, so y is not divided by a length
    // already changed through x.
    void NormalizeInPlace() { *this = NormalizeVector(*this); }
    Vector2 GetNormalized() const { return NormalizeVector(*this); }
    static float AngleBetween(const Vector2& a, const Vector2& b);
    static Vector2 LerpClamped(const Vector2& a, const Vector2& b, float t);

    static bool OperatorEquals(const Vector2& a, const Vector2& b);
    static bool OperatorNotEquals(const Vector2& a, const Vector2& b);
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    // The operators only forward to the named functions, so a change to the arithmetic belongs
    // there and reaches both forms.
    friend Vector2 operator+(const Vector2& a, const Vector2& b) { return Add(a, b); }
    friend Vector2 operator-(const Vector2& a, const Vector2& b) { return Subtract(a, b); }
    friend Vector2 operator-(const Vector2& v) { return Negate(v); }
    friend Vector2 operator*(const Vector2& v, float s) { return MultiplyByScalar(v, s); }
    friend Vector2 operator*(float s, const Vector2& v) { return ScalarTimesVector(s, v); }
    friend Vector2 operator/(const Vector2& v, float s) { return DivideByScalar(v, s); }
    friend bool operator==(const Vector2& a, const Vector2& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Vector2& a, const Vector2& b) { return OperatorNotEquals(a, b); }
};
}
// Stands outside the namespace, which is why the type is written with its full name.
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Vector2)
