/*
 * Holds two process-wide function pointers, the list that performs the registrations and an
 * observer told of each name, and calls each one only when it is set. Plain statics without
 * locking, both start as null, and a setter replaces the previous value.
 */
#include "Runtime/Scripting/InternalCallRegistration.h"

namespace
{
InternalCallRegistrationList s_InternalCallList = nullptr;
InternalCallRegistrationObserver s_InternalCallObserver = nullptr;
}

void SetInternalCallRegistrationList(InternalCallRegistrationList list)
{
    s_InternalCallList = list;
}

void InvokeInternalCallRegistrationList()
{
    // With no list installed this does nothing and reports nothing.
    if (s_InternalCallList != nullptr)
        s_InternalCallList();
}

void SetInternalCallRegistrationObserver(InternalCallRegistrationObserver observer)
{
    s_InternalCallObserver = observer;
}

void NotifyInternalCallRegistered(const char* name)
{
    if (s_InternalCallObserver != nullptr)
        s_InternalCallObserver(name);
}
