// Culling groups of 100,000 spheres with three distance bands, evaluated on queues of 1, 2 and 4
// workers, against the same plane test and band count run over every sphere on the calling
// thread; the "speedup" counter is baseline time / job time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Runtime/Camera/Cameras/Culling/CullingGroup.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Builds one repeatable scene of spheres, then works out each sphere's distance band and
// visibility in two ways: through the culling group manager's jobs, and in a plain loop on the
// calling thread. Both start from the same spheres and planes, but the loop writes state bytes of
// its own. The groups target the same camera ID that is later passed to the scheduling call.
constexpr int32_t kCameraID = 7;

// Three groups aimed at the culling camera, their spheres scattered in a box around a camera at
// the origin looking down +z.
struct GroupScene
{
    explicit GroupScene(int32_t total)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 500.0f);
        Matrix4x4f view;
        // The projection looks down -z in view space, so negating z puts the spheres at positive
        // world z in front of the camera.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f worldToClip = projection;
        worldToClip.Multiply(view);
        ExtractFrustumPlanes(worldToClip, parameters.cullingPlanes);
        parameters.cullingPlaneCount = kFrustumPlaneCount;
        const float distances[3] = {20.0f, 60.0f, 150.0f};
        // The fixed seed gives each run the same layout; the unsigned arithmetic simply wraps on
        // overflow.
        uint32_t seed = 12345u;
        for (int32_t g = 0; g < 3; ++g)
        {
            // The first groups take the remainder: 100,000 spheres split into 33,334, 33,333 and
            // 33,333.
            const int32_t count = total / 3 + (g < total % 3 ? 1 : 0);
            spheres[g].resize(size_t(count));
            for (Sphere& sphere : spheres[g])
            {
                seed = seed * 1664525u + 1013904223u;
                // Steps of 0.1 give x from -200 to 200, y from -100 to 100 and z from -100 to 300,
                // so some spheres lie behind the camera.
                const float x = float(seed % 4001u) * 0.1f - 200.0f;
                seed = seed * 1664525u + 1013904223u;
                const float y = float(seed % 2001u) * 0.1f - 100.0f;
                seed = seed * 1664525u + 1013904223u;
                const float z = float(seed % 4001u) * 0.1f - 100.0f;
                sphere = Sphere(Vector3f(x, y, z), 0.5f + float(seed % 7u));
            }
            groups[g] = VORNA_NEW(CullingGroup, kMemCulling)(nullptr);
            groups[g]->SetBoundingSpheres(spheres[g].data(), count);
            groups[g]->SetBoundingDistances(distances, 3);
            groups[g]->SetTargetCamera(kCameraID);
            baselineStates[g].resize(size_t(count));
        }
    }
    ~GroupScene()
    {
        for (CullingGroup* group : groups)
            DestroyCullingGroup(group);
    }

    SceneCullingParameters parameters;
    std::vector<Sphere> spheres[3];
    CullingGroup* groups[3] = {};
    std::vector<uint8_t> baselineStates[3];
};

void CullOnJobs(GroupScene& scene)
{
    JobFence fence;
    GetCullingGroupManager().ScheduleCullingJobs(scene.parameters, kCameraID, JobFence(), fence);
    // The states are read only after this wait, once the scheduled work has finished.
    JobFence::Sync(fence);
    benchmark::DoNotOptimize(scene.groups[0]->GetStates()[0]);
}

// The bands and the plane test, sphere by sphere.
void CullOnOneThread(GroupScene& scene)
{
    for (int32_t g = 0; g < 3; ++g)
    {
        const CullingGroup& group = *scene.groups[g];
        const Vector3f reference = group.GetDistanceReferencePoint();
        uint8_t* states = scene.baselineStates[g].data();
        for (size_t i = 0; i < scene.spheres[g].size(); ++i)
        {
            const Sphere& sphere = scene.spheres[g][i];
            const Vector3f d = sphere.center - reference;
            // Squared distance less squared radius needs no square root: 50 units away with radius
            // 2 gives 2500 - 4 = 2496.
            const float t = d.x * d.x + d.y * d.y + d.z * d.z - sphere.radius * sphere.radius;
            uint8_t band = 0;
            for (int32_t b = 0; b < group.GetBandCount(); ++b)
                band = uint8_t(band + (t > group.GetBands()[b].x));
            // This replaces the whole byte left by the previous pass, so it must come before the
            // plane test, which is handed the same array.
            states[i] = band;
        }
        CullSpheresByPlanes(scene.spheres[g].data(), uint32_t(scene.spheres[g].size()), scene.parameters.cullingPlanes,
                            scene.parameters.cullingPlaneCount, states, kCullingGroupVisible, true);
    }
    benchmark::DoNotOptimize(scene.baselineStates[0][0]);
}

void BM_CullingGroups(benchmark::State& state)
{
    // Declared before the scene, so the groups are destroyed while this queue still exists.
    BenchJobQueue jobs(int32_t(state.range(1)));
    GroupScene scene(int32_t(state.range(0)));
    for (auto _ : state)
        CullOnJobs(scene);
    ReportSpeedup(state, [&] { CullOnJobs(scene); }, [&] { CullOnOneThread(scene); }, 50);
}
}

BENCHMARK(BM_CullingGroups)->ArgsProduct({{100000}, {1, 2, 4}})->Unit(benchmark::kMillisecond);
