// A frame of 300 widgets anchored on four sides to one frame widget (each evaluates its
// anchors: side points of the target, edges, position and size) against reading the same 300
// transforms' local positions through the scripting API alone; and the panels' per-frame
// movement and visibility checks of 300 static widgets in two panels against reading the 300
// transforms' changed flags alone. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/InternalCallRegistration.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/ScriptingAPIClasses.h"
#include "Tests/EngineClassesForTests.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
constexpr int kAnchoredWidgets = 300;
int32_t s_AnchorBenchFrame = 1;

int32_t AnchorBenchFrameCount()
{
    return s_AnchorBenchFrame;
}

// The engine with scripting and the toolkit's assembly, brought up once for the program.
void AnchorBenchEngine()
{
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        StartRegisteredClassesForTests();
        EnsureScriptingAPIClasses();
        EnsureUIToolkitClasses();
        SetInternalCallRegistrationList(&RegisterAllInternalCalls);
        const char* arguments[] = {"UIToolkitBenchmarks"};
        InitializeScriptingRuntime("Managed", "Managed", 1, arguments);
        RegisterInternalCall("VornaEngine.Time::get_frameCount", reinterpret_cast<const void*>(&AnchorBenchFrameCount));
        GameScriptManager* scripts =
            static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
        GetManagerContext().managers[kGameScriptManagerSlot] = scripts;
        scripts->GetAssemblyNames() = {"VornaEngine.dll", "UIToolkit.dll"};
        scripts->AwakeFromLoad(kAwakeFromLoadDefault);
        return true;
    }();
    (void)s_Started;
}

Managed::Ref<VornaEngine::GameObject> AnchorBenchObject(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("anchored").Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

Managed::Ref<UIWidget> AnchorBenchWidget(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = AnchorBenchObject(parent);
    Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
    widget->Start();
    return widget;
}
}

static void AnchoredWidgetFrame(benchmark::State& state)
{
    AnchorBenchEngine();
    Managed::Ref<UIPanel> panel = AnchorBenchObject(nullptr)->AddComponentOfType<UIPanel>();
    panel->Start();
    Managed::Ref<UIWidget> frame = AnchorBenchWidget(panel->GetGameObject().Get());
    frame->SetDimensions(800, 600);
    std::vector<Managed::Ref<UIWidget>> widgets;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (int i = 0; i < kAnchoredWidgets; ++i)
    {
        Managed::Ref<UIWidget> widget = AnchorBenchWidget(frame->GetGameObject().Get());
        widget->AnchorToWithOffsets(frame->GetGameObject().Get(), i % 50, i % 40, -(i % 30), -(i % 20));
        widgets.push_back(widget);
        transforms.push_back(widget->GetCachedTransform());
    }
    float sum = 0.0f;
    const auto anchorFrame = [&] {
        ++s_AnchorBenchFrame;
        for (const Managed::Ref<UIWidget>& widget : widgets)
            widget->Update();
        benchmark::DoNotOptimize(widgets.back()->width);
    };
    const auto readTransforms = [&] {
        for (const Managed::Ref<VornaEngine::Transform>& transform : transforms)
            sum += transform->GetLocalPosition().x;
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        anchorFrame();
    ReportSpeedup(state, anchorFrame, readTransforms, 200);
    for (const Managed::Ref<UIWidget>& widget : widgets)
        VornaEngine::Object::DestroyImmediate(widget->GetGameObject().Get(), false);
    VornaEngine::Object::DestroyImmediate(panel->GetGameObject().Get(), false);
}
BENCHMARK(AnchoredWidgetFrame);

static void StaticWidgetsTrackedInTwoPanels(benchmark::State& state)
{
    AnchorBenchEngine();
    std::vector<Managed::Ref<UIPanel>> panels;
    std::vector<Managed::Ref<UIWidget>> widgets;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (int p = 0; p < 2; ++p)
    {
        Managed::Ref<UIPanel> panel = AnchorBenchObject(nullptr)->AddComponentOfType<UIPanel>();
        panel->Start();
        panel->staticWidgets = true;
        panel->SetClipping(UIPanel::CullOnly);
        panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 800.0f, 600.0f});
        panels.push_back(panel);
        for (int i = 0; i < kAnchoredWidgets / 2; ++i)
        {
            Managed::Ref<UIWidget> widget = AnchorBenchWidget(panel->GetGameObject().Get());
            widget->GetCachedTransform()->SetLocalPosition(VornaEngine::Vector3{float(i % 30) * 20.0f - 300.0f, float(i / 30) * 20.0f, 0.0f});
            widget->TrackTransform(s_AnchorBenchFrame);
            widgets.push_back(widget);
            transforms.push_back(widget->GetCachedTransform());
        }
    }
    int changed = 0;
    const auto track = [&] {
        ++s_AnchorBenchFrame;
        for (const Managed::Ref<UIWidget>& widget : widgets)
        {
            changed += widget->TrackTransform(s_AnchorBenchFrame) ? 1 : 0;
            widget->SetVisibility(widget->InheritedAlpha(s_AnchorBenchFrame) > 0.001f, widget->panel->ShowsWidget(widget.Get()));
        }
        benchmark::DoNotOptimize(changed);
    };
    const auto readFlags = [&] {
        for (const Managed::Ref<VornaEngine::Transform>& transform : transforms)
            changed += transform->GetHasChanged() ? 1 : 0;
        benchmark::DoNotOptimize(changed);
    };
    for (auto _ : state)
        track();
    ReportSpeedup(state, track, readFlags, 200);
    for (const Managed::Ref<UIPanel>& panel : panels)
        VornaEngine::Object::DestroyImmediate(panel->GetGameObject().Get(), false);
}
BENCHMARK(StaticWidgetsTrackedInTwoPanels);
