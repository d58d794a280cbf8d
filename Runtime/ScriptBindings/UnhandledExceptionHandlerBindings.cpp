// Engine side of VornaEngine.UnhandledExceptionHandler's internal call. An exception that nothing
// caught stops the player on the main thread, in order, through the shell; on another thread the
// call returns and the process goes on.
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Threads/Thread.h"

namespace UnhandledExceptionHandlerBindings
{
void NativeUnhandledExceptionHandler()
{
    if (!Thread::CurrentThreadIsMainThread())
        return;
    if (GetScriptShellServices().stopAfterUnhandledException != nullptr)
        GetScriptShellServices().stopAfterUnhandledException();
}
}

void RegisterUnhandledExceptionHandlerBindings()
{
    RegisterInternalCall("VornaEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler",
                         reinterpret_cast<const void*>(&UnhandledExceptionHandlerBindings::NativeUnhandledExceptionHandler));
}
