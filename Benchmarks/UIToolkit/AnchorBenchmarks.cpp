// A frame of 300 widgets anchored on four sides to one frame widget (each evaluates its
// anchors: side points of the target, edges, position and size) against reading the same 300
// transforms' local positions through the scripting API alone; and the panels' per-frame
// movement and visibility checks of 300 static widgets in two panels against reading the 300
// transforms' changed flags alone. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
constexpr int kAnchoredWidgets = 300;

Managed::Ref<UIWidget> AnchorBenchWidget(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(parent);
    Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
    widget->Start();
    return widget;
}
}

static void AnchoredWidgetFrame(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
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
        ++UIToolkitBenchFrame();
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
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<UIPanel>> panels;
    std::vector<Managed::Ref<UIWidget>> widgets;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (int p = 0; p < 2; ++p)
    {
        Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
        panel->Start();
        panel->staticWidgets = true;
        panel->SetClipping(UIPanel::CullOnly);
        panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 800.0f, 600.0f});
        panels.push_back(panel);
        for (int i = 0; i < kAnchoredWidgets / 2; ++i)
        {
            Managed::Ref<UIWidget> widget = AnchorBenchWidget(panel->GetGameObject().Get());
            widget->GetCachedTransform()->SetLocalPosition(VornaEngine::Vector3{float(i % 30) * 20.0f - 300.0f, float(i / 30) * 20.0f, 0.0f});
            widget->TrackTransform(UIToolkitBenchFrame());
            widgets.push_back(widget);
            transforms.push_back(widget->GetCachedTransform());
        }
    }
    int changed = 0;
    const auto track = [&] {
        ++UIToolkitBenchFrame();
        for (const Managed::Ref<UIWidget>& widget : widgets)
        {
            changed += widget->TrackTransform(UIToolkitBenchFrame()) ? 1 : 0;
            widget->SetVisibility(widget->InheritedAlpha(UIToolkitBenchFrame()) > 0.001f, widget->panel->ShowsWidget(widget.Get()));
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
