/*
 * Carries the quaternion operations that are not inline: rotation building, interpolation,
 * inversion and Euler conversion, plus equality, hashing and text. The rotation work goes to
 * internal calls through CallForRecord. Euler angles are degrees for callers but radians at the
 * internal calls, so GetEulerAngles and EulerFromVector convert on the way out and in. The block
 * at the end registers the fields and methods with the managed runtime.
 */
#include "ScriptingAPI/Math/Quaternion.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/RecordCalls.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
Quaternion Quaternion::AngleAxis(float angleDegrees, const Vector3& axis)
{
    // The angle goes by value and the axis by address; the final Quaternion pointer receives the
    // result. The type list in the string must follow the same order.
    static Managed::InternalCall<void(float, Vector3*, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, angleDegrees, axis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to)
{
    // LookRotation uses the same C++ signature, so only the name in the string tells the two calls
    // apart; a mix-up would still compile.
    static Managed::InternalCall<void(Vector3*, Vector3*, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_FromToRotation(VornaEngine.Vector3&,VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, from, to);
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up)
{
    static Managed::InternalCall<void(Vector3*, Vector3*, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_LookRotation(VornaEngine.Vector3&,VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, forward, up);
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t)
{
    // t sits between the two inputs and the result, and is handed over without being clamped on
    // this side. Lerp differs only in the name it calls.
    static Managed::InternalCall<void(Quaternion*, Quaternion*, float, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_Slerp(VornaEngine.Quaternion&,VornaEngine.Quaternion&,System.Single,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, a, b, t);
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t)
{
    static Managed::InternalCall<void(Quaternion*, Quaternion*, float, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_Lerp(VornaEngine.Quaternion&,VornaEngine.Quaternion&,System.Single,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, a, b, t);
}

Quaternion Quaternion::Inverse(const Quaternion& q)
{
    static Managed::InternalCall<void(Quaternion*, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_Inverse(VornaEngine.Quaternion&,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, q);
}

// Gives radians that are not wrapped here; GetEulerAngles is the form that yields degrees in the
// usual range.
Vector3 Quaternion::Internal_ToEulerRad(const Quaternion& q)
{
    static Managed::InternalCall<void(Quaternion*, Vector3*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(VornaEngine.Quaternion&,VornaEngine.Vector3&)");
    return CallForRecord<Vector3>(s_Call, q);
}

Quaternion Quaternion::Internal_FromEulerRad(const Vector3& radians)
{
    static Managed::InternalCall<void(Vector3*, Quaternion*)> s_Call(
        "VornaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(VornaEngine.Vector3&,VornaEngine.Quaternion&)");
    return CallForRecord<Quaternion>(s_Call, radians);
}

Vector3 Quaternion::GetEulerAngles() const
{
    // Conversion has to come before wrapping, since the wrap limits are in degrees. A component of
    // -pi/2 becomes -90 and then 270.
    return WrapEulerAngles(Vector3::MultiplyByScalar(Internal_ToEulerRad(*this), Mathf::Rad2Deg));
}

Vector3 Quaternion::WrapEulerAngles(const Vector3& angles)
{
    // Works on a copy, so the caller's angles stay as they are.
    Vector3 wrapped = angles;
    for (int32_t i = 0; i < 3; ++i)
    {
        const float angle = wrapped.GetByIndex(i);
        // The limits lie slightly off 0 and 360, so a tiny negative rounding error stays near 0
        // instead of jumping to almost 360: -0.001 is kept, -10 becomes 350 and 359.999 becomes
        // about -0.001. At most one turn is added or removed, so -400 ends as -40. A NaN fails
        // both tests and is left alone.
        if (angle < -0.005729578f)
            wrapped.SetByIndex(i, angle + 360.0f);
        else if (angle > 359.99426f)
            wrapped.SetByIndex(i, angle - 360.0f);
    }
    return wrapped;
}

Quaternion Quaternion::EulerFromAngles(float x, float y, float z)
{
    return EulerFromVector(Vector3::Construct(x, y, z));
}

Quaternion Quaternion::EulerFromVector(const Vector3& degrees)
{
    // Scales all three components to radians first: 180 degrees is passed on as about 3.14159.
    return Internal_FromEulerRad(Vector3::MultiplyByScalar(degrees, Mathf::Deg2Rad));
}

bool Quaternion::EqualsObject(System::Object* other) const
{
    // An exact class match is required, and it must be settled before UnboxAs treats the object as
    // a Quaternion.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Quaternion>::Get())
        return false;
    const Quaternion& q = Managed::UnboxAs<Quaternion>(other);
    // Goes component by component, unlike OperatorEquals, which accepts any pair whose dot product
    // is above its threshold. Two nearly equal rotations can therefore match there and differ
    // here.
    return FloatEqualsObject(x, q.x) && FloatEqualsObject(y, q.y) && FloatEqualsObject(z, q.z) && FloatEqualsObject(w, q.w);
}

int32_t Quaternion::HashValue() const
{
    // Distinct shifts keep the hash dependent on which component holds which value; without them,
    // swapping x and y would leave it unchanged.
    return FloatBits(x) ^ (FloatBits(y) << 2) ^ (FloatBits(z) >> 2) ^ (FloatBits(w) >> 1);
}

Managed::Ref<System::String> Quaternion::FormatComponents() const
{
    // One decimal only, so different rotations can print alike: 0.7071 and 0.7 both show as 0.7.
    return FormatHelper::FormatBoxed("({0:F1}, {1:F1}, {2:F1}, {3:F1})",
                                     {Managed::Box(x), Managed::Box(y), Managed::Box(z), Managed::Box(w)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Quaternion, "VornaEngine", "Quaternion", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
    VORNA_FIELD(w).Public();
    // The methods registered under their own names are the ones that make internal calls; the
    // three overrides below take managed names instead.
    VORNA_METHOD(AngleAxis);
    VORNA_METHOD(FromToRotation);
    VORNA_METHOD(LookRotation);
    VORNA_METHOD(Slerp);
    VORNA_METHOD(Lerp);
    VORNA_METHOD(Inverse);
    VORNA_METHOD(Internal_ToEulerRad);
    VORNA_METHOD(Internal_FromEulerRad);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
