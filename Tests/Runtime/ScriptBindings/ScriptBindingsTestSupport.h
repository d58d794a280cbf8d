// The binding tests run on the started managed runtime with every binding registered; they
// call the registered functions by name, as the managed members do.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/ManagedExceptionTestSupport.h"

// The function registered under name (without the parameter list), as type F.
template<class F>
F* RegisteredCall(const char* name)
{
    return reinterpret_cast<F*>(const_cast<void*>(Managed::ResolveInternalCall(name)));
}

// Records what reaches the log while it lives.
class LogRecorder
{
public:
    LogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~LogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::pair<std::string, LogType>> entries;

private:
    static void Record(const void* self, const char* message, const char*, LogType type, bool)
    {
        static_cast<LogRecorder*>(const_cast<void*>(self))->entries.emplace_back(message, type);
    }
};
