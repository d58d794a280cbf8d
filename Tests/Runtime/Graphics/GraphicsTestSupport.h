// Captures console lines and log messages while it lives.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

class GraphicsOutputCapture
{
public:
    GraphicsOutputCapture();
    ~GraphicsOutputCapture();
    // Not copyable, because the address of m_Logs is registered with the log callback and a copy's
    // destructor would take down the hooks of the original.
    GraphicsOutputCapture(const GraphicsOutputCapture&) = delete;
    GraphicsOutputCapture& operator=(const GraphicsOutputCapture&) = delete;

    // The reference lasts only as long as the capture.
    const std::vector<std::string>& Console() const { return m_Console; }
    const std::vector<std::string>& Logs() const { return m_Logs; }

private:
    static bool OnConsole(int level, const char* format, va_list args);

    std::vector<std::string> m_Console;
    std::vector<std::string> m_Logs;
};
