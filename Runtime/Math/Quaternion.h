// Rotation quaternion (x, y, z, w) and the quaternion functions.
#pragma once

#include <cmath>

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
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
Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v);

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

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
Quaternionf MatrixToQuaternion(const Matrix4x4f& m);
// False when forward is zero or parallel to up; the output is then unchanged.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out);
Quaternionf QuaternionFromToRotation(const Vector3f& from, const Vector3f& to);
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);
