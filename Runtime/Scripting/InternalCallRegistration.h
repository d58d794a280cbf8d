// The build's internal-call list: one function, installed by the program before the scripting
// runtime starts, that registers every internal call in its fixed order (the shell's
// RegisterAllInternalCalls). InitializeScriptingRuntime runs it; without one only the
// scripting host's own calls exist.
#pragma once

using InternalCallRegistrationList = void (*)();

void SetInternalCallRegistrationList(InternalCallRegistrationList list);
void InvokeInternalCallRegistrationList();

// Sees the name of every internal call registered while it is installed (null removes it); the
// list's tests read the registration order through it.
using InternalCallRegistrationObserver = void (*)(const char* name);
void SetInternalCallRegistrationObserver(InternalCallRegistrationObserver observer);
void NotifyInternalCallRegistered(const char* name);
