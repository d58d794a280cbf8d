// The GI data's hot reads: 10,000 four-byte reads through the page-cached stream the kit's readers
// pull from, against one read of the same 40,000 bytes from the file; and the difference of two
// sets of 10,000 keys, against std::set_difference over the same (sorted) keys. "speedup" is
// baseline time / measured time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

void BM_GeoStreamFourByteReads(benchmark::State& state)
{
    static StreamFile file;
    FileAccessor accessor;
    if (!accessor.OpenPath(file.path.c_str(), kFileOpenRead))
        std::abort();
    uint64_t sum = 0;
    std::vector<uint32_t> whole(kReads);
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
        uint64_t read = 0;
        accessor.ReadAt(0, whole.size() * 4, whole.data(), &read);
        for (uint32_t word : whole)
            sum += word;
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
} // namespace
