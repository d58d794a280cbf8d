// The engine's one log entry point. Engine code reports errors, warnings and messages
// here and then returns false, null or an empty value; it never throws.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

// Mode bits engine code passes (see LogMessage): the common ones.
enum : uint32_t
{
    kLogModeError = 0x1,
    kLogModeAssert = 0x2,
    kLogModeLog = 0x4,
    kLogModeFatalError = 0x10,
    kLogModeAssetImportError = 0x40,
    kLogModeScriptingError = 0x100,
    kLogModeWarning = 0x200,
    kLogModeDontExtractStackTrace = 0x4000,
    kLogModeIsException = 0x20000,
    kLogModeNoStackTrace = 0x40000,
};

enum LogType : int32_t
{
    kLogTypeError = 0,
    kLogTypeAssert = 1,
    kLogTypeWarning = 2,
    kLogTypeLog = 3,
    kLogTypeException = 4,
};

enum StackTraceLogType : int32_t
{
    kStackTraceLogNone = 0,
    kStackTraceLogScriptOnly = 1,
    kStackTraceLogFull = 2,
};

void SetLogStackTraceMode(LogType type, StackTraceLogType mode);
void SetLogStackTraceModeForAll(StackTraceLogType mode);
StackTraceLogType GetLogStackTraceMode(LogType type);

void LogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line, uint32_t mode,
                int32_t instanceID = 0, int32_t identifier = 0, uint64_t extra = 0);

// printf-style console output (level 5).
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWithLevel(int level, const char* format, va_list args);

// printf-style formatting into an engine string; the result is cut at 10,239 characters.
core::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
core::string FormatStringV(const char* format, va_list args);

#define ErrorString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeError)
#define ErrorStringObject(message, instanceID) LogMessage((message), 0, __FILE__, __LINE__, kLogModeError, (instanceID))
#define WarningString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeWarning)
#define WarningStringObject(message, instanceID) LogMessage((message), 0, __FILE__, __LINE__, kLogModeWarning, (instanceID))
#define LogString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeLog)
