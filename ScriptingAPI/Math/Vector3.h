// VornaEngine.Vector3: three 32-bit floats x, y, z. Arithmetic is float arithmetic in the
// order written; equality is tolerant (squared distance below kVectorEqualityTolerance), so a
// NaN component makes both operators answer false.
#pragma once

#include <cmath>
#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace System
{
// A declaration is enough here, because the string type is named only in the return type of
// FormatComponents.
class String;
}

namespace VornaEngine
{
// A plain aggregate of three floats, built with braces in the order x, y, z. The static functions
// return a new vector and leave const arguments alone; those taking a non-const reference write
// their result back through it.
struct Vector3
{
    float x;
    float y;
    float z;

    static Vector3 Construct(float x, float y, float z) { return Vector3{x, y, z}; }
    static Vector3 ConstructXY(float x, float y) { return Vector3{x, y, 0.0f}; }
    void SetComponents(float newX, float newY, float newZ);
    static Vector3 GetZero() { return Vector3{0.0f, 0.0f, 0.0f}; }
    static Vector3 GetOne() { return Vector3{1.0f, 1.0f, 1.0f}; }
    static Vector3 GetRight() { return Vector3{1.0f, 0.0f, 0.0f}; }
    static Vector3 GetLeft() { return Vector3{-1.0f, 0.0f, 0.0f}; }
    static Vector3 GetUp() { return Vector3{0.0f, 1.0f, 0.0f}; }
    static Vector3 GetDown() { return Vector3{0.0f, -1.0f, 0.0f}; }
    // The axes are x for right, y for up and z for forward. With the Cross below, right cross up
    // gives forward: (1, 0, 0) and (0, 1, 0) produce (0, 0, 1).
    static Vector3 GetForward() { return Vector3{0.0f, 0.0f, 1.0f}; }
    static Vector3 GetBack() { return Vector3{0.0f, 0.0f, -1.0f}; }

    // Index 0..2; any other raises IndexOutOfRangeException and changes nothing.
    float GetByIndex(int32_t index) const;
    void SetByIndex(int32_t index, float value);

    static Vector3 Add(const Vector3& a, const Vector3& b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
    static Vector3 Subtract(const Vector3& a, const Vector3& b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
    static Vector3 Negate(const Vector3& v) { return Vector3{-v.x, -v.y, -v.z}; }
    static Vector3 MultiplyByScalar(const Vector3& v, float s) { return Vector3{v.x * s, v.y * s, v.z * s}; }
    static Vector3 ScalarTimesVector(float s, const Vector3& v) { return Vector3{s * v.x, s * v.y, s * v.z}; }
    // No check for zero: the components become infinities or NaN as IEEE division decides.
    // NormalizeVector tests the length before it calls this.
    static Vector3 DivideByScalar(const Vector3& v, float s) { return Vector3{v.x / s, v.y / s, v.z / s}; }
    static Vector3 MultiplyComponents(const Vector3& a, const Vector3& b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }
    void ScaleInPlace(const Vector3& b);
    // The grouping matters, since float addition is not associative. Terms of 1e8, -1e8 and 1 sum
    // to 1 in this order, but to 0 if the last two were added first.
    static float Dot(const Vector3& a, const Vector3& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
    // The order of the arguments sets the sign: swapping a and b negates the result. Parallel
    // vectors, or a zero vector, give zero.
    static Vector3 Cross(const Vector3& a, const Vector3& b)
    {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 ComponentMin(const Vector3& a, const Vector3& b);
    static Vector3 ComponentMax(const Vector3& a, const Vector3& b);

    // The shared basis of length, distance, LimitLength and the tolerant operators; those that
    // only compare use it directly and skip the square root.
    float GetSquaredMagnitude() const { return (x * x + y * y) + z * z; }
    static float SquaredMagnitudeOf(const Vector3& v) { return v.GetSquaredMagnitude(); }
    float GetMagnitude() const;
    static float MagnitudeOf(const Vector3& v) { return v.GetMagnitude(); }
    static float DistanceBetween(const Vector3& a, const Vector3& b);
    // Divided by the magnitude when that is above 1e-5, else the zero vector.
    static Vector3 NormalizeVector(const Vector3& v);
    // Assigns a finished copy, so all components are divided by the same original length.
    void NormalizeInPlace() { *this = NormalizeVector(*this); }
    Vector3 GetNormalized() const { return NormalizeVector(*this); }
    // Returns v itself when it is within the limit, otherwise a vector of the same direction
    // scaled to maxLength.
    static Vector3 LimitLength(const Vector3& v, float maxLength);
    // The part of v that lies along normal; a normal of almost no length gives the zero vector.
    static Vector3 ProjectOnto(const Vector3& v, const Vector3& normal);
    // Degrees in [0, 180]; a zero vector gives 90.
    static float AngleBetween(const Vector3& a, const Vector3& b);

    // With t at or below 0 this gives a, and with t at or above 1 it gives a + (b - a), which can
    // differ from b by rounding.
    static Vector3 LerpClamped(const Vector3& a, const Vector3& b, float t);
    // Direction and length interpolated by the engine, t clamped to [0, 1] there.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    // Both arguments are passed on by reference, so the caller's own vectors are the ones handed
    // to the engine.
    static void OrthoNormalizePair(Vector3& normal, Vector3& tangent) { Internal_OrthoNormalize2(normal, tangent); }
    static void Internal_OrthoNormalize2(Vector3& normal, Vector3& tangent);
    // Moves current towards target and returns the new position. The velocity is both input and
    // output: the caller keeps one for each smoothed value and passes it back at the next step,
    // since resetting it would lose the motion built up so far.
    static Vector3 CriticallyDampedStep(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                                        float maxSpeed, float deltaTime);
    static Vector3 CriticallyDampedStepPerFrame(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime);

    static bool OperatorEquals(const Vector3& a, const Vector3& b);
    static bool OperatorNotEquals(const Vector3& a, const Vector3& b);
    // Stricter than the operators: two vectors a tiny distance apart are equal under == but not
    // here. Code that uses HashValue should pair it with this comparison.
    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    friend Vector3 operator+(const Vector3& a, const Vector3& b) { return Add(a, b); }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) { return Subtract(a, b); }
    friend Vector3 operator-(const Vector3& v) { return Negate(v); }
    friend Vector3 operator*(const Vector3& v, float s) { return MultiplyByScalar(v, s); }
    friend Vector3 operator*(float s, const Vector3& v) { return ScalarTimesVector(s, v); }
    friend Vector3 operator/(const Vector3& v, float s) { return DivideByScalar(v, s); }
    friend bool operator==(const Vector3& a, const Vector3& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Vector3& a, const Vector3& b) { return OperatorNotEquals(a, b); }
};

// Defined in the header, so it needs the inline keyword; otherwise each source file including it
// would define the function again and linking would fail.
inline float Vector3::GetMagnitude() const
{
    return std::sqrt(GetSquaredMagnitude());
}

inline float Vector3::DistanceBetween(const Vector3& a, const Vector3& b)
{
    // The order of the arguments does not matter, as the difference is squared: (1, 1, 1) and (3,
    // 4, 7) differ by (2, 3, 6), whose length is 7.
    return Subtract(a, b).GetMagnitude();
}

inline Vector3 Vector3::NormalizeVector(const Vector3& v)
{
    const float magnitude = v.GetMagnitude();
    // The comparison also sends a NaN length to the zero vector. A normal case is (0, 3, 4): the
    // length is 5 and the result (0, 0.6, 0.8).
    return magnitude > kVectorNormalizeThreshold ? DivideByScalar(v, magnitude) : GetZero();
}
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Vector3)
