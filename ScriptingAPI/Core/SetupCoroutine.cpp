/*
 * Lets the engine advance a coroutine's enumerator by one step and call a script method by name.
 * Both entry points check their object for null and raise managed exceptions, so a failure reaches
 * the engine as an exception and not as a return value. InvokeMember converts its single optional
 * argument to the form the reflection call takes before it invokes.
 */
#include "ScriptingAPI/Core/SetupCoroutine.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/Invocation.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void SetupCoroutine::InvokeMoveNext(System::Object* enumerator, void* result)
{
    // Tested before the enumerator is stepped, so a bad address does not cost the coroutine a
    // step.
    if (result == nullptr)
    {
        Managed::Ref<System::ArgumentException> exception =
            static_cast<System::ArgumentException*>(Managed::CreateException(System::ArgumentException::StaticClass(),
                                                                             "The address of the step's result is zero."));
        exception->SetParamName(System::String::New("result").Get());
        Managed::Throw(exception.Get());
    }
    if (enumerator == nullptr)
        Managed::Raise<System::NullReferenceException>();
    *static_cast<bool*>(result) = Managed::EnumeratorMoveNext(enumerator);
}

System::Object* SetupCoroutine::InvokeMember(System::Object* target, System::String* name, System::Object* argument)
{
    if (target == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const core::string methodName = System::String::ToUTF8(name);
    // The count takes part in the lookup. A null argument therefore finds only a method without
    // parameters; a one-parameter method cannot be called with null this way.
    const int32_t argumentCount = argument != nullptr ? 1 : 0;
    const Managed::Method* method = target->GetClass().FindMethod(methodName.c_str(), argumentCount, Managed::kSearchInstanceOnly);
    if (method == nullptr)
        Managed::RaiseFormatted(System::MissingMethodException::StaticClass(), "Method '%s.%s' not found.",
                                target->GetClass().GetFullName().c_str(), methodName.c_str());
    void* address = nullptr;
    if (argument != nullptr)
    {
        // The one argument must fit the parameter: a value is unboxed from a box of its own class.
        const Managed::Class& parameter = *method->GetParamType(0);
        // Value and reference parameters differ in what is passed: a boxed integer gives the
        // address of the value inside its box, whereas a string gives the object pointer itself. A
        // mismatch raises before the method runs.
        if (parameter.IsValueType())
            address = Managed::UnboxChecked(argument, parameter);
        else if (!argument->GetClass().IsSubclassOf(parameter))
            Managed::ThrowInvalidCast(argument->GetClass(), parameter);
        else
            address = argument;
    }
    // The call takes an array of argument addresses; the single address serves as an array of one,
    // and null stands for no arguments.
    return Managed::InvokeOrThrow(*method, target, argumentCount != 0 ? &address : nullptr);
}
}

VORNA_CLASS_BEGIN(VornaEngine::SetupCoroutine, "VornaEngine", "SetupCoroutine", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_METHOD(InvokeMoveNext);
    VORNA_METHOD(InvokeMember);
VORNA_CLASS_END
