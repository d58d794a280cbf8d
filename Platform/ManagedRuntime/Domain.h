// The root domain and its unhandled-exception event. The script host hands an
// exception that no managed code caught to RaiseUnhandledException; the handlers
// registered with the event run in order, each receiving a null sender and an
// UnhandledExceptionEventArgs.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Runtime/Utilities/EngineString.h"

namespace System
{
class MulticastDelegate;

class UnhandledExceptionEventArgs : public Object
{
    VORNA_CLASS(UnhandledExceptionEventArgs, Object)
public:
    Object* GetExceptionObject() const { return m_Exception.Get(); }
    bool GetIsTerminating() const { return m_IsTerminating; }

    Managed::Ref<Object> m_Exception;
    bool m_IsTerminating;
};
}

namespace Managed
{
class Domain
{
public:
    explicit Domain(const char* name) : m_Name(name) {}
    const char* GetName() const { return m_Name.c_str(); }

    // Handlers take (System.Object sender, System.UnhandledExceptionEventArgs e).
    void AddUnhandledExceptionHandler(System::MulticastDelegate* handler);
    void RemoveUnhandledExceptionHandler(System::MulticastDelegate* handler);
    // Runs the handlers; an exception thrown by a handler is logged and the next runs.
    // isTerminating: nothing caught the exception (the default is a caught one handed on).
    void RaiseUnhandledException(System::Object* exception, bool isTerminating = false);

private:
    core::string m_Name;
};

// The root domain, created on first use with a fixed name.
Domain& GetRootDomain();
}
