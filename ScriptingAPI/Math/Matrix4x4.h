// VornaEngine.Matrix4x4: sixteen 32-bit floats, column-major (element row + column * 4);
// products multiply column vectors from the left. Inverse, transpose and TRS composition are
// internal calls.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
struct Matrix4x4
{
    // Element mRC is row R, column C; stored column by column.
    float m00, m10, m20, m30;
    float m01, m11, m21, m31;
    float m02, m12, m22, m32;
    float m03, m13, m23, m33;

    // The sixteen elements in storage order.
    float* Elements() { return &m00; }
    const float* Elements() const { return &m00; }

    static Matrix4x4 GetIdentity();
    // Element 0..15; any other index raises IndexOutOfRangeException and changes nothing.
    float GetByIndex(int32_t index) const;
    void SetByIndex(int32_t index, float value);
    // A bad (row, column) pair is reported as a bad index.
    float GetElement(int32_t row, int32_t column) const { return GetByIndex(row + column * 4); }
    void SetElement(int32_t row, int32_t column, float value) { SetByIndex(row + column * 4, value); }
    Vector4 GetColumn(int32_t column) const;
    void SetRow(int32_t row, const Vector4& v);

    static Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
    static Vector4 MultiplyVector4(const Matrix4x4& m, const Vector4& v);
    // Divides by the projective w through its reciprocal, with no test for w = 0.
    static Vector3 TransformPointProjective(const Matrix4x4& m, const Vector3& p);
    static Vector3 TransformPointAffine(const Matrix4x4& m, const Vector3& p);
    static Vector3 TransformDirection3x3(const Matrix4x4& m, const Vector3& d);

    // The all-zero matrix for a singular one.
    static Matrix4x4 InverseOf(const Matrix4x4& m);
    Matrix4x4 GetInverse() const { return InverseOf(*this); }
    static Matrix4x4 TransposeOf(const Matrix4x4& m);
    Matrix4x4 Transpose() const { return TransposeOf(*this); }
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SetTRSInPlace(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

    bool EqualsObject(System::Object* other) const;
    int32_t HashValue() const;
    Managed::Ref<System::String> FormatElements() const;

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) { return Multiply(a, b); }
    friend Vector4 operator*(const Matrix4x4& m, const Vector4& v) { return MultiplyVector4(m, v); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Matrix4x4)
