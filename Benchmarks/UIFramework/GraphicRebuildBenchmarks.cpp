// One rebuild pass of the framework over 1,000 dirty default-quad graphics (the registry's render
// stage: the shared vertex helper, the scratch mesh, materials and the renderers) against plain
// code filling the same quads into arrays, into a mesh, and giving each mesh to its canvas
// renderer directly. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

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
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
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
#include "ScriptingAPI/UI/Events/UIFrameworkClasses.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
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
        if (!IsMainJobSystemCreated())
            CreateMainJobSystem();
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
    QuadCanvas()
    {
        canvas = Managed::New<VornaEngine::GameObject>();
        canvas->ConstructNamed(System::String::New("canvas").Get());
        canvas->AddComponentOfType<VornaEngine::RectTransform>();
        Managed::Ref<VornaEngine::Canvas> component = canvas->AddComponentOfType<VornaEngine::Canvas>();
        static_cast<UI::Canvas*>(component->GetCachedPtr())->SetRenderMode(kCanvasRenderOverlay);
        for (int32_t i = 0; i < kCount; ++i)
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
