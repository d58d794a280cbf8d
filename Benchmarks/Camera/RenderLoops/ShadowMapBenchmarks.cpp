// A directional shadow map of 4 stable-fit cascades over 50,000 casters: the job's matrices and
// caster masks against a plain test of each caster's eight corners in each cascade's clip space;
// and the caster items of 50,000 parts (40 materials) built and sorted against std::sort of the
// same 64-bit keys. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowMapHeaderForTests.h"

namespace
{
// Two timings share one fixture: a light header whose casters point at a fixed set of
// pseudo-random boxes. The first runs the matrix job on that header, then times a plain corner
// test that reads the cascade matrices the job left in it. The second builds sorted caster items
// from parts, nodes and materials that share the casters' index, and sorts a copy of the same keys
// as its baseline. Inputs are made before the timed loops, so setup cost stays out of the figures.
constexpr uint32_t kCasterCount = 50000;
constexpr uint32_t kMaterialCount = 40;

// Boxes scattered over the light's caster box (x -20 .. 20, z -60 .. 0).
std::vector<AABB> MakeCasterBounds()
{
    // Full size from the start and never resized afterwards, so pointers to its elements stay
    // valid. The fixed seed gives the same sequence in each run, which keeps timings comparable.
    std::vector<AABB> bounds(kCasterCount);
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (AABB& box : bounds)
        box = AABB(Vector3f(float(next() % 4000) * 0.01f - 20.0f, 1.0f, -float(next() % 6000) * 0.01f), Vector3f(0.3f, 0.3f, 0.3f));
    return bounds;
}

// A directional light's header over the boxes, one caster and one part each.
struct CasterHeader
{
    // bounds is declared before test, so it is filled before the casters take addresses into it
    // and destroyed after them. A copy of this struct would still have casters pointing at the
    // first one's boxes.
    CasterHeader(int32_t cascades, int32_t projectionMode) : bounds(MakeCasterBounds())
    {
        SetupDirectionalHeader(*test.header, *test.light, Vector3f::zero, cascades, projectionMode);
        for (uint32_t i = 0; i < kCasterCount; ++i)
            test.header->casters.push_back(ShadowCaster{&bounds[i], 0.0f, i, 1u, i, uint64_t(i) + 1});
    }

    const std::vector<AABB> bounds;
    HeaderForTest test;
};

// Whether any corner's clip-space box overlaps the cascade's view volume.
bool OverlapsCascade(const AABB& box, const Matrix4x4f& viewProjection)
{
    // Starts inverted, so the first corner sets both ends of the range.
    Vector3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (int32_t corner = 0; corner < 8; ++corner)
    {
        // Each bit of the corner number picks the sign of one axis: corner 5 (binary 101) gives
        // (+1, -1, +1).
        const Vector3f offset((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vector3f point = viewProjection.MultiplyPoint3(box.m_Center + Scale(box.m_Extent, offset));
        low = Min(low, point);
        high = Max(high, point);
    }
    // Only x and y are compared, so a caster outside the cascade's depth range still counts. A box
    // that just touches an edge counts too.
    return high.x >= -1.0f && low.x <= 1.0f && high.y >= -1.0f && low.y <= 1.0f;
}

void BM_ShadowMapMatricesFourCascades(benchmark::State& state)
{
    CasterHeader fixture(4, 1);
    ShadowMapJobHeader& header = *fixture.test.header;
    const std::vector<AABB>& bounds = fixture.bounds;
    for (auto _ : state)
    {
        // Also fills in the cascade matrices that the plain test below reads, so this loop has to
        // come before it.
        ComputeShadowMapMatrices(header);
        benchmark::DoNotOptimize(header.casters[0].cascadeMask);
    }
    std::vector<uint32_t> masks(kCasterCount);
    // Does 8 corners x 4 cascades x 50,000 boxes, or 1.6 million point transforms a run. Bit c
    // stands for cascade c: a box in cascades 0 and 2 gets 1 | 4 = 5.
    auto plain = [&] {
        for (uint32_t i = 0; i < kCasterCount; ++i)
        {
            uint32_t mask = 0;
            for (int32_t c = 0; c < header.cascadeCount; ++c)
                mask |= OverlapsCascade(bounds[i], header.cascades[c].viewProjection) ? 1u << c : 0u;
            masks[i] = mask;
        }
        benchmark::DoNotOptimize(masks.data());
    };
    ReportSpeedup(state, [&] { ComputeShadowMapMatrices(header); }, plain, 10);
}

void BM_ShadowCasterItemSort(benchmark::State& state)
{
    CasterHeader fixture(1, 0);
    ShadowMapJobHeader& header = *fixture.test.header;
    std::vector<SharedMaterialData*> materials;
    for (uint32_t m = 0; m < kMaterialCount; ++m)
    {
        // These are raw allocations and the parts below hold plain pointers to them, so they are
        // released only after the last build.
        materials.push_back(VORNA_NEW(SharedMaterialData, kMemMaterial)());
        materials.back()->material = int32_t(m + 1);
    }
    uint32_t seed = 777;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    std::vector<RenderNode> nodes(kCasterCount);
    dynamic_array<ShadowCasterPart> parts(kMemTempJobAlloc);
    for (uint32_t i = 0; i < kCasterCount; ++i)
    {
        nodes[i].meshHandle = next() % 200;
        // Part i, node i and caster i belong together, so the three arrays must keep the same
        // length and order. Braces evaluate left to right, so the draws fall in a fixed order.
        parts.push_back(ShadowCasterPart{next() % 3, 0, nullptr, materials[next() % kMaterialCount]});
    }
    const Matrix4x4f& worldToClip = header.cullData.shadowWorldToClip;
    dynamic_array<ShadowCasterItem> items(kMemTempJobAlloc);
    for (auto _ : state)
    {
        BuildShadowCasterItems(0, worldToClip, header.casters, parts, nodes.data(), items);
        benchmark::DoNotOptimize(items.data());
    }
    std::vector<uint64_t> sourceKeys;
    // Keys are made once, outside the timing: the baseline pays for a copy and a sort, while the
    // measured side also builds its items.
    for (uint32_t i = 0; i < kCasterCount; ++i)
        sourceKeys.push_back(MakeShadowCasterKey(header.casters[i], parts[i], nodes[i], worldToClip));
    std::vector<uint64_t> keys;
    ReportSpeedup(
        state, [&] { BuildShadowCasterItems(0, worldToClip, header.casters, parts, nodes.data(), items); },
        [&] {
            // A fresh copy for each run; otherwise the second run would sort input that is already
            // in order.
            keys = sourceKeys;
            std::sort(keys.begin(), keys.end());
            benchmark::DoNotOptimize(keys.data());
        },
        10);
    for (SharedMaterialData* material : materials)
        material->Release(kMemMaterial);
}
}

BENCHMARK(BM_ShadowMapMatricesFourCascades)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShadowCasterItemSort)->Unit(benchmark::kMillisecond);
