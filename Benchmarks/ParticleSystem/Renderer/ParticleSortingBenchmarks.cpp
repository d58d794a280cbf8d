// Sorting 10,000 particles for drawing (oldest in front, then youngest in front, so every sort
// reverses the order), against std::sort of the same 8-byte entries plus a plain gather of the
// same arrays into scratch copies.
#include <algorithm>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSorting.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace
{
// Each pass computes sort entries from the particles' ages, orders them and permutes the particle
// arrays in place. The benchmark fills one set of particles, then runs the engine's sort and the
// plain one on that same set, each as a pair of opposite orders. Every pass therefore starts from
// the order the previous one left, and the scratch buffers are allocated once, outside the timed
// code.
constexpr size_t kSortParticles = 10000;

// The arrays a particle without optional components has.
std::vector<dynamic_array<float>*> FloatArrays(ParticleArrays& p)
{
    // Collects 13 arrays: three for each axis and four single ones. Color and random seed are not
    // floats, so PlainSort moves them separately.
    std::vector<dynamic_array<float>*> arrays;
    for (int axis = 0; axis < 3; ++axis)
    {
        arrays.push_back(&p.position[axis]);
        arrays.push_back(&p.velocity[axis]);
        arrays.push_back(&p.animatedVelocity[axis]);
    }
    arrays.push_back(&p.rotation[2]);
    arrays.push_back(&p.size[0]);
    arrays.push_back(&p.agePercent);
    arrays.push_back(&p.invStartLifetime);
    return arrays;
}

// The scratch buffers must hold the particle count, and entries must have exactly that size
// because the whole vector is sorted.
void PlainSort(ParticleArrays& p, uint16_t mode, std::vector<ParticleSortEntry>& entries, std::vector<std::vector<float>>& floats,
               std::vector<uint32_t>& words)
{
    const size_t n = p.GetParticleCount();
    for (size_t i = 0; i < n; ++i)
    {
        // Ages 30 and 80 give keys 70 and 20 in this mode but 30 and 80 in the other, which
        // reverses the order.
        const float key = mode == kParticleSortOldestInFront ? 100.0f - p.agePercent[i] : p.agePercent[i];
        entries[i].index = uint32_t(i);
        std::memcpy(&entries[i].key, &key, sizeof(key));
    }
    std::sort(entries.begin(), entries.end(), ParticleSortKeyGreater);
    const std::vector<dynamic_array<float>*> arrays = FloatArrays(p);
    for (size_t a = 0; a < arrays.size(); ++a)
    {
        // Gathers into scratch because writing in place would overwrite values that later slots
        // still need. If entries[0].index is 7, old particle 7 moves to slot 0.
        for (size_t s = 0; s < n; ++s)
            floats[a][s] = (*arrays[a])[entries[s].index];
        std::memcpy(arrays[a]->data(), floats[a].data(), n * sizeof(float));
    }
    for (uint32_t* array : {reinterpret_cast<uint32_t*>(p.color.data()), p.randomSeed.data()})
    {
        for (size_t s = 0; s < n; ++s)
            words[s] = array[entries[s].index];
        std::memcpy(array, words.data(), n * sizeof(uint32_t));
    }
}

void BM_SortParticles(benchmark::State& state)
{
    ParticleArrays particles;
    particles.Resize(kSortParticles);
    XorShift128 random(9);
    for (size_t i = 0; i < kSortParticles; ++i)
    {
        for (dynamic_array<float>* array : FloatArrays(particles))
            (*array)[i] = random.NextFraction();
        // Must follow the loop above, which also fills agePercent, but with unscaled fractions.
        particles.agePercent[i] = random.NextFraction() * 100.0f;
        particles.randomSeed[i] = uint32_t(i);
    }
    Matrix4x4f view;
    std::vector<ParticleSortEntry> entries(kSortParticles);
    std::vector<std::vector<float>> floats(FloatArrays(particles).size(), std::vector<float>(kSortParticles));
    std::vector<uint32_t> words(kSortParticles);
    auto measured = [&] {
        SortParticles(view, view, particles, kParticleSortOldestInFront);
        SortParticles(view, view, particles, kParticleSortYoungestInFront);
        benchmark::DoNotOptimize(particles.randomSeed.data());
    };
    auto baseline = [&] {
        PlainSort(particles, kParticleSortOldestInFront, entries, floats, words);
        PlainSort(particles, kParticleSortYoungestInFront, entries, floats, words);
        benchmark::DoNotOptimize(particles.randomSeed.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(BM_SortParticles);
} // namespace
