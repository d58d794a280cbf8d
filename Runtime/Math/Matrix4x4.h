// 4×4 float matrix, column-major (row r, column c is element r + 4c); translation in 12, 13, 14.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
struct Quaternionf;

class Matrix4x4f
{
public:
    float m_Data[16];

    // The identity, usable in constant initialisation (so identity is ready before any other
    // static initialiser runs).
    constexpr Matrix4x4f() : m_Data{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3x3f& m) { FromMatrix3x3(m); }

    float& Get(int row, int column) { return m_Data[row + 4 * column]; }
    float Get(int row, int column) const { return m_Data[row + 4 * column]; }
    float& operator[](int i) { return m_Data[i]; }
    float operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetBasisAndTranslation(const Vector3f& origin, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& FromMatrix3x3(const Matrix3x3f& m);

    // Multiplies columns 0, 1, 2 by x, y, z.
    Matrix4x4f& Scale(const Vector3f& scale);
    // Post-multiplies a translation: column 3 += M·(x, y, z, 0).
    Matrix4x4f& Translate(const Vector3f& translation);
    // this = this × other, each element a fused multiply-add chain.
    Matrix4x4f& Multiply(const Matrix4x4f& other);
    Matrix4x4f& Transpose();

    double GetDeterminant() const;
    // General inverse into out (which may be this); false and a zero matrix when singular.
    bool Invert(Matrix4x4f& out) const;
    // Inverse of an affine matrix; false and a zero matrix when nearly singular.
    bool InvertAffine(Matrix4x4f& out) const;

    Matrix4x4f& SetTR(const Vector3f& translation, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& translation, const Quaternionf& rotation, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& translation, const Quaternionf& rotation);

    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotanHalfFov, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float bottom, float top, float zNear, float zFar);
    // Replaces the depth range of a projection, keeping field of view and off-centre shift.
    void AdjustDepthRange(float previousNear, float newNear, float newFar);

    // 0 unit scale, 1 uniform scale, 2 non-uniform scale.
    int ClassifyScale(float epsilon) const;
    float GetAxisXLength() const;

    Vector3f GetAxisX() const { return Vector3f(&m_Data[0]); }
    Vector3f GetAxisY() const { return Vector3f(&m_Data[4]); }
    Vector3f GetAxisZ() const { return Vector3f(&m_Data[8]); }
    Vector3f GetPosition() const { return Vector3f(&m_Data[12]); }

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }

    static const Matrix4x4f identity;

    static const char* GetTypeString() { return "Matrix4x4f"; }
    // Serialized row by row: "e00", "e01", … "e33" ("eRC" is row R, column C).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {
            "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
            "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(m_Data[row + 4 * column], kNames[row * 4 + column]);
    }
};

// out = a × b for affine matrices (upper three rows); the bottom row of out is 0, 0, 0, 1.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
bool CompareApproximatelyMatrix(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

void TransformDirections3x3(const Matrix4x4f& m, int count, const Vector3f* in, Vector3f* out);
// Strides in bytes.
void TransformDirections3x3Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
void TransformPoints3x4Strided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
