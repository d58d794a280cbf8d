// What the scripting tests share: the started runtime with the engine classes, and a
// recorder of log messages and console lines.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"

struct LoggedMessage
{
    std::string message;
    std::string strippedStackTrace;
    LogType type;
};

class LogRecorder
{
public:
    LogRecorder();
    ~LogRecorder();
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    const std::vector<LoggedMessage>& Messages() const { return m_Messages; }
    const std::vector<std::string>& ConsoleLines() const { return m_Console; }

private:
    static void Record(const void* self, const char* message, const char* stripped, LogType type, bool);
    static bool Console(int level, const char* format, va_list args);

    std::vector<LoggedMessage> m_Messages;
    std::vector<std::string> m_Console;
};
