// Managed classes the facade's tests run against: a small game assembly. The engine assembly's
// classes the facade calls (stack-trace utility, unhandled-exception catcher, VornaException)
// are the scripting API's own.
#pragma once

#include "Platform/ManagedRuntime/Domain.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/VornaException.h"

namespace ScriptingTests
{
VORNA_DECLARE_ASSEMBLY(TestAssembly)

class IRunner : public System::Object
{
    VORNA_CLASS(IRunner, System::Object)
};

class Walker : public VornaEngine::Object
{
    VORNA_CLASS(Walker, VornaEngine::Object)
public:
    int32_t Step(int32_t steps) { return steps; }
    int32_t StepTwice(int32_t a, int32_t b) { return a + b; }
    static int32_t Count() { return 7; }
    virtual int32_t Speed() { return 1; }
    void Construct() { m_Constructed = 1; }

    int32_t m_Constructed;
    Managed::Ref<System::String> m_Name;
};

class Sprinter : public Walker
{
    VORNA_CLASS(Sprinter, Walker)
public:
    int32_t Speed() override { return 9; }
    int32_t Run() { return 3; }
    static int32_t Step() { return -1; }
};

// Its constructor throws.
class Broken : public System::Object
{
    VORNA_CLASS(Broken, System::Object)
public:
    void Construct();
};

// Messages that end in each kind of failure a call can meet.
class Thrower : public System::Object
{
    VORNA_CLASS(Thrower, System::Object)
public:
    void RaiseManaged();
    void RunOutOfMemory();
    void FailNatively();
};

// Calls the native function registered as "ScriptingTests.Caller::Native".
class Caller : public System::Object
{
    VORNA_CLASS(Caller, System::Object)
public:
    static int32_t CallNative(int32_t value);
    // Raises InvalidOperationException.
    static Managed::Ref<System::String> Fail();
};

// Counts what reaches the domain's unhandled-exception event while it is installed.
class HandOffCounter : public System::Object
{
    VORNA_CLASS(HandOffCounter, System::Object)
public:
    static void Install();
    static void Uninstall();
    static void OnUnhandled(System::Object* sender, System::UnhandledExceptionEventArgs* args);
    static inline int s_Handled = 0;
    static inline System::Object* s_LastHandled = nullptr;
    static inline bool s_LastTerminating = false;
};

// A copy of the core library's class name in the game assembly.
class Exception : public System::Object
{
    VORNA_CLASS(Exception, System::Object)
};
}
