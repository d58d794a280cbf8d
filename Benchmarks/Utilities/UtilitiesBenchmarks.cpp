// DenseHashMap against std::unordered_map, and the hash functions in bytes per second,
// each against a plain baseline in the same run; the "speedup" counter is baseline time /
// measured time over the same work.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/DenseHashMap.h"
#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/SpookyHash.h"
#include "Runtime/Utilities/XXHash.h"

namespace
{
// Xorshift steps from a fixed seed, so every run gets the same keys. Each step is invertible and
// the seed is nonzero, so x never becomes 0, the value DenseInsertFind gives up as its empty key.
std::vector<uint64_t> MakeKeys(size_t count)
{
    std::vector<uint64_t> keys(count);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (uint64_t& key : keys)
    {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        key = x;
    }
    return keys;
}

uint64_t DenseInsertFind(const std::vector<uint64_t>& keys)
{
    DenseHashMap<uint64_t> map;
    // Both reserved keys are named before the first insert; a key equal to either could not be
    // stored as an ordinary entry.
    map.set_empty_key(0);
    map.set_deleted_key(1);
    for (uint64_t key : keys)
        map.insert(key, key);
    uint64_t sum = 0;
    // Every key was inserted just above, so the result of find is dereferenced without a check.
    // Returning the sum gives the lookups a result that is used.
    for (uint64_t key : keys)
        sum += *map.find(key);
    return sum;
}

// The same inserts and lookups as DenseInsertFind. Both build their map from empty and destroy it
// in the call, so growth and freeing are part of the time on either side.
uint64_t StdInsertFind(const std::vector<uint64_t>& keys)
{
    std::unordered_map<uint64_t, uint64_t> map;
    for (uint64_t key : keys)
        map[key] = key;
    uint64_t sum = 0;
    for (uint64_t key : keys)
        sum += map.find(key)->second;
    return sum;
}

void DenseHashMapInsertFind(benchmark::State& state)
{
    const std::vector<uint64_t> keys = MakeKeys(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(DenseInsertFind(keys));
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(DenseInsertFind(keys)); },
        [&] { benchmark::DoNotOptimize(StdInsertFind(keys)); }, 20);
    // One item is one key, inserted and found once: with Arg(1000) each iteration counts 1000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DenseHashMapInsertFind)->Arg(1000)->Arg(100000);

// Baseline for the hashes: the textbook byte-at-a-time 32-bit FNV-1a.
uint32_t PlainFNV1a(const uint8_t* data, size_t length)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < length; ++i)
    {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

// Takes the hash as a callable of pointer and length, so functions with different seeds, length
// types and results share one loop, one input and one baseline.
template<class Hash>
void HashBenchmark(benchmark::State& state, Hash&& hash)
{
    const size_t length = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> data(length);
    // 31 is odd, so the low bytes run through all 256 values before repeating: 7, 38, 69, and at i
    // = 9, 286 becomes 30.
    for (size_t i = 0; i < length; ++i)
        data[i] = static_cast<uint8_t>(i * 31 + 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(hash(data.data(), length));
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(hash(data.data(), length)); },
        [&] { benchmark::DoNotOptimize(PlainFNV1a(data.data(), length)); }, 200);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(length));
}

void HashCRC32(benchmark::State& state)
{
    HashBenchmark(state, [](const uint8_t* d, size_t n) { return ComputeCRC32(d, n); });
}
void HashMurmur2A(benchmark::State& state)
{
    // The narrowing cast holds for the lengths registered below, at most 65536.
    HashBenchmark(state, [](const uint8_t* d, size_t n) { return MurmurHash2A(d, static_cast<int32_t>(n), 0); });
}
void HashMurmur64A(benchmark::State& state)
{
    HashBenchmark(state, [](const uint8_t* d, size_t n) { return MurmurHash64A(d, n, 0); });
}
void HashXXH64(benchmark::State& state)
{
    HashBenchmark(state, [](const uint8_t* d, size_t n) { return XXH64(d, n, 0); });
}
void HashSpooky128(benchmark::State& state)
{
    HashBenchmark(state, [](const uint8_t* d, size_t n) {
        // Hash128 reads its two seeds from h1 and h2 and writes the halves of the hash back into
        // them, so both must be set first. The xor keeps both halves in the result.
        uint64_t h1 = 0, h2 = 0;
        SpookyHash::Hash128(d, n, &h1, &h2);
        return h1 ^ h2;
    });
}
BENCHMARK(HashCRC32)->Arg(64)->Arg(65536);
BENCHMARK(HashMurmur2A)->Arg(64)->Arg(65536);
BENCHMARK(HashMurmur64A)->Arg(64)->Arg(65536);
BENCHMARK(HashXXH64)->Arg(64)->Arg(65536);
BENCHMARK(HashSpooky128)->Arg(64)->Arg(65536);
}
