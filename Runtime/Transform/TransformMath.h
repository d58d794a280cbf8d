// The small pieces of quaternion and matrix arithmetic the transform code shares. Every
// expression is evaluated in the written order, so results are bit-exact across builds.
#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

namespace TransformMath
{
// 1 or -1 from the sign bit (-0 counts as negative).
inline float Sign(float value)
{
    return std::signbit(value) ? -1.0f : 1.0f;
}

inline Vector3f SignVector(const Vector3f& scale)
{
    return Vector3f(Sign(scale.x), Sign(scale.y), Sign(scale.z));
}

// q with each of x, y, z negated when exactly one of the other two scale components is negative.
inline Quaternionf Mirror(const Quaternionf& q, const Vector3f& scale)
{
    const bool nx = std::signbit(scale.x);
    const bool ny = std::signbit(scale.y);
    const bool nz = std::signbit(scale.z);
    return Quaternionf(ny != nz ? -q.x : q.x, nx != nz ? -q.y : q.y, nx != ny ? -q.z : q.z, q.w);
}

// q divided by its length, or the identity when the length is (nearly) zero.
inline Quaternionf NormalizeRotation(const Quaternionf& q)
{
    const float s = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!(s > 1e-30f))
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    const float length = std::sqrt(s);
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// R(q)·diag(scale).
inline Matrix3x3f RotationScale(const Quaternionf& q, const Vector3f& scale)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    m.Scale(scale);
    return m;
}

#if defined(__SSE2__)
namespace Detail
{
// Column c of m in lanes 0-2 (lane 3 zero); no read past the matrix's nine floats.
inline __m128 Column(const Matrix3x3f& m, int c)
{
    const float* p = &m.m_Data[3 * c];
    return _mm_setr_ps(p[0], p[1], p[2], 0.0f);
}
}
#endif

// a·b, each element summed in the order Matrix3x3f's product sums it, so that the two agree bit
// for bit: (a(r,0)·b(0,c) + a(r,1)·b(1,c)) + a(r,2)·b(2,c). With SSE2 a column of the product is
// one lane-wise run of those same products and sums; otherwise it is written out element by
// element (the looped product stays a loop at -O2).
inline Matrix3x3f Multiply(const Matrix3x3f& a, const Matrix3x3f& b)
{
#if defined(__SSE2__)
    const __m128 a0 = Detail::Column(a, 0);
    const __m128 a1 = Detail::Column(a, 1);
    const __m128 a2 = Detail::Column(a, 2);
    alignas(16) float columns[12];
    for (int c = 0; c < 3; ++c)
    {
        const __m128 sum = _mm_add_ps(_mm_mul_ps(a0, _mm_set1_ps(b.Get(0, c))), _mm_mul_ps(a1, _mm_set1_ps(b.Get(1, c))));
        _mm_store_ps(&columns[4 * c], _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(b.Get(2, c)))));
    }
    Matrix3x3f result;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            result.Get(r, c) = columns[4 * c + r];
    return result;
#else
    const auto element = [&](int row, int column) {
        return a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) + a.Get(row, 2) * b.Get(2, column);
    };
    Matrix3x3f result;
    result.Get(0, 0) = element(0, 0);
    result.Get(1, 0) = element(1, 0);
    result.Get(2, 0) = element(2, 0);
    result.Get(0, 1) = element(0, 1);
    result.Get(1, 1) = element(1, 1);
    result.Get(2, 1) = element(2, 1);
    result.Get(0, 2) = element(0, 2);
    result.Get(1, 2) = element(1, 2);
    result.Get(2, 2) = element(2, 2);
    return result;
#endif
}

// Inverse by cofactors; the identity when |det| < 1e-30.
inline Matrix3x3f InverseOrIdentity(const Matrix3x3f& m)
{
    Matrix3x3f inverse;
    const float det = m.GetDeterminant();
    if (std::fabs(det) < 1e-30f)
        return inverse;
    inverse.Get(0, 0) = (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) / det;
    inverse.Get(0, 1) = (m.Get(0, 2) * m.Get(2, 1) - m.Get(0, 1) * m.Get(2, 2)) / det;
    inverse.Get(0, 2) = (m.Get(0, 1) * m.Get(1, 2) - m.Get(0, 2) * m.Get(1, 1)) / det;
    inverse.Get(1, 0) = (m.Get(1, 2) * m.Get(2, 0) - m.Get(1, 0) * m.Get(2, 2)) / det;
    inverse.Get(1, 1) = (m.Get(0, 0) * m.Get(2, 2) - m.Get(0, 2) * m.Get(2, 0)) / det;
    inverse.Get(1, 2) = (m.Get(0, 2) * m.Get(1, 0) - m.Get(0, 0) * m.Get(1, 2)) / det;
    inverse.Get(2, 0) = (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0)) / det;
    inverse.Get(2, 1) = (m.Get(0, 1) * m.Get(2, 0) - m.Get(0, 0) * m.Get(2, 1)) / det;
    inverse.Get(2, 2) = (m.Get(0, 0) * m.Get(1, 1) - m.Get(0, 1) * m.Get(1, 0)) / det;
    return inverse;
}

// R(q)ᵀ·v.
inline Vector3f InverseRotate(const Quaternionf& q, const Vector3f& v)
{
    return RotateVectorByQuat(Conjugate(q), v);
}
}
