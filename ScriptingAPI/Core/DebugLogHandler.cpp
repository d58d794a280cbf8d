/*
 * Ends the logging path by handing entries to the engine's log through two native calls. LogFormat
 * joins the format and its arguments into one string and passes it to InternalLog, while
 * LogException passes the exception object on as it is. The class keeps no state and does no
 * filtering, so a caller that wants entries dropped must do so before calling it.
 */
#include "ScriptingAPI/Core/DebugLogHandler.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void DebugLogHandler::LogFormat(int32_t type, VornaEngine::Object* context, System::String* format, System::Array* arguments)
{
    Managed::Ref<System::String> text = System::String::Format(format, arguments);
    InternalLog(type, text.Get(), context);
}

void DebugLogHandler::LogException(System::Exception* exception, VornaEngine::Object* context)
{
    InternalLogException(exception, context);
}

void DebugLogHandler::InternalLog(int32_t type, System::String* message, VornaEngine::Object* context)
{
    static Managed::InternalCall<void(int32_t, System::String*, VornaEngine::Object*)> s_Call(
        "VornaEngine.DebugLogHandler::Internal_Log(VornaEngine.LogType,System.String,VornaEngine.Object)");
    s_Call(type, message, context);
}

void DebugLogHandler::InternalLogException(System::Exception* exception, VornaEngine::Object* context)
{
    static Managed::InternalCall<void(System::Exception*, VornaEngine::Object*)> s_Call(
        "VornaEngine.DebugLogHandler::Internal_LogException(System.Exception,VornaEngine.Object)");
    s_Call(exception, context);
}
}

VORNA_CLASS_BEGIN(VornaEngine::DebugLogHandler, "VornaEngine", "DebugLogHandler", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(VornaEngine::ILogOutput);
    // FilteringLogger holds its output as a plain System::Object and reaches these two through
    // ILogOutput, so they must stay virtual and match that interface.
    VORNA_METHOD(LogFormat).Virtual();
    VORNA_METHOD(LogException).Virtual();
    VORNA_NAMED_METHOD("Internal_Log", InternalLog);
    VORNA_NAMED_METHOD("Internal_LogException", InternalLogException);
VORNA_CLASS_END
