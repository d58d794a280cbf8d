// UpdateAllSkinnedMeshes for 50 visible renderers of a 2,000-vertex, two-bone mesh on the GLES
// device with 4 job workers (records prepared, then every deformation a geometry job writing
// into the renderer's mapped buffer) against the same preparation and deformation one renderer
// after the other on the main thread. The "speedup" counter is one-thread time / job time.
// And a frame of the same renderers with bounds that follow the bones, on one thread: every
// skeleton bent, every renderer's bounds refreshed, then every renderer skinned, against a plain
// form of the same frame that reads the bone matrices for the bounds and again for the skinning.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cmath>
#include <cstdarg>
#include <limits>
#include <vector>

#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int32_t kRendererCount = 50;
constexpr uint32_t kBarVertexCount = 2000;
constexpr int32_t kBoneCount = 20;

bool QuietSkinningConsole(int, const char*, va_list)
{
    return false;
}

GfxDevice& SkinningBenchDevice()
{
    static GfxDevice* s_Device = []() {
        SetPrintConsoleHook(&QuietSkinningConsole);
        SetRenderingAPIFromShell(3);
        GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x);
        SetPrintConsoleHook(nullptr);
        InstallGfxDevice(device);
        RegisterDrawingClassesForTests();
        StartRegisteredClassesForTests();
        InitializeMeshVertexFormatManager();
        if (!IsMainJobSystemCreated())
            CreateJobQueue("Vorna Job System", "Worker Thread", 4);
        return device;
    }();
    return *s_Device;
}

// A column of vertices with normals, each on two neighbouring bones of a chain.
Mesh& MakeSkinnedColumn()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<BoneInfluence> influences;
    for (uint32_t v = 0; v < kBarVertexCount; ++v)
    {
        const float y = float(v) / float(kBarVertexCount) * float(kBoneCount - 1);
        positions.emplace_back(std::cos(float(v)), y, std::sin(float(v)));
        normals.emplace_back(std::cos(float(v)), 0.0f, std::sin(float(v)));
        const int32_t lower = int32_t(y);
        const float t = y - float(lower);
        influences.push_back(BoneInfluence{{1.0f - t, t, 0, 0}, {lower, std::min(lower + 1, kBoneCount - 1), 0, 0}});
    }
    mesh->SetVertices(positions.data(), kBarVertexCount);
    mesh->SetNormals(normals.data(), kBarVertexCount);
    mesh->SetBoneWeights(influences.data(), kBarVertexCount);
    std::vector<Matrix4x4f> poses(kBoneCount);
    for (int32_t b = 0; b < kBoneCount; ++b)
    {
        poses[size_t(b)] = Matrix4x4f::identity;
        poses[size_t(b)][13] = -float(b);
    }
    mesh->SetBindPose(poses.data(), kBoneCount);
    mesh->UpdateDeviceBuffers();
    return *mesh;
}

struct SkinnedSceneFixture
{
    GfxDevice& device = SkinningBenchDevice();
    Mesh& mesh = MakeSkinnedColumn();
    std::vector<GameObject*> objects;
    std::vector<SkinnedMeshRenderer*> renderers;

    SkinnedSceneFixture()
    {
        for (int32_t r = 0; r < kRendererCount; ++r)
        {
            GameObject* gameObject = CreateGameObject("skinned");
            objects.push_back(gameObject);
            auto* renderer = static_cast<SkinnedMeshRenderer*>(AddComponentByClassID(*gameObject, SkinnedMeshRenderer::kClassID));
            dynamic_array<PPtr<Transform>> bones(kMemTempAlloc);
            Transform* parent = gameObject->GetTransform<Transform>();
            for (int32_t b = 0; b < kBoneCount; ++b)
            {
                GameObject* bone = CreateGameObject("bone");
                Transform* transform = bone->GetTransform<Transform>();
                transform->SetParent(parent, false);
                transform->SetLocalPosition(Vector3f(0.01f * float(r), b == 0 ? 0.0f : 1.0f, 0));
                bones.push_back(PPtr<Transform>(transform));
                parent = transform;
            }
            renderer->SetBones(bones);
            renderer->SetSharedMesh(&mesh);
            renderer->SetQuality(2);
            renderer->SendBecameVisible();
            renderers.push_back(renderer);
        }
    }
    ~SkinnedSceneFixture()
    {
        device.EndGeometryJobFrame();
        for (GameObject* object : objects)
            DestroyObjectHighLevel(object);
        DestroySingleObject(&mesh);
    }
    void OnJobs()
    {
        SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassRender);
        device.EndGeometryJobFrame();
    }
    void OnOneThread()
    {
        for (SkinnedMeshRenderer* renderer : renderers)
        {
            SkinMeshInfo* info = renderer->PrepareSkinInfo(SkinnedMeshRenderer::kSkipDeviceBuffer | SkinnedMeshRenderer::kKeepCpuCopy, nullptr);
            if (info == nullptr)
                continue;
            DeformSkinnedMesh(*info);
            FreeSkinMeshInfo(info);
        }
    }
};

void BM_UpdateAllSkinnedMeshes50On4Workers(benchmark::State& state)
{
    SkinnedSceneFixture fixture;
    for (auto _ : state)
        fixture.OnJobs();
    state.SetItemsProcessed(state.iterations() * kRendererCount * kBarVertexCount);
    ReportSpeedup(state, [&] { fixture.OnJobs(); }, [&] { fixture.OnOneThread(); }, 100);
}
BENCHMARK(BM_UpdateAllSkinnedMeshes50On4Workers);

void BM_SkinnedMeshes50OnOneThread(benchmark::State& state)
{
    SkinnedSceneFixture fixture;
    for (auto _ : state)
        fixture.OnOneThread();
    state.SetItemsProcessed(state.iterations() * kRendererCount * kBarVertexCount);
}
BENCHMARK(BM_SkinnedMeshes50OnOneThread);

struct BoneBoundsFrameFixture : SkinnedSceneFixture
{
    std::vector<AABB> worldBounds = std::vector<AABB>(kRendererCount);
    std::vector<AABB> localBounds = std::vector<AABB>(kRendererCount);
    std::vector<Matrix4x4f> boneWorld = std::vector<Matrix4x4f>(kBoneCount);
    bool bent = false;

    BoneBoundsFrameFixture()
    {
        for (SkinnedMeshRenderer* renderer : renderers)
            renderer->SetUpdateWhenOffscreen(true);
    }
    // The animation's part of a frame: the second bone of every chain turns, and all above it.
    void Bend()
    {
        bent = !bent;
        const Quaternionf turn = bent ? Quaternionf(0.0f, 0.0f, 0.0998f, 0.995f) : Quaternionf::identity;
        for (SkinnedMeshRenderer* renderer : renderers)
            renderer->GetBones()[1].Get()->SetLocalRotation(turn);
    }
    void OnRenderers()
    {
        Bend();
        for (SkinnedMeshRenderer* renderer : renderers)
            renderer->RefreshTransformData();
        OnOneThread();
    }
    // The renderer's bounds refresh written out: the root's pose and matrix, the bone matrices,
    // every bone's box through its matrix, the world box and the box in the root's frame; then
    // the skinning, which reads the bone matrices itself.
    void OnPlainCode()
    {
        Bend();
        const dynamic_array<BoneBounds>& boxes = mesh.GetBonesBounds();
        for (size_t r = 0; r < renderers.size(); ++r)
        {
            SkinnedMeshRenderer& renderer = *renderers[r];
            Transform& root = *renderer.GetActualRootBone();
            Vector3f position;
            Quaternionf rotation;
            root.GetPositionAndRotation(position, rotation);
            benchmark::DoNotOptimize(root.GetTransformType());
            benchmark::DoNotOptimize(root.GetLocalToWorldMatrix());
            if (!renderer.GetBoneWorldMatrices(boneWorld.data(), kBoneCount))
                continue;
            MinMaxAABB box;
            for (int32_t b = 0; b < kBoneCount; ++b)
            {
                if (boxes[size_t(b)].min.x == std::numeric_limits<float>::infinity() ||
                    boxes[size_t(b)].max.x == -std::numeric_limits<float>::infinity())
                    continue;
                const MinMaxAABB moved = TransformAABBToMinMax(MinMaxAABB(boxes[size_t(b)].min, boxes[size_t(b)].max), boneWorld[size_t(b)]);
                box.Encapsulate(moved.min);
                box.Encapsulate(moved.max);
            }
            worldBounds[r] = box.ToAABB();
            localBounds[r] = InverseTransformAABBByPositionRotation(worldBounds[r], position, rotation);
        }
        benchmark::DoNotOptimize(localBounds.data());
        OnOneThread();
    }
};

void BM_BoneBoundsAndSkinning50OnOneThread(benchmark::State& state)
{
    BoneBoundsFrameFixture fixture;
    for (auto _ : state)
        fixture.OnRenderers();
    state.SetItemsProcessed(state.iterations() * kRendererCount * kBarVertexCount);
    ReportSpeedup(state, [&] { fixture.OnRenderers(); }, [&] { fixture.OnPlainCode(); }, 100);
}
BENCHMARK(BM_BoneBoundsAndSkinning50OnOneThread);
} // namespace
