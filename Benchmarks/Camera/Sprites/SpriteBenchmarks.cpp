// 5,000 sprite renderers of 4 vertices drawn by one batch draw, their vertices transformed and
// tinted on 4 workers into one dynamic-buffer chunk, against writing the same vertices and
// indices in a plain loop on one thread. Counter: "speedup" (baseline time / measured).
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchJobQueue.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/Renderers/SpriteRendererDrawing.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
constexpr int32_t kBenchSprites = 5000;

// One sprite, the renderers in a grid and their nodes in a queue, on the recording device.
struct SpriteBenchScene
{
    SpriteBenchScene()
    {
        RegisterDrawingClassesForTests();
        InvokeMiscClassRegistrations();
        StartRegisteredClassesForTests();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        ShaderPropertySheet::CreateShared();
        device = new RecordingGfxDevice(RecordingGfxDeviceOptions{});
        InstallGfxDevice(device);
        sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->m_Rect = Rectf(0, 0, 32, 32);
        SharedSpriteRenderData& shared = sprite->GetRenderData().GetWritableSharedData();
        for (const SpriteVertex& vertex : {SpriteVertex{Vector3f(-0.16f, -0.16f, 0), Vector2f(0, 0)}, SpriteVertex{Vector3f(0.16f, -0.16f, 0), Vector2f(1, 0)},
                                           SpriteVertex{Vector3f(-0.16f, 0.16f, 0), Vector2f(0, 1)}, SpriteVertex{Vector3f(0.16f, 0.16f, 0), Vector2f(1, 1)}})
            shared.vertices.push_back(vertex);
        for (uint16_t index : {0, 2, 1, 1, 2, 3})
            shared.indices.push_back(index);
        for (int32_t s = 0; s < kBenchSprites; ++s)
        {
            GameObject* gameObject = CreateGameObject("sprite");
            gameObject->GetTransform<Transform>()->SetPosition(Vector3f(float(s % 100) * 0.3f, float(s / 100) * 0.3f, 5.0f));
            auto* renderer = static_cast<SpriteRenderer*>(AddComponentByClassID(*gameObject, SpriteRenderer::kClassID));
            renderer->SetSprite(sprite->GetInstanceID());
            renderer->SetColor(ColorRGBAf(float(s % 7) / 7.0f, 1.0f, 0.5f, 1.0f));
            renderer->SetFlip(s % 3 == 0, s % 5 == 0);
            renderers.push_back(renderer);
            sceneNodes.push_back(RendererSceneNode());
            sceneNodes.back().renderer = renderer;
            bounds.push_back(AABB::zero);
            visible.push_back(s);
        }
        ScenePartList groups[kScenePartCount];
        VisibleNodeList lists[kScenePartCount];
        groups[kScenePartDynamic] = ScenePartList{bounds.data(), sceneNodes.data(), uint32_t(sceneNodes.size())};
        lists[kScenePartDynamic] = VisibleNodeList{visible.data(), uint32_t(visible.size())};
        CompleteRenderNodeQueue(PrepareRenderNodeQueue(queue, groups, lists, kRenderNodeQueueForCamera));
        for (uint32_t n = 0; n < queue.GetNodeCount(); ++n)
            nodes.push_back(n);
        pass.Init();
        pass.Bind(kVertexChannelPosition, kVertexInputPosition);
        pass.Bind(kVertexChannelColor, kVertexInputColor);
        pass.Bind(kVertexChannelTexCoord0, kVertexInputTexCoord0);
    }

    RecordingGfxDevice* device = nullptr;
    Sprite* sprite = nullptr;
    std::vector<SpriteRenderer*> renderers;
    std::vector<RendererSceneNode> sceneNodes;
    std::vector<AABB> bounds;
    std::vector<int32_t> visible;
    RenderNodeQueue queue{kMemRenderer};
    std::vector<uint32_t> nodes;
    VertexInputBindings pass;
};

SpriteBenchScene& GetSpriteBenchScene()
{
    static SpriteBenchScene s_Scene;
    return s_Scene;
}

struct PlainSpriteVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

void BM_SpriteBatchOnFourWorkers(benchmark::State& state)
{
    BenchJobQueue jobs(4);
    SpriteBenchScene& scene = GetSpriteBenchScene();
    if (scene.queue.GetNodeCount() != uint32_t(kBenchSprites))
        state.SkipWithError("the sprite renderers wrote no nodes");
    auto measured = [&] {
        scene.device->ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
        scene.device->ClearCalls();
        DrawSpriteRendererBatch(scene.queue, scene.nodes.data(), nullptr, int32_t(scene.nodes.size()), scene.pass);
        benchmark::DoNotOptimize(scene.device->calls.data());
    };
    std::vector<PlainSpriteVertex> vertices(size_t(kBenchSprites) * 4);
    std::vector<uint16_t> indices(size_t(kBenchSprites) * 6);
    auto baseline = [&] {
        const SharedSpriteRenderData& shared = scene.sprite->GetRenderData().GetSharedData();
        for (int32_t s = 0; s < kBenchSprites; ++s)
        {
            const RenderNode& node = scene.queue.GetNode(uint32_t(s));
            const auto* data = static_cast<const SpriteNodeData*>(node.rendererData);
            Matrix4x4f m = node.localToWorld;
            for (int32_t row = 0; row < 4; ++row)
            {
                if (data->flipX != 0)
                    m.Get(row, 0) = -m.Get(row, 0);
                if (data->flipY != 0)
                    m.Get(row, 1) = -m.Get(row, 1);
            }
            const uint32_t color = ColorToRGBA32(data->color).GetUInt32();
            for (uint32_t v = 0; v < 4; ++v)
            {
                const Vector3f p = m.MultiplyPoint3(shared.vertices[v].pos);
                vertices[size_t(s) * 4 + v] = PlainSpriteVertex{p.x, p.y, p.z, color, shared.vertices[v].uv.x, shared.vertices[v].uv.y};
            }
            for (uint32_t i = 0; i < 6; ++i)
                indices[size_t(s) * 6 + i] = uint16_t(shared.indices[i] + s * 4);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(int64_t(state.iterations()) * kBenchSprites);
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(BM_SpriteBatchOnFourWorkers)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
