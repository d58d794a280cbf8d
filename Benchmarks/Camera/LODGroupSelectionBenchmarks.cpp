// One camera's LOD selection over 10,000 three-level groups with a fade band (each update is a
// recompute, a millisecond apart), against a plain loop computing the same distances with the
// bias, picking the first level whose limit is above each unless the group is culled, and
// giving the cross-fade mask and fade inside the band. (The baseline once wrote only the level
// bit, with no bias, cull limit or fade.) Both must give the same masks and fades; the
// "speedup" counter is baseline time / selection time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"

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
    std::vector<float> fades(kGroupCount);
    LODSelection selection;
    auto select = [&] {
        now += 0.002;
        selection = manager.UpdateCamera(camera, &camerasKey, 0.016f, now);
        benchmark::DoNotOptimize(selection.masks);
    };
    // The field of view read at run time, as the engine reads it: a tangent of a known constant is
    // folded by the compiler in double precision, one unit in the last place off the library's.
    float fieldOfView = camera.fieldOfView;
    benchmark::DoNotOptimize(fieldOfView);
    const float c = 2.0f * std::tan(fieldOfView * 3.14159265f / 360.0f) / manager.GetLODBias();
    auto baseline = [&] {
        for (uint32_t i = 0; i < kGroupCount; ++i)
        {
            const LODGroupRecord& record = records[i];
            const Vector3f d = camera.position - record.referencePosition;
            const float metric = c * std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            uint16_t bit = 1;
            int32_t level = 0;
            while (level < record.levelCount && record.limits[level] <= metric)
            {
                ++level;
                bit = uint16_t(bit << 1);
            }
            float band;
            std::memcpy(&band, &record.fadeWords[level < record.levelCount ? level : 0], sizeof(band));
            if (level == record.levelCount || record.cullLimit <= metric)
            {
                masks[i] = 0;
                fades[i] = 0.0f;
            }
            else if (record.limits[level] - metric < band)
            {
                masks[i] = uint16_t(bit | bit << 1);
                fades[i] = (record.limits[level] - metric) / band;
            }
            else
            {
                masks[i] = bit;
                fades[i] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(masks.data());
        benchmark::DoNotOptimize(fades.data());
    };
    for (auto _ : state)
        select();
    ReportSpeedup(state, select, baseline, 50);
    if (std::memcmp(selection.masks + 1, masks.data(), kGroupCount * sizeof(uint16_t)) != 0 ||
        std::memcmp(selection.fades + 1, fades.data(), kGroupCount * sizeof(float)) != 0)
        state.SkipWithError("the plain masks or fades differ");
}
BENCHMARK(BM_LODUpdateCamera)->Unit(benchmark::kMicrosecond);
} // namespace
