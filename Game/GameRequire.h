// The game's use of a reference: a null reference raises NullReferenceException at that use, as
// managed code does, and the rest of the operation does not run.
#pragma once

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"

namespace gamerequire
{
template<class T>
T& Require(T* object)
{
    if (object == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return *object;
}

template<class T>
T& Require(const Managed::Ref<T>& object)
{
    return Require(object.Get());
}
}
