// VornaEngine.DebugLogHandler: the default log output. It formats the text (composite
// formatting) and hands it, or an exception, to the engine's log.
#pragma once

#include "ScriptingAPI/Core/LoggerInterfaces.h"

namespace VornaEngine
{
class DebugLogHandler : public System::Object
{
    VORNA_CLASS(DebugLogHandler, System::Object)
public:
    void LogFormat(int32_t type, VornaEngine::Object* context, System::String* format, System::Array* arguments);
    void LogException(System::Exception* exception, VornaEngine::Object* context);

    // The context's instance ID goes with the entry when it is alive and the call runs on the
    // main thread; a type outside 0–4 logs as an assertion.
    static void InternalLog(int32_t type, System::String* message, VornaEngine::Object* context);
    static void InternalLogException(System::Exception* exception, VornaEngine::Object* context);
};
}
