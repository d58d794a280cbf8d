// Three-component float vector and the vector helpers built on it.
#pragma once

#include <cmath>

// The components must stay three consecutive floats in this order, because GetPtr and operator[]
// reach y and z by stepping on from the address of x.
struct Vector3f
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3f() = default;
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three floats from v, which must not be null; alignment is that of a plain float array.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // The index is not checked; 0, 1 and 2 are the valid values.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    // Exact comparison with no tolerance: 0 equals -0, and a vector holding a NaN is unequal even
    // to itself.
    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    Vector3f operator+(const Vector3f& v) const { return Vector3f(x + v.x, y + v.y, z + v.z); }
    Vector3f operator-(const Vector3f& v) const { return Vector3f(x - v.x, y - v.y, z - v.z); }
    Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }
    Vector3f operator/(float s) const { return Vector3f(x / s, y / s, z / s); }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    static const char* GetTypeString() { return "Vector3f"; }
    // Hands over each component by name, in x, y, z order, so the visitor alone decides what is
    // done with the values.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
    }

    static const Vector3f zero;
    static const Vector3f one;
};

inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// The length is not tested: a zero vector divides 0 by 0 and yields NaN in every component.
// NormalizeRobust is the variant with a defined result for that input.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
// Not commutative: swapping a and b negates the result. (1, 0, 0) with (0, 1, 0) gives (0, 0, 1).
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// t is not clamped, so values outside 0 to 1 extrapolate: from 0 to 10 with t = 2 a component
// becomes 20.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// Chosen per component, so the result may equal neither input: (1, 5, 2) and (3, 4, 2) give (1, 4,
// 2). A NaN in either input fails the comparison and selects b's component.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}

// A unit vector perpendicular to a.
Vector3f OrthoNormalVector(const Vector3f& a);
// Normalises a, then makes b a unit vector perpendicular to it.
void OrthoNormalize(Vector3f* a, Vector3f* b);
// Spherical interpolation of direction and linear interpolation of length.
Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t);
// Normalisation that treats tiny components as zero; (0, 1, 0) with inverse length 0 for a zero vector.
Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength);
