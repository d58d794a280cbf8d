// A 4 MB LZ4 bundle fed in 16 KB chunks through the stream load's FeedData (and finished) into a
// folder of the in-memory file system, against the archive converter alone doing the same
// conversion into the same file system; and SHA1HexDigest against OpenSSL's SHA-1 of the same
// bytes printed by hand. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cstdio>
#include <openssl/sha.h>
#include <vector>

#include "Runtime/Archive/ArchiveStorageConverter.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/SHA1HexDigest.h"

namespace
{
const char kArchivePath[] = "/tmp/vorna-bundle-stream-benchmark.bundle";
const uint64_t kDataSize = 4ull << 20;
const size_t kChunk = 16384;

// The bundle's bytes: one serialized-file node of text-like data in LZ4 blocks, the blocks info
// ahead of the data.
const std::vector<uint8_t>& GetBundleBytes()
{
    static const std::vector<uint8_t> s_Bytes = [] {
        if (!IsFileSystemCreated())
            CreateFileSystem();
        std::vector<uint8_t> data(kDataSize);
        uint32_t x = 1;
        for (uint64_t i = 0; i < kDataSize; ++i)
        {
            x = x * 1103515245u + 12345u;
            data[i] = (x >> 28) == 0 ? uint8_t(x >> 16) : uint8_t("ramp rail bowl lip "[i % 19]);
        }
        ArchiveStorageWriter writer;
        writer.BeginArchive(kArchivePath, true);
        writer.BeginBlock(false, kCompressionLZ4, 1, 131072);
        writer.AddData(data.data(), data.size());
        writer.AddNode("CAB-benchmark", 4, 0, data.size());
        writer.EndArchive(nullptr);
        std::vector<uint8_t> bytes;
        if (FILE* file = std::fopen(kArchivePath, "rb"))
        {
            uint8_t chunk[65536];
            for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + got);
            std::fclose(file);
        }
        std::remove(kArchivePath);
        return bytes;
    }();
    return s_Bytes;
}

// True when the archive was converted and opened.
bool StreamThroughTheLoad(const std::vector<uint8_t>& bytes)
{
    auto* load = new AssetBundleLoadFromStreamAsyncOperation("benchmark");
    for (size_t at = 0; at < bytes.size(); at += kChunk)
        load->FeedData(bytes.data() + at, uint32_t(std::min(kChunk, bytes.size() - at)));
    const bool finished = load->FinishData();
    load->Release();
    load->Release();
    return finished;
}

// The converter's own work: output into a fresh in-memory folder, then the folder removed.
class MemoryOutput : public IArchiveStorageConverterListener
{
public:
    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        CreateDirectoryAtPath("mem:/benchmark");
        return converter.OpenOutput("mem:/benchmark/__data", kCompressionLZ4, 131072);
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }
};

void ConvertAlone(const std::vector<uint8_t>& bytes)
{
    GetFileSystem().AcquireMemoryFileSystem();
    {
        MemoryOutput output;
        ArchiveStorageConverter converter(&output, false);
        for (size_t at = 0; at < bytes.size(); at += kChunk)
            converter.Feed(bytes.data() + at, std::min(kChunk, bytes.size() - at));
        uint32_t crc = 0;
        converter.Finish(&crc);
    }
    DeleteFileOrDirectory("mem:/benchmark");
    GetFileSystem().ReleaseMemoryFileSystem();
}

core::string PlainSHA1Hex(const std::vector<uint8_t>& bytes)
{
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(bytes.data(), bytes.size(), digest);
    char text[SHA_DIGEST_LENGTH * 2 + 1];
    for (int i = 0; i < SHA_DIGEST_LENGTH; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return core::string(text, SHA_DIGEST_LENGTH * 2);
}
}

static void BM_FourMegabyteBundleFedInChunks(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = GetBundleBytes();
    if (!StreamThroughTheLoad(bytes))
    {
        state.SkipWithError("the bundle did not convert");
        return;
    }
    for (auto _ : state)
        StreamThroughTheLoad(bytes);
    ReportSpeedup(state, [&] { StreamThroughTheLoad(bytes); }, [&] { ConvertAlone(bytes); }, 5);
}
BENCHMARK(BM_FourMegabyteBundleFedInChunks)->Unit(benchmark::kMillisecond);

// A cache entry's name: a URL's last component and a version's text, a few dozen bytes.
static void BM_SHA1HexDigestOfAnEntryName(benchmark::State& state)
{
    const std::string text = "ridesamples.bundle0000000000000000000000000000002a";
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(SHA1HexDigest(bytes.data(), bytes.size()));
    ReportSpeedup(
        state, [&] { for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(SHA1HexDigest(bytes.data(), bytes.size())); },
        [&] { for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(PlainSHA1Hex(bytes)); }, 5);
}
BENCHMARK(BM_SHA1HexDigestOfAnEntryName);
