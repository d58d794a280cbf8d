// Result codes of file-system operations. The values are stable: messages print them.
#pragma once

#include <cstdint>

enum class FileSystemError : uint32_t
{
    None = 0,
    NotFound = 1,
    AccessDenied = 9,
    CrossDevice = 10,
    Failure = 14,
    NotSupported = 15,
};

// errno of open, close or rename → file-system error.
FileSystemError TranslateSystemError(int systemError);
