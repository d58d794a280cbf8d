// VornaEngine.Debug: script logging through one process-wide filtering logger over the default
// log output, and debug lines (which the player does not draw).
#pragma once

#include "ScriptingAPI/Core/FilteringLogger.h"

namespace VornaEngine
{
struct Color;
struct Vector3;

class Debug : public System::Object
{
    VORNA_CLASS(Debug, System::Object)
public:
    // Made with the first use: a FilteringLogger over a DebugLogHandler.
    static Managed::Ref<FilteringLogger> GetLogger();

    static void LogMessage(System::Object* message);
    static void LogErrorMessage(System::Object* message);
    static void LogWarningMessage(System::Object* message);
    static void LogErrorMessageWithContext(System::Object* message, VornaEngine::Object* context);
    static void LogWarningMessageWithContext(System::Object* message, VornaEngine::Object* context);
    static void LogExceptionObject(System::Exception* exception);
    static void LogExceptionObjectWithContext(System::Exception* exception, VornaEngine::Object* context);
    static void LogWarningFormatWithContext(VornaEngine::Object* context, System::String* format, System::Array* arguments);

    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
    static void DrawLineColored(Vector3 start, Vector3 end, Color color);
    static void DrawLineWhite(Vector3 start, Vector3 end);
    // From start to start + direction.
    static void DrawLineAlongDirection(Vector3 start, Vector3 direction, Color color, float duration, bool depthTest);
    static void DrawLineAlongDirectionWhite(Vector3 start, Vector3 direction);

    static Managed::Ref<FilteringLogger> s_Logger;
};
}
