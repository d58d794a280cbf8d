// Scene culling and node-queue preparation for 10,000 and 50,000 renderers on queues of 1, 2
// and 4 workers, against the same filters and node-queue preparation run as one job on the
// calling thread; the "speedup" counter is baseline time / job time, "ms_per_camera" the job
// form's time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include <memory>
#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Cameras/Culling/SceneCulling.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/FrustumGeometry.h"

namespace
{
// Times culling plus node-queue preparation in two forms over one synthetic scene. The scene owns
// a renderer, node, box and index slot per object, and its parameters and output point into those
// arrays. The job form schedules culling, waits for it, then prepares a queue; the single-thread
// form runs the filters itself, stores the surviving count and prepares the same kind of queue.
// Both write the same index buffer and count, so they must not run at the same time.
class BenchRenderer : public BaseRenderer
{
public:
    BenchRenderer() : BaseRenderer(0) {}
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override {}
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override
    {
        // Only the renderer pointer is filled in, and the requested index is handed back, which
        // keeps the renderer's own share of the preparation time small.
        nodes[request.nodeIndex].renderer = this;
        return int32_t(request.nodeIndex);
    }
};

struct BenchScene
{
    // The arrays get their final size here. Nodes, parameters and output keep raw pointers into
    // them, so none may be resized and the scene must not be copied.
    explicit BenchScene(uint32_t count) : renderers(count), nodes(count), bounds(count), indices(count)
    {
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
        Matrix4x4f view;
        // Flipping z makes the camera look down +z. The planes are taken from the combined matrix,
        // so they can be tested directly against world-space boxes.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        projection.Multiply(view);
        ExtractFrustumPlanes(projection, parameters.cullingPlanes);
        parameters.cullingPlaneCount = 6;
        // The grid has 100 x 100 cells, 4 units apart. Node 2345 sits at x = (45 - 50) * 4 = -20,
        // z = (23 - 50) * 4 = -108. Past 10,000 the row number wraps, so node 12345 shares that
        // cell and 50,000 nodes lie five deep. The cast to int comes before the subtraction
        // because an unsigned value would wrap below zero.
        for (uint32_t i = 0; i < count; ++i)
        {
            nodes[i].renderer = &renderers[i];
            // A grid around the camera: about a sixth of it in view.
            bounds[i] = AABB(Vector3f(float(int(i % 100) - 50) * 4.0f, 0.0f, float(int(i / 100 % 100) - 50) * 4.0f), Vector3f(1, 1, 1));
        }
        parameters.parts[kScenePartDynamic] = ScenePartList{bounds.data(), nodes.data(), count};
        // Has one slot per node, enough even if nothing is culled.
        output.parts[kScenePartDynamic].indices = indices.data();
    }

    std::vector<BenchRenderer> renderers;
    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> indices;
    SceneCullingParameters parameters;
    SceneCullingOutput output;
};

void CullAndQueueOnJobs(BenchScene& scene)
{
    JobFenceList fence;
    ScheduleSceneCullingJobs(fence, scene.output, scene.parameters);
    // The queue preparation takes the culled counts and indices, so culling has to be finished
    // first.
    JobFenceList::Sync(fence);
    RenderNodeQueue queue(kMemRenderer);
    CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, scene.parameters.parts, scene.output.parts, kRenderNodeQueueForCamera));
    benchmark::DoNotOptimize(queue.GetNodeCount());
}

// The same filters over the whole list on the calling thread, then the same queue preparation.
void CullAndQueueOnOneJob(BenchScene& scene)
{
    const ScenePartList& list = scene.parameters.parts[kScenePartDynamic];
    int32_t* indices = scene.indices.data();
    // Each filter works on the survivors of the one before, in the same array, and returns the new
    // count. Only the first count entries mean anything after each step.
    int32_t count = CullNodesByLayerAndLOD(list, 0, list.count, scene.parameters, indices);
    count = CullNodesByPlanes(list.bounds, indices, count, scene.parameters.cullingPlanes, scene.parameters.cullingPlaneCount);
    count = CullNodesByLayerDistance(list, indices, count, scene.parameters);
    // Without this the preparation would see the count left by an earlier job run.
    scene.output.parts[kScenePartDynamic].count = uint32_t(count);
    RenderNodeQueue queue(kMemRenderer);
    CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, scene.parameters.parts, scene.output.parts, kRenderNodeQueueForCamera));
    benchmark::DoNotOptimize(queue.GetNodeCount());
}

void BM_CullAndQueue(benchmark::State& state)
{
    const uint32_t renderers = uint32_t(state.range(0));
    const int32_t workers = int32_t(state.range(1));
    // Declared before the scene and kept to the end of the function, so it spans the scheduled
    // work and is destroyed after the scene.
    BenchJobQueue jobs(workers);
    BenchScene scene(renderers);
    for (auto _ : state)
        CullAndQueueOnJobs(scene);
    const int repetitions = 20;
    ReportSpeedup(state, [&] { CullAndQueueOnJobs(scene); }, [&] { CullAndQueueOnOneJob(scene); }, repetitions);
    // The time covers all 20 runs, so 0.05 s in total would give 2.5 ms.
    state.counters["ms_per_camera"] = SecondsFor([&] { CullAndQueueOnJobs(scene); }, repetitions) * 1000.0 / repetitions;
}
}

// The product gives six runs: range(0) is the renderer count, range(1) the worker count.
BENCHMARK(BM_CullAndQueue)->ArgsProduct({{10000, 50000}, {1, 2, 4}})->Unit(benchmark::kMillisecond);
