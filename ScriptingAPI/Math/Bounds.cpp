/*
 * Implements the box's resizing, comparison, hashing and formatting on top of Vector3 operations.
 * Growing the box goes through SetMinMax, which turns corners back into center and extents.
 */
#include "ScriptingAPI/Math/Bounds.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/FormatHelper.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
Bounds Bounds::Construct(const Vector3& center, const Vector3& size)
{
    return Bounds{center, Vector3::MultiplyByScalar(size, 0.5f)};
}

void Bounds::SetMinMax(const Vector3& min, const Vector3& max)
{
    // With min 2 and max 6 on an axis, extents become 2 and center 4. The center uses the new
    // extents, so this line must come first, and min must not refer to this box's own extents.
    extents = Vector3::MultiplyByScalar(Vector3::Subtract(max, min), 0.5f);
    center = Vector3::Add(min, extents);
}

void Bounds::EncapsulatePoint(const Vector3& point)
{
    SetMinMax(Vector3::ComponentMin(GetMin(), point), Vector3::ComponentMax(GetMax(), point));
}

// Adding two opposite corners is enough, since the minimum and maximum are taken per axis.
void Bounds::EncapsulateBounds(const Bounds& other)
{
    EncapsulatePoint(Vector3::Subtract(other.center, other.extents));
    EncapsulatePoint(Vector3::Add(other.center, other.extents));
}

bool Bounds::OperatorEquals(const Bounds& a, const Bounds& b)
{
    return Vector3::OperatorEquals(a.center, b.center) && Vector3::OperatorEquals(a.extents, b.extents);
}

bool Bounds::EqualsObject(System::Object* other) const
{
    // The class must match exactly before unboxing; null gives false.
    if (other == nullptr || &other->GetClass() != &Managed::ClassOf<Bounds>::Get())
        return false;
    const Bounds& b = Managed::UnboxAs<Bounds>(other);
    return center.EqualsObject(Managed::Box(b.center).Get()) && extents.EqualsObject(Managed::Box(b.extents).Get());
}

int32_t Bounds::HashValue() const
{
    // The shift keeps equal hashes from cancelling: 5 and 5 give 5 ^ 20 = 17, not 0.
    return center.HashValue() ^ (extents.HashValue() << 2);
}

Managed::Ref<System::String> Bounds::FormatComponents() const
{
    return FormatHelper::FormatBoxed("({0}, {1})", {Managed::Box(center), Managed::Box(extents)});
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Bounds, "VornaEngine", "Bounds", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(center).Public();
    VORNA_FIELD(extents).Public();
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("ToString", FormatComponents).Override();
VORNA_CLASS_END
