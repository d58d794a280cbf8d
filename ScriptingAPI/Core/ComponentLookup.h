// The pieces of the typed component lookups: the stack record the engine's fast path writes
// into, the System.Type object of a managed class, and the cast of an engine array to an
// array of T.
#pragma once

#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemType.h"

namespace VornaEngine
{
// Lives on the stack only: the engine gets the address of end and writes the found component
// (or null) into value, the pointer-sized cell just before it.
template<class T>
struct FastPathResult
{
    T* value;
    void* end;
};

// Kept per T: a class's type object lives as long as the class, and every typed lookup asks.
template<class T>
System::Type* TypeOf()
{
    static System::Type* const s_Type = T::StaticClass().GetTypeObject();
    return s_Type;
}

// Null stays null; an array whose elements are not Ts raises InvalidCastException.
template<class T>
Managed::Ref<System::Array> CastToArrayOf(Managed::Ref<System::Array> array)
{
    if (array != nullptr && !array->GetClass().GetElementClass()->IsSubclassOf(T::StaticClass()))
        Managed::ThrowInvalidCast(array->GetClass(), T::StaticClass().GetArrayClass());
    return array;
}
}
