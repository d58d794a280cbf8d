// A coasting scroll view of 200 children per late update (momentum, constraint and the bar's
// refresh), a grid laying out 500 children, and a wrapped list of 50 items rewrapping on each
// scrolled frame, each against setting the same children's local positions in a plain loop.
// "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Tween/SpringPosition.h"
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

// The grid's layout as it must run: the children in child order, each placed in its cell of 20
// per row (keeping its z) and moved by the block's centre, a child with a position spring
// having its spring's target moved instead. The direct form does that in one loop over the
// transform's children (asking each child for a spring when one search found any below the
// grid), and its result is checked equal to the grid's. (Its earlier form only wrote back positions worked out before the run.)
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
    Ref<VornaEngine::Transform> own = object->GetTransform();
    auto direct = [&] {
        const int32_t count = own->GetChildCount();
        const int32_t perLine = grid->maxPerLine;
        const float cellWidth = grid->cellWidth;
        const float cellHeight = grid->cellHeight;
        // The block's last column and row, and where its pivot falls.
        const int32_t lastX = std::max(std::min(count, perLine) - 1, 0);
        const int32_t lastY = count > 0 ? (count - 1) / perLine : 0;
        const VornaEngine::Vector2 po = XeloMath::GetPivotOffset(static_cast<UIWidgetPivot>(grid->pivot));
        const float fx = VornaEngine::Mathf::LerpClamped(0.0f, float(lastX) * cellWidth, po.x);
        const float fy = VornaEngine::Mathf::LerpClamped(-float(lastY) * cellHeight, 0.0f, po.y);
        const Vector3 shift{-fx, -fy, 0.0f};
        // One search tells whether any spring lies below the grid; only then is each child asked.
        const bool springs = object->GetComponentsArrayRecursive<SpringPosition>(true)->GetLength() > 0;
        for (int32_t i = 0; i < count; ++i)
        {
            Ref<VornaEngine::Transform> child = own->GetChild(i);
            const Vector3 cell{cellWidth * float(i % perLine), -cellHeight * float(i / perLine), child->GetLocalPosition().z};
            if (Ref<SpringPosition> spring = springs ? child->GetComponent<SpringPosition>() : nullptr; VornaEngine::Object::OperatorBool(spring.Get()))
                spring->target = spring->target + shift;
            else
                child->SetLocalPosition(cell + shift);
        }
    };
    // Both start from the same scattered places, with distinct depths the layout keeps.
    const auto placed = [&](auto&& layout) {
        for (int i = 0; i < kGridChildren; ++i)
            children[size_t(i)]->SetLocalPosition(Vector3{float(i % 7), float(i % 3), 0.5f * float(i)});
        layout();
        std::vector<Vector3> positions;
        for (const Ref<VornaEngine::Transform>& child : children)
            positions.push_back(child->GetLocalPosition());
        return positions;
    };
    const std::vector<Vector3> byGrid = placed(reposition);
    const std::vector<Vector3> byDirect = placed(direct);
    if (!std::equal(byGrid.begin(), byGrid.end(), byDirect.begin(), [](const Vector3& a, const Vector3& b) {
            return a.x == b.x && a.y == b.y && a.z == b.z;
        }) || byGrid[21].x != -425.0f || byGrid[21].y != 550.0f || byGrid[21].z != 10.5f)
        state.SkipWithError("the direct layout differs from the grid's");
    for (auto _ : state)
        reposition();
    ReportSpeedup(state, reposition, direct, 50);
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
