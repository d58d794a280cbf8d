// Walks the reference slots of one object as its class metadata describes them
// (registered reference fields, embedded value types, array elements).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedObject.h"

namespace Managed
{
template<class F>
inline void ForEachReferenceSlot(System::Object* object, F&& visit)
{
    const Class& klass = object->GetClass();
    unsigned char* base = reinterpret_cast<unsigned char*>(object);
    if (klass.IsArray())
    {
        const Class& element = *klass.GetElementClass();
        const uint64_t length = *reinterpret_cast<uint64_t*>(base + 24);
        unsigned char* elements = base + 32;
        if (!element.IsValueType())
        {
            System::Object** slots = reinterpret_cast<System::Object**>(elements);
            for (uint64_t i = 0; i < length; ++i)
                visit(slots + i);
            return;
        }
        const uint32_t size = element.GetValueSize();
        for (uint64_t i = 0; i < length && !element.GetReferenceOffsets().empty(); ++i)
            for (uint32_t offset : element.GetReferenceOffsets())
                visit(reinterpret_cast<System::Object**>(elements + i * size + offset));
        return;
    }
    // A box keeps its value after the header; value-type offsets are value-relative.
    const uint32_t start = klass.IsValueType() ? 16u : 0u;
    for (uint32_t offset : klass.GetReferenceOffsets())
        visit(reinterpret_cast<System::Object**>(base + start + offset));
}

template<class F>
inline void ForEachReference(System::Object* object, F&& visit)
{
    ForEachReferenceSlot(object, [&](System::Object** slot) {
        if (*slot != nullptr)
            visit(*slot);
    });
}

// An object's destructor lets go of what its slots reference (the collector skips dying targets).
inline void ReleaseReferenceSlots(System::Object* object)
{
    ForEachReferenceSlot(object, [](System::Object** slot) {
        System::Object* target = *slot;
        *slot = nullptr;
        if (target != nullptr)
            target->RemoveReference();
    });
}

inline ObjectPrefix& PrefixOf(const System::Object* object)
{
    return *(reinterpret_cast<ObjectPrefix*>(const_cast<System::Object*>(object)) - 1);
}
}
