// 3×3 float matrix, column-major (row r, column c is element r + 3c), acting on column vectors.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    constexpr Matrix3x3f() : m_Data{1, 0, 0, 0, 1, 0, 0, 0, 1} {}
    explicit Matrix3x3f(const Matrix4x4f& m) { FromMatrix4x4(m); }

    float& Get(int row, int column) { return m_Data[row + 3 * column]; }
    float Get(int row, int column) const { return m_Data[row + 3 * column]; }
    float& operator[](int i) { return m_Data[i]; }
    float operator[](int i) const { return m_Data[i]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    // The upper-left 3×3 part of a 4×4 matrix.
    Matrix3x3f& FromMatrix4x4(const Matrix4x4f& m);
    Matrix3x3f& SetAxes(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Multiplies column i by component i.
    Matrix3x3f& Scale(const Vector3f& scale)
    {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                Get(r, c) *= scale[c];
        return *this;
    }
    // Rodrigues' rotation by angle (radians) about a unit axis.
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // Inline, as are the products below: the transform code calls them on every re-parenting.
    Matrix3x3f& Transpose()
    {
        Swap(0, 1);
        Swap(0, 2);
        Swap(1, 2);
        return *this;
    }
    float GetDeterminant() const
    {
        return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) - Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
               Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
    }
    // Inverse through the general 4×4 inverse; false (and a zero matrix) when singular.
    bool Invert();
    bool InvertTranspose();
    // this = this × other.
    Matrix3x3f& operator*=(const Matrix3x3f& other)
    {
        float temp[9];
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                temp[r + 3 * c] = Get(r, 0) * other.Get(0, c) + Get(r, 1) * other.Get(1, c) + Get(r, 2) * other.Get(2, c);
        for (int i = 0; i < 9; ++i)
            m_Data[i] = temp[i];
        return *this;
    }

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }
    Vector3f GetColumn(int c) const { return Vector3f(&m_Data[3 * c]); }

private:
    // Exchanges elements (r, c) and (c, r).
    void Swap(int r, int c)
    {
        const float kept = Get(r, c);
        Get(r, c) = Get(c, r);
        Get(c, r) = kept;
    }
};

// The product Ry·Rx·Rz of angles in radians (z applied first, then x, then y).
void EulerToMatrix(const Vector3f& euler, Matrix3x3f& out);
// Rotation taking unit vector from to unit vector to.
void FromToRotationMatrix(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);
// Columns right, up, forward. Fails (writing the identity) for a zero forward or one parallel to
// up; fails without writing when the result is not orthonormal.
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* out);
