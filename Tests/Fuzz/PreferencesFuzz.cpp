// The typed preferences file (the store the preferences and their cloud mirror share): the input
// is the file as the store finds it on disk. Lines that do not read are reported and skipped, so
// every input reads; beyond that, nothing a store writes may be lost: the file it writes after
// loading the input loads and writes back to the same bytes, and a string set from the input's
// bytes reads back unchanged after a write and a reload.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Platform/Shell/KeyValueFileStore.h"
#include "Tests/Fuzz/FuzzHarness.h"

namespace
{
const std::string& FilePath()
{
    static const std::string path = "/dev/shm/vorna-fuzz-preferences-" + std::to_string(getpid()) + ".vprefs";
    return path;
}

void WriteFile(const std::string& text)
{
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile()
{
    std::ostringstream text;
    text << std::ifstream(FilePath(), std::ios::binary).rdbuf();
    return text.str();
}

// Loads the file, adds the key, writes it back and answers what was written.
std::string LoadAndWrite(const std::string& value)
{
    KeyValueFileStore store("Fuzz.vprefs", "fuzzed preferences");
    store.SetFilePath(FilePath());
    store.SetString("fuzzed value", value);
    if (!store.Sync())
        std::abort();
    return ReadFile();
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteFile(input);
    const std::string written = LoadAndWrite(input);
    if (LoadAndWrite(input) != written)
        std::abort();
    KeyValueFileStore store("Fuzz.vprefs", "fuzzed preferences");
    store.SetFilePath(FilePath());
    if (store.GetString("fuzzed value", "") != input)
        std::abort();
    std::remove(FilePath().c_str());
    digest = written;
    return true;
}
} // namespace

VORNA_FUZZ_READ(Read)
