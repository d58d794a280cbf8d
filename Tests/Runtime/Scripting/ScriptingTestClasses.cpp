/*
 * Implements the failing, calling and counting classes of a small managed assembly, then registers
 * the assembly's classes with the managed runtime. The builder blocks at the end tie each C++
 * class to a namespace, a name and the methods that can be found by name. HandOffCounter keeps its
 * results in statics, so Install has to run before the exceptions to be counted, and Uninstall
 * after them.
 */
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <new>
#include <stdexcept>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace ScriptingTests
{
VORNA_ASSEMBLY(TestAssembly, "ScriptingTests.dll")

void Broken::Construct()
{
    Managed::Raise<System::InvalidOperationException>("broken");
}

void Thrower::RaiseManaged()
{
    Managed::Raise<System::ArgumentException>("bent spoke");
}

void Thrower::RunOutOfMemory()
{
    // A plain C++ exception rather than a managed one, so it reaches the caller by another route
    // than RaiseManaged does.
    throw std::bad_alloc();
}

void Thrower::FailNatively()
{
    throw std::runtime_error("flat tyre");
}

namespace
{
// Builds a new delegate on each call, so Install and Uninstall pass different objects. Removal
// therefore depends on delegates matching by target and method, not by identity.
Managed::Ref<System::MulticastDelegate> HandOffCounterDelegate()
{
    // The target is null because OnUnhandled is static. FindMethod's result is dereferenced at
    // once, so OnUnhandled must stay registered below with two parameters.
    return System::MulticastDelegate::Create(System::MulticastDelegate::StaticClass(), nullptr,
                                             *HandOffCounter::StaticClass().FindMethod("OnUnhandled", 2));
}
}

void HandOffCounter::Install()
{
    // Results of an earlier installation are cleared before the handler is added, so a count
    // starts at zero.
    s_Handled = 0;
    s_LastHandled = nullptr;
    s_LastTerminating = false;
    Managed::GetRootDomain().AddUnhandledExceptionHandler(HandOffCounterDelegate().Get());
}

void HandOffCounter::Uninstall()
{
    Managed::GetRootDomain().RemoveUnhandledExceptionHandler(HandOffCounterDelegate().Get());
}

void HandOffCounter::OnUnhandled(System::Object*, System::UnhandledExceptionEventArgs* args)
{
    ++s_Handled;
    s_LastHandled = args->GetExceptionObject();
    s_LastTerminating = args->GetIsTerminating();
}

int32_t Caller::CallNative(int32_t value)
{
    // Built on the first call and kept for later ones. The signature in the name has to agree with
    // the template's int32_t parameter.
    static Managed::InternalCall<int32_t(int32_t)> s_Native("ScriptingTests.Caller::Native(System.Int32)");
    return s_Native(value);
}

Managed::Ref<System::String> Caller::Fail()
{
    Managed::Raise<System::InvalidOperationException>("no trace");
}
}

using namespace Managed;

VORNA_CLASS_BEGIN(ScriptingTests::IRunner, "ScriptingTests", "IRunner", ScriptingTests::TestAssembly,
                  kClassPublic | kClassInterface | kClassAbstract)
    c.AbstractMethod<int32_t()>("Run");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Walker, "ScriptingTests", "Walker", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_FIELD(m_Constructed).Public();
    VORNA_FIELD(m_Name);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Step);
    // Shares the name "Step" with the method above; the parameter count tells them apart. Step(3)
    // gives 3, Step(3, 4) gives 7.
    VORNA_NAMED_METHOD("Step", StepTwice);
    VORNA_METHOD(Count);
    VORNA_METHOD(Speed).Virtual();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Sprinter, "ScriptingTests", "Sprinter", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_IMPLEMENTS(ScriptingTests::IRunner);
    VORNA_METHOD(Speed).Override();
    VORNA_METHOD(Run);
    // Static and without parameters, unlike the two Step methods of Walker, so the name alone
    // doesn't identify a method here.
    VORNA_METHOD(Step);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Broken, "ScriptingTests", "Broken", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Thrower, "ScriptingTests", "Thrower", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(RaiseManaged);
    VORNA_METHOD(RunOutOfMemory);
    VORNA_METHOD(FailNatively);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Caller, "ScriptingTests", "Caller", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(CallNative);
    VORNA_METHOD(Fail);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::HandOffCounter, "ScriptingTests", "HandOffCounter", ScriptingTests::TestAssembly, kClassPublic)
    VORNA_METHOD(OnUnhandled);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptingTests::Exception, "System", "Exception", ScriptingTests::TestAssembly, kClassPublic)
VORNA_CLASS_END
