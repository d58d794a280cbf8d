// Collects console output while it lives (one at a time), written to nowhere else.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Runtime/Utilities/Logging.h"

// Installs a static print hook on construction and removes it on destruction. The hook finds the
// live object through one shared static pointer, so a second capture would take over from the
// first.
struct ConsoleCapture
{
    ConsoleCapture()
    {
        Current() = this;
        SetPrintConsoleHook(&ConsoleCapture::Collect);
    }
    ~ConsoleCapture()
    {
        SetPrintConsoleHook(nullptr);
        Current() = nullptr;
    }

    static ConsoleCapture*& Current()
    {
        static ConsoleCapture* s_Current = nullptr;
        return s_Current;
    }
    static bool Collect(int, const char* format, va_list args)
    {
        // Output of one call past 1023 characters is cut; the terminator still fits.
        char line[1024];
        std::vsnprintf(line, sizeof(line), format, args);
        Current()->text += line;
        return false;
    }

    std::string text;
};
