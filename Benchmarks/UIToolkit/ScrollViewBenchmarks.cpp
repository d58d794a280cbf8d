// A coasting scroll view of 200 children per late update (momentum, constraint and the bar's
// refresh), a grid laying out 500 children, and a wrapped list of 50 items rewrapping on each
// scrolled frame, each against setting the same children's local positions in a plain loop.
// "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::Vector3;

namespace
{
constexpr int kViewChildren = 200;
constexpr int kGridChildren = 500;
constexpr int kWrappedItems = 50;

// A horizontal view clipped to 300 × 200 under a root panel on root.
Ref<UIScrollView> ClippedScrollView(VornaEngine::GameObject* root)
{
    root->AddComponentOfType<UIPanel>()->Start();
    Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(root);
    Ref<UIPanel> panel = object->AddComponentOfType<UIPanel>();
    panel->SetClipping(UIPanel::ByTexture);
    panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 300.0f, 200.0f});
    panel->Start();
    Ref<UIScrollView> view = object->AddComponentOfType<UIScrollView>();
    view->Awake();
    return view;
}

// The children's own local positions written back one by one.
auto PlainPositions(const std::vector<Ref<VornaEngine::Transform>>& children)
{
    std::vector<Vector3> positions;
    for (const Ref<VornaEngine::Transform>& child : children)
        positions.push_back(child->GetLocalPosition());
    return [&children, positions] {
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->SetLocalPosition(positions[i]);
    };
}
}

static void CoastingScrollViewOfTwoHundredChildren(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    UIToolkitBenchUnscaledDelta() = 1.0f / 60.0f;
    Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    Ref<UIScrollView> view = ClippedScrollView(root.Get());
    Ref<VornaEngine::GameObject> object = view->GetGameObject();
    std::vector<Ref<VornaEngine::Transform>> children;
    for (int i = 0; i < kViewChildren; ++i)
    {
        Ref<VornaEngine::GameObject> child = UIToolkitBenchObject(object.Get());
        child->GetTransform()->SetLocalPosition(Vector3{100.0f * float(i), 0.0f, 0.0f});
        Ref<UIWidget> widget = child->AddComponentOfType<UIWidget>();
        widget->SetDimensions(100, 100);
        widget->Start();
        children.push_back(child->GetTransform());
    }
    Ref<VornaEngine::GameObject> barObject = UIToolkitBenchObject(root.Get());
    Ref<UIScrollBar> bar = barObject->AddComponentOfType<UIScrollBar>();
    Ref<UIWidget> thumb = UIToolkitBenchObject(barObject.Get())->AddComponentOfType<UIWidget>();
    thumb->SetDimensions(300, 20);
    thumb->Start();
    bar->SetFillWidget(thumb.Get());
    view->horizontalBar = bar;
    view->Start();
    // Kept coasting inside the content, away from its ends.
    auto coast = [&] {
        view->GetTransform()->SetLocalPosition(Vector3{-5000.0f, 0.0f, 0.0f});
        view->SetVelocity(Vector3{-5.0f, 0.0f, 0.0f});
        view->LateUpdate();
        benchmark::DoNotOptimize(view->momentum);
    };
    auto baseline = PlainPositions(children);
    for (auto _ : state)
        coast();
    ReportSpeedup(state, coast, baseline, 200);
    UIToolkitBenchUnscaledDelta() = 0.0f;
    VornaEngine::Object::DestroyImmediate(barObject.Get(), false);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(CoastingScrollViewOfTwoHundredChildren)->Unit(benchmark::kMicrosecond);

static void GridRepositionOfFiveHundredChildren(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(nullptr);
    Ref<UIGrid> grid = object->AddComponentOfType<UIGrid>();
    grid->maxPerLine = 20;
    grid->cellWidth = 50.0f;
    grid->cellHeight = 50.0f;
    grid->pivot = 4;
    std::vector<Ref<VornaEngine::Transform>> children;
    for (int i = 0; i < kGridChildren; ++i)
        children.push_back(UIToolkitBenchObject(object.Get())->GetTransform());
    auto reposition = [&] { grid->Reposition(); };
    reposition();
    auto baseline = PlainPositions(children);
    for (auto _ : state)
        reposition();
    ReportSpeedup(state, reposition, baseline, 50);
    VornaEngine::Object::DestroyImmediate(object.Get(), false);
}
BENCHMARK(GridRepositionOfFiveHundredChildren)->Unit(benchmark::kMicrosecond);

static void RewrapOfFiftyItemsPerScrolledFrame(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    Ref<UIScrollView> view = ClippedScrollView(root.Get());
    Ref<VornaEngine::GameObject> object = view->GetGameObject();
    Ref<VornaEngine::GameObject> list = UIToolkitBenchObject(object.Get());
    Ref<UIWrapContent> wrap = list->AddComponentOfType<UIWrapContent>();
    std::vector<Ref<VornaEngine::Transform>> children;
    for (int i = 0; i < kWrappedItems; ++i)
        children.push_back(UIToolkitBenchObject(list.Get())->GetTransform());
    wrap->Start();
    // Back and forth over four list lengths, one step per frame, so items keep jumping.
    int frame = 0;
    auto scroll = [&] {
        const float step = (frame++ / 2000) % 2 == 0 ? -10.0f : 10.0f;
        view->MoveByLocal(Vector3{step, 0.0f, 0.0f});
    };
    auto baseline = PlainPositions(children);
    for (auto _ : state)
        scroll();
    ReportSpeedup(state, scroll, baseline, 500);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(RewrapOfFiftyItemsPerScrolledFrame)->Unit(benchmark::kMicrosecond);
