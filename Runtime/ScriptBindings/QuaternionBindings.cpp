// Engine side of VornaEngine.Quaternion's internal calls. Euler angles are radians in rotation
// order 4 (a vector turned about z, then x, then y).
#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ScriptBindings/InterpolationFactor.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace QuaternionBindings
{
// The angle is in degrees, unlike the Euler calls below, and the axis may have any length that is
// not close to zero.
void INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis, Quaternionf* result)
{
    const float length = std::sqrt((axis->x * axis->x + axis->y * axis->y) + axis->z * axis->z);
    // Written as a negated "greater than" so that a NaN length also ends in the identity; a plain
    // "less than" test would let it through.
    if (!(length > 1e-6f))
    {
        *result = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
        return;
    }
    // Half the angle in radians. For 90 degrees: 0.25 + 0.25 = 0.5, times pi is 1.5708, and half
    // of that is 0.7854.
    const float half = ((angle / 360.0f) + (angle / 360.0f)) * 3.1415927f * 0.5f;
    float sine;
    float cosine;
    ::sincosf(half, &sine, &cosine);
    // Dividing the sine by the length normalises the axis in the same step. Axis (0, 2, 0) with
    // 180 degrees gives sine 1 and s = 0.5, so y becomes 1.
    const float s = sine / length;
    *result = Quaternionf(axis->x * s, axis->y * s, axis->z * s, cosine);
}

void INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to, Quaternionf* result)
{
    *result = QuaternionFromToRotation(*from, *to);
}

void INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* up, Quaternionf* result)
{
    *result = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    // The first attempt uses both forward and up. If it fails, the fallback below turns the z axis
    // onto forward and ignores up.
    if (LookRotationToQuaternion(*forward, *up, result))
        return;
    const float length = Magnitude(*forward);
    // Keeps the division by length below away from zero.
    if (length > 1e-5f)
    {
        Matrix3x3f rotation;
        FromToRotationMatrix(Vector3f(0.0f, 0.0f, 1.0f), *forward / length, rotation);
        *result = MatrixToQuaternion(rotation);
        return;
    }
    // A forward vector too short to give a direction is only logged. No exception is raised and no
    // new rotation is assigned on this path.
    LogMessage("Look rotation viewing vector is zero", 0, "", 82, kLogModeLog);
}

void INTERNAL_CALL_Slerp(const Quaternionf* a, const Quaternionf* b, float t, Quaternionf* result)
{
    *result = QuaternionSlerp(*a, *b, ClampInterpolationFactor(t));
}

// The shorter way (b negated when the dot product is negative), then normalised without a test
// for zero length: quaternions that cancel give non-finite values.
void INTERNAL_CALL_Lerp(const Quaternionf* a, const Quaternionf* inB, float t, Quaternionf* result)
{
    // Limited in the same way as for Slerp, before any blending.
    const float u = ClampInterpolationFactor(t);
    Quaternionf b = *inB;
    // A quaternion and its negative are the same rotation. With a = (0, 0, 0, 1) and b = (0, 0, 0,
    // -1) the dot product is -1, so b is flipped and the blend stays at a; unflipped, the two
    // would cancel at u = 0.5.
    if (((a->x * b.x + a->y * b.y) + a->z * b.z) + a->w * b.w < 0.0f)
        b = Quaternionf(-b.x, -b.y, -b.z, -b.w);
    const Quaternionf r(a->x + (b.x - a->x) * u, a->y + (b.y - a->y) * u, a->z + (b.z - a->z) * u, a->w + (b.w - a->w) * u);
    // Blending component by component shortens the result, hence the division: halfway from (0, 0,
    // 0, 1) to (1, 0, 0, 0) is (0.5, 0, 0, 0.5) with length 0.7071, which becomes (0.7071, 0, 0,
    // 0.7071).
    const float length = std::sqrt(((r.y * r.y + r.x * r.x) + r.z * r.z) + r.w * r.w);
    *result = Quaternionf(r.x / length, r.y / length, r.z / length, r.w / length);
}

// The conjugate, which is the inverse only of a unit quaternion.
void INTERNAL_CALL_Inverse(const Quaternionf* q, Quaternionf* result)
{
    *result = Quaternionf(-q->x, -q->y, -q->z, q->w);
}

void INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* q, Vector3f* result)
{
    // The input need not be a unit quaternion. One that is almost zero is read as the identity,
    // which avoids dividing by a vanishing length.
    const float length = std::sqrt(((q->x * q->x + q->y * q->y) + q->z * q->z) + q->w * q->w);
    const Quaternionf unit = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)
                                            : Quaternionf(q->x / length, q->y / length, q->z / length, q->w / length);
    *result = QuaternionToEuler(unit, kOrderYXZ);
}

// Must use the same rotation order as INTERNAL_CALL_Internal_ToEulerRad, or angles would not
// survive the way there and back.
void INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* radians, Quaternionf* result)
{
    *result = EulerToQuaternion(*radians, kOrderYXZ);
}
}

// Each name keeps its INTERNAL_CALL_ prefix, since the text has to equal the name the managed side
// looks up.
void RegisterQuaternionBindings()
{
    using namespace QuaternionBindings;
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_AngleAxis", reinterpret_cast<const void*>(&INTERNAL_CALL_AngleAxis));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_FromToRotation",
                         reinterpret_cast<const void*>(&INTERNAL_CALL_FromToRotation));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_LookRotation", reinterpret_cast<const void*>(&INTERNAL_CALL_LookRotation));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&INTERNAL_CALL_Slerp));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Lerp", reinterpret_cast<const void*>(&INTERNAL_CALL_Lerp));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&INTERNAL_CALL_Inverse));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
                         reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_ToEulerRad));
    RegisterInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
                         reinterpret_cast<const void*>(&INTERNAL_CALL_Internal_FromEulerRad));
}
