/*
 * Sends script log calls and debug line calls to the engine. The log methods fetch the shared
 * logger from GetLogger and differ in the type code, context and payload they pass; the logger
 * then filters the entry and hands it to its output. The line methods skip the logger: the shorter
 * forms fill in defaults and end in DrawLine, which makes the native call. s_Logger is the state
 * the log methods share.
 */
#include "ScriptingAPI/Core/Debug.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/DebugLogHandler.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
Managed::Ref<FilteringLogger> Debug::s_Logger;

Managed::Ref<FilteringLogger> Debug::GetLogger()
{
    Managed::Ref<FilteringLogger> logger = s_Logger;
    if (logger)
        return logger;
    Managed::Ref<DebugLogHandler> output = Managed::New<DebugLogHandler>();
    logger = Managed::New<FilteringLogger>();
    // Construct must run before the logger is used: it sets the output, the enabled flag and the
    // type filter that each log call reads.
    logger->Construct(output.Get());
    // Stored last, so if a step above throws, the static stays empty and the next call starts
    // again instead of finding a half-built logger.
    s_Logger = logger;
    return logger;
}

void Debug::LogMessage(System::Object* message)
{
    GetLogger()->LogOfType(LogTypeCode::kLog, message);
}

void Debug::LogErrorMessage(System::Object* message)
{
    GetLogger()->LogOfType(LogTypeCode::kError, message);
}

void Debug::LogWarningMessage(System::Object* message)
{
    GetLogger()->LogOfType(LogTypeCode::kWarning, message);
}

void Debug::LogErrorMessageWithContext(System::Object* message, VornaEngine::Object* context)
{
    GetLogger()->LogOfTypeWithContext(LogTypeCode::kError, message, context);
}

void Debug::LogWarningMessageWithContext(System::Object* message, VornaEngine::Object* context)
{
    GetLogger()->LogOfTypeWithContext(LogTypeCode::kWarning, message, context);
}

void Debug::LogExceptionObject(System::Exception* exception)
{
    GetLogger()->LogException(exception, nullptr);
}

void Debug::LogExceptionObjectWithContext(System::Exception* exception, VornaEngine::Object* context)
{
    GetLogger()->LogException(exception, context);
}

void Debug::LogWarningFormatWithContext(VornaEngine::Object* context, System::String* format, System::Array* arguments)
{
    // Format and arguments travel unjoined. The text is built in the output, after the filter, so
    // a rejected warning costs no formatting.
    GetLogger()->LogFormat(LogTypeCode::kWarning, context, format, arguments);
}

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest)
{
    static Managed::InternalCall<void(Vector3*, Vector3*, Color*, float, bool)> s_Call(
        "VornaEngine.Debug::INTERNAL_CALL_DrawLine(VornaEngine.Vector3&,VornaEngine.Vector3&,VornaEngine.Color&,System.Single,"
        "System.Boolean)");
    // The parameters are by-value copies, so these addresses point at this call's own values and
    // stay valid until it returns.
    s_Call(&start, &end, &color, duration, depthTest);
}

void Debug::DrawLineColored(Vector3 start, Vector3 end, Color color)
{
    DrawLine(start, end, color, 0.0f, true);
}

void Debug::DrawLineWhite(Vector3 start, Vector3 end)
{
    DrawLine(start, end, Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, true);
}

void Debug::DrawLineAlongDirection(Vector3 start, Vector3 direction, Color color, float duration, bool depthTest)
{
    // The direction is added without normalising, so its length sets the line's length: start (1,
    // 2, 3) with direction (0, 5, 0) ends at (1, 7, 3).
    DrawLine(start, Vector3{start.x + direction.x, start.y + direction.y, start.z + direction.z}, color, duration, depthTest);
}

void Debug::DrawLineAlongDirectionWhite(Vector3 start, Vector3 direction)
{
    DrawLineAlongDirection(start, direction, Color{1.0f, 1.0f, 1.0f, 1.0f}, 0.0f, true);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Debug, "VornaEngine", "Debug", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    c.Static("s_Logger", &Self::s_Logger);
    VORNA_NAMED_METHOD("get_logger", GetLogger);
    VORNA_NAMED_METHOD("Log", LogMessage);
    VORNA_NAMED_METHOD("LogError", LogErrorMessage);
    VORNA_NAMED_METHOD("LogWarning", LogWarningMessage);
    // Managed overloads share one name and differ by parameters, so LogError appears twice and
    // DrawLine three times, while the C++ methods have names of their own.
    VORNA_NAMED_METHOD("LogError", LogErrorMessageWithContext);
    VORNA_NAMED_METHOD("LogWarning", LogWarningMessageWithContext);
    VORNA_NAMED_METHOD("LogException", LogExceptionObject);
    VORNA_NAMED_METHOD("LogException", LogExceptionObjectWithContext);
    VORNA_NAMED_METHOD("LogWarningFormat", LogWarningFormatWithContext);
    VORNA_METHOD(DrawLine);
    VORNA_NAMED_METHOD("DrawLine", DrawLineColored);
    VORNA_NAMED_METHOD("DrawLine", DrawLineWhite);
    VORNA_NAMED_METHOD("DrawRay", DrawLineAlongDirection);
    VORNA_NAMED_METHOD("DrawRay", DrawLineAlongDirectionWhite);
VORNA_CLASS_END
