// VornaEngine.UnhandledExceptionHandler: the engine's handler of the domain's unhandled-exception
// event. An exception that nothing caught (the event says the runtime is terminating) is logged
// with its inner exceptions, outermost first, and handed to the engine, which stops the player in
// order when that happened on the main thread. An exception the engine's invocation caught and
// handed on (not terminating) was already dealt with there: logging it again, or stopping a game
// whose callers are written to go on, would be wrong, so the handler leaves it.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Exception;
class UnhandledExceptionEventArgs;
}

namespace VornaEngine
{
class UnhandledExceptionHandler : public System::Object
{
    VORNA_CLASS(UnhandledExceptionHandler, System::Object)
public:
    // Subscribes OnUnhandledException to the domain's event (once, however often it is called).
    static void RegisterUECatcher();
    static void OnUnhandledException(System::Object* sender, System::UnhandledExceptionEventArgs* args);
    static void LogExceptionChain(System::Exception* exception);
    static void NativeUnhandledExceptionHandler();
};
}
