#include "Runtime/Scripting/InternalCallRegistration.h"

#include <vector>

namespace
{
// Filled by static registrars before main; a function-local static so that order of
// static initialisation does not matter.
std::vector<InternalCallRegistrationFunction>& Registrations()
{
    static std::vector<InternalCallRegistrationFunction> s_Registrations;
    return s_Registrations;
}
}

void AddInternalCallRegistration(InternalCallRegistrationFunction function)
{
    if (function != nullptr)
        Registrations().push_back(function);
}

void RegisterAllInternalCalls()
{
    for (InternalCallRegistrationFunction function : Registrations())
        function();
}
