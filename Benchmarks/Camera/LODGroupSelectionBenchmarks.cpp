// One camera's LOD selection over 10,000 three-level groups with a fade band (each update is a
// recompute, a millisecond apart), against a plain loop computing the same distances and
// picking the first level whose limit is above each; the "speedup" counter is baseline time /
// selection time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/LODGroupManager.h"

namespace
{
constexpr uint32_t kGroupCount = 10000;

LODGroupRecord MakeGroup(uint32_t i)
{
    LODGroupRecord r;
    r.referencePosition = Vector3f(float(i % 100), 0.0f, float(i / 100));
    r.levelCount = 3;
    r.limits[0] = 20.0f;
    r.limits[1] = 60.0f;
    r.limits[2] = 150.0f;
    r.cullLimit = 150.0f;
    const float band = 4.0f;
    std::memcpy(&r.fadeWords[0], &band, sizeof(band));
    return r;
}

void BM_LODUpdateCamera(benchmark::State& state)
{
    LODGroupManager manager;
    std::vector<LODGroupRecord> records;
    for (uint32_t i = 0; i < kGroupCount; ++i)
    {
        records.push_back(MakeGroup(i));
        manager.AddGroup(records.back());
    }
    LODCameraParameters camera;
    camera.position = Vector3f(50.0f, 2.0f, -5.0f);
    double now = 1.0;
    const int camerasKey = 0;
    std::vector<uint16_t> masks(kGroupCount);
    auto select = [&] {
        now += 0.002;
        benchmark::DoNotOptimize(manager.UpdateCamera(camera, &camerasKey, 0.016f, now).masks);
    };
    const float c = 2.0f * std::tan(camera.fieldOfView * 3.14159265f / 360.0f);
    auto baseline = [&] {
        for (uint32_t i = 0; i < kGroupCount; ++i)
        {
            const Vector3f d = camera.position - records[i].referencePosition;
            const float metric = c * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            uint16_t bit = 1;
            int32_t level = 0;
            while (level < records[i].levelCount && records[i].limits[level] <= metric)
            {
                ++level;
                bit = uint16_t(bit << 1);
            }
            masks[i] = level < records[i].levelCount ? bit : 0;
        }
        benchmark::DoNotOptimize(masks.data());
    };
    for (auto _ : state)
        select();
    ReportSpeedup(state, select, baseline, 50);
}
BENCHMARK(BM_LODUpdateCamera)->Unit(benchmark::kMicrosecond);
} // namespace
