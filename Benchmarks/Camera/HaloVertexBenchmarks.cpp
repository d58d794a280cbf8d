// Halo vertex generation for 1,000 halos in batches of 64 (fade, basis, 21 vertices each),
// against a plain loop doing the same per halo: the fade, a view-facing basis from two cross
// products, the pushed-back centre, and the 21 vertices written out. (The baseline once wrote
// the vertices from a fixed right and up axis, with neither fade nor basis.) The two must give
// the same vertices; the "speedup" counter is baseline time / generation time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cmath>
#include <vector>

#include "Runtime/Camera/Lighting/HaloVertices.h"

namespace
{
// Times two writers of halo vertices over the same batches, which are collected once before any
// timing. Each writer fills an array of its own in batch order, so the closing check can compare
// them index by index. The baseline runs only inside ReportSpeedup, so that check has to follow
// the call. Both arrays have room for exactly kHaloCount halos.
constexpr uint32_t kHaloCount = 1000;

void BM_HaloVertexGeneration(benchmark::State& state)
{
    dynamic_array<HaloEntry> halos;
    for (uint32_t i = 0; i < kHaloCount; ++i)
    {
        HaloEntry h;
        // Forty halos to a row, rows one unit apart in z: halo 85 sits at (-15, 1, -7), since 85 %
        // 40 = 5, 85 % 7 = 1 and 85 / 40 = 2.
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
            // Moves past the whole batch, so the next one starts right behind it and the array has
            // no gaps.
            out += batch.count * kHaloVerticesPerHalo;
        }
        benchmark::DoNotOptimize(vertices.data());
    };
    std::vector<HaloVertex> plainVertices(vertices.size());
    auto baseline = [&] {
        HaloVertex* out = plainVertices.data();
        for (const HaloBatch& batch : batches)
            for (uint32_t h = 0; h < batch.count; ++h)
            {
                const HaloBatch::Halo& halo = batch.halos[h];
                ColorRGBA32 color = halo.color;
                if (halo.depth > -2.0f * halo.size)
                {
                    // k runs from 1 at depth -size to 256 at -2 * size, where the colour is
                    // unchanged. Size 3 at depth -5 gives 425 - 255 = 170, so k = 171 and a
                    // channel of 255 becomes 255 * 171 >> 8 = 170.
                    const uint32_t k = uint32_t(std::floor(halo.depth * -255.0f / halo.size - 255.0f + 0.5f)) + 1u;
                    color = ColorRGBA32(uint8_t(color.r * k >> 8), uint8_t(color.g * k >> 8), uint8_t(color.b * k >> 8),
                                        uint8_t(color.a * k >> 8));
                }
                const Vector3f forward = Normalize(batch.cameraPosition - halo.position);
                Vector3f side = Cross(Vector3f(0.0f, 1.0f, 0.0f), forward);
                // Looking straight up or down makes forward parallel to the y axis and the cross
                // product almost zero, which cannot be normalized; the x axis then stands in.
                if (Magnitude(side) < 0.00001f)
                    side = Cross(Vector3f(1.0f, 0.0f, 0.0f), forward);
                side = Normalize(side);
                const Vector3f p = halo.position;
                const Vector3f right = side * halo.size;
                const Vector3f up = Cross(forward, side) * halo.size;
                const Vector3f centre = p - forward * (0.333f * halo.size);
                const Vector3f rim[8] = {p - right,      p - right - up, p - up, p + right - up,
                                         p + right,      p + right + up, p + up, p - right + up};
                const float rimU[8] = {0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f};
                const float rimV[8] = {0.5f, 0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f};
                *out++ = HaloVertex{centre, color, 0.5f, 0.5f};
                // The ninth step wraps to rim[0] and closes the ring: 1 + 9 * 2 + 2 = 21 vertices.
                for (uint32_t r = 0; r < 9; ++r)
                {
                    *out++ = HaloVertex{centre, color, 0.5f, 0.5f};
                    *out++ = HaloVertex{rim[r % 8], color, rimU[r % 8], rimV[r % 8]};
                }
                *out++ = HaloVertex{centre, color, 0.5f, 0.5f};
                *out++ = HaloVertex{centre, color, 0.5f, 0.5f};
            }
        benchmark::DoNotOptimize(plainVertices.data());
    };
    for (auto _ : state)
        generate();
    ReportSpeedup(state, generate, baseline, 50);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const HaloVertex& a = vertices[i];
        const HaloVertex& b = plainVertices[i];
        // Positions come from float arithmetic and get a tolerance; colours and texture
        // coordinates must match exactly.
        if (Magnitude(a.position - b.position) > 1e-4f || a.color != b.color || a.u != b.u || a.v != b.v)
        {
            state.SkipWithError("the plain vertices differ");
            return;
        }
    }
}
BENCHMARK(BM_HaloVertexGeneration)->Unit(benchmark::kMicrosecond);
} // namespace
