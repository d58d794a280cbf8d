// Shader text from data as the GLSL program cuts its stage sections out of it: each stage's
// section is taken from what the one before left, and neither part may hold more than its source.
// The digest is every section.
#include <string>

#include "Runtime/GfxDevice/GlslSourceUtilities.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    core::string source(reinterpret_cast<const char*>(data), size);
    for (const char* define : {"VERTEX", "FRAGMENT", "GEOMETRY", "DOMAIN", "HULL"})
    {
        core::string remainder;
        const core::string section = GlslExtractIfdefSection(define, source, &remainder);
        if (section.size() + remainder.size() > source.size())
            FailFuzzInvariant("a section and its remainder hold more than their source");
        AppendToDigest(digest, section.size());
        digest.append(section.data(), section.size());
        source = remainder;
    }
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
