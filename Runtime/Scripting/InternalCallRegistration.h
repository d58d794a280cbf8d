// The list of internal-call registration functions. Each module that implements internal
// calls adds one function (before main, with a static InternalCallRegistrar) that calls
// RegisterInternalCall for each of its names; RegisterAllInternalCalls runs them in order.
#pragma once

using InternalCallRegistrationFunction = void (*)();

void AddInternalCallRegistration(InternalCallRegistrationFunction function);
void RegisterAllInternalCalls();

struct InternalCallRegistrar
{
    explicit InternalCallRegistrar(InternalCallRegistrationFunction function) { AddInternalCallRegistration(function); }
};
