// A coasting scroll view of 200 children per late update (momentum, constraint and the bar's
// refresh), a grid laying out 500 children, and a wrapped list of 50 items rewrapping on each
// scrolled frame, each against the same work done directly and checked equal.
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
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/XeloTools.h"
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
}

// A coasting frame of a scroll view of 200 children as it must run: the bar fading in while the
// content overflows, the momentum damped into a step that moves the view (and so its 200
// children) with the clip offset following, the bar's value and size refreshed from the content
// and the clip area, and the content checked against the panel. The direct form does those
// steps in one pass from the content's bounds (which the view keeps between frames too), with
// the same reset to the middle of the content before each frame, and its frame is checked
// equal to the view's. (Its earlier form wrote the 200 children's positions back, a different
// work.)
static void CoastingScrollViewOfTwoHundredChildren(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    UIToolkitBenchUnscaledDelta() = 1.0f / 60.0f;
    Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    Ref<UIScrollView> view = ClippedScrollView(root.Get());
    Ref<VornaEngine::GameObject> object = view->GetGameObject();
    for (int i = 0; i < kViewChildren; ++i)
    {
        Ref<VornaEngine::GameObject> child = UIToolkitBenchObject(object.Get());
        child->GetTransform()->SetLocalPosition(Vector3{100.0f * float(i), 0.0f, 0.0f});
        Ref<UIWidget> widget = child->AddComponentOfType<UIWidget>();
        widget->SetDimensions(100, 100);
        widget->Start();
    }
    Ref<VornaEngine::GameObject> barObject = UIToolkitBenchObject(root.Get());
    Ref<UIScrollBar> bar = barObject->AddComponentOfType<UIScrollBar>();
    Ref<UIWidget> thumb = UIToolkitBenchObject(barObject.Get())->AddComponentOfType<UIWidget>();
    thumb->SetDimensions(300, 20);
    thumb->Start();
    bar->SetFillWidget(thumb.Get());
    view->horizontalBar = bar;
    view->Start();
    Ref<VornaEngine::Transform> viewTransform = view->GetTransform();
    const Vector3 start{-5000.0f, 0.0f, 0.0f};
    const Vector3 velocity{-5.0f, 0.0f, 0.0f};
    // Kept coasting inside the content, away from its ends.
    auto coast = [&] {
        viewTransform->SetLocalPosition(start);
        view->SetVelocity(velocity);
        view->LateUpdate();
        benchmark::DoNotOptimize(view->momentum);
    };

    Ref<UIPanel> panel = view->panel;
    const VornaEngine::Bounds bounds = view->GetBounds();
    const Vector3 contentMin = bounds.GetMin();
    const Vector3 contentMax = bounds.GetMax();
    Vector3 momentum{};
    auto direct = [&] {
        viewTransform->SetLocalPosition(start);
        momentum = velocity;
        const float dt = UIToolkitBenchUnscaledDelta();
        // The bar fades in while the content is wider than the view.
        const bool soft = panel->GetClipping() == UIPanel::Soft;
        const float shownWidth = contentMax.x - contentMin.x + (soft ? panel->GetSoftEdge().x * 2.0f : 0.0f);
        const bool overflows = VornaEngine::Mathf::RoundToInteger(shownWidth - panel->ViewExtent().x) > 0;
        const float alpha = VornaEngine::Mathf::ClampToUnit(bar->GetAlpha() + dt * (overflows ? 6.0f : -3.0f));
        if (bar->GetAlpha() != alpha)
            bar->SetAlpha(alpha);
        // The damped step, from world to the view's space, moves the view and the clip area.
        const Vector3 worldStep = XeloMath::SpringDamping(momentum, view->dampingStrength, dt);
        const Vector3 step = viewTransform->InverseTransformPoint(worldStep) - viewTransform->InverseTransformPoint(Vector3{});
        viewTransform->SetLocalPosition(viewTransform->GetLocalPosition() + step);
        panel->clipOffset = VornaEngine::Vector2{panel->clipOffset.x - step.x, panel->clipOffset.y - step.y};
        panel->ClipRegionChanged();
        // The bar's value and size: the content hidden on either side of the even clip width.
        const VornaEngine::Vector4 clip = panel->GetFinalClipRegion();
        int32_t evenWidth = VornaEngine::Mathf::RoundToInteger(clip.z);
        evenWidth -= evenWidth & 1;
        float half = float(evenWidth) * 0.5f;
        if (soft)
            half -= panel->GetSoftEdge().x;
        const float size = contentMax.x - contentMin.x;
        const float before = VornaEngine::Mathf::ClampToUnit((clip.x - half - contentMin.x) / size);
        const float after = VornaEngine::Mathf::ClampToUnit((contentMax.x - (clip.x + half)) / size);
        view->ignoreBarCallbacks = true;
        bar->SetValue(before + after > 0.001f ? before / (before + after) : 1.0f);
        bar->SetBarSize(1.0f - (before + after));
        view->ignoreBarCallbacks = false;
        // Inside the panel: no correction.
        const Vector3 inside = panel->InsideOffset(VornaEngine::Vector2{contentMin.x, contentMin.y}, VornaEngine::Vector2{contentMax.x, contentMax.y});
        benchmark::DoNotOptimize(inside);
    };
    // Each from the same clip offset and bar, half faded.
    const VornaEngine::Vector2 clipStart = panel->clipOffset;
    const auto frame = [&](auto&& run, const Vector3& moment) {
        panel->clipOffset = clipStart;
        view->ignoreBarCallbacks = true;
        bar->SetValue(0.125f);
        bar->SetBarSize(0.5f);
        view->ignoreBarCallbacks = false;
        bar->SetAlpha(0.5f);
        run();
        return std::vector<float>{viewTransform->GetLocalPosition().x, panel->clipOffset.x, moment.x, bar->GetValue(), bar->GetBarSize(), bar->GetAlpha()};
    };
    const std::vector<float> byView = frame(coast, view->momentum);
    const std::vector<float> byDirect = frame(direct, momentum);
    if (byView != byDirect || byView[0] == start.x)
        state.SkipWithError("the direct frame differs from the view's");
    for (auto _ : state)
        coast();
    ReportSpeedup(state, coast, direct, 200);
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

// A scrolled frame of a wrapped list as it must run: the view moves, its panel's clip offset
// follows and the panel tells the wrap content, which works out the clip area in its own space,
// moves each child that left the window by more than half the row to the other end (unlimited
// indexes here) and shows only the children inside the clip area that no touch presses. The
// direct form does those steps in one pass, writing the clip offset and marking the panel's
// region changed itself, and is checked to leave the same places and shown children as the
// wrap content after 300 frames. (Its earlier form only wrote back positions worked out before
// the run.)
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
    const auto nextStep = [&frame] { return (frame++ / 2000) % 2 == 0 ? -10.0f : 10.0f; };
    auto scroll = [&] { view->MoveByLocal(Vector3{nextStep(), 0.0f, 0.0f}); };

    Ref<UIPanel> panel = view->panel;
    Ref<VornaEngine::Transform> viewTransform = view->GetTransform();
    Ref<VornaEngine::Transform> listTransform = list->GetTransform();
    std::vector<VornaEngine::Transform*> items;
    for (int32_t i = 0; i < wrap->children->GetCount(); ++i)
        items.push_back((*wrap->children)[i].Get());
    std::vector<VornaEngine::GameObject*> itemObjects;
    for (VornaEngine::Transform* item : items)
        itemObjects.push_back(item->GetGameObject().Get());
    auto direct = [&] {
        const Vector3 offset{nextStep(), 0.0f, 0.0f};
        viewTransform->SetLocalPosition(viewTransform->GetLocalPosition() + offset);
        panel->clipOffset = VornaEngine::Vector2{panel->clipOffset.x - offset.x, panel->clipOffset.y - offset.y};
        panel->ClipRegionChanged();
        // The clip area's lower left and upper right corners, in the list's space.
        const VornaEngine::Vector4 region = panel->GetBaseClipRegion();
        const float x0 = panel->clipOffset.x + region.x - 0.5f * region.z;
        const float y0 = panel->clipOffset.y + region.y - 0.5f * region.w;
        Ref<VornaEngine::Transform> panelTransform = panel->GetTransform();
        const Vector3 lowCorner = listTransform->InverseTransformPoint(panelTransform->TransformPoint(Vector3{x0, y0, 0.0f}));
        const Vector3 highCorner =
            listTransform->InverseTransformPoint(panelTransform->TransformPoint(Vector3{x0 + region.z, y0 + region.w, 0.0f}));
        const float stride = float(wrap->itemStride);
        const float extents = float(items.size()) * stride * 0.5f;
        const float centre = (lowCorner.x + highCorner.x) * 0.5f;
        const float low = lowCorner.x - stride;
        const float high = highCorner.x + stride;
        const float clipShift = panel->clipOffset.x - listTransform->GetLocalPosition().x;
        for (size_t i = 0; i < items.size(); ++i)
        {
            Vector3 position = items[i]->GetLocalPosition();
            float d = position.x - centre;
            if (d < -extents || d > extents)
            {
                position.x += d < -extents ? 2.0f * extents : -2.0f * extents;
                d = position.x - centre;
                items[i]->SetLocalPosition(position);
            }
            const float shown = d + clipShift;
            if (!UICamera::IsPressedByAny(itemObjects[i]))
            {
                if (shown > low && shown < high)
                {
                    itemObjects[i]->SetActive(true);
                    XeloTools::CallCreatePanel(items[i]);
                }
                else
                    itemObjects[i]->SetActive(false);
            }
        }
        view->keepInsidePanel = false;
        view->MarkBoundsDirty();
    };

    // Both run 300 frames from the same start, turning round half way, and must end alike.
    const Vector3 viewStart = viewTransform->GetLocalPosition();
    const VornaEngine::Vector2 clipStart = panel->clipOffset;
    std::vector<Vector3> itemStart;
    for (VornaEngine::Transform* item : items)
        itemStart.push_back(item->GetLocalPosition());
    const auto framesFromStart = [&](auto&& step) {
        frame = 1850;
        viewTransform->SetLocalPosition(viewStart);
        panel->clipOffset = clipStart;
        for (size_t i = 0; i < items.size(); ++i)
        {
            items[i]->SetLocalPosition(itemStart[i]);
            itemObjects[i]->SetActive(true);
        }
        for (int i = 0; i < 300; ++i)
            step();
        std::vector<float> result{viewTransform->GetLocalPosition().x, panel->clipOffset.x};
        for (size_t i = 0; i < items.size(); ++i)
        {
            result.push_back(items[i]->GetLocalPosition().x);
            result.push_back(itemObjects[i]->GetActiveSelf() ? 1.0f : 0.0f);
        }
        return result;
    };
    const std::vector<float> byWrap = framesFromStart(scroll);
    const std::vector<float> byDirect = framesFromStart(direct);
    if (byWrap != byDirect || std::count(byWrap.begin(), byWrap.end(), 0.0f) == 0)
        state.SkipWithError("the direct frames differ from the wrap content's");
    frame = 0;
    for (auto _ : state)
        scroll();
    ReportSpeedup(state, scroll, direct, 500);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(RewrapOfFiftyItemsPerScrolledFrame)->Unit(benchmark::kMicrosecond);
