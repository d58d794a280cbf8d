// Boxed values: the object header followed by the value (at byte 16). A box has the
// value type's class; its C++ object is a System::ValueType.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class ValueType : public Object
{
    VORNA_CLASS(ValueType, Object)
public:
    ~ValueType() override;
    int32_t GetHashCode() const override;
    bool Equals(const Object* other) const override;
    void* GetValue() noexcept { return reinterpret_cast<unsigned char*>(this) + sizeof(ValueType); }
    const void* GetValue() const noexcept { return reinterpret_cast<const unsigned char*>(this) + sizeof(ValueType); }
};

class Enum : public ValueType
{
    VORNA_CLASS(Enum, ValueType)
};
}

namespace Managed
{
// A new box holding a copy of the value (its references counted); bare (see EnterBareObject).
System::Object* BoxValue(const Class& valueClass, const void* value);
// The address of the boxed value; null for null.
void* Unbox(System::Object* boxed) noexcept;

template<class T>
Ref<System::Object> Box(const T& value)
{
    return BoxValue(ClassOf<T>::Get(), &value);
}
// The value of a box of exactly T's class; anything else raises InvalidCastException,
// null raises NullReferenceException.
template<class T>
T& UnboxAs(System::Object* boxed)
{
    return *static_cast<T*>(UnboxChecked(boxed, ClassOf<T>::Get()));
}
void* UnboxChecked(System::Object* boxed, const Class& valueClass);
}
