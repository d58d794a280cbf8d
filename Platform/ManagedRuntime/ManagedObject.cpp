/*
 * Registers the root class's virtual methods and gives objects identity semantics: equality and
 * hash both follow the address, so they agree for a class that overrides neither.
 */
#include "Platform/ManagedRuntime/ManagedObject.h"

#include <cstdint>

#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(System::Object, "System", "Object", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_NAMED_METHOD("GetHashCode", GetHashCode).Virtual();
    VORNA_NAMED_METHOD("Equals", Equals).Virtual();
    VORNA_NAMED_METHOD("Finalize", Finalize).Virtual();
VORNA_CLASS_END

namespace System
{
Object::~Object() = default;

int32_t Object::GetHashCode() const
{
    // Identity: objects are 16-byte aligned and never move.
    const uint64_t address = reinterpret_cast<uintptr_t>(this) >> 4;
    // Folds the upper half in: shifted address 0x7F001234567 gives 0x01234567 ^ 0x7F0 =
    // 0x01234297.
    return static_cast<int32_t>(address ^ (address >> 32));
}

bool Object::Equals(const Object* other) const
{
    return this == other;
}
}

namespace Managed
{
void ThrowNullReference()
{
    Raise<System::NullReferenceException>();
}
}
