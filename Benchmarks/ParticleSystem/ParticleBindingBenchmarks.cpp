// The particle binding's lookup of an animated name's hash (binary search over the sorted
// entries) against a hash map over the same 75 hashes; "speedup" is map time / lookup time.
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
constexpr int kBindingLookups = 100000;

void BM_ParticleBindingLookup(benchmark::State& state)
{
    const ParticleSystemPropertyBinding binding;
    std::unordered_map<uint32_t, int> map;
    std::vector<uint32_t> keys;
    for (const PropertyBindingEntry& entry : binding.GetEntries())
    {
        map.emplace(entry.nameHash, entry.index);
        keys.push_back(entry.nameHash);
    }
    // Mostly known names in a random order, one in eight unknown.
    std::vector<uint32_t> lookups;
    XorShift128 random(11);
    for (int i = 0; i < kBindingLookups; ++i)
    {
        const uint32_t r = random.Next();
        lookups.push_back((r & 7u) == 0 ? r | 1u : keys[r % keys.size()]);
    }
    auto measured = [&] {
        int found = 0;
        for (uint32_t key : lookups)
            if (const PropertyBindingEntry* entry = binding.FindEntry(key))
                found += entry->index;
        benchmark::DoNotOptimize(found);
    };
    auto baseline = [&] {
        int found = 0;
        for (uint32_t key : lookups)
            if (auto it = map.find(key); it != map.end())
                found += it->second;
        benchmark::DoNotOptimize(found);
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * kBindingLookups);
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_ParticleBindingLookup);
}
