/*
 * Collects console output and log messages in two lists for as long as a capture object lives. The
 * constructor installs both hooks and the destructor removes them in reverse order. The console
 * hook receives no object pointer and finds its target through one static pointer, so captures
 * must not overlap.
 */
#include "GraphicsTestSupport.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Utilities/Logging.h"

namespace
{
GraphicsOutputCapture* s_ActiveCapture = nullptr;

void RecordLog(const void* self, const char* message, const char*, LogType, bool)
{
    const_cast<std::vector<std::string>*>(static_cast<const std::vector<std::string>*>(self))->push_back(message);
}
} // namespace

GraphicsOutputCapture::GraphicsOutputCapture()
{
    s_ActiveCapture = this;
    SetPrintConsoleHook(&OnConsole);
    RegisterLogMessageCallback(&RecordLog, &m_Logs);
}

GraphicsOutputCapture::~GraphicsOutputCapture()
{
    UnregisterLogMessageCallback(&RecordLog, &m_Logs);
    SetPrintConsoleHook(nullptr);
    s_ActiveCapture = nullptr;
}

bool GraphicsOutputCapture::OnConsole(int, const char* format, va_list args)
{
    char buffer[1024];
    va_list copy;
    // Formatting uses up a va_list, so a copy is read and args stays usable for the caller.
    va_copy(copy, args);
    std::vsnprintf(buffer, sizeof(buffer), format, copy);
    va_end(copy);
    if (s_ActiveCapture != nullptr)
        s_ActiveCapture->m_Console.push_back(buffer);
    return false;
}
