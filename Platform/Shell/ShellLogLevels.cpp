/*
 * Hooks the engine's console printing so that levels 0 to 2 get the mark at that index, while
 * other levels print unmarked.
 */
#include "Platform/Shell/ShellLogLevels.h"

#include <cstdarg>
#include <cstdio>

#include "Runtime/Utilities/Logging.h"

namespace
{
// The console levels of the log's records: errors and exceptions, asserts, warnings.
const char* const kLevelMarks[] = {"Error: ", "Assert: ", "Warning: "};

bool PrintMarked(int level, const char* format, va_list args)
{
    FILE* stream = stdout;
    if (level >= 0 && level < static_cast<int>(sizeof(kLevelMarks) / sizeof(kLevelMarks[0])))
        std::fputs(kLevelMarks[level], stream);
    std::vfprintf(stream, format, args);
    // Output to a pipe is normally buffered; flushing lets its reader see each record promptly.
    std::fflush(stream);
    return false;
}
}

void ShellMarkLogLevels()
{
    SetPrintConsoleHook(&PrintMarked);
}
