// Mutated serialized files fed to the opener and the three object reads. The CI run is a few
// hundred mutations; VORNA_SERIALIZE_FUZZ_SECONDS=<n> runs the loop for n seconds instead
// (meant for a build with -DVORNA_SANITIZER=address).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>

#include "Tests/Runtime/Serialize/SerializedFileFixture.h"

namespace
{
void Mutate(std::vector<uint8_t>& bytes, std::mt19937& random)
{
    const int edits = 1 + int(random() % 8);
    for (int e = 0; e < edits && !bytes.empty(); ++e)
    {
        const size_t at = random() % bytes.size();
        switch (random() % 7)
        {
            case 0: bytes[at] ^= uint8_t(1u << (random() % 8)); break;
            case 1: bytes[at] = uint8_t(random()); break;
            case 2:
            {
                static const uint32_t kInteresting[] = {0, 1, 0x7F, 0x80, 0xFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 5000, 5001, 65536};
                const uint32_t value = kInteresting[random() % (sizeof(kInteresting) / sizeof(kInteresting[0]))];
                for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k)
                    bytes[at + k] = uint8_t(value >> (8 * (random() % 2 ? k : 3 - k)));
                break;
            }
            case 3: bytes.resize(at); break;
            case 4: bytes.insert(bytes.begin() + long(at), size_t(1 + random() % 16), uint8_t(random())); break;
            case 5:
            {
                const size_t from = random() % bytes.size();
                const size_t length = std::min<size_t>(1 + random() % 32, std::min(bytes.size() - from, bytes.size() - at));
                std::memmove(bytes.data() + at, bytes.data() + from, length);
                break;
            }
            default: bytes.erase(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + 1 + random() % 8))); break;
        }
    }
}

// True when the file opened.
bool FeedOne(const std::vector<uint8_t>& bytes)
{
    SerializedFileHandle handle;
    if (OpenFixture(handle, bytes) != 0)
        return false;
    for (const SerializedObjectEntry& entry : handle->GetObjects())
    {
        for (bool grown : {false, true})
        {
            TestObject object;
            object.extraBytes = grown;
            handle->ReadObject(entry.pathID, 1, true, nullptr, nullptr, object);
        }
    }
    return true;
}

// Errors are expected by the thousand; keep them off the console.
bool SilentConsole(int, const char*, va_list)
{
    return false; // not to standard output either
}
}

TEST(SerializedFileFuzz, MutatedFilesNeverCrash)
{
    const std::vector<std::vector<uint8_t>> seeds = FixtureSeedFiles();
    for (const std::vector<uint8_t>& seed : seeds)
    {
        SerializedFileHandle handle;
        ASSERT_EQ(0, OpenFixture(handle, seed));
    }
    const char* secondsText = std::getenv("VORNA_SERIALIZE_FUZZ_SECONDS");
    const double seconds = secondsText != nullptr ? std::atof(secondsText) : 0.0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    SetPrintConsoleHook(&SilentConsole);
    std::mt19937 random(12345);
    uint64_t iterations = 0;
    uint64_t opened = 0;
    while (seconds > 0.0 ? std::chrono::steady_clock::now() < deadline : iterations < 600)
    {
        std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
        Mutate(bytes, random);
        opened += FeedOne(bytes) ? 1 : 0;
        ++iterations;
    }
    SetPrintConsoleHook(nullptr);
    if (seconds > 0.0)
        std::printf("%llu mutated files, %llu opened\n", static_cast<unsigned long long>(iterations),
                    static_cast<unsigned long long>(opened));
    // Mutations that leave the file readable must occur, or the reads are never exercised.
    EXPECT_GT(opened, 0u);
}
