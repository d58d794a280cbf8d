/*
 * Carries a message from its mode bits to the callbacks and the console. LogMessage fills a
 * record, LogMessageWithStackTrace adds the traces that the type's setting asks for, and
 * WriteLogMessage invokes the callbacks and then prints through PrintConsoleWithLevel, where a
 * hook may keep the text from standard output. A per-thread flag covers both extraction and
 * delivery, so logging from inside either cannot recurse. The trace settings, the extractor and
 * the hook are shared by the whole process.
 */
#include "Runtime/Utilities/Logging.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>

#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/RuntimeStatic.h"

namespace
{
// Indexed by LogType: plain log messages start without a trace, the other types with a script
// trace.
StackTraceLogType s_StackTraceModes[kStackTraceTableSize] = { kStackTraceLogScriptOnly, kStackTraceLogScriptOnly,
                                                              kStackTraceLogScriptOnly, kStackTraceLogNone,
                                                              kStackTraceLogScriptOnly, kStackTraceLogScriptOnly };
LogStackTraceExtractor s_Extractor = nullptr;
PrintConsoleHook s_PrintConsoleHook = nullptr;

// Set while the thread delivers a message; a message raised meanwhile is dropped.
thread_local bool t_Delivering = false;

const char kFullStackTraceText[] = "Stacktrace is not supported on this platform.";

struct LogOnceKey
{
    core::string message;
    uint32_t mode;
    int32_t instanceID;

    bool operator<(const LogOnceKey& other) const
    {
        return std::tie(message, mode, instanceID) < std::tie(other.message, other.mode, other.instanceID);
    }
};
using LogOnceSet = std::set<LogOnceKey>;
RuntimeStatic<LogOnceSet> s_LogMessages(kMemUtility, "LogMessages", nullptr, kRuntimeStaticCreateAtInit, 0);

// The first matching mask wins: mode 0x204 carries both the warning and the log bit and gives 3. A
// plain error (0x1) matches no mask and gives 0.
int PrinterLevelFromMode(uint32_t mode)
{
    if (mode & 0x404)
        return 3;
    if (mode & 0x280)
        return 2;
    if (mode & 0x200002)
        return 1;
    return 0;
}

// The attribute makes the compiler check the arguments against the format; GCC takes it in this
// place on a declaration but not on a definition.
void PrintConsoleAtLevel(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void PrintConsoleAtLevel(int level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleWithLevel(level, format, args);
    va_end(args);
}

FILE* GetConsoleStream()
{
    static FILE* s_Stream = stdout;
    return s_Stream;
}
}

void SetLogStackTraceMode(LogType type, StackTraceLogType mode)
{
    // The enum may hold any integer cast to it, so both ends are tested before it indexes the
    // table; a type out of range is ignored.
    if (static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < kStackTraceTableSize)
        s_StackTraceModes[type] = mode;
}

void SetLogStackTraceModeForAll(StackTraceLogType mode)
{
    for (StackTraceLogType& entry : s_StackTraceModes)
        entry = mode;
}

StackTraceLogType GetLogStackTraceMode(LogType type)
{
    if (static_cast<int32_t>(type) < 0 || static_cast<int32_t>(type) >= kStackTraceTableSize)
        return kStackTraceLogNone;
    return s_StackTraceModes[type];
}

// The order of the tests settles mixed modes: 0x20001 is an exception rather than an error, and
// 0x3 an error rather than an assert. A mode that matches nothing is a plain log message.
LogType LogTypeFromMode(uint32_t mode)
{
    if (mode & 0x20000)
        return kLogTypeException;
    if (mode & 0x102951)
        return kLogTypeError;
    if (mode & 0x200002)
        return kLogTypeAssert;
    if (mode & 0x1280)
        return kLogTypeWarning;
    return kLogTypeLog;
}

void SetLogStackTraceExtractor(LogStackTraceExtractor extractor) { s_Extractor = extractor; }

void LogMessage(const char* message, int32_t errorNumber, const char* file, int32_t line, uint32_t mode,
                int32_t instanceID, int32_t identifier, uint64_t extra)
{
    LogMessageRecord record;
    // Null texts become empty ones here, because the extractor path builds a string from the file
    // and passes the message on unchecked.
    record.message = message != nullptr ? message : "";
    record.errorNumber = errorNumber;
    record.file = file != nullptr ? file : "";
    record.line = line;
    record.mode = mode;
    record.instanceID = instanceID;
    record.identifier = identifier;
    record.extra = extra;
    LogMessageWithStackTrace(record);
}

void LogMessageWithStackTrace(LogMessageRecord& record)
{
    // Dropped by WriteLogMessage anyway; returning here also keeps an extractor that
    // logs from calling itself again.
    if (t_Delivering)
        return;

    const LogType type = LogTypeFromMode(record.mode);
    // The mode bit overrides the type's setting. LogTypeFromMode returns only 0 to 4, so the index
    // stays inside the table.
    const StackTraceLogType traceMode = (record.mode & kLogModeNoStackTrace) ? kStackTraceLogNone : s_StackTraceModes[type];

    // The record will point into these strings, so they must live until WriteLogMessage has
    // returned.
    core::string strippedStackTrace;
    core::string stackTrace;
    core::string file;
    if (traceMode == kStackTraceLogScriptOnly && s_Extractor != nullptr)
    {
        file = record.file;
        t_Delivering = true;
        s_Extractor(record.message, strippedStackTrace, stackTrace, record.errorNumber, file, &record.line, record.mode,
                    record.instanceID);
        // Must be cleared before the delivery below, or WriteLogMessage would return at once and
        // lose this very message.
        t_Delivering = false;
        // Taken only after the call, since rewriting the string may move its characters.
        record.file = file.c_str();
    }
    else if (traceMode == kStackTraceLogFull)
    {
        strippedStackTrace = kFullStackTraceText;
        stackTrace = kFullStackTraceText;
    }
    record.strippedStackTrace = strippedStackTrace.c_str();
    record.stackTrace = stackTrace.c_str();
    WriteLogMessage(record);
}

void WriteLogMessage(const LogMessageRecord& record)
{
    if (t_Delivering)
        return;
    t_Delivering = true;

    const char* message = record.message != nullptr ? record.message : "";
    const char* strippedStackTrace = record.strippedStackTrace != nullptr ? record.strippedStackTrace : "";
    const LogType type = LogTypeFromMode(record.mode);
    // Callbacks get the stripped trace, while the console text below uses the full one.
    GetEngineCallbackRegistry().logMessage.Invoke(message, strippedStackTrace, type, Thread::CurrentThreadIsMainThread());

    core::string consoleText(message);
    // An empty trace is not null and still adds a line break, so records from
    // LogMessageWithStackTrace take the multi-line layout below.
    if (record.stackTrace != nullptr)
    {
        consoleText += "\n";
        consoleText += record.stackTrace;
    }
    const int level = PrinterLevelFromMode(record.mode);
    // The type's setting decides here, not kLogModeNoStackTrace, so a message with that bit can
    // still show its file and line. The scripting error and warning bits (0x300) force the long
    // form even when the setting is none.
    if (s_StackTraceModes[type] != kStackTraceLogNone || (record.mode & 0x300))
    {
        char errorPart[32] = "";
        if (record.errorNumber != 0)
            std::snprintf(errorPart, sizeof(errorPart), "Error: %i ", record.errorNumber);
        const bool hasLineBreak = consoleText.find('\n') != core::string::npos;
        PrintConsoleAtLevel(level, "%s %s(%sFilename: %s Line: %i)%s", consoleText.c_str(), hasLineBreak ? "\n" : "",
                            errorPart, record.file != nullptr ? record.file : "", record.line,
                            hasLineBreak ? "\n\n" : "\n");
    }
    else
        PrintConsoleAtLevel(level, "%s\n", message);

    t_Delivering = false;
}

void LogMessageOnce(const core::string& message, uint32_t mode, int32_t instanceID)
{
    if (LogOnceSet* set = s_LogMessages.GetIfCreated())
    {
        // The key is stored before delivery, so a message dropped because the thread is already
        // delivering still counts as logged. Without the set, nothing is filtered.
        if (!set->insert(LogOnceKey { message, mode, instanceID }).second)
            return;
    }
    LogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0, 0);
}

void ClearLogMessageOnce()
{
    if (LogOnceSet* set = s_LogMessages.GetIfCreated())
        set->clear();
}

bool RegisterLogMessageCallback(LogMessageCallback callback)
{
    return GetEngineCallbackRegistry().logMessage.Register(callback);
}

bool RegisterLogMessageCallback(LogMessageCallbackWithUserData callback, const void* userData)
{
    return GetEngineCallbackRegistry().logMessage.Register(callback, userData);
}

void UnregisterLogMessageCallback(LogMessageCallback callback)
{
    GetEngineCallbackRegistry().logMessage.Unregister(callback);
}

void UnregisterLogMessageCallback(LogMessageCallbackWithUserData callback, const void* userData)
{
    GetEngineCallbackRegistry().logMessage.Unregister(callback, userData);
}

void SetPrintConsoleHook(PrintConsoleHook hook) { s_PrintConsoleHook = hook; }

void PrintConsoleWithLevel(int level, const char* format, va_list args)
{
    if (s_PrintConsoleHook != nullptr)
    {
        va_list copy;
        // The hook uses up the list it reads, and the original is still needed for the stream
        // below.
        va_copy(copy, args);
        const bool alsoToStandardOutput = s_PrintConsoleHook(level, format, copy);
        va_end(copy);
        if (!alsoToStandardOutput)
            return;
    }
    FILE* stream = GetConsoleStream();
    if (stream == nullptr)
        return;
    std::vfprintf(stream, format, args);
    // Flushing each time gets the text out of the C buffer even if the process ends abruptly
    // afterwards.
    std::fflush(stream);
}

void PrintConsole(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    PrintConsoleWithLevel(5, format, args);
    va_end(args);
}

void PrintLines(const char* text, int32_t maxLineLength)
{
    if (text == nullptr)
        return;
    // -1 asks for the default; other non-positive lengths would never make progress.
    const size_t maxLength = maxLineLength > 0 ? static_cast<size_t>(maxLineLength) : 1023;
    const auto isLineBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* p = text;
    while (isLineBreak(*p))
        ++p;
    while (*p != '\0')
    {
        const char* end = p;
        while (*end != '\0' && !isLineBreak(*end))
            ++end;
        while (p < end)
        {
            // A line of 2,500 characters with the default limit comes out as pieces of 1,023,
            // 1,023 and 454.
            const size_t length = static_cast<size_t>(end - p) < maxLength ? static_cast<size_t>(end - p) : maxLength;
            // The string supplies the terminator that the slice lacks, and passing it through "%s"
            // keeps percent signs in the text from being read as formats.
            PrintConsole("%s\n", core::string(p, length).c_str());
            p += length;
        }
        // Skipping the whole run treats "\r\n" as one break and drops empty lines.
        while (isLineBreak(*p))
            ++p;
    }
}

core::string FormatStringV(const char* format, va_list args)
{
    char buffer[10240];
    const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
    // Only a negative result is a failure, and it gives an empty text; a result beyond the buffer
    // size just means that the text was cut.
    if (written < 0)
        buffer[0] = '\0';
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
