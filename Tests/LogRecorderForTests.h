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
    // The callback is registered together with this object's address, and the destructor must pass
    // the same pair to remove it.
    LogRecorderForTests() { RegisterLogMessageCallback(&Record, this); }
    ~LogRecorderForTests() { UnregisterLogMessageCallback(&Record, this); }
    // Copying is refused because the registration holds one address; a copy would record nothing.
    LogRecorderForTests(const LogRecorderForTests&) = delete;
    LogRecorderForTests& operator=(const LogRecorderForTests&) = delete;

    std::vector<LoggedMessageForTests> entries;
    // The texts alone.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const LoggedMessageForTests& entry : entries)
            texts.push_back(entry.message);
        return texts;
    }

private:
    // Static, since the logger takes a plain function; the recorder comes back as self.
    static void Record(const void* self, const char* message, const char*, LogType type, bool)
    {
        static_cast<LogRecorderForTests*>(const_cast<void*>(self))->entries.push_back({message, type});
    }
};
