// The binding tests run on the started managed runtime with every binding registered; they
// call the registered functions by name, as the managed members do.
#pragma once

#include <string>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"

// The function registered under name (without the parameter list), as type F.
template<class F>
F* RegisteredCall(const char* name)
{
    return reinterpret_cast<F*>(const_cast<void*>(Managed::ResolveInternalCall(name)));
}

// The message of the managed exception of type T that call raises, or "nothing raised".
template<class T, class Call>
std::string MessageRaisedBy(Call&& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<T>& e)
    {
        return e.Get()->GetMessage()->ToUTF8();
    }
    return "nothing raised";
}
