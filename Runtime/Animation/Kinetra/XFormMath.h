// The algebra of Kinetra values: quaternions (x, y, z, w, Hamilton product, a × b applies b
// first), their rotation of vectors, and the xform product and inverse product the pose
// passes use. No renormalisation happens unless a function says so.
#pragma once

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/XForm.h"

namespace Kinetra
{
inline float3 operator+(const float3& a, const float3& b)
{
    return float3(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline float3 operator-(const float3& a, const float3& b)
{
    return float3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Component by component.
inline float3 operator*(const float3& a, const float3& b)
{
    return float3(a.x * b.x, a.y * b.y, a.z * b.z);
}

inline float3 operator*(const float3& a, float k)
{
    return float3(a.x * k, a.y * k, a.z * k);
}

inline float Dot(const float3& a, const float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline float3 Cross(const float3& a, const float3& b)
{
    return float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline float Length(const float3& a)
{
    return std::sqrt(Dot(a, a));
}

// A zero vector stays zero.
inline float3 Float3Normalize(const float3& v)
{
    const float length = Length(v);
    return length > 0.0f ? v * (1.0f / length) : v;
}

inline float4 QuatMul(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// All four components.
inline float4 Float4Add(const float4& a, const float4& b)
{
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}

inline float4 Float4Scale(const float4& a, float k)
{
    return float4(a.x * k, a.y * k, a.z * k, a.w * k);
}

inline float4 QuatConj(const float4& q)
{
    return float4(-q.x, -q.y, -q.z, q.w);
}

inline float QuatDot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Divides by the length of all four components; a zero quaternion stays zero.
inline float4 QuatNormalize(const float4& q)
{
    const float length = std::sqrt(QuatDot(q, q));
    if (length == 0.0f)
        return q;
    const float k = 1.0f / length;
    return float4(q.x * k, q.y * k, q.z * k, q.w * k);
}

// v + 2w·(u × v) + 2·u × (u × v), u the vector part of q.
inline float3 QuatRotate(const float4& q, const float3& v)
{
    const float3 u(q.x, q.y, q.z);
    const float3 uv = Cross(u, v);
    const float3 uuv = Cross(u, uv);
    return v + uv * (2.0f * q.w) + uuv * 2.0f;
}

// parent × child.
inline xform XFormMul(const xform& a, const xform& b)
{
    xform result;
    result.t = a.t + QuatRotate(a.q, a.s * b.t);
    result.q = QuatMul(a.q, b.q);
    result.s = a.s * b.s;
    return result;
}

// inverse(p) × g; a scale component below 1e-9 in magnitude counts as 1.
inline xform XFormInvMul(const xform& p, const xform& g)
{
    const auto inverse = [](float s) { return std::fabs(s) < 1e-9f ? 1.0f : FastReciprocal(s); };
    const float3 inv(inverse(p.s.x), inverse(p.s.y), inverse(p.s.z));
    const float4 conj = QuatConj(p.q);
    xform result;
    result.t = QuatRotate(conj, g.t - p.t) * inv;
    result.q = QuatMul(conj, g.q);
    result.s = g.s * inv;
    return result;
}
}
