// Interim console logging; the full delivery path (callbacks, stack traces, log-once
// set) replaces it.
#include "Runtime/Utilities/Logging.h"

#include <cstdio>

namespace
{
StackTraceLogType s_StackTraceModes[6] = { kStackTraceLogScriptOnly, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
                                           kStackTraceLogNone, kStackTraceLogScriptOnly, kStackTraceLogScriptOnly };
}

void SetLogStackTraceMode(LogType type, StackTraceLogType mode) { s_StackTraceModes[type] = mode; }
void SetLogStackTraceModeForAll(StackTraceLogType mode)
{
    for (StackTraceLogType& entry : s_StackTraceModes)
        entry = mode;
}
StackTraceLogType GetLogStackTraceMode(LogType type) { return s_StackTraceModes[type]; }

void LogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line, uint32_t mode,
                int32_t, int32_t, uint64_t)
{
    (void)errorNumber;
    if (mode & kLogModeLog)
        PrintConsole("%s\n", message);
    else
        PrintConsole("%s\n(Filename: %s Line: %i)\n\n", message, file, line);
}

void PrintConsoleWithLevel(int, const char* format, va_list args)
{
    std::vfprintf(stdout, format, args);
    std::fflush(stdout);
}

void PrintConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleWithLevel(5, format, args);
    va_end(args);
}

core::string FormatStringV(const char* format, va_list args)
{
    char buffer[10240];
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    return core::string(buffer);
}

core::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    core::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}
