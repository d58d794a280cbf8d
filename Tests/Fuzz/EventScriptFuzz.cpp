// The headless player's -events file through ParseShellEventScript: bad lines are logged and
// skipped, so every input reads; the events must come out in tick order.
#include <cstdlib>

#include "Platform/Shell/ShellEventScript.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const std::vector<ShellScriptedEvent> events = ParseShellEventScript(std::string(reinterpret_cast<const char*>(data), size), "fuzzed events");
    for (size_t i = 0; i < events.size(); ++i)
    {
        if (i > 0 && events[i].tick < events[i - 1].tick)
            std::abort();
        AppendToDigest(digest, events[i].tick);
        AppendToDigest(digest, events[i].kind);
        for (const std::string& argument : events[i].arguments)
        {
            digest += argument;
            digest += '\0';
        }
        digest += '\n';
    }
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
