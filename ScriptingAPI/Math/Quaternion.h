// VornaEngine.Quaternion: x, y, z (the vector part) and w, 32-bit floats; the identity is
// (0, 0, 0, 1). Never normalised on this side. Products and vector rotation run here; the
// operations that need trigonometry are internal calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/VectorReturn.h"

namespace VornaEngine
{
struct Quaternion
{
    float x;
    float y;
    float z;
    float w;

    static Quaternion GetIdentity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
    static float Dot(const Quaternion& a, const Quaternion& b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }
    // The Hamilton product: applied to a vector it rotates by b first, then by a.
    static Quaternion Multiply(const Quaternion& a, const Quaternion& b);
    static Vector3 VORNA_VECTOR_RETURN RotateVector(const Quaternion& q, const Vector3& v);
    // The same rotation within a tolerance: q and -q are unequal (their dot product is -1).
    static bool OperatorEquals(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 0.999999f; }
    static bool OperatorNotEquals(const Quaternion& a, const Quaternion& b) { return Dot(a, b) <= 0.999999f; }

    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up);
    static Quaternion LookRotationWorldUp(const Vector3& forward) { return LookRotation(forward, Vector3::GetUp()); }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Inverse(const Quaternion& q);
    static Vector3 Internal_ToEulerRad(const Quaternion& q);
    static Quaternion Internal_FromEulerRad(const Vector3& radians);
    // Degrees, each in [0, 360) up to the wrapping tolerance.
    Vector3 GetEulerAngles() const;
    static Vector3 WrapEulerAngles(const Vector3& angles);
    static Quaternion EulerFromAngles(float x, float y, float z);
    static Quaternion EulerFromVector(const Vector3& degrees);

    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatComponents() const;

    friend Quaternion operator*(const Quaternion& a, const Quaternion& b) { return Multiply(a, b); }
    friend Vector3 VORNA_VECTOR_RETURN operator*(const Quaternion& q, const Vector3& v) { return RotateVector(q, v); }
    friend bool operator==(const Quaternion& a, const Quaternion& b) { return OperatorEquals(a, b); }
    friend bool operator!=(const Quaternion& a, const Quaternion& b) { return OperatorNotEquals(a, b); }
};

// Inline: products and rotations are the hot paths of game code.
inline Quaternion Quaternion::Multiply(const Quaternion& a, const Quaternion& b)
{
    return Quaternion{((a.w * b.x + a.x * b.w) + a.y * b.z) - a.z * b.y, ((a.w * b.y + a.y * b.w) + a.z * b.x) - a.x * b.z,
                      ((a.w * b.z + a.z * b.w) + a.x * b.y) - a.y * b.x, ((a.w * b.w - a.x * b.x) - a.y * b.y) - a.z * b.z};
}

inline Vector3 VORNA_VECTOR_RETURN Quaternion::RotateVector(const Quaternion& q, const Vector3& v)
{
    const float X = q.x * 2.0f;
    const float Y = q.y * 2.0f;
    const float Z = q.z * 2.0f;
    const float xx = q.x * X;
    const float yy = q.y * Y;
    const float zz = q.z * Z;
    const float xy = q.x * Y;
    const float xz = q.x * Z;
    const float yz = q.y * Z;
    const float wx = q.w * X;
    const float wy = q.w * Y;
    const float wz = q.w * Z;
    return Vector3{((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y) + (xz + wy) * v.z,
                   ((xy + wz) * v.x + (1.0f - (xx + zz)) * v.y) + (yz - wx) * v.z,
                   ((xz - wy) * v.x + (yz + wx) * v.y) + (1.0f - (xx + yy)) * v.z};
}
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Quaternion)
