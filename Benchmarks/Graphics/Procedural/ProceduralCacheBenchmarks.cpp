// The cache file of one 1024 x 1024 RGBA32 output with its whole mip chain, written and read
// through the procedural material's own code (header, checks, LZ4 block, room in the download
// cache, the file), against LZ4 compression and decompression of the same bytes alone.
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Archive/Lz4Codec.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterialData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

namespace
{
// A single CacheBench, built on first use, sets up a temporary cache folder, a material and one
// output's pixels. Each measured pass deletes the cache file, writes it from those pixels, reads
// it back into a new map and frees the result. The baseline sends the same pixels through the LZ4
// compressor and decompressor in memory.
constexpr int32_t kSide = 1024;
// Sides 1024 down to 1 make 11 levels.
constexpr int32_t kMips = 11;

struct CacheBench
{
    std::string root;
    core::string folder;
    ProceduralMaterialData data;
    ProceduralOutputDesc output;
    std::vector<uint8_t> pixels;
    SubstanceGeneratedOutput generated;

    CacheBench()
    {
        if (!IsFileSystemCreated())
            CreateFileSystem();
        // mkdtemp replaces the six X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/vorna-procedural-bench-XXXXXX";
        root = mkdtemp(pattern);
        CreateCachingManager((root + "/Library/VornaCache").c_str());
        GetCachingManager().GetCurrentCache().WaitForIndex();
        data.loadingBehavior = kProceduralLoadingCache;
        for (int i = 0; i < 16; ++i)
            data.hash.u8[i] = uint8_t(i + 1);
        folder = data.GetCacheFolder();
        // These two numbers return in the benchmark: the uid in the file name 7.cache, the
        // instance ID as the key read[1].
        output.uid = 7;
        output.textureInstanceID = 1;
        // Smooth gradients with some grain, as generated textures are.
        size_t bytes = 0;
        // The whole chain comes to 1398101 pixels, or 5592404 bytes.
        for (int32_t level = 0, side = kSide; level < kMips; ++level, side = std::max(side / 2, 1))
            bytes += size_t(side) * size_t(side) * 4;
        pixels.resize(bytes);
        uint32_t grain = 1;
        for (size_t i = 0; i < pixels.size(); ++i)
        {
            grain = grain * 1103515245u + 12345u;
            // The pixel's column divided by 4 gives 0 to 255, and the grain adds 0 to 3, wrapping
            // past 255.
            pixels[i] = uint8_t((i / 4) % 1024 / 4 + ((grain >> 28) & 3));
        }
        // Points into the vector, which must not be resized afterwards.
        generated.pixels = pixels.data();
        generated.width = kSide;
        generated.height = kSide;
        generated.mipCount = kMips;
    }
    ~CacheBench()
    {
        // Replaces the manager created on this folder before its files are deleted.
        CreateCachingManager("");
        std::filesystem::remove_all(root);
    }
};

CacheBench& Bench()
{
    static CacheBench bench;
    return bench;
}

void BM_ProceduralCacheWriteAndRead(benchmark::State& state)
{
    CacheBench& bench = Bench();
    // Sized for the worst case, since compressed data can outgrow its input.
    std::vector<uint8_t> compressed(size_t(Lz4Compressor().GetMaxCompressedSize(bench.pixels.size())));
    std::vector<uint8_t> decompressed(bench.pixels.size());
    auto measured = [&] {
        // Makes each pass start without a file; a missing one is no error.
        std::filesystem::remove((std::string(bench.folder.c_str()) + "/7.cache"));
        bench.data.WriteCacheFile(bench.folder, bench.output, bench.generated);
        std::map<int32_t, SubstanceGeneratedOutput> read;
        bench.data.ReadCacheFile(bench.folder, bench.output, read, false);
        benchmark::DoNotOptimize(read[1].pixels);
        FreeSubstanceOutput(read[1]);
    };
    auto baseline = [&] {
        Lz4Compressor compressor;
        // Passed as the buffer's capacity, then used as the compressed length.
        uint64_t size = compressed.size();
        compressor.Compress(bench.pixels.data(), bench.pixels.size(), compressed.data(), &size, 0);
        Lz4Decompressor decompressor;
        uint64_t in = size;
        uint64_t out = decompressed.size();
        decompressor.Decompress(compressed.data(), &in, decompressed.data(), &out);
        benchmark::DoNotOptimize(decompressed.data());
    };
    for (auto _ : state)
        measured();
    // Counts the uncompressed bytes once per pass, although they are both written and read.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bench.pixels.size()));
    ReportSpeedup(state, measured, baseline, 5);
}
BENCHMARK(BM_ProceduralCacheWriteAndRead)->Unit(benchmark::kMillisecond);
} // namespace
