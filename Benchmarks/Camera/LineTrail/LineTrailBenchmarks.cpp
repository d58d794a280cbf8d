// The strips of 1,000 visible lines of 16 points built by one camera's job batch on 4 workers,
// against building the same vertices with the strip builder in a plain loop on one thread; and
// the per-frame update of 1,000 moving trails, against appending the same points to a plain
// ring buffer while keeping the same boxes (both move the same transforms). Counter: "speedup"
// (baseline time / measured).
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/TrailRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
constexpr int32_t kBenchLines = 1000;
constexpr int32_t kBenchLinePoints = 16;
constexpr int32_t kBenchTrails = 1000;
constexpr double kBenchFrame = 1.0 / 60.0;

double s_BenchClock = 0.0;

class LineTrailBenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

ScreenManager* MakeLineTrailBenchScreen()
{
    return VORNA_NEW(LineTrailBenchScreen, kMemManager)();
}

// A camera at the origin looking down +z, the lines in front of it and the trails beside them,
// a time manager on a clock the benchmark moves and the recording device; made once.
struct LineTrailBenchScene
{
    LineTrailBenchScene()
    {
        RegisterDrawingClassesForTests();
        InvokeMiscClassRegistrations();
        StartRegisteredClassesForTests();
        // As the player's graphics start-up: transform changes reach the trails.
        BuildMessageHandlerMatrix();
        SetScreenManagerFactory(&MakeLineTrailBenchScreen);
        CreateScreenManager();
        StartGraphicsDevice(0);
        ShaderPropertySheet::CreateShared();
        device = new RecordingGfxDevice(RecordingGfxDeviceOptions{});
        InstallGfxDevice(device);
        SetPlatformClock([] { return s_BenchClock; });
        time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kTimeManagerSlot, time);
        time->Reset();
        time->ResetTime(true);
        camera = static_cast<Camera*>(AddComponentByClassID(*CreateGameObject("eye"), Camera::kClassID));
        for (int32_t l = 0; l < kBenchLines; ++l)
        {
            auto* line = static_cast<LineRenderer*>(AddComponentByClassID(*CreateGameObject("line"), LineRenderer::kClassID));
            Vector3f points[kBenchLinePoints];
            for (int32_t p = 0; p < kBenchLinePoints; ++p)
                points[p] = Vector3f(float(l % 40) - 20.0f + 0.05f * float(p), float(l / 40) * 0.5f - 6.0f, 20.0f + 0.3f * float(p));
            line->SetPositions(points, kBenchLinePoints);
            line->SetWidth(0.1f, 0.3f);
            lines.push_back(line);
            renderers.push_back(line);
        }
        for (int32_t t = 0; t < kBenchTrails; ++t)
        {
            auto* trail = static_cast<TrailRenderer*>(AddComponentByClassID(*CreateGameObject("trail"), TrailRenderer::kClassID));
            trail->SetTime(0.5f);
            trail->SetMinVertexDistance(0.01f);
            trails.push_back(trail);
            trailTransforms.push_back(trail->GetGameObject().GetTransform<Transform>());
        }
    }

    RecordingGfxDevice* device = nullptr;
    TimeManager* time = nullptr;
    Camera* camera = nullptr;
    std::vector<LineRenderer*> lines;
    std::vector<BaseRenderer*> renderers;
    std::vector<TrailRenderer*> trails;
    std::vector<Transform*> trailTransforms;
};

LineTrailBenchScene& GetLineTrailBenchScene()
{
    static LineTrailBenchScene s_Scene;
    return s_Scene;
}

void BM_LineStripsOnFourWorkers(benchmark::State& state)
{
    BenchJobQueue jobs(4);
    LineTrailBenchScene& scene = GetLineTrailBenchScene();
    const Matrix4x4f worldToCamera = scene.camera->GetWorldToCameraMatrix();
    auto measured = [&] {
        // A new frame: every cached strip is stale.
        scene.device->ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
        scene.device->ClearCalls();
        LineRenderer::PrepareGeometryForCamera(scene.renderers.data(), int32_t(scene.renderers.size()), scene.camera, worldToCamera);
        benchmark::DoNotOptimize(scene.lines.back()->GetGeometryCache().chunk.vertexPointer);
    };
    std::vector<LineVertex> out(size_t(kBenchLines) * 2 * kBenchLinePoints);
    LineParameters base;
    base.m_WorldToCamera = worldToCamera;
    worldToCamera.InvertAffine(base.m_CameraToWorld);
    auto baseline = [&] {
        for (int32_t l = 0; l < kBenchLines; ++l)
        {
            LineParameters params = base;
            params.startWidth = 0.1f;
            params.endWidth = 0.3f;
            params.m_Vertices = out.data() + size_t(l) * 2 * kBenchLinePoints;
            BuildLineStripVertices(params, scene.lines[size_t(l)]->GetPointList().GetPoints().data(), kBenchLinePoints);
        }
        benchmark::DoNotOptimize(out.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchLines);
    ReportSpeedup(state, measured, baseline, 50);
}
BENCHMARK(BM_LineStripsOnFourWorkers)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_TrailFrameUpdate(benchmark::State& state)
{
    LineTrailBenchScene& scene = GetLineTrailBenchScene();
    int32_t frame = 0;
    auto move = [&] {
        s_BenchClock += kBenchFrame;
        scene.time->Update();
        ++frame;
        for (size_t t = 0; t < scene.trailTransforms.size(); ++t)
            scene.trailTransforms[t]->SetPosition(Vector3f(float(t % 40), 0.05f * float(frame % 600), float(t / 40)));
    };
    auto measured = [&] {
        move();
        for (TrailRenderer* trail : scene.trails)
            trail->SyncSceneMembership();
        benchmark::DoNotOptimize(scene.trails.back()->GetLivePointCount());
    };
    // The plain form of the same work: per trail the transform type and world matrix, the world
    // box from the points so far and the local box through the matrix's inverse, stored for the
    // scene, then a ring of 64 points with the oldest dropped by age and a box grown by each new
    // point. (It once only filled the ring, leaving out the boxes every trail must keep.)
    struct PlainTrail
    {
        TrailPoint points[64];
        int32_t newest = 0;
        int32_t count = 0;
        MinMaxAABB grown;
        uint32_t transformType = 0;
        AABB world;
        AABB local;
    };
    std::vector<PlainTrail> plain(static_cast<size_t>(kBenchTrails));
    std::vector<AABB> sceneBounds(static_cast<size_t>(kBenchTrails));
    auto baseline = [&] {
        move();
        const float now = float(scene.time->GetCurTime());
        for (size_t t = 0; t < plain.size(); ++t)
        {
            PlainTrail& trail = plain[t];
            trail.transformType = scene.trailTransforms[t]->GetTransformType();
            const Matrix4x4f localToWorld = scene.trailTransforms[t]->GetLocalToWorldMatrix();
            const Vector3f position = localToWorld.GetPosition();
            trail.world = trail.grown.min.x <= trail.grown.max.x ? trail.grown.ToAABB() : AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
            Matrix4x4f worldToLocal;
            if (!localToWorld.Invert(worldToLocal))
                worldToLocal = Matrix4x4f::identity;
            trail.local = TransformAABBByCorners(trail.world, worldToLocal);
            sceneBounds[t] = trail.world;
            while (trail.count > 0 && now > trail.points[(trail.newest - trail.count + 1 + 64) % 64].time + 0.5f)
                --trail.count;
            trail.newest = (trail.newest + 1) % 64;
            trail.points[trail.newest] = TrailPoint{position, now};
            trail.count = trail.count < 64 ? trail.count + 1 : 64;
            trail.grown.Encapsulate(position - Vector3f(0.5f, 0.5f, 0.5f));
            trail.grown.Encapsulate(position + Vector3f(0.5f, 0.5f, 0.5f));
        }
        benchmark::DoNotOptimize(plain.data());
        benchmark::DoNotOptimize(sceneBounds.data());
    };
    // Two frames first: a run of one timed frame (the library's first estimate) leaves one point.
    measured();
    measured();
    for (auto _ : state)
        measured();
    // The moves must reach the trails as points, or the update measured would be empty.
    if (scene.trails.back()->GetLivePointCount() < 2)
        state.SkipWithError("the trails recorded no points");
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchTrails);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_TrailFrameUpdate)->Unit(benchmark::kMicrosecond);
}
