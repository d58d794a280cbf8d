// Syncing 3,000 canvas renderers with every dirty bit set against copying the same fields
// (matrix product, cull flag, bounds through the matrix with their encoded rect and flatness,
// the canvas groups' alpha, sub-meshes, materials, colour) into plain records in a loop (the
// baseline reads each element's matrix from its transform, as a sync with the matrix bit set
// must: it once copied a matrix taken before the loop; and reads the cull flag, bounds and
// colour from the renderer and walks the element's ancestors for canvas groups, as a sync with
// those bits set must: it once left out the rect, flatness, cull flag and group alpha); re-laying out a 1,011-node rect-transform tree after a root size change against a
// plain recursive computation of the same rectangles that tells each changed node's components. The "speedup" counter is baseline time /
// measured time.
// Batching the records of 3,000 elements on the job system with 1 and 7 workers (schedule to
// fence) against the same fill, combine, sort and batch generation run inline on one thread.
#include <cmath>
#include <cstdarg>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasBatchJob.h"
#include "Runtime/UI/CanvasElementRecord.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/DrawingClassesForTests.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
constexpr int kRendererCount = 3000;
constexpr uint16_t kEveryDirtyBit = 0xfff;

void EnsureSetUp()
{
    RunBenchmarkBringUpOnce([] {
        RegisterDrawingClassesForTests();
        InvokeUIClassRegistrations();
        StartRegisteredClassesForTests();
        SetPrintConsoleHook(&QuietBenchmarkConsole);
    });
}

GameObject& MakeRectObject(const char* name, Transform* parent)
{
    static const char* const kRectTransformOnly[] = {"RectTransform", nullptr};
    GameObject* gameObject = CreateGameObjectWithComponents(name, kRectTransformOnly);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent, false);
    return *gameObject;
}

Mesh& MakeQuadMesh()
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    const Vector3f positions[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    mesh->SetVertices(positions, 4);
    const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetTrianglesChecked(triangles, 6, 0, 0, true);
    return *mesh;
}

// What the baseline copies per element.
struct PlainSource
{
    const Transform* transform;
    MinMaxAABB localBounds;
    SubMesh subMesh;
    int32_t material;
    ColorRGBAf color;
};
struct PlainRecord
{
    Matrix4x4f matrix;
    MinMaxAABB localBounds;
    MinMaxAABB canvasBounds;
    CanvasRectEncoding rect;
    bool isFlat;
    bool cull;
    float inheritedAlpha;
    SubMesh subMesh;
    int32_t material;
    ColorRGBAf color;
};

// The alpha the canvas groups between an element and its canvas give it (the nearest group that
// ignores its parents ends the walk).
float PlainGroupAlpha(const Transform* transform, const Transform* stop)
{
    float alpha = 1.0f;
    for (const Transform* at = transform; at != nullptr && at != stop; at = at->GetParent())
    {
        const GameObject& gameObject = *at->GetGameObjectPtr();
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != UI::CanvasGroup::kClassID)
                continue;
            const auto& group = static_cast<const UI::CanvasGroup&>(gameObject.GetComponentAtIndex(i));
            if (!group.GetEnabled())
                continue;
            alpha *= group.GetAlpha();
            if (group.GetIgnoreParentGroups())
                return alpha;
        }
    }
    return alpha;
}

void BM_SyncDirtyRenderers3000(benchmark::State& state)
{
    EnsureSetUp();
    GameObject& canvasObject = MakeRectObject("canvas", nullptr);
    auto& canvas = *static_cast<UI::Canvas*>(AddComponentByClassID(canvasObject, UI::Canvas::kClassID));
    Mesh& mesh = MakeQuadMesh();
    Material* material = Material::NewForShader(GetErrorShader(), 0);
    std::vector<UI::CanvasRenderer*> renderers;
    std::vector<PlainSource> sources(kRendererCount);
    std::vector<PlainRecord> plain(kRendererCount);
    for (int i = 0; i < kRendererCount; ++i)
    {
        GameObject& element = MakeRectObject("element", canvasObject.GetTransform());
        static_cast<UI::RectTransform*>(element.GetTransform())->SetAnchoredPosition(Vector2f(float(i % 60) * 12.0f, float(i / 60) * 12.0f));
        auto& renderer = *static_cast<UI::CanvasRenderer*>(AddComponentByClassID(element, UI::CanvasRenderer::kClassID));
        renderer.SetMesh(&mesh);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material, 0);
        renderers.push_back(&renderer);
        sources[i] = PlainSource{element.GetTransform(), renderer.GetLocalBounds(), mesh.GetSubMesh(0),
                                 material->GetInstanceID(), ColorRGBAf(1, 1, 1, 1)};
    }
    canvas.RebuildHierarchy();
    UI::CanvasManager& manager = *UI::GetCanvasManager();
    manager.SyncDirtyRenderers(canvas);
    const Matrix4x4f rootWorldToLocal = canvas.GetRootWorldToLocal();

    auto sync = [&] {
        for (UI::CanvasRenderer* renderer : renderers)
            renderer->MarkDirty(kEveryDirtyBit);
        manager.SyncDirtyRenderers(canvas);
        benchmark::DoNotOptimize(canvas.GetRecords().data());
    };
    auto copy = [&] {
        for (int i = 0; i < kRendererCount; ++i)
        {
            const PlainSource& source = sources[i];
            PlainRecord& record = plain[i];
            const UI::CanvasRenderer& renderer = *renderers[i];
            MultiplyMatrices3x4(rootWorldToLocal, source.transform->GetLocalToWorldMatrix(), record.matrix);
            record.cull = renderer.GetCull();
            record.localBounds = renderer.GetLocalBounds();
            record.canvasBounds = TransformAABBToMinMax(record.localBounds, record.matrix);
            record.rect = EncodeCanvasRect(record.canvasBounds);
            record.isFlat = std::fabs(record.canvasBounds.min.z) <= 0.001f && std::fabs(record.canvasBounds.max.z) <= 0.001f;
            record.inheritedAlpha = PlainGroupAlpha(source.transform, canvasObject.GetTransform());
            record.subMesh = source.subMesh;
            record.material = source.material;
            record.color = renderer.GetColor();
        }
        benchmark::DoNotOptimize(plain.data());
    };
    for (auto _ : state)
        sync();
    ReportSpeedup(state, sync, copy, 20);
    DestroyObjectHighLevel(&canvasObject);
    DestroySingleObject(material);
    DestroySingleObject(&mesh);
}
BENCHMARK(BM_SyncDirtyRenderers3000)->Unit(benchmark::kMillisecond);

// Root, 10 children, 10 grandchildren each, 9 great-grandchildren each: every node stretched
// over its parent with a 2-unit inset, so a root size change re-lays out all 1,011. The plain
// form tells each node whose size changed, as the rect transform must (the change message to
// the node's components, sent through the node's transform); it once only computed the rects.
struct PlainNode
{
    Transform* transform = nullptr;
    Vector2f anchorMin{0, 0};
    Vector2f anchorMax{1, 1};
    Vector2f sizeDelta{-2, -2};
    Vector2f pivot{0.5f, 0.5f};
    Rectf rect;
    std::vector<PlainNode> children;
};

void BuildTree(Transform& parent, PlainNode& plainParent, int depth)
{
    static const int kFanOut[] = {10, 10, 9};
    if (depth >= 3)
        return;
    for (int i = 0; i < kFanOut[depth]; ++i)
    {
        GameObject& node = MakeRectObject("node", &parent);
        auto& rect = *static_cast<UI::RectTransform*>(node.GetTransform());
        rect.SetAnchorMin(Vector2f(0, 0));
        rect.SetAnchorMax(Vector2f(1, 1));
        rect.SetSizeDelta(Vector2f(-2, -2));
        plainParent.children.emplace_back();
        plainParent.children.back().transform = &rect;
        BuildTree(rect, plainParent.children.back(), depth + 1);
    }
}

void LayOutPlain(PlainNode& node, const Rectf& parent)
{
    const float minX = parent.x + parent.width * node.anchorMin.x;
    const float minY = parent.y + parent.height * node.anchorMin.y;
    const float width = parent.x + parent.width * node.anchorMax.x - minX + node.sizeDelta.x;
    const float height = parent.y + parent.height * node.anchorMax.y - minY + node.sizeDelta.y;
    const Rectf rect(-width * node.pivot.x, -height * node.pivot.y, width, height);
    if (rect == node.rect)
        return;
    node.rect = rect;
    for (PlainNode& child : node.children)
        LayOutPlain(child, node.rect);
    MessageData none;
    node.transform->SendMessage(kOnRectTransformDimensionsChange, none);
}

void BM_MarkRectDirty1000Nodes(benchmark::State& state)
{
    EnsureSetUp();
    GameObject& rootObject = MakeRectObject("root", nullptr);
    auto& root = *static_cast<UI::RectTransform*>(rootObject.GetTransform());
    PlainNode plainRoot;
    BuildTree(root, plainRoot, 0);
    float size = 500.0f;
    auto relayout = [&] {
        size = size == 500.0f ? 600.0f : 500.0f;
        root.SetSizeDelta(Vector2f(size, size));
        benchmark::DoNotOptimize(root.GetRect());
    };
    auto plain = [&] {
        size = size == 500.0f ? 600.0f : 500.0f;
        plainRoot.rect = Rectf(-size * 0.5f, -size * 0.5f, size, size);
        for (PlainNode& child : plainRoot.children)
            LayOutPlain(child, plainRoot.rect);
        MessageData none;
        root.SendMessage(kOnRectTransformDimensionsChange, none);
        benchmark::DoNotOptimize(plainRoot.children.data());
    };
    for (auto _ : state)
        relayout();
    ReportSpeedup(state, relayout, plain, 50);
    DestroyObjectHighLevel(&rootObject);
}
BENCHMARK(BM_MarkRectDirty1000Nodes)->Unit(benchmark::kMicrosecond);
}

namespace
{
constexpr int kBatchedElements = 3000;

// One range over every record, each step called in turn on this thread.
void BatchInline(const dynamic_array<CanvasElementRecord>& records, CanvasBatchData& output, const CanvasBatchSettings& settings)
{
    output.ClearOutput();
    CanvasInstructionSet set;
    set.records = records.data();
    set.recordCount = static_cast<uint32_t>(records.size());
    set.settings = settings;
    set.output = &output;
    set.instructions.resize_uninitialized(records.size() * kCanvasMaxSubMeshes);
    CanvasBatchRange range;
    range.recordCount = set.recordCount;
    set.ranges.push_back(range);
    CanvasBatchJob::PrepareChunk(&set, 0);
    CanvasBatchJob::CombineChunks(&set);
    CanvasBatchJob::SortInstructions(&set);
    CanvasBatchJob::GenerateBatches(&set);
    benchmark::DoNotOptimize(output.GetBatches().data());
}
}

// The argument is the job system's worker count.
void BM_BatchCanvas3000(benchmark::State& state)
{
    EnsureSetUp();
    const uint32_t workers = static_cast<uint32_t>(state.range(0));
    if (IsMainJobSystemCreated() && GetJobWorkerCount() != workers)
        DestroyMainJobSystem();
    if (!IsMainJobSystemCreated())
        CreateJobQueue("Vorna Job System", "Worker Thread", static_cast<int32_t>(workers));
    Mesh& mesh = MakeQuadMesh();
    Material* material = Material::NewForShader(GetErrorShader(), 0);
    // A 60 x 50 grid of 10-unit quads 12 units apart over two textures.
    dynamic_array<CanvasElementRecord> records{kMemTempAlloc};
    records.resize(kBatchedElements);
    for (int i = 0; i < kBatchedElements; ++i)
    {
        CanvasElementRecord& record = records[i];
        record.SetMeshData(const_cast<SharedMeshData*>(&mesh.GetSharedMeshData()));
        record.subMeshes[0] = mesh.GetSubMesh(0);
        record.subMeshCount = 1;
        record.materialIDs[0] = material->GetInstanceID();
        record.textureID = 1 + i % 2;
        record.matrix.SetTranslate(Vector3f(float(i % 60) * 12.0f, float(i / 60) * 12.0f, 0.0f));
        record.localBounds = MinMaxAABB(Vector3f(0, 0, 0), Vector3f(10, 10, 0));
        record.UpdateCanvasBounds();
        record.order = i;
    }
    CanvasBatchSettings settings;
    settings.cellSize = 72;
    const uint32_t vertices = 4 * kBatchedElements;
    const uint32_t indices = 6 * kBatchedElements;
    CanvasBatchData scheduled;
    CanvasBatchData inlined;
    auto onJobs = [&] {
        scheduled.ScheduleBatching(records.data(), kBatchedElements, vertices, indices, settings);
        scheduled.Sync();
        benchmark::DoNotOptimize(scheduled.GetBatches().data());
    };
    auto plain = [&] { BatchInline(records, inlined, settings); };
    for (auto _ : state)
        onJobs();
    state.counters["workers"] = GetJobWorkerCount();
    ReportSpeedup(state, onJobs, plain, 20);
    scheduled.Release();
    inlined.Release();
    for (CanvasElementRecord& record : records)
        record.ReleaseMeshData();
    DestroySingleObject(material);
    DestroySingleObject(&mesh);
}
BENCHMARK(BM_BatchCanvas3000)->Arg(1)->Arg(7)->Unit(benchmark::kMillisecond)->UseRealTime();
