// The engine's one log entry point. Engine code reports errors, warnings and messages
// here and then returns false, null or an empty value; it never throws.
//
// A message travels as a LogMessageRecord. Its mode bits decide the LogType, whether a
// stack trace is gathered, the console printer level and the console format. Log
// callbacks receive every message before the console does.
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

enum : int32_t
{
    kStackTraceTableSize = 6,
};

// All texts are borrowed, zero-terminated and must outlive the call.
struct LogMessageRecord
{
    const char* message = "";
    const char* strippedStackTrace = "";
    const char* stackTrace = "";
    int32_t errorNumber = 0;
    const char* file = "";
    int32_t line = 0;
    uint32_t mode = 0;
    int32_t instanceID = 0;
    int32_t identifier = 0;
    uint64_t extra = 0;
};

// Stack-trace setting per LogType (six entries; the sixth is stored but unused).
void SetLogStackTraceMode(LogType type, StackTraceLogType mode);
void SetLogStackTraceModeForAll(StackTraceLogType mode);
StackTraceLogType GetLogStackTraceMode(LogType type);

LogType LogTypeFromMode(uint32_t mode);

// Gathers script stack traces; may rewrite file and line.
using LogStackTraceExtractor = void (*)(const char* message, core::string& strippedStackTrace, core::string& stackTrace,
                                        int32_t errorNumber, core::string& file, int32_t* line, uint32_t mode,
                                        int32_t instanceID);
// Installs or (with null) removes the extractor.
void SetLogStackTraceExtractor(LogStackTraceExtractor extractor);

void LogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line, uint32_t mode,
                int32_t instanceID = 0, int32_t identifier = 0, uint64_t extra = 0);
// Gathers the stack traces of the record, then delivers it.
void LogMessageWithStackTrace(LogMessageRecord& record);
// Delivers a complete record: callbacks, then the console. A message raised on a thread
// that is already delivering one is dropped.
void WriteLogMessage(const LogMessageRecord& record);

// Logs at most once per (message, mode, instanceID) while the log-once set exists.
void LogMessageOnce(const core::string& message, uint32_t mode, int32_t instanceID);
void ClearLogMessageOnce();

// Log callbacks (at most 64), called in registration order before the console.
using LogMessageCallback = void (*)(const char* message, const char* strippedStackTrace, LogType type, bool isMainThread);
using LogMessageCallbackWithUserData = void (*)(const void* userData, const char* message, const char* strippedStackTrace,
                                                LogType type, bool isMainThread);
bool RegisterLogMessageCallback(LogMessageCallback callback);
bool RegisterLogMessageCallback(LogMessageCallbackWithUserData callback, const void* userData);
void UnregisterLogMessageCallback(LogMessageCallback callback);
void UnregisterLogMessageCallback(LogMessageCallbackWithUserData callback, const void* userData);

// Sees console output first; returns true to have it written to standard output too.
using PrintConsoleHook = bool (*)(int level, const char* format, va_list args);
void SetPrintConsoleHook(PrintConsoleHook hook);

// printf-style console output (level 5).
void PrintConsole(const char* format, ...) __attribute__((format(printf, 1, 2)));
void PrintConsoleWithLevel(int level, const char* format, va_list args);
// Prints a multi-line text line by line, each piece at most maxLineLength characters
// (1023 for -1); empty lines are not printed.
void PrintLines(const char* text, int32_t maxLineLength = -1);

// printf-style formatting into an engine string; the result is cut at 10,239 characters.
core::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
core::string FormatStringV(const char* format, va_list args);

#define ErrorString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeError)
#define ErrorStringObject(message, instanceID) LogMessage((message), 0, __FILE__, __LINE__, kLogModeError, (instanceID))
#define WarningString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeWarning)
#define WarningStringObject(message, instanceID) LogMessage((message), 0, __FILE__, __LINE__, kLogModeWarning, (instanceID))
#define LogString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeLog)
#define LogStringObject(message, instanceID) LogMessage((message), 0, __FILE__, __LINE__, kLogModeLog, (instanceID))
#define AssertString(message) LogMessage((message), 0, __FILE__, __LINE__, kLogModeAssert)
// printf-style forms.
#define ErrorStringMsg(...) ErrorString(FormatString(__VA_ARGS__).c_str())
#define WarningStringMsg(...) WarningString(FormatString(__VA_ARGS__).c_str())
#define LogStringMsg(...) LogString(FormatString(__VA_ARGS__).c_str())
