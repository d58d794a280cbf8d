// Mutations of a valid container's header and blocks info must never crash, hang or
// allocate beyond what the bytes justify. VORNA_ARCHIVE_FUZZ_SECONDS runs the loop for
// that long instead of the short default.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdlib>

#include "ArchiveTestSupport.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Memory/Allocation.h"

class ArchiveFuzzTest : public ArchiveTest
{
};

TEST_F(ArchiveFuzzTest, MutatedHeadersAndBlocksInfoAreRefusedOrReadSafely)
{
    // Each seed takes a different parse path: the current container with three blocks of mixed
    // kinds, the raw legacy form and the compressed legacy form.
    std::vector<std::vector<uint8_t>> seeds = {
        BuildArchive({ { 2, PatternData(3000, 1) }, { 0, RandomData(500, 2) }, { uint16_t(0x40 | 1), PatternData(2000, 3) } },
                     { { 0, 3000, 4, "CAB-a" }, { 3000, 2500, 0, "CAB-a.resS" } }),
        LegacyWeb("VornaRaw", 3, LegacyDirectory({ { "main", 100 }, { "x.resS", 50 } })),
        LegacyWeb("VornaWeb", 4, std::vector<uint8_t>(64, 7)),
    };
    const char* env = getenv("VORNA_ARCHIVE_FUZZ_SECONDS");
    double seconds = env != nullptr ? atof(env) : 0.0;
    // Without the variable, seconds is 0 and the 300 runs decide the end. With it, the count plays
    // no part: a value of 2 loops for about two seconds, however many runs that gives.
    int minimum = env != nullptr ? 0 : 300;
    auto start = std::chrono::steady_clock::now();
    // A fixed start value repeats the same number sequence on every run. It must not be zero,
    // because the shifts and XORs below would then yield zero forever.
    uint32_t x = 12345;
    auto next = [&] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    };
    std::string path = Path("fuzz");
    std::vector<uint8_t> out(70000);
    int runs = 0;
    double slowest = 0;
    std::vector<uint8_t> slowestBytes;
    for (;; ++runs)
    {
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (runs >= minimum && elapsed >= seconds)
            break;
        std::vector<uint8_t> bytes = seeds[next() % seeds.size()];
        // Mutate the first 200 bytes mostly: that is where header and blocks info lie.
        uint32_t edits = next() % 8 + 1;
        for (uint32_t i = 0; i < edits; ++i)
        {
            // Three edits out of four stay within the first 200 bytes. The size is taken anew each
            // time because an earlier edit may have shortened the buffer.
            size_t span = std::min<size_t>(bytes.size(), (next() & 3) ? 200 : bytes.size());
            size_t at = next() % span;
            switch (next() % 4)
            {
                case 0: bytes[at] = uint8_t(next()); break;
                case 1: bytes[at] = (next() & 1) ? 0xFF : 0x00; break;
                // Cuts the file after the chosen byte. At least one byte remains, so the modulo by
                // span above never divides by zero.
                case 2: bytes.resize(at + 1); break;
                default: bytes[at] ^= uint8_t(1u << (next() % 8)); break;
            }
        }
        WriteBytes(path, bytes);
        auto iterationStart = std::chrono::steady_clock::now();
        ArchiveStorageReader* reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
        // A refused open is a valid outcome and is not checked further; what matters is that it
        // returns.
        if (reader->Open(path.c_str(), 0) == 0)
        {
            uint64_t size = reader->GetUncompressedSize();
            for (int r = 0; r < 3 && size > 0; ++r)
            {
                uint64_t got = 0;
                // The offset lies inside the claimed size, but the length may reach past it. The
                // return value is ignored since damaged data may fail, and just the count is
                // checked against the buffer.
                reader->Read(next() % size, next() % out.size(), out.data(), &got);
                EXPECT_LE(got, out.size());
            }
            reader->CloseFile();
        }
        reader->Release(kMemFile);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - iterationStart).count();
        if (took > slowest)
        {
            // Keeps the input of the slowest run, timed from after the file is written until the
            // reader is released.
            slowest = took;
            slowestBytes = bytes;
        }
    }
    RecordProperty("slowest_ms", int(slowest * 1000));
    if (env != nullptr)
        WriteBytes("/tmp/vorna-archive-fuzz-slowest", slowestBytes);
    RecordProperty("mutations", runs);
    EXPECT_GE(runs, minimum);
}
