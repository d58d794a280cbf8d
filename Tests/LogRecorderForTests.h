// Every message the engine logs while the recorder lives, with its type, in order.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"

struct LoggedMessageForTests
{
    std::string message;
    LogType type;
};

class LogRecorderForTests
{
public:
    LogRecorderForTests() { RegisterLogMessageCallback(&Record, this); }
    ~LogRecorderForTests() { UnregisterLogMessageCallback(&Record, this); }
    LogRecorderForTests(const LogRecorderForTests&) = delete;
    LogRecorderForTests& operator=(const LogRecorderForTests&) = delete;

    std::vector<LoggedMessageForTests> entries;

private:
    static void Record(const void* self, const char* message, const char*, LogType type, bool)
    {
        static_cast<LogRecorderForTests*>(const_cast<void*>(self))->entries.push_back({message, type});
    }
};
