// Collects the messages logged while it lives.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Utilities/Logging.h"

struct LogCapture
{
    LogCapture() { RegisterLogMessageCallback(&LogCapture::Collect, this); }
    ~LogCapture() { UnregisterLogMessageCallback(&LogCapture::Collect, this); }

    static void Collect(const void* self, const char* message, const char*, LogType, bool)
    {
        const_cast<LogCapture*>(static_cast<const LogCapture*>(self))->messages.emplace_back(message);
    }

    std::vector<std::string> messages;
};
