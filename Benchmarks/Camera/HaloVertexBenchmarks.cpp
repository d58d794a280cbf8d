// Halo vertex generation for 1,000 halos in batches of 64 (fade, basis, 21 vertices each),
// against a plain loop writing the same 21 vertices from a fixed right and up axis; the
// "speedup" counter is baseline time / generation time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Runtime/Camera/Lighting/HaloVertices.h"

namespace
{
constexpr uint32_t kHaloCount = 1000;

void BM_HaloVertexGeneration(benchmark::State& state)
{
    dynamic_array<HaloEntry> halos;
    for (uint32_t i = 0; i < kHaloCount; ++i)
    {
        HaloEntry h;
        h.position = Vector3f(float(i % 40) - 20.0f, float(i % 7), -5.0f - float(i / 40));
        h.color = ColorRGBA32(255, 200, 120, 255);
        h.size = 1.0f + float(i % 3);
        halos.push_back(h);
    }
    Matrix4x4f view;
    view.SetIdentity();
    dynamic_array<HaloBatch> batches;
    CollectHaloBatches(halos, view, 1u, false, batches);
    std::vector<HaloVertex> vertices(kHaloCount * kHaloVerticesPerHalo);
    auto generate = [&] {
        HaloVertex* out = vertices.data();
        for (const HaloBatch& batch : batches)
        {
            GenerateHaloVertices(batch, out);
            out += batch.count * kHaloVerticesPerHalo;
        }
        benchmark::DoNotOptimize(vertices.data());
    };
    auto baseline = [&] {
        HaloVertex* out = vertices.data();
        for (const HaloBatch& batch : batches)
            for (uint32_t h = 0; h < batch.count; ++h)
            {
                const HaloBatch::Halo& halo = batch.halos[h];
                for (uint32_t v = 0; v < kHaloVerticesPerHalo; ++v)
                {
                    const float side = (v & 1u) != 0 ? halo.size : -halo.size;
                    *out++ = HaloVertex{Vector3f(halo.position.x + side, halo.position.y + side, halo.position.z), halo.color, 0.5f, 0.5f};
                }
            }
        benchmark::DoNotOptimize(vertices.data());
    };
    for (auto _ : state)
        generate();
    ReportSpeedup(state, generate, baseline, 50);
}
BENCHMARK(BM_HaloVertexGeneration)->Unit(benchmark::kMicrosecond);
} // namespace
