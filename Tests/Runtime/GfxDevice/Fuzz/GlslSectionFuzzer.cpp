// Feeds arbitrary text to the GLSL section extraction for every stage define, each call on
// the previous remainder as the GLSL program does.
#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GlslSourceUtilities.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    core::string source(reinterpret_cast<const char*>(data), size);
    for (const char* define : {"VERTEX", "FRAGMENT", "GEOMETRY", "DOMAIN", "HULL"})
    {
        core::string remainder;
        const core::string section = GlslExtractIfdefSection(define, source, &remainder);
        if (section.size() + remainder.size() > source.size())
            __builtin_trap();
        source = remainder;
    }
    return 0;
}
