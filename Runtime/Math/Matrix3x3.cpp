/*
 * Builds 3×3 rotation and basis matrices and inverts them by way of the 4×4 code. The member
 * setters overwrite the matrix and return it for chaining, while the free functions at the end
 * write to an output matrix. Angles are in radians, and vectors are multiplied as columns, so a
 * matrix's columns are the images of the axes.
 */
#include "Runtime/Math/Matrix3x3.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    static const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(m_Data, kIdentity, sizeof(m_Data));
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    std::memset(m_Data, 0, sizeof(m_Data));
    return *this;
}

Matrix3x3f& Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    const Vector3f* columns[3] = {&x, &y, &z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = (*columns[c])[r];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = std::sin(angle);
    float c = std::cos(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    // The axis must have unit length, or the result also scales. For axis z and a quarter turn,
    // element (1, 0) is 1 and (0, 1) is -1, so x turns into y.
    Get(0, 0) = t * x * x + c;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 0) = t * x * y + s * z;
    Get(1, 1) = t * y * y + c;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(2, 2) = t * z * z + c;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f padded(*this);
    // Source and destination may be the same matrix, since the 4×4 inverse reads what it needs
    // before it writes.
    bool ok = padded.Invert(padded);
    FromMatrix4x4(padded);
    return ok;
}

bool Matrix3x3f::InvertTranspose()
{
    bool ok = Invert();
    // Also runs after a failed inversion, where the zero matrix is its own transpose.
    Transpose();
    return ok;
}

void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out)
{
    float cx = std::cos(euler.x), sx = std::sin(euler.x);
    float cy = std::cos(euler.y), sy = std::sin(euler.y);
    float cz = std::cos(euler.z), sz = std::sin(euler.z);
    // Ry·Rx·Rz written out.
    out.Get(0, 0) = cy * cz + sx * sy * sz;
    out.Get(0, 1) = cz * sx * sy - cy * sz;
    out.Get(0, 2) = cx * sy;
    out.Get(1, 0) = cx * sz;
    out.Get(1, 1) = cx * cz;
    out.Get(1, 2) = -sx;
    out.Get(2, 0) = -cz * sy + cy * sx * sz;
    out.Get(2, 1) = cy * cz * sx + sy * sz;
    out.Get(2, 2) = cx * cy;
}

void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    float e = Dot(from, to);
    // Near-parallel vectors have a cross product close to zero, and the general formula below
    // would divide by its squared length. The opposite case is split off for the same reason.
    if (e > 0.999999f)
    {
        out.SetIdentity();
        return;
    }

    if (e < -0.999999f)
    {
        // Half turn about an axis perpendicular to from: the basis (from, up, left) maps to
        // (−from, up, −left).
        Vector3f up(0.0f, from.z, -from.y);
        // When from lies almost along x, the first candidate is too short to normalize; (-z, 0, x)
        // is perpendicular to from as well and then has a length near 1.
        if (from.z * from.z + from.y * from.y < 0.000001f)
            up = Vector3f(-from.z, 0.0f, from.x);
        up = Normalize(up);
        Vector3f left = Cross(up, from);
        // Sum of three outer products. Applied to from, the up and left terms vanish because both
        // are perpendicular to it, leaving -from.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                out.Get(r, c) = -from[r] * from[c] + up[r] * up[c] - left[r] * left[c];
        return;
    }

    Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e², so h equals 1 / (1 + e); perpendicular vectors give h
    // = 1.
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x;
    float hvz = h * v.z;
    float hvxy = hvx * v.y;
    float hvxz = hvx * v.z;
    float hvyz = hvz * v.y;
    out.Get(0, 0) = e + hvx * v.x;
    out.Get(0, 1) = hvxy - v.z;
    out.Get(0, 2) = hvxz + v.y;
    out.Get(1, 0) = hvxy + v.z;
    out.Get(1, 1) = e + h * v.y * v.y;
    out.Get(1, 2) = hvyz - v.x;
    out.Get(2, 0) = hvxz - v.y;
    out.Get(2, 1) = hvyz + v.x;
    out.Get(2, 2) = e + hvz * v.z;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out)
{
    float forwardLength = Magnitude(forward);
    if (forwardLength < 0.00001f)
    {
        out->SetIdentity();
        return false;
    }
    Vector3f z = forward / forwardLength;
    Vector3f x = Cross(up, z);
    float xLength = Magnitude(x);
    // Catches an up vector that is zero as well as one parallel to forward, as both give no usable
    // right axis.
    if (xLength < 0.00001f)
    {
        out->SetIdentity();
        return false;
    }
    x = x / xLength;
    Vector3f y = Cross(z, x);
    // z and x are unit vectors at right angles, so y should have length 1 up to rounding; this
    // check comes before out is touched.
    if (std::fabs(SqrMagnitude(y) - 1.0f) > 0.000001f)
        return false;
    out->SetAxes(x, y, z);
    return true;
}
