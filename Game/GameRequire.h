// The game's use of a reference: a missing or destroyed object raises NullReferenceException at
// that use, as managed code does, and the rest of the operation does not run.
#pragma once

#include <type_traits>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"

namespace gamerequire
{
template<class T>
T& Require(T* object)
{
    if constexpr (std::is_base_of_v<VornaEngine::Object, T>)
    {
        if (!VornaEngine::Object::OperatorBool(object))
            Managed::Raise<System::NullReferenceException>();
    }
    else if (object == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return *object;
}

template<class T>
T& Require(const Managed::Ref<T>& object)
{
    return Require(object.Get());
}
}
