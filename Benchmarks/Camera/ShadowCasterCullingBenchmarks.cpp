// Caster culling of 50,000 nodes for one directional light on queues of 1, 2 and 4 workers,
// against the same plane, layer and caster filters run as one job on the calling thread; the
// "speedup" counter is baseline time / job time, "ms_per_light" the job form's time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/Culling/ShadowCulling.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Jobs/JobFenceList.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Times shadow-caster culling for a single directional light, as scheduled jobs and as a plain
// sequence of filters. The scene puts a grid of nodes, the camera's shadow data, one active light
// and its shadow record into one culling result, and both forms work from that result. The job
// form waits on the record's fence before it reads a count. The single-thread form sets up the
// same record, fills its index buffer and narrows it filter by filter. As they share that record,
// the two forms have to run one after the other.
class CasterRenderer : public BaseRenderer
{
public:
    CasterRenderer() : BaseRenderer(0)
    {
        // The field is cleared before the new value is set, since a plain OR would mix them: an
        // old value of 2 would become 3 instead of 1. The shift binds tighter than the OR, so only
        // the shadow casting field changes.
        m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererShadowCastingMask)) | 1u << kRendererShadowCastingShift);
    }
    uint32_t GetLayer() const override { return 0; }
    int32_t GetMaterialCount() const override { return 0; }
    int32_t GetMaterialID(int32_t) const override { return 0; }
    void UpdateTransformInfo() override {}
    int32_t WriteRenderNode(RenderNode*, const RenderNodeWriteRequest& request) override { return int32_t(request.nodeIndex); }
};

// A grid of nodes around a camera looking down +z with a shadow distance of 150, and a
// directional light falling at 45 degrees.
struct CasterScene
{
    explicit CasterScene(uint32_t count) : renderers(count), nodes(count), bounds(count)
    {
        // The grid has 224 x 224 = 50,176 cells, so 50,000 nodes each get a cell of their own.
        // Node 1000 sits at x = (104 - 112) * 4 = -32, z = (4 - 112) * 4 = -432.
        for (uint32_t i = 0; i < count; ++i)
        {
            nodes[i].renderer = &renderers[i];
            bounds[i] = AABB(Vector3f(float(int(i % 224) - 112) * 4.0f, 0.0f, float(int(i / 224 % 224) - 112) * 4.0f), Vector3f(1, 1, 1));
        }
        result.parameters.parts[kScenePartDynamic] = ScenePartList{bounds.data(), nodes.data(), count};
        result.parameters.renderingPath = 1;
        result.parameters.cullingMask = 0xFFFFFFFFu;

        ShadowCullData& cull = result.shadowCullData;
        Matrix4x4f view;
        // The z flip makes the view look down +z, which has to agree with cameraForward below. The
        // far plane of 150 likewise matches the shadow distance.
        view.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 1.0f, 0.3f, 150.0f);
        cull.shadowWorldToClip = projection;
        cull.shadowWorldToClip.Multiply(view);
        // Must follow the multiplication, so that the inverse and the planes belong to the
        // finished world-to-clip matrix.
        cull.shadowWorldToClip.Invert(cull.shadowClipToWorld);
        ExtractFrustumPlanes(cull.shadowWorldToClip, cull.shadowCullPlanes);
        cull.cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
        cull.cullingMask = 0xFFFFFFFFu;
        cull.fieldOfView = 60.0f;
        cull.shadowDistance = 150.0f;
        cull.shadowDistanceFraction = 1.0f;
        // Points into this same object, so a copied or moved scene would still refer to the
        // parameters of the old one.
        cull.sceneParameters = &result.parameters;

        SharedLightData* light = VORNA_NEW(SharedLightData, kMemLightData)();
        light->m_Type = kLightDirectional;
        // Angles are in radians: 0.785 is about 45 degrees of pitch and 0.3 about 17 degrees of
        // yaw.
        light->lightToWorld.SetTR(Vector3f::zero, EulerToQuaternion(Vector3f(0.785f, 0.3f, 0.0f)));
        ActiveLight active;
        active.light = light;
        active.isVisible = active.insideShadowRange = true;
        active.cullingMask = 0xFFFFFFFFu;
        result.activeLights.lights.push_back(active);
        // Has to match the lights pushed above. The light and its shadow record both sit at index
        // 0, which is how the two culling forms pair them.
        result.activeLights.numDirLights = 1;
        result.shadowedLights.push_back(VORNA_NEW(ShadowedLight, kMemTempJobAlloc)());
    }

    std::vector<CasterRenderer> renderers;
    std::vector<RendererSceneNode> nodes;
    std::vector<AABB> bounds;
    CameraCullingResult result;
};

void CullOnJobs(CasterScene& scene)
{
    CullShadowCastersForLights(1, scene.result);
    ShadowedLight& shadowed = *scene.result.shadowedLights[0];
    // The counts are written by jobs, so they may be read only after this wait.
    JobFenceList::Sync(shadowed.fence);
    benchmark::DoNotOptimize(shadowed.casters[kScenePartDynamic].count);
}

// The same filters over the whole list on the calling thread.
void CullOnOneJob(CasterScene& scene)
{
    ShadowedLight& shadowed = *scene.result.shadowedLights[0];
    // Comes first because the filters below take their planes and distances from the parameters
    // held in this record.
    SetupLightShadowCulling(scene.result.activeLights.lights[0], scene.result.shadowCullData, shadowed);
    const ScenePartList& list = scene.result.parameters.parts[kScenePartDynamic];
    int32_t* indices = shadowed.casterIndices[kScenePartDynamic].data();
    // The plane filter narrows an existing index list, so it has to start with each node listed
    // once.
    for (uint32_t i = 0; i < list.count; ++i)
        indices[i] = int32_t(i);
    const SceneCullingParameters& parameters = shadowed.cullingParameters;
    // From here each filter keeps its survivors at the front of the same array and returns how
    // many there are. The next one must get that count, since entries beyond it are stale.
    int32_t count = CullNodesByPlanes(list.bounds, indices, int32_t(list.count), parameters.cullingPlanes, parameters.cullingPlaneCount);
    count = CullNodesByLayerAndDistance(list, indices, count, parameters);
    ShadowCasterCullingRecord record;
    // The caster filter takes the light's bounding sphere from this record, not from the shadow
    // parameters.
    record.lightSphere = scene.result.activeLights.lights[0].boundingSphere;
    count = CullShadowCasters(list, indices, count, record);
    benchmark::DoNotOptimize(count);
}

void BM_ShadowCasterCulling(benchmark::State& state)
{
    // Declared before the scene, so it is in place before any culling is scheduled and is
    // destroyed last.
    BenchJobQueue jobs(int32_t(state.range(1)));
    CasterScene scene(uint32_t(state.range(0)));
    for (auto _ : state)
        CullOnJobs(scene);
    const int repetitions = 20;
    ReportSpeedup(state, [&] { CullOnJobs(scene); }, [&] { CullOnOneJob(scene); }, repetitions);
    // Total time over 20 runs, turned into milliseconds for one: 0.03 s would give 1.5 ms.
    state.counters["ms_per_light"] = SecondsFor([&] { CullOnJobs(scene); }, repetitions) * 1000.0 / repetitions;
}
}

// Three runs with the same node count, so the differences between them come from the worker count
// in range(1).
BENCHMARK(BM_ShadowCasterCulling)->ArgsProduct({{50000}, {1, 2, 4}})->Unit(benchmark::kMillisecond);
