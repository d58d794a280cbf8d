/*
 * Converts between three muscle values and a node's local rotation. Going forward, the values
 * become a rotation q in the joint frame, composed as the axes' type says, and the result is PreQ
 * × q × conj(PostQ). RotationToMuscles takes the same steps backwards: it strips PreQ and PostQ,
 * splits the rotation into angles and divides them by the limits. A node without axes skips all
 * this, and its values are the half-angle tangents q.xyz / q.w. A change to one direction needs
 * the matching change in the other.
 */
#include "Runtime/Animation/Kinetra/MuscleRotation.h"

#include <cmath>

#include "Runtime/Animation/Kinetra/FastMath.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Kinetra/XFormMath.h"

namespace Kinetra
{
namespace
{
// Below this |w| the tangent form divides by it instead.
constexpr float kSmallW = 1e-6f;
// Compared with the squared sine of y, so one test covers both poles; it takes effect within about
// 0.12 degrees of ±90 degrees.
constexpr float kGimbalSine2 = 0.9999959f;

// Indexed by EulerOrder, so the rows must stay in the order of the enumerators.
const EulerSigns kEulerSigns[kEulerOrderCount] = {
    {float4(1, 1, 1, 1), float4(-1, 1, -1, 1)}, {float4(1, 1, 1, 1), float4(1, 1, -1, -1)}, {float4(1, -1, 1, 1), float4(-1, 1, 1, 1)},
    {float4(1, 1, 1, 1), float4(-1, 1, 1, -1)}, {float4(1, -1, 1, 1), float4(1, 1, -1, 1)}, {float4(1, -1, 1, 1), float4(1, 1, 1, -1)},
};

// A half turn has w = 0; the tangent then becomes large, v × 1e6, but stays finite.
float DivideByW(float v, float w)
{
    return v / (std::fabs(w) < kSmallW ? kSmallW : w);
}

float4 Mul(const float4& a, const float4& b)
{
    return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
}

// The x, y, z angles of q = qz × qy × qx; at the gimbal pole z is 0 and x takes the rest.
float3 EulerXYZFromQuat(const float4& q)
{
    const float sine = 2.0f * (q.w * q.y - q.x * q.z);
    // Rounding can push the sine slightly past ±1, outside the range where an arcsine exists.
    const float clamped = sine > 1.0f ? 1.0f : (sine < -1.0f ? -1.0f : sine);
    const float y = FastAsin(clamped);
    // At the pole x and z turn about the same axis and the general formulas would take the
    // arctangent of two values near 0.
    if (clamped * clamped >= kGimbalSine2)
        return float3(FastAtan2(2.0f * (q.w * q.x - q.y * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)), y, 0.0f);
    const float x = FastAtan2(2.0f * (q.y * q.z + q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    const float z = FastAtan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    return float3(x, y, z);
}
}

float MuscleToAngle(float value, float minimum, float maximum)
{
    if (value < 0.0f)
        return minimum < 0.0f ? value * -minimum : (minimum > 0.0f ? value : 0.0f);
    return maximum > 0.0f ? value * maximum : (maximum < 0.0f ? value : 0.0f);
}

// Mirrors MuscleToAngle case by case; a limit of 0 returns 0 instead of dividing by it.
float AngleToMuscle(float angle, float minimum, float maximum)
{
    if (angle < 0.0f)
        return minimum < 0.0f ? angle / -minimum : (minimum > 0.0f ? angle : 0.0f);
    return maximum > 0.0f ? angle / maximum : (maximum < 0.0f ? angle : 0.0f);
}

// Into [−π, π], then halved and kept inside the tangent's range.
float HalfAngleTangent(float angle, float sign)
{
    // Working on |angle| lets trunc act as a floor and treats both directions alike. For 3π/2 the
    // sum is 5π/2, which wraps to π/2 and then −π/2, so the tangent is −1.
    float a = std::fabs(angle) + kPi;
    a = a - std::trunc(a / kTwoPi) * kTwoPi - kPi;
    a = angle < 0.0f ? -a : a;
    float half = a * 0.5f;
    half = half > kLargestHalfAngle ? kLargestHalfAngle : (half < -kLargestHalfAngle ? -kLargestHalfAngle : half);
    const float t = FastTan(half);
    return sign < 0.0f ? -t : t;
}

float3 RotationTangents(const float4& q)
{
    return float3(DivideByW(q.x, q.w), DivideByW(q.y, q.w), DivideByW(q.z, q.w));
}

const EulerSigns& GetEulerSigns(EulerOrder order)
{
    return kEulerSigns[order];
}

float4 QuatFromEuler(const float3& angles, EulerOrder order)
{
    // Half of each angle, in turns: π becomes 0.25.
    const float3 turns = angles * (0.5f * kInverseTwoPi);
    const float cx = CosTurns(turns.x), sx = SinTurns(turns.x);
    const float cy = CosTurns(turns.y), sy = SinTurns(turns.y);
    const float cz = CosTurns(turns.z), sz = SinTurns(turns.z);
    const EulerSigns& signs = kEulerSigns[order];
    return Float4Add(Float4Scale(Mul(signs.m_First, float4(sx * cz, sx * sz, cx * sz, cx * cz)), cy),
                     Float4Scale(Mul(signs.m_Second, float4(cx * sz, cx * cz, sx * cz, sx * sz)), sy));
}

float4 QuatFromEulerXYZ(const float3& angles)
{
    return QuatFromEuler(angles, kEulerXYZ);
}

float4 MusclesToRotation(const Skeleton& skeleton, const float3& values, int32_t node)
{
    return AxesMusclesToRotation(NodeAxes(skeleton, node), values);
}

float4 AxesMusclesToRotation(const Axes* axes, const float3& values)
{
    if (axes == nullptr)
        return QuatNormalize(float4(values.x, values.y, values.z, 1.0f));
    float4 q;
    if (axes->m_Type == 3)
        q = QuatFromEulerXYZ(values);
    else
    {
        const Limit& limit = axes->m_Limit;
        const float tx = HalfAngleTangent(MuscleToAngle(values.x, limit.m_Min.x, limit.m_Max.x), axes->m_Sgn.x);
        const float ty = HalfAngleTangent(MuscleToAngle(values.y, limit.m_Min.y, limit.m_Max.y), axes->m_Sgn.y);
        const float tz = HalfAngleTangent(MuscleToAngle(values.z, limit.m_Min.z, limit.m_Max.z), axes->m_Sgn.z);
        // Type 1 is the product (0, ty, tz, 1) × (tx, 0, 0, 1), the swing times the twist, written
        // out; type 2 is the same product in reverse order. Both keep w at 1, so normalizing is
        // all that remains.
        if (axes->m_Type == 1)
            q = QuatNormalize(float4(tx, ty + tx * tz, tz - tx * ty, 1.0f));
        else if (axes->m_Type == 2)
            q = QuatNormalize(float4(tx, ty - tx * tz, tz + tx * ty, 1.0f));
        else
            q = QuatNormalize(float4(tx, ty, tz, 1.0f));
    }
    return QuatNormalize(QuatMul(QuatMul(axes->m_PreQ, q), QuatConj(axes->m_PostQ)));
}

void MuscleToLocalRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float3& values, int32_t node)
{
    localPose.m_X.Get()[node].q = MusclesToRotation(skeleton, values, node);
}

float4 RotationToMuscles(const Skeleton& skeleton, const float4& rotation, int32_t node)
{
    const Axes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        const float3 t = RotationTangents(rotation);
        return float4(t.x, t.y, t.z, 0.0f);
    }
    // Undoes the framing of AxesMusclesToRotation, leaving the rotation q in the joint frame.
    const float4 framed = QuatNormalize(QuatMul(QuatMul(QuatConj(axes->m_PreQ), rotation), axes->m_PostQ));
    float3 angles;
    if (axes->m_Type == 3)
        angles = EulerXYZFromQuat(framed);
    else
    {
        float3 t = RotationTangents(framed);
        // Solves the type 1 and 2 products for the swing. For type 1, tangents (1, 0.5, 0) compose
        // to (1, 0.5, −0.5); here k is 0.5, y gives (0.5 + 0.5) × 0.5 = 0.5 and z gives 0 again.
        const float k = 1.0f / (1.0f + t.x * t.x);
        if (axes->m_Type == 1)
            t = float3(t.x, (t.y - t.z * t.x) * k, (t.z + t.y * t.x) * k);
        else if (axes->m_Type == 2)
            t = float3(t.x, (t.y + t.z * t.x) * k, (t.z - t.y * t.x) * k);
        const float3& sign = axes->m_Sgn;
        // The sign is its own inverse, so applying it again removes the one HalfAngleTangent put
        // in.
        angles = float3(2.0f * FastAtan2(sign.x < 0.0f ? -t.x : t.x, 1.0f), 2.0f * FastAtan2(sign.y < 0.0f ? -t.y : t.y, 1.0f),
                        2.0f * FastAtan2(sign.z < 0.0f ? -t.z : t.z, 1.0f));
    }
    const Limit& limit = axes->m_Limit;
    return float4(AngleToMuscle(angles.x, limit.m_Min.x, limit.m_Max.x), AngleToMuscle(angles.y, limit.m_Min.y, limit.m_Max.y),
                  AngleToMuscle(angles.z, limit.m_Min.z, limit.m_Max.z), 0.0f);
}

float4 LocalRotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node)
{
    return RotationToMuscles(skeleton, localPose.m_X.Get()[node].q, node);
}
}
