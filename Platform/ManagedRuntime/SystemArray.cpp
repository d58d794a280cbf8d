/*
 * Creates one-dimensional managed arrays and releases their reference slots on destruction. NewRaw
 * and New share MakeUnentered, which checks the length, sizes the storage and sets the length;
 * they differ in how the object then enters the heap.
 */
#include "Platform/ManagedRuntime/SystemArray.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ObjectGraph.h"

VORNA_CLASS_BEGIN(System::Array, "System", "Array", Managed::CoreLibrary, Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSerializable)
    VORNA_NAMED_METHOD("get_Length", GetLength);
VORNA_CLASS_END

namespace System
{
Array::~Array()
{
    Managed::ReleaseReferenceSlots(this);
}

Array* Array::MakeUnentered(const Managed::Class& elementClass, int64_t length)
{
    // The upper bound keeps GetLength's narrowing to int32_t lossless.
    if (length < 0 || length > INT32_MAX)
        Managed::ThrowOverflow();
    const Managed::Class& arrayClass = elementClass.GetArrayClass(1);
    // Three 8-byte elements take 32 + 3 * 8 = 56 bytes.
    const uint64_t size = 32 + static_cast<uint64_t>(length) * elementClass.GetArrayElementSize();
    void* storage = Managed::AllocateUnenteredObjectStorage(arrayClass, size);
    Array* array = new (storage) Array;
    array->m_Length = static_cast<uint64_t>(length);
    return array;
}

Array* Array::NewRaw(const Managed::Class& elementClass, int64_t length)
{
    Array* array = MakeUnentered(elementClass, length);
    Managed::EnterBareObject(array);
    return array;
}

Managed::Ref<Array> Array::New(const Managed::Class& elementClass, int64_t length)
{
    Array* array = MakeUnentered(elementClass, length);
    array->AddFirstReference();
    // Takes over the reference added above instead of counting a second one.
    Managed::Ref<Array> held(array, Managed::AdoptReference());
    Managed::EnterObject(array);
    return held;
}

const Managed::Class& Array::GetElementClass() const noexcept
{
    return *GetClass().GetElementClass();
}

}
