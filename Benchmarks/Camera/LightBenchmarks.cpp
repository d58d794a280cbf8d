// Light lists for 10,000 nodes × 64 lights on 4 workers against the same lists built as one job
// on the calling thread, and the view tests of 1,000 point lights on jobs against the same tests
// in a plain loop; the "speedup" counter is baseline time / job time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Lights/LightLists.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Point lights of range 6 on a 40 × 40 grid around the camera, 4 apart.
std::vector<SharedLightData*> MakePointLights(uint32_t count)
{
    // The caller owns the returned lights and hands them to ReleaseLights when done.
    std::vector<SharedLightData*> lights;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* light = VORNA_NEW(SharedLightData, kMemLightData)();
        light->Reset();
        light->m_Range = 6.0f;
        // Light 41 lands at (-76, 1, -76). A count of 64 fills the row at z = -80 and 24 places of
        // the row at z = -76; 1,000 lights fill 25 rows, up to z = 16.
        light->lightToWorld.SetTranslate(Vector3f(float(int(i % 40) - 20) * 4.0f, 1.0f, float(int(i / 40 % 40) - 20) * 4.0f));
        // Comes after the range and the matrix are set, so that anything derived from them uses
        // the final values.
        light->Precalc();
        lights.push_back(light);
    }
    return lights;
}

// Gives back the reference held since MakePointLights, under the same memory label, and empties
// the vector so that no stale pointers stay behind.
void ReleaseLights(std::vector<SharedLightData*>& lights)
{
    for (SharedLightData* light : lights)
        light->Release(kMemLightData);
    lights.clear();
}

// The camera sits at the origin without rotation, so the projection alone serves as world-to-clip,
// and the planes taken from it are already in world space.
LightCullingInputs MakeInputs()
{
    LightCullingInputs inputs;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    inputs.worldToClip = projection;
    inputs.cameraForward = Vector3f(0.0f, 0.0f, -1.0f);
    inputs.shadowDistance = 50.0f;
    ExtractFrustumPlanes(projection, inputs.frustumPlanes);
    return inputs;
}

void BM_NodeLightLists(benchmark::State& state)
{
    const uint32_t nodeCount = 10000;
    // Declared first and therefore destroyed last, after the lists that the jobs fill.
    BenchJobQueue queue(4);
    std::vector<SharedLightData*> lights = MakePointLights(64);
    ActiveLights active;
    for (SharedLightData* light : lights)
    {
        ActiveLight& entry = active.lights.emplace_back();
        // The active entry holds a reference of its own, apart from the one ReleaseLights gives
        // back.
        light->AddRef();
        entry.light = light;
        entry.cullingMask = 0xFFFFFFFFu;
        entry.importance = CalculateLightImportance(*light);
        entry.lightType = kLightPoint;
        // The half-extents equal the range of 6 set in MakePointLights; change both together, or
        // the box no longer encloses the light's sphere.
        entry.boundingBox = AABB(light->GetWorldPosition(), Vector3f(6.0f, 6.0f, 6.0f));
    }
    // The entries are filled by hand here, so the count has to be set by hand too.
    active.numPointLights = uint32_t(lights.size());
    std::vector<RenderNode> nodes(nodeCount);
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        // Nodes stand 1.6 apart from -80 to 78.4 on both axes, so the 64 lights reach only the
        // rows near z = -80.
        const Vector3f center(float(int(i % 100) - 50) * 1.6f, 0.0f, float(int(i / 100) - 50) * 1.6f);
        nodes[i].localToWorld.SetTranslate(center);
        nodes[i].localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
        nodes[i].worldAABB = AABB(center, Vector3f(0.5f, 0.5f, 0.5f));
    }
    NodeLightLists lists;
    auto onJobs = [&] {
        ScheduleNodeLightLists(1, nodes.data(), nodeCount, active, 0, lists);
        // The timing has to include the jobs' work, and the entries may be read only once it is
        // finished.
        lists.Sync();
        benchmark::DoNotOptimize(lists.entries.data());
    };
    auto oneJob = [&] {
        BuildNodeLightListsOnCallingThread(1, nodes.data(), nodeCount, active, 0, lists);
        benchmark::DoNotOptimize(lists.entries.data());
    };
    for (auto _ : state)
        onJobs();
    ReportSpeedup(state, onJobs, oneJob, 10);
    active.Clear();
    ReleaseLights(lights);
}

void BM_PointLightTests(benchmark::State& state)
{
    BenchJobQueue queue(4);
    std::vector<SharedLightData*> lights = MakePointLights(1000);
    const LightCullingInputs inputs = MakeInputs();
    ActiveLights active;
    auto onJobs = [&] {
        // Starts from an empty list, so that repeated runs do not pile up entries.
        active.Clear();
        FinishLightCulling(ScheduleLocalLightTests(inputs, lights.data(), lights.size(), active), active);
        benchmark::DoNotOptimize(active.lights.data());
    };
    // The same sphere tests and screen rectangles in a plain loop.
    std::vector<Rectf> rects(lights.size() * 2);
    // Unlike the job path this builds no active list; it only counts the lights that pass.
    auto plainLoop = [&] {
        uint32_t visible = 0;
        for (size_t i = 0; i < lights.size(); ++i)
        {
            const SharedLightData& light = *lights[i];
            const float g = CalculateSmallestOutsideDistance(light.GetWorldPosition(), inputs.frustumPlanes, 6);
            // A light whose range just equals the distance does not count as visible.
            if (light.m_Range > g)
            {
                bool valid[2] = {false, false};
                visible += ComputeLightScreenRects(inputs, light, &rects[i * 2], valid) ? 1u : 0u;
            }
        }
        benchmark::DoNotOptimize(visible);
    };
    for (auto _ : state)
        onJobs();
    ReportSpeedup(state, onJobs, plainLoop, 50);
    // Empties the active list while the vector's own references still keep the lights alive.
    active.Clear();
    ReleaseLights(lights);
}
}

BENCHMARK(BM_NodeLightLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointLightTests)->Unit(benchmark::kMillisecond);
