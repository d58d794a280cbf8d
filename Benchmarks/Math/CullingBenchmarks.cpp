// Box-against-frustum culling of a million boxes: the four-plane form (planes transposed once)
// against the plain loop over the six planes; "speedup" is plain time / four-plane time.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Adds up the results of testing randomly placed boxes against one perspective frustum, first with
// the grouped planes in the timed loop and then with both forms in ReportSpeedup. Both lambdas
// read the same boxes and the same six planes, and each resets the shared count before a pass, so
// no pass builds on the one before. Boxes and planes are prepared before any timing starts.
void BM_CullBoxesAgainstFrustum(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::mt19937 random(1);
    std::uniform_real_distribution<float> position(-200.0f, 200.0f), size(0.1f, 4.0f);
    std::vector<AABB> boxes(count);
    for (AABB& box : boxes)
        box = AABB(Vector3f(position(random), position(random), position(random)), Vector3f(size(random), size(random), size(random)));
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.3f, 150.0f);
    Plane planes[kFrustumPlaneCount];
    ExtractFrustumPlanes(projection, planes);
    OptimizedPlanes groups[2];
    // Two groups of four give eight slots for the six planes. The returned count, not
    // kFrustumPlaneCount, goes with the groups in the four-plane test.
    const int32_t padded = PrepareOptimizedPlanes(planes, kFrustumPlaneCount, groups);

    int visible = 0;
    auto fourPlane = [&] {
        visible = 0;
        for (const AABB& box : boxes)
            visible += IntersectAABBOptimizedPlanes(box, groups, padded);
        benchmark::DoNotOptimize(visible);
    };
    auto plain = [&] {
        visible = 0;
        for (const AABB& box : boxes)
            visible += IntersectAABBPlanes(box, planes, kFrustumPlaneCount);
        benchmark::DoNotOptimize(visible);
    };
    for (auto _ : state)
        fourPlane();
    state.SetItemsProcessed(state.iterations() * count);
    ReportSpeedup(state, fourPlane, plain, 10);
}
BENCHMARK(BM_CullBoxesAgainstFrustum)->Arg(1000000);
}
