// What a test reads of a managed exception a call raises.
#pragma once

#include <string>
#include <utility>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"

// The message of the managed exception of type T that call raises ("" for none), or whenNone
// when it raises nothing.
template<class T, class Call>
std::string MessageRaisedBy(Call&& call, const char* whenNone = "nothing raised")
{
    try
    {
        std::forward<Call>(call)();
    }
    catch (const Managed::Thrown<T>& e)
    {
        return e.Get()->GetMessage() != nullptr ? e.Get()->GetMessage()->ToUTF8().c_str() : "";
    }
    return whenNone;
}
