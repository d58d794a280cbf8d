/*
 * Implements the four-float vector's indexing, length, interpolation, comparison, hash and text,
 * and registers the type with the managed runtime. The calculations run here without engine calls,
 * on top of the inline arithmetic of the header. The w component is treated like the other three
 * throughout, so it counts in lengths and in both kinds of equality.
 */
#include "ScriptingAPI/Math/Vector4.h"

#include <cmath>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/VectorConstants.h"

namespace VornaEngine
{
float Vector4::GetByIndex(int32_t index) const
{
    switch (index)
    {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        // Reached for negative indices as well as for 4 and above.
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector4 index: the index must be 0 to 3.");
    }
}

void Vector4::SetByIndex(int32_t index, float value)
{
    switch (index)
    {
        case 0: x = value; break;
        case 1: y = value; break;
        case 2: z = value; break;
        case 3: w = value; break;
        default: Managed::Raise<System::IndexOutOfRangeException>("Invalid Vector4 index: the index must be 0 to 3.");
    }
}

float Vector4::GetMagnitude() const
{
    return std::sqrt(GetSquaredMagnitude());
}

Vector4 Vector4::NormalizeVector(const Vector4& v)
{
    const float magnitude = v.GetMagnitude();
    // The length includes w: (1, 1, 1, 1) has length 2 and becomes 0.5 in each component.
    return magnitude > kVectorNormalizeThreshold ? DivideByScalar(v, magnitude) : GetZero();
}

Vector4 Vector4::LerpClamped(const Vector4& a, const Vector4& b, float t)
{
    const float u = Mathf::ClampToUnit(t);
    // Because u is clamped, a t of 1.5 stops at the far end: from 2 to 10 it gives 2 + 8 * 1 = 10,
    // not 14.
    return Vector4{a.x + (b.x - a.x) * u, a.y + (b.y - a.y) * u, a.z + (b.z - a.z) * u, a.w + (b.w - a.w) * u};
}

bool Vector4::OperatorEquals(const Vector4& a, const Vector4& b)
{
    // The limit applies to the squared distance: a gap of 0.000005 in one component squares to
    // 2.5e-11 and is equal, while 0.00002 gives 4e-10 and is not.
    return Subtract(a, b).GetSquaredMagnitude() < kVectorEqualityTolerance;
}

bool Vector4::OperatorNotEquals(const Vector4& a, const Vector4& b)
{
    return Subtract(a, b).GetSquaredMagnitude() >= kVectorEqualityTolerance;
}

bool Vector4::EqualsObject(System::Object* other) const
{
    // The null test has to come first, since the class is read through the pointer. The class must
    // be exactly this one, so a boxed Vector3 is never equal.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Vector4>::Get())
        return false;
    const Vector4& v = Managed::UnboxAs<Vector4>(other);
    return FloatEqualsObject(x, v.x) && FloatEqualsObject(y, v.y) && FloatEqualsObject(z, v.z) && FloatEqualsObject(w, v.w);
}

int32_t Vector4::HashValue() const
{
    // Each component is shifted differently, so equal components do not simply cancel out under
    // the exclusive or.
    return FloatBits(x) ^ (FloatBits(y) << 2) ^ (FloatBits(z) >> 2) ^ (FloatBits(w) >> 1);
}

Managed::Ref<System::String> Vector4::FormatComponents() const
{
    // One decimal is kept, so different vectors can give the same text; it is unsuitable for
    // comparing or storing values.
    return FormatHelper::FormatBoxed("({0:F1}, {1:F1}, {2:F1}, {3:F1})",
                                     {Managed::Box(x), Managed::Box(y), Managed::Box(z), Managed::Box(w)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Vector4, "VornaEngine", "Vector4", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(z).Public();
    VORNA_FIELD(w).Public();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
