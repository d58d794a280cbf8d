// Engine side of VornaEngine.Debug's and VornaEngine.DebugLogHandler's internal calls: script
// messages and exceptions go into the engine's log, against the context object's instance ID.
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"

namespace DebugBindings
{
// By VornaEngine.LogType; every mode says the message comes from script code, so its stack
// trace is the managed one.
constexpr uint32_t kScriptLogModes[] = {0x4100, 0x204000, 0x4200, 0x4400, 0x24000};
constexpr uint32_t kScriptLogModeOutOfRange = 0x204000;
constexpr const char* kScriptLogFile = "artifacts/generated/common/runtime/VornaEngineDebugBindings.gen";
constexpr int32_t kScriptLogLine = 42;

// The context's instance ID only on the main thread (another thread must not touch the object).
int32_t ContextInstanceID(ScriptingObjectPtr context)
{
    if (context == nullptr || !Thread::CurrentThreadIsMainThread())
        return 0;
    return GetInstanceIDFromScriptingObject(context);
}

void Internal_Log(int32_t type, ScriptingStringPtr message, ScriptingObjectPtr context)
{
    const uint32_t mode = static_cast<uint32_t>(type) < 5u ? kScriptLogModes[type] : kScriptLogModeOutOfRange;
    const core::string text = ICallString::ToUTF8(message);
    LogMessage(text.c_str(), 0, kScriptLogFile, kScriptLogLine, mode, ContextInstanceID(context), 0, 0);
}

void Internal_LogException(ScriptingExceptionPtr exception, ScriptingObjectPtr context)
{
    LogScriptingException(exception, ContextInstanceID(context), nullptr);
}

// Debug lines are an editor aid: the player draws none.
void INTERNAL_CALL_DrawLine(const void*, const void*, const void*, float, bool)
{
}
}

void RegisterDebugBindings()
{
    RegisterInternalCall("VornaEngine.Debug::INTERNAL_CALL_DrawLine", reinterpret_cast<const void*>(&DebugBindings::INTERNAL_CALL_DrawLine));
}

void RegisterDebugLogHandlerBindings()
{
    using namespace DebugBindings;
    RegisterInternalCall("VornaEngine.DebugLogHandler::Internal_Log", reinterpret_cast<const void*>(&Internal_Log));
    RegisterInternalCall("VornaEngine.DebugLogHandler::Internal_LogException", reinterpret_cast<const void*>(&Internal_LogException));
}
