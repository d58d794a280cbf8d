// Reading a 64 MB archive of LZ4 chunks through the storage reader, sequentially and at
// random offsets, against decompressing the same blocks with liblz4 directly. The
// archive is generated once and kept in /tmp.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <lz4.h>
#include <vector>

#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
    const char* const kArchivePath = "/tmp/vorna-archive-benchmark.vorna3d";
    const uint64_t kDataSize = 64ull << 20;
    // This one size is the writer's block size, the length of a sequential read, the capacity of
    // the decompression buffers and the divisor that turns an offset into a block index. Changing
    // it for one use alone breaks the match between the archive and the baselines.
    const uint64_t kChunk = 131072;
    const uint64_t kRandomReadSize = 4096;

    // Text-like data: repeated words with some noise, about 3:1 under LZ4.
    std::vector<uint8_t> MakeData()
    {
        std::vector<uint8_t> data(kDataSize);
        uint32_t x = 1;
        for (uint64_t i = 0; i < kDataSize; ++i)
        {
            // The fixed seed and the unsigned wrap at 32 bits make every run generate the same
            // bytes.
            x = x * 1103515245u + 12345u;
            // The top four bits are zero for about one value in 16, which puts a noise byte there;
            // otherwise the byte comes from the 20-character phrase. The first x is 1103527590,
            // whose top bits are 4, so data[0] is 't'.
            data[i] = (x >> 28) == 0 ? uint8_t(x >> 16) : uint8_t("the quick brown fox "[i % 20]);
        }
        return data;
    }

    struct BenchArchive
    {
        ArchiveStorageReader* reader = nullptr;
        std::vector<std::vector<uint8_t>> compressedBlocks;
        std::vector<uint32_t> blockSizes;

        BenchArchive()
        {
            if (!IsFileSystemCreated())
                CreateFileSystem();
            reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
            // A kept archive is reused when it opens and its uncompressed size matches. Its
            // contents are not compared, so a change to MakeData or to the compression settings
            // takes effect only after the old file is deleted.
            if (reader->Open(kArchivePath, 0) != 0 || reader->GetUncompressedSize() != kDataSize)
            {
                reader->Release(kMemFile);
                std::vector<uint8_t> data = MakeData();
                ArchiveStorageWriter writer;
                writer.BeginArchive(kArchivePath, false);
                writer.BeginBlock(false, kCompressionLZ4, 1, kChunk);
                writer.AddData(data.data(), data.size());
                writer.AddNode("data", 0, 0, data.size());
                writer.EndArchive(nullptr);
                reader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
                reader->Open(kArchivePath, 0);
            }
            // The baseline's blocks, in memory.
            FILE* f = fopen(kArchivePath, "rb");
            // The blocks are read back to back from the end of the header without further seeks,
            // so GetBlocks must list them in file order.
            uint64_t dataStart = GetHeaderSize(reader->GetHeader());
            fseek(f, long(dataStart), SEEK_SET);
            for (const ArchiveStorageBlock& block : reader->GetBlocks())
            {
                // Sized before the read, so fread has room for the whole block. Both vectors grow
                // together: index i names the same block in each.
                compressedBlocks.emplace_back(block.compressedSize);
                size_t got = fread(compressedBlocks.back().data(), 1, block.compressedSize, f);
                (void)got;
                blockSizes.push_back(block.uncompressedSize);
            }
            fclose(f);
        }
    };

    BenchArchive& GetArchive()
    {
        // Built on the first call, by whichever benchmark runs first. The callers fetch it ahead
        // of their timed loops, so generating the data is not measured.
        static BenchArchive archive;
        return archive;
    }
}

static void BM_ArchiveReaderSequential(benchmark::State& state)
{
    ArchiveStorageReader& reader = *GetArchive().reader;
    std::vector<uint8_t> buffer(kChunk);
    for (auto _ : state)
    {
        // Each read starts on a block boundary and spans one block: 67108864 / 131072 gives 512
        // reads per iteration.
        for (uint64_t offset = 0; offset < kDataSize; offset += kChunk)
        {
            uint64_t got = 0;
            reader.Read(offset, kChunk, buffer.data(), &got);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kDataSize));
}
BENCHMARK(BM_ArchiveReaderSequential)->Unit(benchmark::kMillisecond);

static void BM_Lz4DirectSequential(benchmark::State& state)
{
    BenchArchive& archive = GetArchive();
    std::vector<uint8_t> buffer(kChunk);
    for (auto _ : state)
    {
        for (size_t i = 0; i < archive.compressedBlocks.size(); ++i)
        {
            const std::vector<uint8_t>& block = archive.compressedBlocks[i];
            // The last argument is the room in the output, so no block may unpack to more than
            // kChunk bytes.
            LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(buffer.data()),
                                int(block.size()), int(archive.blockSizes[i]));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kDataSize));
}
BENCHMARK(BM_Lz4DirectSequential)->Unit(benchmark::kMillisecond);

// Random 4 KiB reads: the reader keeps decompressed blocks, the baseline decompresses
// the block of every read.
static void BM_ArchiveReaderRandom(benchmark::State& state)
{
    ArchiveStorageReader& reader = *GetArchive().reader;
    std::vector<uint8_t> buffer(kRandomReadSize);
    uint32_t x = 99;
    for (auto _ : state)
    {
        x = x * 1103515245u + 12345u;
        // The modulus keeps offset + kRandomReadSize within the data, so a read never runs past
        // the end.
        uint64_t offset = (uint64_t(x) << 6) % (kDataSize - kRandomReadSize);
        uint64_t got = 0;
        reader.Read(offset, kRandomReadSize, buffer.data(), &got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kRandomReadSize));
}
BENCHMARK(BM_ArchiveReaderRandom);

static void BM_Lz4DirectRandom(benchmark::State& state)
{
    BenchArchive& archive = GetArchive();
    std::vector<uint8_t> block(kChunk), buffer(kRandomReadSize);
    // Same seed and same generator as the reader's benchmark, so both visit the same sequence of
    // offsets.
    uint32_t x = 99;
    for (auto _ : state)
    {
        x = x * 1103515245u + 12345u;
        uint64_t offset = (uint64_t(x) << 6) % (kDataSize - kRandomReadSize);
        // Offset 300000 falls in block 2, at 300000 - 262144 = 37856 within it. This holds because
        // blocks are cut every kChunk bytes.
        size_t index = size_t(offset / kChunk);
        const std::vector<uint8_t>& stored = archive.compressedBlocks[index];
        LZ4_decompress_safe(reinterpret_cast<const char*>(stored.data()), reinterpret_cast<char*>(block.data()),
                            int(stored.size()), int(archive.blockSizes[index]));
        uint64_t inBlock = offset % kChunk;
        // Limits the copy to the unpacked block: at 130048 within it, 1024 bytes remain and are
        // copied.
        uint64_t n = std::min<uint64_t>(kRandomReadSize, kChunk - inBlock);
        memcpy(buffer.data(), block.data() + inBlock, n);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kRandomReadSize));
}
BENCHMARK(BM_Lz4DirectRandom);
