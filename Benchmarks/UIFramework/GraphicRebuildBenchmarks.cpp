// The framework's graphics against plain code doing the same work. One rebuild pass over 1,000
// dirty default-quad graphics (the registry's render stage: the shared vertex helper, the scratch
// mesh, materials and the renderers) against filling the same quads into arrays, into a mesh, and
// giving each mesh to its canvas renderer directly; one pointer cast over 1,000 graphics on three
// graphic raycasters against a loop over the same rectangles with a sort by depth. "speedup" is
// baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/UIClassRegistrations.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/Graphics/GraphicRaycaster.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/ScreenForTests.h"
#include "Tests/ScriptHostForTests.h"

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

int32_t s_ScreenWidth = 800;
int32_t s_ScreenHeight = 600;

void EnsureGraphicBenchEnvironment()
{
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeUIClassRegistrations();
        EnsureUIFrameworkClasses();
        static ScriptHostForTests s_Host;
        s_Host.Start("UIFrameworkGraphicBenchmarks", {"VornaEngine.UI.dll", "UIFrameworkGraphicBenchmarks.dll"});
        InstallGfxDevice(new RecordingGfxDevice(RecordingGfxDeviceOptions{}));
        SetScreenManagerFactory(&ScreenForTests<&s_ScreenWidth, &s_ScreenHeight>::Make);
        CreateScreenManager();
        ShaderPropertySheet::CreateShared();
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mapper->Reset();
        SetManagerInContext(kScriptMapperSlot, mapper);
        return true;
    }();
    (void)s_Started;
}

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
    EnsureGraphicBenchEnvironment();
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
    auto baseline = [&] {
        shade = shade > 0.5f ? 0.25f : 0.75f;
        const VornaEngine::Color32 color = VornaEngine::Color32::FromColor(Color{shade, shade, shade, 1.0f});
        for (size_t i = 0; i < renderers.size(); ++i)
        {
            const VornaEngine::Rect r = rects[i]->GetRect();
            const Vector3 corners[4] = {{r.x, r.y, 0}, {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}};
            const Vector2 coordinates[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int32_t v = 0; v < 4; ++v)
            {
                positions->At<Vector3>(v) = corners[v];
                colors->At<VornaEngine::Color32>(v) = color;
                uvs->At<Vector2>(v) = coordinates[v];
            }
            mesh->Clear(true);
            mesh->SetVertices(positions.Get());
            mesh->SetColors32(colors.Get());
            mesh->SetUV(uvs.Get());
            mesh->SetTriangles(triangles.Get());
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
    EnsureGraphicBenchEnvironment();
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
    // The same rectangles (screen space) and depths in plain records.
    struct Plain
    {
        float x0, y0, x1, y1;
        int32_t depth;
    };
    std::vector<Plain> plain;
    for (auto& quads : canvases)
        for (auto& graphic : quads->graphics)
        {
            const VornaEngine::Rect r = graphic->GetOwnRectTransform()->GetRect();
            const Vector3 centre = graphic->GetTransform()->GetPosition();
            plain.push_back({centre.x + r.x, centre.y + r.y, centre.x + r.x + r.width, centre.y + r.y + r.height, graphic->GetDrawDepth()});
        }
    std::vector<const Plain*> hits;
    hits.reserve(plain.size());
    auto baseline = [&] {
        hits.clear();
        for (const Plain& p : plain)
            if (point.x >= p.x0 && point.x <= p.x1 && point.y >= p.y0 && point.y <= p.y1 && p.depth != -1)
                hits.push_back(&p);
        std::sort(hits.begin(), hits.end(), [](const Plain* a, const Plain* b) { return a->depth > b->depth; });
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
