// The GI data's hot reads: 10,000 four-byte reads through the page-cached stream the kit's readers
// pull from, against the same 10,000 reads through a plain page-buffered reader (a call per read
// that loads the file's 4,096-byte page around it and copies the four bytes; it once read the
// 40,000 bytes in one call and answered no reads at all); and the difference of two
// sets of 10,000 keys, against std::set_difference over the same (sorted) keys; the chart-aware
// dilation and downsample of a 512 x 512 Meta-pass image, against a plain loop of the same
// dilation and 2 x 2 box downsample over the same image. "speedup" is baseline time / measured
// time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GI/GIDataFiles.h"
#include "Runtime/GI/GIMetaPass.h"
#include "Runtime/GI/SortedKeyArray.h"
#include "Runtime/GI/VornaGeoStream.h"

namespace
{
constexpr int32_t kReads = 10000;
constexpr int32_t kKeys = 10000;

struct StreamFile
{
    std::string path;
    StreamFile()
    {
        char pattern[] = "/tmp/vorna-gi-bench-XXXXXX";
        const int file = mkstemp(pattern);
        path = pattern;
        std::vector<uint32_t> words(kReads);
        for (int32_t i = 0; i < kReads; ++i)
            words[size_t(i)] = uint32_t(i) * 2654435761u;
        if (write(file, words.data(), words.size() * 4) != ssize_t(words.size() * 4))
            std::abort();
        close(file);
        CreateFileSystem();
    }
    ~StreamFile()
    {
        DestroyFileSystem();
        unlink(path.c_str());
    }
};

// What a stream must do for each read, written plainly: the read's bytes from the buffered page, the
// page around the position loaded from the file when it does not hold them.
struct PlainPagedReader
{
    static constexpr int64_t kPage = 4096;
    explicit PlainPagedReader(FileAccessor& from) : accessor(from) {}
    __attribute__((noinline)) bool ReadWord(uint32_t* word)
    {
        if (position < start || position + 4 > start + length)
        {
            uint64_t read = 0;
            start = position & ~(kPage - 1);
            if (!accessor.ReadAt(uint64_t(start), uint64_t(kPage), page, &read))
                return false;
            length = int64_t(read);
            if (position + 4 > start + length)
                return false;
        }
        std::memcpy(word, page + (position - start), 4);
        position += 4;
        return true;
    }
    FileAccessor& accessor;
    int64_t position = 0, start = 0, length = 0;
    uint8_t page[kPage];
};

void BM_GeoStreamFourByteReads(benchmark::State& state)
{
    static StreamFile file;
    FileAccessor accessor;
    if (!accessor.OpenPath(file.path.c_str(), kFileOpenRead))
        std::abort();
    uint64_t sum = 0;
    auto stream = [&] {
        VornaGeoStream reader(accessor);
        uint32_t word = 0;
        for (int32_t i = 0; i < kReads; ++i)
        {
            reader.Read(&word, 4, 1);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    };
    auto direct = [&] {
        PlainPagedReader reader(accessor);
        uint32_t word = 0;
        for (int32_t i = 0; i < kReads; ++i)
        {
            reader.ReadWord(&word);
            sum += word;
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        stream();
    ReportSpeedup(state, stream, direct, 50);
    accessor.Close();
}
BENCHMARK(BM_GeoStreamFourByteReads);

void BM_SortedKeyDifference(benchmark::State& state)
{
    // Two sets sharing half their keys, appended in random order.
    std::mt19937_64 random(5);
    std::vector<Hash128> all(size_t(kKeys) * 3 / 2);
    for (Hash128& key : all)
        key = Hash128(random(), random());
    SortedKeyArray<SortedKey> current, wanted;
    for (int32_t i = 0; i < kKeys; ++i)
    {
        current.Append(SortedKey{all[size_t(i)]});
        wanted.Append(SortedKey{all[size_t(i + kKeys / 2)]});
    }
    std::vector<Hash128> sortedCurrent(all.begin(), all.begin() + kKeys), sortedWanted(all.begin() + kKeys / 2, all.end());
    std::sort(sortedCurrent.begin(), sortedCurrent.end());
    std::sort(sortedWanted.begin(), sortedWanted.end());
    dynamic_array<SortedKey> toAdd(kMemTempAlloc), toRemove(kMemTempAlloc);
    std::vector<Hash128> added, removed;
    auto difference = [&] {
        // A changed set, so the content hashes do not cut the walk short.
        wanted.RemoveAt(wanted.Size() - 1);
        wanted.Append(SortedKey{all.back()});
        benchmark::DoNotOptimize(SortedKeyArray<SortedKey>::Difference(current, wanted, toAdd, toRemove));
    };
    auto plain = [&] {
        added.clear();
        removed.clear();
        std::set_difference(sortedWanted.begin(), sortedWanted.end(), sortedCurrent.begin(), sortedCurrent.end(), std::back_inserter(added));
        std::set_difference(sortedCurrent.begin(), sortedCurrent.end(), sortedWanted.begin(), sortedWanted.end(), std::back_inserter(removed));
        benchmark::DoNotOptimize(added.size() + removed.size());
    };
    for (auto _ : state)
        difference();
    ReportSpeedup(state, difference, plain, 50);
}
BENCHMARK(BM_SortedKeyDifference);

void BM_DilateAndDownsample(benchmark::State& state)
{
    // Charts of 32 x 32 texels at the chart map's resolution (half the image's), each covered but
    // for a border of two image texels.
    constexpr int32_t kSize = 512;
    std::vector<uint8_t> image(size_t(kSize) * kSize * 4);
    std::vector<uint32_t> charts(size_t(kSize / 2) * (kSize / 2));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            uint8_t* texel = &image[(size_t(y) * kSize + size_t(x)) * 4];
            const bool covered = x % 64 >= 2 && x % 64 < 62 && y % 64 >= 2 && y % 64 < 62;
            texel[0] = uint8_t(x);
            texel[1] = uint8_t(y);
            texel[2] = uint8_t(x ^ y);
            texel[3] = covered ? 255 : 0;
        }
    for (int32_t y = 0; y < kSize / 2; ++y)
        for (int32_t x = 0; x < kSize / 2; ++x)
            charts[size_t(y) * (kSize / 2) + size_t(x)] = uint32_t((y / 32) * 8 + x / 32 + 1);
    const ChartMap chart{charts.data(), kSize / 2, kSize / 2};
    std::vector<uint8_t> out(size_t(kSize / 2) * (kSize / 2) * 4);
    auto dilated = [&] {
        DilateAndDownsample(image.data(), kSize, kSize, 1, 1, out.data(), &chart);
        benchmark::DoNotOptimize(out.data());
    };
    // The plain side does the same dilation (it only downsampled before, leaving out the pass
    // every call makes): one loop over the image with the chart map indexed at half resolution
    // directly, into a buffer that starts empty, then the 2 x 2 box downsample of that.
    std::vector<uint8_t> filled(image.size());
    std::vector<uint8_t> plainOut(out.size());
    auto box = [&] {
        std::fill(filled.begin(), filled.end(), uint8_t(0));
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const size_t at = size_t(y) * kSize + size_t(x);
                if (image[at * 4 + 3] != 0)
                {
                    std::memcpy(&filled[at * 4], &image[at * 4], 4);
                    continue;
                }
                const uint32_t own = charts[size_t(y / 2) * (kSize / 2) + size_t(x / 2)];
                float alphaSum = 0.0f, r = 0.0f, g = 0.0f, b = 0.0f;
                int32_t n = 0;
                for (int32_t ny = std::max(y - 1, 0); ny <= std::min(y + 1, kSize - 1); ++ny)
                    for (int32_t nx = std::max(x - 1, 0); nx <= std::min(x + 1, kSize - 1); ++nx)
                    {
                        const uint8_t* value = &image[(size_t(ny) * kSize + size_t(nx)) * 4];
                        if (value[3] == 0 || charts[size_t(ny / 2) * (kSize / 2) + size_t(nx / 2)] != own)
                            continue;
                        const float alpha = float(value[3]) / 255.0f;
                        ++n;
                        alphaSum += alpha;
                        r += alpha * float(value[0]) / 255.0f;
                        g += alpha * float(value[1]) / 255.0f;
                        b += alpha * float(value[2]) / 255.0f;
                    }
                if (n == 0)
                    continue;
                uint8_t* target = &filled[at * 4];
                target[0] = uint8_t(r / alphaSum * 255.0f);
                target[1] = uint8_t(g / alphaSum * 255.0f);
                target[2] = uint8_t(b / alphaSum * 255.0f);
                target[3] = uint8_t(alphaSum / float(n) * 255.0f);
            }
        for (int32_t y = 0; y < kSize / 2; ++y)
            for (int32_t x = 0; x < kSize / 2; ++x)
                for (int32_t c = 0; c < 4; ++c)
                {
                    auto at = [&](int32_t sx, int32_t sy) { return uint32_t(filled[(size_t(sy) * kSize + size_t(sx)) * 4 + size_t(c)]); };
                    plainOut[(size_t(y) * (kSize / 2) + size_t(x)) * 4 + size_t(c)] =
                        uint8_t((at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) >> 2);
                }
        benchmark::DoNotOptimize(plainOut.data());
    };
    for (auto _ : state)
        dilated();
    ReportSpeedup(state, dilated, box, 5);
    if (out != plainOut)
        state.SkipWithError("the dilation and the plain loop gave different images");
}
BENCHMARK(BM_DilateAndDownsample);
} // namespace
