/*
 * Implements the three-float vector's larger operations and registers the type with the managed
 * runtime. Most of the arithmetic is done here from the small inline functions of the header,
 * while Slerp and the orthonormalising call pass addresses to the engine through internal calls.
 * The damped step builds on LimitLength and keeps its state in the caller's velocity. Two notions
 * of equality live side by side: the operators tolerate a small distance, while EqualsObject,
 * registered as Equals, compares component by component.
 */
#include "ScriptingAPI/Math/Vector3.h"

#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
void Vector3::SetComponents(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

float Vector3::GetByIndex(int32_t index) const
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        // No value is returned after this call, so the function depends on Raise not coming back.
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector3 index: the index must be 0 to 2.");
    }
}

void Vector3::SetByIndex(int32_t index, float value)
{
    switch (index)
    {
        case 0: x = value; break;
        case 1: y = value; break;
        case 2: z = value; break;
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector3 index: the index must be 0 to 2.");
    }
}

void Vector3::ScaleInPlace(const Vector3& b)
{
    // Each component reads only its own counterpart, so scaling a vector by itself works and
    // squares each component.
    x = x * b.x;
    y = y * b.y;
    z = z * b.z;
}

Vector3 Vector3::ComponentMin(const Vector3& a, const Vector3& b)
{
    // Taken per component, so the result may be neither input: (1, 5, 2) and (3, 4, 2) give (1, 4,
    // 2).
    return Vector3{Mathf::MinFloat(a.x, b.x), Mathf::MinFloat(a.y, b.y), Mathf::MinFloat(a.z, b.z)};
}

Vector3 Vector3::ComponentMax(const Vector3& a, const Vector3& b)
{
    return Vector3{Mathf::MaxFloat(a.x, b.x), Mathf::MaxFloat(a.y, b.y), Mathf::MaxFloat(a.z, b.z)};
}

Vector3 Vector3::LimitLength(const Vector3& v, float maxLength)
{
    // Comparing squares avoids the square root when the vector is short enough. For (3, 4, 0) and
    // a limit of 2, 25 > 4, so the result is (0.6, 0.8, 0) times 2, or (1.2, 1.6, 0). An infinite
    // limit returns v unchanged.
    return v.GetSquaredMagnitude() > maxLength * maxLength ? MultiplyByScalar(NormalizeVector(v), maxLength) : v;
}

Vector3 Vector3::ProjectOnto(const Vector3& v, const Vector3& normal)
{
    const float squared = normal.GetSquaredMagnitude();
    // A normal of almost no length has no usable direction, and dividing by its squared length
    // would give huge values or NaN.
    if (squared < Mathf::Epsilon)
        return GetZero();
    const float d = Dot(v, normal);
    // Dividing by the squared length means the normal need not be of unit length: v = (2, 3, 0) on
    // (0, 2, 0) has d = 6 and squared = 4, giving (0, 3, 0).
    return Vector3{normal.x * d / squared, normal.y * d / squared, normal.z * d / squared};
}

float Vector3::AngleBetween(const Vector3& a, const Vector3& b)
{
    // Rounding can push the dot product of two unit vectors slightly past 1, where the arc cosine
    // would be NaN.
    const float c = Mathf::ClampFloat(Dot(NormalizeVector(a), NormalizeVector(b)), -1.0f, 1.0f);
    return Mathf::AcosFloat(c) * Mathf::Rad2Deg;
}

Vector3 Vector3::LerpClamped(const Vector3& a, const Vector3& b, float t)
{
    const float u = Mathf::ClampToUnit(t);
    return Vector3{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u};
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t)
{
    // Initialised on the first call and reused afterwards. The signature text and the pointer
    // types beside it describe the same parameters and must change together.
    static Managed::InternalCall<void(Vector3*, Vector3*, float, Vector3*)> s_Call(
        "VornaEngine.Vector3::INTERNAL_CALL_Slerp(VornaEngine.Vector3&,VornaEngine.Vector3&,System.Single,VornaEngine.Vector3&)");
    return CallForRecord<Vector3>(s_Call, a, b, t);
}

void Vector3::Internal_OrthoNormalize2(Vector3& normal, Vector3& tangent)
{
    static Managed::InternalCall<void(Vector3*, Vector3*)> s_Call(
        "VornaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2(VornaEngine.Vector3&,VornaEngine.Vector3&)");
    s_Call(&normal, &tangent);
}

Vector3 Vector3::CriticallyDampedStep(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                                      float maxSpeed, float deltaTime)
{
    // The floor keeps omega finite: with a smoothTime of 0 it is 2 / 0.0001, or 20000.
    smoothTime = Mathf::MaxFloat(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A cheap approximation of exp(-x). For x = 1 the divisor is 1 + 1 + 0.48 + 0.235 = 2.715,
    // giving about 0.368.
    const float decay = 1.0f / (((1.0f + x) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const Vector3 change = LimitLength(Subtract(current, target), maxSpeed * smoothTime);
    const Vector3 limitedTarget = Subtract(current, change);
    const Vector3 temp = MultiplyByScalar(Add(velocity, MultiplyByScalar(change, omega)), deltaTime);
    // Must follow the line above, since temp is computed from the velocity as it was before this
    // step.
    velocity = MultiplyByScalar(Subtract(velocity, MultiplyByScalar(temp, omega)), decay);
    const Vector3 out = Add(limitedTarget, MultiplyByScalar(Add(change, temp), decay));
    const Vector3 toTarget = Subtract(target, current);
    const Vector3 past = Subtract(out, target);
    // A positive dot product means the step went past the target. Moving from 0 to 10 and landing
    // on 10.5 gives 10 * 0.5 = 5, so the target itself is returned.
    if ((toTarget.x * past.x + toTarget.y * past.y) + toTarget.z * past.z > 0.0f)
    {
        // Settled on the target; a zero step leaves no speed behind (not 0/0).
        velocity = deltaTime != 0.0f ? DivideByScalar(Subtract(target, target), deltaTime) : GetZero();
        return target;
    }
    return out;
}

Vector3 Vector3::CriticallyDampedStepPerFrame(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime)
{
    // The infinite speed switches the cap off. The time step is read from Time at each call, so
    // two calls in one frame advance the motion twice.
    return CriticallyDampedStep(current, target, velocity, smoothTime, std::numeric_limits<float>::infinity(), Time::GetDeltaTime());
}

bool Vector3::OperatorEquals(const Vector3& a, const Vector3& b)
{
    return Subtract(a, b).GetSquaredMagnitude() < kVectorEqualityTolerance;
}

bool Vector3::OperatorNotEquals(const Vector3& a, const Vector3& b)
{
    // Not the same as negating OperatorEquals: a negation would answer true for NaN.
    return Subtract(a, b).GetSquaredMagnitude() >= kVectorEqualityTolerance;
}

bool Vector3::EqualsObject(System::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Vector3>::Get())
        return false;
    const Vector3& v = Managed::UnboxAs<Vector3>(other);
    return FloatEqualsObject(x, v.x) && FloatEqualsObject(y, v.y) && FloatEqualsObject(z, v.z);
}

int32_t Vector3::HashValue() const
{
    // The shifts make position count: (1, 0, 0) hashes to 0x3F800000, (0, 1, 0) to 0xFE000000 and
    // (0, 0, 1) to 0x0FE00000.
    return FloatBits(x) ^ (FloatBits(y) << 2) ^ (FloatBits(z) >> 2);
}

Managed::Ref<System::String> Vector3::FormatComponents() const
{
    return FormatHelper::FormatBoxed("({0:F1}, {1:F1}, {2:F1})", {Managed::Box(x), Managed::Box(y), Managed::Box(z)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Vector3, "VornaEngine", "Vector3", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
    VORNA_METHOD(Slerp);
    VORNA_METHOD(Internal_OrthoNormalize2);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
