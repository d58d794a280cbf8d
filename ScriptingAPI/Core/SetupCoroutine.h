// VornaEngine.SetupCoroutine: the two entry points the engine calls to step a coroutine and to
// call a script method by name with an argument.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class SetupCoroutine final : public System::Object
{
    VORNA_CLASS(SetupCoroutine, System::Object)
public:
    // Steps the enumerator and stores the step's result in the byte at result. Exceptions of
    // the step propagate to the engine's invocation.
    static void InvokeMoveNext(System::Object* enumerator, void* result);
    // Calls the target's public or non-public instance method of that name by reflection:
    // without arguments for a null argument, else with the one argument.
    static System::Object* InvokeMember(System::Object* target, System::String* name, System::Object* argument);
};
}
