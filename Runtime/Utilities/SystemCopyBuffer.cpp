#include "Runtime/Utilities/SystemCopyBuffer.h"

namespace SystemCopyBuffer
{
// Made on first use, so no other static initialiser sees it unconstructed.
core::string& Buffer()
{
    static core::string s_Buffer;
    return s_Buffer;
}
}

core::string GetSystemCopyBuffer()
{
    return SystemCopyBuffer::Buffer();
}

void SetSystemCopyBuffer(const core::string& text)
{
    SystemCopyBuffer::Buffer() = text;
}
