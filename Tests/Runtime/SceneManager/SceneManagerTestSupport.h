// Shared pieces of the scene-manager tests: a log recorder and a minimal operation.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Logging.h"

class SceneLogRecorder
{
public:
    SceneLogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~SceneLogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    std::vector<std::string> Messages() const;

private:
    static void Record(const void* userData, const char* message, const char*, LogType, bool);
    mutable Mutex m_Mutex;
    std::vector<std::string> m_Messages;
};
