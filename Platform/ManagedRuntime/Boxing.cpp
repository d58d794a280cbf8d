#include "Platform/ManagedRuntime/Boxing.h"

#include <cstring>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ObjectGraph.h"

VORNA_CLASS_BEGIN(System::ValueType, "System", "ValueType", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSerializable)
VORNA_CLASS_END

VORNA_CLASS_BEGIN(System::Enum, "System", "Enum", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSerializable)
VORNA_CLASS_END

namespace System
{
ValueType::~ValueType()
{
    // Most boxes hold a primitive or a plain struct: nothing to release.
    if (!GetClass().GetReferenceOffsets().empty())
        Managed::ReleaseReferenceSlots(this);
}

int32_t ValueType::GetHashCode() const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(GetValue());
    uint32_t hash = 2166136261u;
    for (uint32_t i = 0; i < GetClass().GetValueSize(); ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

bool ValueType::Equals(const Object* other) const
{
    if (other == nullptr || &other->GetClass() != &GetClass())
        return false;
    return std::memcmp(GetValue(), static_cast<const ValueType*>(other)->GetValue(), GetClass().GetValueSize()) == 0;
}
}

namespace Managed
{
System::Object* BoxValue(const Class& valueClass, const void* value)
{
    if (!valueClass.IsValueType())
        return const_cast<System::Object*>(static_cast<const System::Object*>(value));
    const uint32_t size = valueClass.GetValueSize();
    System::ValueType* box = static_cast<System::ValueType*>(TakeSpareBox(valueClass));
    if (box == nullptr)
    {
        box = new (AllocateUnenteredObjectStorage(valueClass, 16 + size)) System::ValueType;
        EnterBareObject(box);
    }
    // The primitives' sizes are copied in place, without a call.
    switch (size)
    {
    case 1:
        std::memcpy(box->GetValue(), value, 1);
        break;
    case 2:
        std::memcpy(box->GetValue(), value, 2);
        break;
    case 4:
        std::memcpy(box->GetValue(), value, 4);
        break;
    case 8:
        std::memcpy(box->GetValue(), value, 8);
        break;
    default:
        std::memcpy(box->GetValue(), value, size);
    }
    // The copy holds its own counts of the references inside the value.
    ForEachReference(box, [](System::Object* target) { target->AddReference(); });
    return box;
}

void* Unbox(System::Object* boxed) noexcept
{
    return boxed == nullptr ? nullptr : static_cast<System::ValueType*>(boxed)->GetValue();
}

void* UnboxChecked(System::Object* boxed, const Class& valueClass)
{
    if (boxed == nullptr)
        ThrowNullReference();
    const Class& actual = boxed->GetClass();
    const bool matches = &actual == &valueClass || (actual.IsEnum() && actual.GetEnumBaseType() == &valueClass) ||
                         (valueClass.IsEnum() && valueClass.GetEnumBaseType() == &actual);
    if (!matches)
        ThrowInvalidCast(actual, valueClass);
    return Unbox(boxed);
}
}
