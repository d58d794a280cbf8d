/*
 * Converts rotations between quaternions, Euler angles and matrices, and interpolates between
 * them. One table of axis orders drives both Euler directions, so the two stay inverse to each
 * other. Going back to angles reads single rotation-matrix elements straight from the quaternion
 * instead of building the matrix. The look and from-to rotations are built as matrices first and
 * then pass through the matrix-to-quaternion conversion. Apart from the safe normalisation, the
 * functions expect unit quaternions.
 */
#include "Runtime/Math/Quaternion.h"

#include <cmath>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

const Quaternionf Quaternionf::identity(0.0f, 0.0f, 0.0f, 1.0f);

namespace
{
// The three axes of each rotation order as the product qa·qb·qc (c is applied first).
struct OrderAxes
{
    int a, b, c;
    float parity; // +1 when (a, b, c) is an even permutation of (x, y, z), else −1
};

// Indexed by the RotationOrder value, so rows must keep the enum's order. Row 4, {1, 0, 2}, swaps
// x and y once, which is an odd permutation, hence -1.
const OrderAxes kOrderAxes[kRotationOrderCount] = {
    {2, 1, 0, -1.0f}, // qz·qy·qx
    {1, 2, 0, 1.0f},  // qy·qz·qx
    {0, 2, 1, -1.0f}, // qx·qz·qy
    {2, 0, 1, 1.0f},  // qz·qx·qy
    {1, 0, 2, -1.0f}, // qy·qx·qz
    {0, 1, 2, 1.0f},  // qx·qy·qz
};

// Element (row, column) of the rotation matrix of a unit quaternion, written in its components.
// Off-diagonal elements are returned halved (2·p is the matrix element).
float HalfOffDiagonal(const Quaternionf& q, int row, int column)
{
    const float v[3] = {q.x, q.y, q.z};
    // The axis that is neither row nor column, so the two must differ. Row 2, column 1 gives k = 0
    // and the result y·z + x·w, half of matrix element (2, 1).
    int k = 3 - row - column;
    // m(r, c) = 2(v_r·v_c + sign·v_k·w), sign +1 when (c, r, k) is cyclic.
    bool cyclic = (column + 1) % 3 == row;
    float product = row < column ? v[row] * v[column] : v[column] * v[row];
    return cyclic ? product + v[k] * q.w : product - v[k] * q.w;
}

// Diagonal matrix element i as w² + v_i² minus the other two squares; for a unit quaternion this
// equals 1 minus twice those two squares.
float Diagonal(const Quaternionf& q, int i)
{
    const float v[3] = {q.x, q.y, q.z};
    float r = q.w * q.w;
    for (int j = 0; j < 3; ++j)
        r = j == i ? r + v[j] * v[j] : r - v[j] * v[j];
    return r;
}

// Half the angle goes into the quaternion: a quarter turn about axis 1 gives about (0, 0.7071, 0,
// 0.7071).
Quaternionf AxisQuaternion(int axis, float angle)
{
    Quaternionf q(0.0f, 0.0f, 0.0f, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}
}

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    float magnitude = Magnitude(q);
    // Written as a negated test so that a NaN magnitude also yields the identity.
    if (!(magnitude >= 0.00001f))
        return Quaternionf::identity;
    return q * (1.0f / magnitude);
}

Quaternionf QuaternionMultiply3(const Quaternionf& a, const Quaternionf& b, const Quaternionf& c)
{
    return (a * b) * c;
}

Quaternionf EulerToQuaternion(const Vector3f& euler, int order)
{
    if (order < 0 || order >= kRotationOrderCount)
        return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    const OrderAxes& o = kOrderAxes[order];
    // Angles are picked by axis, not by position in the product: for kOrderYXZ this is
    // qy(euler.y)·qx(euler.x)·qz(euler.z), with z applied first.
    return QuaternionMultiply3(AxisQuaternion(o.a, euler[o.a]), AxisQuaternion(o.b, euler[o.b]), AxisQuaternion(o.c, euler[o.c]));
}

Vector3f QuaternionToEuler(const Quaternionf& q, int order)
{
    if (order < 0 || order >= kRotationOrderCount)
        return Vector3f::zero;
    const OrderAxes& o = kOrderAxes[order];
    float s = o.parity;

    // R = Ra·Rb·Rc: R(a, c) = parity·sin(b).
    float p = HalfOffDiagonal(q, o.a, o.c);
    Vector3f euler;
    // Rounding can push 2p slightly past 1, where asin would return NaN; the clamp prevents that.
    euler[o.b] = s * std::asin(Clamp(2.0f * p, -1.0f, 1.0f));

    // p is half the sine, so this branch holds until the middle angle comes within about 0.002
    // radians of a quarter turn. Beyond that cos(b) is too small for the quotients below.
    if (std::fabs(p) < 0.499999f)
    {
        // R(b, c) = -parity·sin(a)·cos(b) and R(c, c) = cos(a)·cos(b); cos(b) is positive here and
        // cancels inside atan2. The next line does the same for c.
        euler[o.a] = std::atan2(2.0f * (-s * HalfOffDiagonal(q, o.b, o.c)), Diagonal(q, o.c));
        euler[o.c] = std::atan2(2.0f * (-s * HalfOffDiagonal(q, o.a, o.b)), Diagonal(q, o.a));
        return euler;
    }

    // Gimbal lock: c is 0 and a takes the whole rotation.
    if (order == kOrderYXZ)
    {
        // At x = +90 degrees v is 0, f is 1/2, i is cos(y)/2 and k is sin(y)/2, so atan2 receives
        // the sine and cosine of y on one scale. At -90 degrees f, i and k change sign together
        // and the products stay the same.
        float v = q.x * q.y + q.z * q.w;
        float i = q.y * q.z + q.x * q.w;
        float f = q.x * q.w - q.y * q.z;
        float k = q.x * q.y - q.z * q.w;
        euler.y = std::atan2(v * i + f * k, f * i - v * k);
    }
    else
    {
        // With c = 0, column b of R is Ra·e_b: R(b, b) = cos(a), R(c, b) = parity·sin(a).
        euler[o.a] = std::atan2(2.0f * (s * HalfOffDiagonal(q, o.c, o.b)), Diagonal(q, o.b));
    }
    euler[o.c] = 0.0f;
    return euler;
}

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    out.FromMatrix3x3(m);
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // With a positive trace w is large enough to divide by: 4w² = trace + 1. The identity has
    // trace 3, root 2 and w = 1.
    if (trace > 0.0f)
    {
        float root = std::sqrt(trace + 1.0f);
        q.w = 0.5f * root;
        root = 0.5f / root;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * root;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * root;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * root;
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        // Picks the largest diagonal element so that the root below stays well away from 0. A half
        // turn about x has diagonal (1, -1, -1), giving i = 0, root = 2 and q.x = 1.
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        // j and k follow i cyclically, which keeps the sign of w right for each choice of i.
        int j = kNext[i];
        int k = kNext[j];
        float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * root;
        root = 0.5f / root;
        q.w = (m.Get(k, j) - m.Get(j, k)) * root;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * root;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * root;
    }
    return Normalize(q);
}

Quaternionf MatrixToQuaternion(const Matrix4x4f& m)
{
    return MatrixToQuaternion(Matrix3x3f(m));
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, &m))
        return false;
    *out = MatrixToQuaternion(m);
    return true;
}

Quaternionf QuaternionFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float fromLength = Magnitude(from);
    float toLength = Magnitude(to);
    // Either vector being too short leaves no direction to rotate, and the division below would
    // blow up.
    if (fromLength < 0.00001f || toLength < 0.00001f)
        return Quaternionf::identity;
    Matrix3x3f m;
    FromToRotationMatrix(from / fromLength, to / toLength, m);
    return MatrixToQuaternion(m);
}

Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& inB, float t)
{
    Quaternionf b = inB;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping b makes the blend take the shorter arc.
    if (d < 0.0f)
    {
        b = -b;
        d = -d;
    }
    // Closer than about 18 degrees the sine gets small, so a normalised linear blend takes over.
    // This also keeps a dot product rounded above 1 away from acos.
    if (d < 0.95f)
    {
        float angle = std::acos(d);
        float inverseSin = 1.0f / std::sin(angle);
        return (a * std::sin((1.0f - t) * angle) + b * std::sin(t * angle)) * inverseSin;
    }
    return Normalize(a + (b - a) * t);
}
