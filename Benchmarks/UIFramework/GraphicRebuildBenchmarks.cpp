// The framework's graphics against plain code doing the same work. One rebuild pass over 1,000
// dirty default-quad graphics (the registry's render stage: the shared vertex helper, the scratch
// mesh, materials and the renderers) against filling the same quads into arrays, into a mesh, and
// giving each mesh to its canvas renderer directly (the baseline writes every channel a UI vertex
// has, second coordinates, normals and tangents too: it once left those three out of its mesh,
// handing the renderers less than the vertex helper does); the same over 900 nine-sliced images and 100
// texts of 20 characters against copying their finished vertices into the mesh, with the warm
// frames' allocations and managed objects counted ("heapGrowth", "objectsMade": 0); one pointer
// cast over 1,000 graphics on three graphic raycasters against the same checks, filters, sorts
// and result records by plain code reading the graphics' native objects in every cast. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Text/BenchDynamicFont.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Graphics/Mask.h"
#include "ScriptingAPI/UI/Graphics/RectMask2D.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Tests/LiveHeapForTests.h"

namespace uiframeworkbench
{
VORNA_DECLARE_ASSEMBLY(GraphicBenchAssembly)
VORNA_ASSEMBLY(GraphicBenchAssembly, "UIFrameworkGraphicBenchmarks.dll")

class QuadGraphic : public VornaEngine::UI::GraphicElement
{
    VORNA_CLASS(QuadGraphic, VornaEngine::UI::GraphicElement)
};
}

VORNA_CLASS_BEGIN(uiframeworkbench::QuadGraphic, "Bench", "QuadGraphic", uiframeworkbench::GraphicBenchAssembly, Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
using VornaEngine::Color;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

struct QuadCanvas
{
    static constexpr int32_t kCount = 1000;
    explicit QuadCanvas(int32_t count = kCount)
    {
        canvas = Managed::New<VornaEngine::GameObject>();
        canvas->ConstructNamed(System::String::New("canvas").Get());
        canvas->AddComponentOfType<VornaEngine::RectTransform>();
        Managed::Ref<VornaEngine::Canvas> component = canvas->AddComponentOfType<VornaEngine::Canvas>();
        static_cast<UI::Canvas*>(component->GetCachedPtr())->SetRenderMode(kCanvasRenderOverlay);
        for (int32_t i = 0; i < count; ++i)
        {
            Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
            object->ConstructNamed(System::String::New("quad").Get());
            object->GetTransform()->SetParent(canvas->GetTransform().Get(), false);
            graphics.push_back(object->AddComponentOfType<uiframeworkbench::QuadGraphic>());
            graphics.back()->GetOwnRectTransform()->SetSizeDelta(Vector2{float(i % 50 + 1), 10.0f});
        }
        VornaEngine::Canvas::ForceRebuildAll();
    }
    ~QuadCanvas() { VornaEngine::Object::DestroyImmediate(canvas.Get(), false); }

    Managed::Ref<VornaEngine::GameObject> canvas;
    std::vector<Managed::Ref<uiframeworkbench::QuadGraphic>> graphics;
};

void BM_RebuildThousandQuads(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    QuadCanvas quads;
    float shade = 0.0f;
    auto measured = [&] {
        shade = shade > 0.5f ? 0.25f : 0.75f;
        for (auto& graphic : quads.graphics)
            graphic->SetTintColor(Color{shade, shade, shade, 1.0f});
        VornaEngine::Canvas::ForceRebuildAll();
    };
    // The same quads from plain arrays into one mesh, handed to each renderer.
    Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
    Managed::Ref<System::Array> positions = System::Array::NewOf<Vector3>(4);
    Managed::Ref<System::Array> colors = System::Array::NewOf<VornaEngine::Color32>(4);
    Managed::Ref<System::Array> uvs = System::Array::NewOf<Vector2>(4);
    // The vertex helper's second coordinates, normals and tangents, which every UI vertex has.
    Managed::Ref<System::Array> uvs2 = System::Array::NewOf<Vector2>(4);
    Managed::Ref<System::Array> normals = System::Array::NewOf<Vector3>(4);
    Managed::Ref<System::Array> tangents = System::Array::NewOf<VornaEngine::Vector4>(4);
    Managed::Ref<System::Array> triangles = System::Array::NewOf<int32_t>(6);
    const int32_t indices[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < 6; ++i)
        triangles->At<int32_t>(i) = indices[i];
    std::vector<VornaEngine::CanvasRenderer*> renderers;
    std::vector<VornaEngine::RectTransform*> rects;
    for (auto& graphic : quads.graphics)
    {
        renderers.push_back(graphic->GetOwnCanvasRenderer());
        rects.push_back(graphic->GetOwnRectTransform());
    }
    // The checks the rebuild makes, done plainly (the baseline once left them out): each quad's
    // own colour kept for it, and only an active and enabled quad queued; per queued quad its
    // renderer's cull flag, a drawable rectangle and the canvas's pixel snapping (one canvas:
    // asked once). Plain code that knows its quads carry no mesh modifiers does not look for
    // them, while the framework's pass looks through each object's components.
    std::vector<Color> tints(quads.graphics.size());
    std::vector<size_t> queued;
    queued.reserve(quads.graphics.size());
    Managed::Ref<VornaEngine::Canvas> canvas = quads.canvas->GetComponent<VornaEngine::Canvas>();
    auto baseline = [&] {
        shade = shade > 0.5f ? 0.25f : 0.75f;
        queued.clear();
        for (size_t i = 0; i < quads.graphics.size(); ++i)
        {
            tints[i] = Color{shade, shade, shade, 1.0f};
            if (quads.graphics[i]->GetIsActiveAndEnabled())
                queued.push_back(i);
        }
        const bool snapping = canvas->GetPixelPerfect();
        for (const size_t i : queued)
        {
            if (renderers[i]->GetCull())
                continue;
            const VornaEngine::Rect r = snapping ? VornaEngine::RectTransformUtility::PixelAdjustRect(rects[i], canvas.Get()) : rects[i]->GetRect();
            mesh->Clear(true);
            if (r.width >= 0.0f && r.height >= 0.0f)
            {
                const VornaEngine::Color32 color = VornaEngine::Color32::FromColor(tints[i]);
                const Vector3 corners[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
                const Vector2 coordinates[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                for (int32_t v = 0; v < 4; ++v)
                {
                    positions->At<Vector3>(v) = corners[v];
                    colors->At<VornaEngine::Color32>(v) = color;
                    uvs->At<Vector2>(v) = coordinates[v];
                    uvs2->At<Vector2>(v) = Vector2{0.0f, 0.0f};
                    normals->At<Vector3>(v) = Vector3{0.0f, 0.0f, -1.0f};
                    tangents->At<VornaEngine::Vector4>(v) = VornaEngine::Vector4{1.0f, 0.0f, 0.0f, -1.0f};
                }
                mesh->SetVertices(positions.Get());
                mesh->SetColors32(colors.Get());
                mesh->SetUV(uvs.Get());
                mesh->SetUV2(uvs2.Get());
                mesh->SetNormals(normals.Get());
                mesh->SetTangents(tangents.Get());
                mesh->SetTriangles(triangles.Get());
            }
            renderers[i]->SetMesh(mesh.Get());
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    VornaEngine::Object::DestroyImmediate(mesh.Get(), false);
}
BENCHMARK(BM_RebuildThousandQuads)->Unit(benchmark::kMillisecond);
}

namespace
{
void BM_CastOverThousandGraphics(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    Managed::Ref<VornaEngine::GameObject> events = Managed::New<VornaEngine::GameObject>();
    events->ConstructNamed(System::String::New("events").Get());
    Managed::Ref<VornaEngine::UI::EventSystem> system = events->AddComponentOfType<VornaEngine::UI::EventSystem>();
    std::vector<std::unique_ptr<QuadCanvas>> canvases;
    for (int32_t i = 0; i < 3; ++i)
    {
        canvases.push_back(std::make_unique<QuadCanvas>(i == 0 ? 334 : 333));
        canvases.back()->canvas->AddComponentOfType<VornaEngine::UI::GraphicRaycaster>();
    }
    // Fitted to the screen and batched once, so every graphic has its draw depth.
    GetPlayerLoopHooks().CanvasEarlyUpdate();
    GetPlayerLoopHooks().CanvasWillRenderAndBatch();
    const Vector2 point{float(GetScreenManager().GetWidth()) / 2.0f, float(GetScreenManager().GetHeight()) / 2.0f};
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(system.Get());
    pointer->SetScreenPosition(point);
    Managed::Ref<VornaEngine::UI::RaycastResultList> results = Managed::New<VornaEngine::UI::RaycastResultList>();
    auto measured = [&] { system->CastAll(pointer.Get(), results.Get()); };
    // The same work by plain code over the graphics' native objects, read in every cast as the
    // cast must (any of it may change between casts): per canvas, each graphic's cull flag, depth
    // and hit-testable flag, its rect's corners through its transform tested against the point,
    // its enabled state and the filters on it and its ancestors (canvas groups, masks, images;
    // a canvas that sorts on its own ends the walk); the hits sorted by depth, the back-facing ones
    // left out and the rest made into results; all results sorted by the canvas order, rank,
    // depth, distance and hit order. (The plain side once took the graphics' screen rectangles,
    // flags and filter flags before the loop, and before that skipped the flags, the filters, the
    // facing, the records and the merged sort.)
    struct Plain
    {
        uiframeworkbench::QuadGraphic* graphic;
        ::UI::RectTransform* rect;
        ::UI::CanvasRenderer* renderer;
        const ::Behaviour* behaviour;
    };
    struct PlainCanvas
    {
        std::vector<Plain> graphics;
        int32_t sortOrder, renderOrder, layer, rank;
    };
    struct PlainResult
    {
        const Plain* graphic;
        const PlainCanvas* canvas;
        float distance, hitOrder;
        int32_t depth;
    };
    std::vector<PlainCanvas> plain;
    for (auto& quads : canvases)
    {
        auto* caster = quads->canvas->GetComponent<VornaEngine::UI::GraphicRaycaster>().Get();
        auto* canvas = quads->canvas->GetComponent<VornaEngine::Canvas>().Get();
        plain.push_back({{}, caster->SortOrderPriority(), caster->RenderOrderPriority(), canvas->GetSortingLayerID(), canvas->GetSortingOrder()});
        for (auto& graphic : quads->graphics)
            plain.back().graphics.push_back({graphic.Get(),
                                             static_cast<::UI::RectTransform*>(static_cast<Object*>(graphic->GetOwnRectTransform()->GetCachedPtr())),
                                             static_cast<::UI::CanvasRenderer*>(static_cast<Object*>(graphic->GetOwnCanvasRenderer()->GetCachedPtr())),
                                             static_cast<const ::Behaviour*>(static_cast<Object*>(graphic->GetCachedPtr()))});
    }
    // The point inside the quad of four corners (on an edge counts).
    auto contains = [](const Vector3f* c, const Vector2& p) {
        bool inside = false;
        for (int32_t i = 0, j = 3; i < 4; j = i++)
        {
            const float ex = c[j].x - c[i].x, ey = c[j].y - c[i].y;
            const float cross = ex * (p.y - c[i].y) - ey * (p.x - c[i].x);
            const float along = ex * (p.x - c[i].x) + ey * (p.y - c[i].y);
            if (cross == 0.0f && along >= 0.0f && along <= ex * ex + ey * ey)
                return true;
            if ((c[i].y > p.y) != (c[j].y > p.y) && p.x < ex * (p.y - c[i].y) / ey + c[i].x)
                inside = !inside;
        }
        return inside;
    };
    auto passesFilters = [](::Transform* start, const Vector2& p) {
        bool ignoreParentGroups = false;
        for (::Transform* t = start; t != nullptr; t = t->GetParent())
        {
            const ::GameObject& object = *t->GetGameObjectPtr();
            bool last = false;
            for (size_t i = 0; i < object.GetComponentCount(); ++i)
            {
                Vorna::Component& component = object.GetComponentAtIndex(i);
                bool accepts = true;
                if (component.IsDerivedFromClassID(::UI::Canvas::kClassID))
                    last = last || static_cast<const ::UI::Canvas&>(component).GetOverrideSorting();
                else if (component.IsDerivedFromClassID(::UI::CanvasGroup::kClassID))
                {
                    if (ignoreParentGroups)
                        continue;
                    const auto& group = static_cast<const ::UI::CanvasGroup&>(component);
                    accepts = group.GetBlocksRaycasts();
                    ignoreParentGroups = accepts && group.GetIgnoreParentGroups();
                }
                else if (auto* managed = static_cast<System::Object*>(component.GetCachedScriptingObject()))
                {
                    const Managed::Class& klass = managed->GetClass();
                    if (klass.HasParent(VornaEngine::UI::Image::StaticClass()))
                        accepts = static_cast<VornaEngine::UI::Image*>(managed)->AcceptsRaycastAt(p, nullptr);
                    else if (klass.HasParent(VornaEngine::UI::Mask::StaticClass()))
                        accepts = static_cast<VornaEngine::UI::Mask*>(managed)->AcceptsRaycastAt(p, nullptr);
                    else if (klass.HasParent(VornaEngine::UI::RectMask2D::StaticClass()))
                        accepts = static_cast<VornaEngine::UI::RectMask2D*>(managed)->AcceptsRaycastAt(p, nullptr);
                }
                if (!accepts)
                    return false;
            }
            if (last)
                break;
        }
        return true;
    };
    std::vector<const Plain*> canvasHits;
    std::vector<PlainResult> hits;
    canvasHits.reserve(1000);
    hits.reserve(1000);
    auto baseline = [&] {
        hits.clear();
        for (const PlainCanvas& canvas : plain)
        {
            canvasHits.clear();
            for (const Plain& p : canvas.graphics)
            {
                if (p.renderer->GetCull() || p.graphic->GetDrawDepth() == -1 || !p.graphic->GetHitTestable())
                    continue;
                const ::Rectf& r = p.rect->GetRect();
                const Matrix4x4f toWorld = p.rect->GetLocalToWorldMatrix();
                const Vector3f corners[4] = {toWorld.MultiplyPoint3(Vector3f(r.x, r.y, 0.0f)), toWorld.MultiplyPoint3(Vector3f(r.x, r.GetYMax(), 0.0f)),
                                             toWorld.MultiplyPoint3(Vector3f(r.GetXMax(), r.GetYMax(), 0.0f)),
                                             toWorld.MultiplyPoint3(Vector3f(r.GetXMax(), r.y, 0.0f))};
                if (!contains(corners, point) || !(p.behaviour->GetEnabled() && p.behaviour->IsActive()) || !passesFilters(p.rect, point))
                    continue;
                canvasHits.push_back(&p);
            }
            std::sort(canvasHits.begin(), canvasHits.end(),
                      [](const Plain* a, const Plain* b) { return a->graphic->GetDrawDepth() > b->graphic->GetDrawDepth(); });
            for (const Plain* p : canvasHits)
                if (RotateVectorByQuat(p->rect->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f)).z > 0.0f)
                    hits.push_back({p, &canvas, 0.0f, float(hits.size()), p->graphic->GetDrawDepth()});
        }
        std::sort(hits.begin(), hits.end(), [](const PlainResult& a, const PlainResult& b) {
            if (a.canvas != b.canvas)
            {
                if (a.canvas->sortOrder != b.canvas->sortOrder)
                    return a.canvas->sortOrder > b.canvas->sortOrder;
                if (a.canvas->renderOrder != b.canvas->renderOrder)
                    return a.canvas->renderOrder > b.canvas->renderOrder;
            }
            if (a.canvas->layer != b.canvas->layer)
                return a.canvas->layer > b.canvas->layer;
            if (a.canvas->rank != b.canvas->rank)
                return a.canvas->rank > b.canvas->rank;
            if (a.depth != b.depth)
                return a.depth > b.depth;
            if (a.distance != b.distance)
                return a.distance < b.distance;
            return a.hitOrder < b.hitOrder;
        });
        benchmark::DoNotOptimize(hits.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    baseline();
    if (results->GetCount() != int32_t(hits.size()))
        state.SkipWithError("the cast and the plain loop found different hits");
    VornaEngine::Object::DestroyImmediate(events.Get(), false);
}
BENCHMARK(BM_CastOverThousandGraphics)->Unit(benchmark::kMicrosecond);
}

namespace
{
// A dynamic font over DejaVu Sans (fonts-dejavu-core) at size 16, made in code; null when the
// file cannot be read.
Font* MakeBenchFont()
{
    const std::vector<char> bytes = BenchDejaVuBytes();
    return bytes.empty() ? nullptr : MakeBenchDynamicFont(bytes);
}

// A 16 x 16 sprite with 4 pixels of border on every side.
Sprite* MakeBenchSprite()
{
    auto* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->Allocate(16, 16, kTexFormatRGBA32, 0, 1, -1, nullptr);
    auto* sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->m_Rect = Rectf(0, 0, 16, 16);
    sprite->m_Border = Vector4f(4, 4, 4, 4);
    sprite->GetRenderData().texture = texture;
    sprite->GetRenderData().textureRect = sprite->m_Rect;
    return sprite;
}

// The vertices a graphic builds, kept in lists of their own.
struct FinishedVertices
{
    template<class T>
    using List = System::Collections::Generic::List<T>;
    explicit FinishedVertices(VornaEngine::UI::GraphicElement& graphic)
    {
        Managed::Ref<VornaEngine::UI::VertexHelper> helper = VornaEngine::UI::VertexHelper::Make();
        graphic.OnPopulateMesh(helper.Get());
        auto copy = [](auto& from, auto& to) {
            to = Managed::New<std::remove_reference_t<decltype(*to)>>();
            for (int32_t i = 0; i < from->GetCount(); ++i)
                to->Add((*from)[i]);
        };
        copy(helper->m_PositionStream, positions);
        copy(helper->m_ColorStream, colors);
        copy(helper->m_Uv0Stream, uv0);
        copy(helper->m_Uv1Stream, uv1);
        copy(helper->m_NormalStream, normals);
        copy(helper->m_TangentStream, tangents);
        copy(helper->m_IndexStream, indices);
        helper->ReleaseStreams();
    }
    void Fill(VornaEngine::Mesh& mesh) const
    {
        mesh.Clear(true);
        mesh.SetVerticesList(positions.Get());
        mesh.SetColors32List(colors.Get());
        mesh.SetUVList(0, uv0.Get());
        mesh.SetUVList(1, uv1.Get());
        mesh.SetNormalsList(normals.Get());
        mesh.SetTangentsList(tangents.Get());
        mesh.SetTrianglesList(indices.Get(), 0);
        mesh.RecalculateBounds();
    }
    Managed::Ref<List<Vector3>> positions;
    Managed::Ref<List<VornaEngine::Color32>> colors;
    Managed::Ref<List<Vector2>> uv0;
    Managed::Ref<List<Vector2>> uv1;
    Managed::Ref<List<Vector3>> normals;
    Managed::Ref<List<VornaEngine::Vector4>> tangents;
    Managed::Ref<List<int32_t>> indices;
};

void BM_RebuildSlicedImagesAndTexts(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    Font* font = MakeBenchFont();
    if (font == nullptr)
    {
        state.SkipWithError("DejaVu Sans (fonts-dejavu-core) is not installed");
        return;
    }
    Sprite* sprite = MakeBenchSprite();
    QuadCanvas canvas(0);
    std::vector<Managed::Ref<VornaEngine::UI::GraphicElement>> graphics;
    for (int32_t i = 0; i < 1000; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("element").Get());
        object->GetTransform()->SetParent(canvas.canvas->GetTransform().Get(), false);
        if (i % 10 != 9)
        {
            Managed::Ref<VornaEngine::UI::Image> image = object->AddComponentOfType<VornaEngine::UI::Image>();
            image->SetSourceSprite(static_cast<VornaEngine::Sprite*>(GetOrCreateScriptingWrapper(sprite)));
            image->SetImageKind(VornaEngine::UI::ImageKind::NineSlice);
            image->GetOwnRectTransform()->SetSizeDelta(Vector2{float(40 + i % 50), 24.0f});
            graphics.push_back(image);
        }
        else
        {
            Managed::Ref<VornaEngine::UI::Text> text = object->AddComponentOfType<VornaEngine::UI::Text>();
            text->SetFontAsset(static_cast<VornaEngine::Font*>(GetOrCreateScriptingWrapper(font)));
            text->SetShownText(System::String::New("Twenty letters here.").Get());
            text->GetOwnRectTransform()->SetSizeDelta(Vector2{200.0f, 30.0f});
            graphics.push_back(text);
        }
    }
    auto measured = [&] {
        for (auto& graphic : graphics)
            graphic->MarkGeometryDirty();
        VornaEngine::Canvas::ForceRebuildAll();
    };
    for (int32_t i = 0; i < 4; ++i)
        measured();
    // The same vertices, finished, copied into the mesh and handed to each renderer.
    std::vector<FinishedVertices> finished;
    std::vector<VornaEngine::CanvasRenderer*> renderers;
    for (auto& graphic : graphics)
    {
        finished.emplace_back(*graphic);
        renderers.push_back(graphic->GetOwnCanvasRenderer());
    }
    Managed::Ref<VornaEngine::Mesh> mesh = VornaEngine::UI::GraphicElement::GetScratchMesh();
    auto baseline = [&] {
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            finished[i].Fill(*mesh);
            renderers[i]->SetMesh(mesh.Get());
        }
    };
    const LiveHeap before = ReadLiveHeap();
    const uint64_t objectsBefore = Managed::GetCreatedObjectCount();
    for (auto _ : state)
        measured();
    const LiveHeap after = ReadLiveHeap();
    state.counters["heapGrowth"] = double(after.allocations - before.allocations);
    state.counters["objectsMade"] = double(Managed::GetCreatedObjectCount() - objectsBefore);
    ReportSpeedup(state, measured, baseline, 10);
    // Nine quads an image, one a character (spaces included).
    if (finished[9].positions->GetCount() != 80 || finished[0].positions->GetCount() != 36)
        state.SkipWithError("the texts or the images built other vertices than expected");
    graphics.clear();
    finished.clear();
    VornaEngine::Object::DestroyImmediate(canvas.canvas.Get(), false);
    Object* spriteTexture = sprite->GetRenderData().texture.Get();
    DestroySingleObject(sprite);
    DestroySingleObject(spriteTexture);
    Object* fontTexture = font->m_Texture.Get();
    DestroySingleObject(font);
    DestroySingleObject(fontTexture);
}
BENCHMARK(BM_RebuildSlicedImagesAndTexts)->Unit(benchmark::kMillisecond);
}
