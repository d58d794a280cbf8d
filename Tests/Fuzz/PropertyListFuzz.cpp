// XML property lists (Info.plist) through ParsePropertyList. A refused document is answered with
// its reason, which the caller reports: it must have one.
#include <cstdlib>

#include "Platform/Shell/PropertyList.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
void Describe(const PropertyListValue& value, std::string& digest)
{
    AppendToDigest(digest, value.type);
    digest += value.text;
    digest += '\0';
    AppendToDigest(digest, value.integer);
    AppendToDigest(digest, value.real);
    AppendToDigest(digest, value.boolean);
    AppendToDigest(digest, value.entries.size());
    for (const auto& [key, entry] : value.entries)
    {
        digest += key;
        digest += '\0';
        Describe(entry, digest);
    }
    AppendToDigest(digest, value.elements.size());
    for (const PropertyListValue& element : value.elements)
        Describe(element, digest);
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    PropertyListValue value;
    std::string error;
    const bool parsed = ParsePropertyList(std::string(reinterpret_cast<const char*>(data), size), value, error);
    if (!parsed && error.empty())
        std::abort();
    digest = parsed ? "1" : "0" + error;
    Describe(value, digest);
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
