// Rotation quaternion (x, y, z, w) and the quaternion functions.
#pragma once

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

struct Quaternionf
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternionf() = default;
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    static const Quaternionf identity;

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    Quaternionf operator+(const Quaternionf& q) const { return Quaternionf(x + q.x, y + q.y, z + q.z, w + q.w); }
    Quaternionf operator-(const Quaternionf& q) const { return Quaternionf(x - q.x, y - q.y, z - q.z, w - q.w); }
    Quaternionf operator*(float s) const { return Quaternionf(x * s, y * s, z * s, w * s); }
    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }

    // Hamilton product: the result applies q first, then this.
    Quaternionf operator*(const Quaternionf& q) const
    {
        return Quaternionf(
            w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x,
            w * q.w - x * q.x - y * q.y - z * q.z);
    }

    static const char* GetTypeString() { return "Quaternionf"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

inline float Dot(const Quaternionf& a, const Quaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(Dot(q, q)); }
inline Quaternionf Normalize(const Quaternionf& q) { return q * (1.0f / Magnitude(q)); }
// Normalised, or the identity when q is too short to have a direction.
Quaternionf NormalizeSafe(const Quaternionf& q);
// The rotation matrix of q applied to v, written out (inline: every world-space walk of the
// transform tree calls it per level).
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z, (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

// Rotation orders for Euler angles: which product of the single-axis rotations they name.
enum RotationOrder
{
    kOrderZYX = 0, // qz·qy·qx
    kOrderYZX = 1, // qy·qz·qx
    kOrderXZY = 2, // qx·qz·qy
    kOrderZXY = 3, // qz·qx·qy
    kOrderYXZ = 4, // qy·qx·qz, the order every caller uses
    kOrderXYZ = 5, // qx·qy·qz
    kRotationOrderCount = 6,
    kRotationOrderDefault = kOrderYXZ,
};

Quaternionf QuaternionMultiply3(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c);
// Euler angles in radians; an unknown order gives (0, 0, 0, 0).
Quaternionf EulerToQuaternion(const Vector3f& euler, int order = kRotationOrderDefault);
Vector3f QuaternionToEuler(const Quaternionf& q, int order = kRotationOrderDefault);

inline void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
    const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
    const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
    const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
    out.Get(0, 0) = 1.0f - (yy + zz);
    out.Get(1, 0) = xy + wz;
    out.Get(2, 0) = xz - wy;
    out.Get(0, 1) = xy - wz;
    out.Get(1, 1) = 1.0f - (xx + zz);
    out.Get(2, 1) = yz + wx;
    out.Get(0, 2) = xz + wy;
    out.Get(1, 2) = yz - wx;
    out.Get(2, 2) = 1.0f - (xx + yy);
}
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
Quaternionf MatrixToQuaternion(const Matrix4x4f& m);
// False when forward is zero or parallel to up; the output is then unchanged.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out);
Quaternionf QuaternionFromToRotation(const Vector3f& from, const Vector3f& to);
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);
