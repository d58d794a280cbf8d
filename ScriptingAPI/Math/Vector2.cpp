/*
 * Implements indexed access, length, normalisation, angle, interpolation, comparison and text for
 * a two-component vector. AngleBetween builds on NormalizeVector, which in turn relies on
 * GetMagnitude. There are two notions of equality: the operators accept a small distance, while
 * EqualsObject compares each component and belongs with HashValue.
 */
#include "ScriptingAPI/Math/Vector2.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
float Vector2::GetByIndex(int32_t index) const
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        // Any index other than 0 or 1, negative ones included, ends here.
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector2 index: the index must be 0 to 1.");
    }
}

void Vector2::SetByIndex(int32_t index, float value)
{
    switch (index)
    {
        case 0: x = value; break;
        case 1: y = value; break;
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector2 index: the index must be 0 to 1.");
    }
}

float Vector2::GetMagnitude() const
{
    return std::sqrt(GetSquaredMagnitude());
}

Vector2 Vector2::NormalizeVector(const Vector2& v)
{
    const float magnitude = v.GetMagnitude();
    // Vectors at or below the threshold become zero, which avoids dividing by a zero or tiny
    // length.
    return magnitude > kVectorNormalizeThreshold ? DivideByScalar(v, magnitude) : GetZero();
}

float Vector2::AngleBetween(const Vector2& a, const Vector2& b)
{
    // Rounding can push the dot product of two unit vectors just past 1, where the arc cosine is
    // undefined, hence the clamp. A zero vector gives a dot product of 0 and so 90 degrees.
    const float c = Mathf::ClampFloat(Dot(NormalizeVector(a), NormalizeVector(b)), -1.0f, 1.0f);
    return Mathf::AcosFloat(c) * Mathf::Rad2Deg;
}

Vector2 Vector2::LerpClamped(const Vector2& a, const Vector2& b, float t)
{
    // Keeps the result between a and b: t = 1.5 is treated as 1, and t = 0.25 from (0, 10) to (10,
    // 20) gives (2.5, 12.5).
    const float u = Mathf::ClampToUnit(t);
    return Vector2{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u};
}

bool Vector2::OperatorEquals(const Vector2& a, const Vector2& b)
{
    // The tolerance is compared with a squared distance, which saves the square root.
    return Subtract(a, b).GetSquaredMagnitude() < kVectorEqualityTolerance;
}

bool Vector2::OperatorNotEquals(const Vector2& a, const Vector2& b)
{
    // Not written as a negation of OperatorEquals: with a NaN component both comparisons are
    // false.
    return Subtract(a, b).GetSquaredMagnitude() >= kVectorEqualityTolerance;
}

bool Vector2::EqualsObject(System::Object* other) const
{
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Vector2>::Get())
        return false;
    const Vector2& v = Managed::UnboxAs<Vector2>(other);
    // No distance tolerance here, so vectors equal under the operator may differ.
    return FloatEqualsObject(x, v.x) && FloatEqualsObject(y, v.y);
}

int32_t Vector2::HashValue() const
{
    // The shift keeps (1, 2) and (2, 1) from sharing a hash by symmetry.
    return FloatBits(x) ^ (FloatBits(y) << 2);
}

Managed::Ref<System::String> Vector2::FormatComponents() const
{
    return FormatHelper::FormatBoxed("({0:F1}, {1:F1})", {Managed::Box(x), Managed::Box(y)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Vector2, "VornaEngine", "Vector2", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
