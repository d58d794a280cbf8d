// Type tests and casts between managed classes (the managed "is", "as" and cast).
#pragma once

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"

namespace Managed
{
template<class T>
bool Is(const System::Object* object)
{
    return object != nullptr && object->GetClass().IsSubclassOf(T::StaticClass());
}

// Null when the object is not a T.
template<class T>
T* As(System::Object* object)
{
    return Is<T>(object) ? static_cast<T*>(object) : nullptr;
}

// Null stays null; an object that is not a T raises InvalidCastException.
template<class T>
T* Cast(System::Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (!object->GetClass().IsSubclassOf(T::StaticClass()))
        ThrowInvalidCast(object->GetClass(), T::StaticClass());
    return static_cast<T*>(object);
}
}
