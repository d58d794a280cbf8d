// The framework's layout and scroll views against plain code doing the same work. One layout
// rebuild of a three-level tree of 501 rects (a column of 10 rows of 7 columns of 6 images, each
// image sized by a layout element) after its root changed width, against the same two-pass
// sizing (totals bottom-up, then sizes and places top-down, per axis) of the same tree by plain
// code that looks up each rect's size sources, drivers and exclusions among its object's
// components, reads the sizes by the sources' priority rule and writes each placement into the
// rect transforms, which tell their components of the change (it once did the arithmetic alone
// on records holding the sizes, and wrote nothing); one "LateUpdate" of 100 flicking scroll rects
// against the same momentum arithmetic, box comparison and fractions by plain code that measures
// the view's rect and the content's corners through both transforms before and after the move
// and writes the content's new position into its rect transform (it once moved plain records
// and wrote nothing). "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "ScriptingAPI/UI/Layout/LinearLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutRebuildTask.h"
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
using VornaEngine::Vector2;

constexpr int32_t kRows = 10;
constexpr int32_t kColumns = 7;
constexpr int32_t kImages = 6;
constexpr float kGap = 2.0f;
constexpr Vector2 kImageMinimum{10.0f, 10.0f};
constexpr Vector2 kImageIdeal{30.0f, 20.0f};

Managed::Ref<VornaEngine::GameObject> NewObject(const char* name, VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    object->AddComponentOfType<VornaEngine::RectTransform>();
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

template<class Group>
void AddGroup(VornaEngine::GameObject& object)
{
    object.AddComponentOfType<Group>()->SetItemGap(kGap);
}

// The plain tree: groups line their children up along their direction (force-grow on both axes,
// as the framework's default). Each node keeps its native object and rect transform: every pass
// looks its components up there as the layout must (the size sources on each rect, the
// exclusions on each child, the drivers on each rect, each tested for being an active behaviour),
// reads a rect's sizes by the priority rule over its sources (a layout element's priority 1 over
// an image's 0), and writes each placement into the child's rect transform, whose change messages
// its components receive.
struct PlainNode
{
    bool vertical = false;
    ::GameObject* object = nullptr;
    ::UI::RectTransform* rect = nullptr;
    std::vector<int32_t> children;
    std::vector<int32_t> laidOut;
    float minimum[2] = {};
    float ideal[2] = {};
    float grow[2] = {};
};

// What a component is to the layout (told by its managed class record, the tree's four
// classes being known); only one that is no behaviour, or an enabled one on an active object,
// when active.
enum class PlainKind
{
    None,
    Group,
    Image,
    Element,
};

struct PlainComponent
{
    PlainKind kind = PlainKind::None;
    System::Object* managed = nullptr;
};

PlainComponent Classify(Vorna::Component& component, bool activeOnly)
{
    auto* managed = static_cast<System::Object*>(component.GetCachedScriptingObject());
    if (managed == nullptr)
        return {};
    const Managed::Class* klass = &managed->GetClass();
    PlainKind kind = PlainKind::None;
    if (klass == &VornaEngine::UI::VerticalLayoutGroup::StaticClass() || klass == &VornaEngine::UI::HorizontalLayoutGroup::StaticClass())
        kind = PlainKind::Group;
    else if (klass == &VornaEngine::UI::Image::StaticClass())
        kind = PlainKind::Image;
    else if (klass == &VornaEngine::UI::LayoutElement::StaticClass())
        kind = PlainKind::Element;
    else
        return {};
    if (activeOnly)
    {
        if (component.IsDerivedFromClassID(::Behaviour::kClassID) &&
            !(static_cast<const ::Behaviour&>(component).GetEnabled() && component.IsActive()))
            return {};
    }
    return {kind, managed};
}

float& AxisOf(Vector2f& value, int32_t axis)
{
    return axis == 0 ? value.x : value.y;
}

struct PlainSizes
{
    float minimum, ideal, grow;
};

// The priority rule over one value: a higher priority wins whatever its value, an equal one adds
// its larger value, a negative value is no answer.
void TakeValue(int32_t priority, float value, float& best, int32_t& bestPriority)
{
    if (priority < bestPriority || value < 0.0f)
        return;
    if (priority > bestPriority || value > best)
    {
        best = value;
        bestPriority = priority;
    }
}

struct PlainTree
{
    std::vector<PlainNode> nodes;

    int32_t Add(bool vertical, VornaEngine::GameObject& object)
    {
        nodes.push_back(PlainNode{});
        nodes.back().vertical = vertical;
        nodes.back().object = static_cast<::GameObject*>(static_cast<Object*>(object.GetCachedPtr()));
        nodes.back().rect = nodes.back().object->GetTransform<::UI::RectTransform>();
        return int32_t(nodes.size() - 1);
    }
    static bool HasSizeSource(const ::GameObject& object)
    {
        for (size_t i = 0; i < object.GetComponentCount(); ++i)
        {
            if (Classify(object.GetComponentAtIndex(i), true).kind != PlainKind::None)
                return true;
        }
        return false;
    }
    static bool HasDriver(const ::GameObject& object)
    {
        for (size_t i = 0; i < object.GetComponentCount(); ++i)
            if (Classify(object.GetComponentAtIndex(i), true).kind == PlainKind::Group)
                return true;
        return false;
    }
    // What the layout reads of a child: its sources' values under the priority rule, the
    // force-grown weight.
    PlainSizes Read(int32_t index, int32_t axis) const
    {
        const PlainNode& node = nodes[size_t(index)];
        float best[3] = {0.0f, 0.0f, 0.0f};
        int32_t bestPriority[3] = {INT32_MIN, INT32_MIN, INT32_MIN};
        for (size_t i = 0; i < node.object->GetComponentCount(); ++i)
        {
            const PlainComponent component = Classify(node.object->GetComponentAtIndex(i), true);
            if (component.kind == PlainKind::Element)
            {
                auto* element = static_cast<VornaEngine::UI::LayoutElement*>(component.managed);
                const int32_t priority = element->GetSizePriority();
                TakeValue(priority, axis == 0 ? element->GetMinimumWidth() : element->GetMinimumHeight(), best[0], bestPriority[0]);
                TakeValue(priority, axis == 0 ? element->GetIdealWidth() : element->GetIdealHeight(), best[1], bestPriority[1]);
                TakeValue(priority, axis == 0 ? element->GetGrowWidth() : element->GetGrowHeight(), best[2], bestPriority[2]);
            }
            else if (component.kind == PlainKind::Image)
            {
                auto* image = static_cast<VornaEngine::UI::Image*>(component.managed);
                const int32_t priority = image->GetSizePriority();
                TakeValue(priority, axis == 0 ? image->GetMinimumWidth() : image->GetMinimumHeight(), best[0], bestPriority[0]);
                TakeValue(priority, axis == 0 ? image->GetIdealWidth() : image->GetIdealHeight(), best[1], bestPriority[1]);
                TakeValue(priority, axis == 0 ? image->GetGrowWidth() : image->GetGrowHeight(), best[2], bestPriority[2]);
            }
            else if (component.kind == PlainKind::Group)
            {
                TakeValue(0, node.minimum[axis], best[0], bestPriority[0]);
                TakeValue(0, node.ideal[axis], best[1], bestPriority[1]);
                TakeValue(0, node.grow[axis], best[2], bestPriority[2]);
            }
        }
        return PlainSizes{best[0], std::max(best[0], best[1]), std::max(best[2], 1.0f)};
    }
    // The children that take part: active ones that no exclusion takes out.
    void CollectLaidOut(PlainNode& node)
    {
        node.laidOut.clear();
        for (int32_t child : node.children)
        {
            const ::GameObject& object = *nodes[size_t(child)].object;
            if (!object.IsActive())
                continue;
            bool takesPart = true;
            // An exclusion counts whether enabled or not.
            for (size_t i = 0; i < object.GetComponentCount(); ++i)
                if (const PlainComponent component = Classify(object.GetComponentAtIndex(i), false); component.kind == PlainKind::Element)
                    takesPart = takesPart && !static_cast<VornaEngine::UI::LayoutElement*>(component.managed)->GetExcludeFromLayout();
            if (takesPart)
                node.laidOut.push_back(child);
        }
    }
    void Totals(int32_t index, int32_t axis)
    {
        PlainNode& node = nodes[size_t(index)];
        if (!HasSizeSource(*node.object))
            return;
        for (int32_t child : node.children)
            Totals(child, axis);
        if (node.children.empty())
            return;
        if (axis == 0)
            CollectLaidOut(node);
        const bool along = (axis == 1) == node.vertical;
        float minimum = 0.0f, ideal = 0.0f, grow = 0.0f;
        for (int32_t child : node.laidOut)
        {
            const PlainSizes c = Read(child, axis);
            if (along)
            {
                minimum += c.minimum + kGap;
                ideal += c.ideal + kGap;
                grow += c.grow;
            }
            else
            {
                minimum = std::max(minimum, c.minimum);
                ideal = std::max(ideal, c.ideal);
                grow = std::max(grow, c.grow);
            }
        }
        if (along && !node.laidOut.empty())
        {
            minimum -= kGap;
            ideal -= kGap;
        }
        node.minimum[axis] = minimum;
        node.ideal[axis] = std::max(minimum, ideal);
        node.grow[axis] = grow;
    }
    // As the layout places a child: anchored to the left edge (x) or the top edge (y).
    static void PlaceAtEdge(::UI::RectTransform& rect, int32_t axis, float inset, float size)
    {
        const float anchor = axis == 0 ? 0.0f : 1.0f;
        Vector2f anchorMin = rect.GetAnchorMin();
        AxisOf(anchorMin, axis) = anchor;
        rect.SetAnchorMin(anchorMin);
        Vector2f anchorMax = rect.GetAnchorMax();
        AxisOf(anchorMax, axis) = anchor;
        rect.SetAnchorMax(anchorMax);
        Vector2f sizeDelta = rect.GetSizeDelta();
        AxisOf(sizeDelta, axis) = size;
        rect.SetSizeDelta(sizeDelta);
        Vector2f position = rect.GetAnchoredPosition();
        Vector2f pivot = rect.GetPivot();
        AxisOf(position, axis) = axis == 0 ? inset + AxisOf(pivot, axis) * size : -inset - (1.0f - AxisOf(pivot, axis)) * size;
        rect.SetAnchoredPosition(position);
    }
    void Place(int32_t index, int32_t axis)
    {
        PlainNode& node = nodes[size_t(index)];
        if (!HasDriver(*node.object))
            return;
        const ::Rectf& own = node.rect->GetRect();
        const float size = axis == 0 ? own.width : own.height;
        const bool along = (axis == 1) == node.vertical;
        const float fraction = node.minimum[axis] != node.ideal[axis]
                                   ? std::clamp((size - node.minimum[axis]) / (node.ideal[axis] - node.minimum[axis]), 0.0f, 1.0f)
                                   : 0.0f;
        const float share = size > node.ideal[axis] && node.grow[axis] > 0.0f ? (size - node.ideal[axis]) / node.grow[axis] : 0.0f;
        float position = 0.0f;
        for (int32_t child : node.laidOut)
        {
            const PlainSizes c = Read(child, axis);
            if (along)
            {
                const float extent = c.minimum + (c.ideal - c.minimum) * fraction + c.grow * share;
                PlaceAtEdge(*nodes[size_t(child)].rect, axis, position, extent);
                position += extent + kGap;
            }
            else
                PlaceAtEdge(*nodes[size_t(child)].rect, axis, 0.0f, std::max(size, c.minimum));
        }
        for (int32_t child : node.children)
            Place(child, axis);
    }
};

void BM_RebuildThreeLevelLayout(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    Managed::Ref<VornaEngine::GameObject> root = NewObject("root", nullptr);
    AddGroup<VornaEngine::UI::VerticalLayoutGroup>(*root);
    PlainTree plain;
    const int32_t plainRoot = plain.Add(true, *root);
    for (int32_t r = 0; r < kRows; ++r)
    {
        Managed::Ref<VornaEngine::GameObject> row = NewObject("row", root.Get());
        AddGroup<VornaEngine::UI::HorizontalLayoutGroup>(*row);
        const int32_t plainRow = plain.Add(false, *row);
        plain.nodes[size_t(plainRoot)].children.push_back(plainRow);
        for (int32_t c = 0; c < kColumns; ++c)
        {
            Managed::Ref<VornaEngine::GameObject> column = NewObject("column", row.Get());
            AddGroup<VornaEngine::UI::VerticalLayoutGroup>(*column);
            const int32_t plainColumn = plain.Add(true, *column);
            plain.nodes[size_t(plainRow)].children.push_back(plainColumn);
            for (int32_t i = 0; i < kImages; ++i)
            {
                Managed::Ref<VornaEngine::GameObject> image = NewObject("image", column.Get());
                image->AddComponentOfType<VornaEngine::UI::Image>();
                Managed::Ref<VornaEngine::UI::LayoutElement> element = image->AddComponentOfType<VornaEngine::UI::LayoutElement>();
                element->SetMinimumWidth(kImageMinimum.x);
                element->SetMinimumHeight(kImageMinimum.y);
                element->SetIdealWidth(kImageIdeal.x);
                element->SetIdealHeight(kImageIdeal.y);
                const int32_t plainImage = plain.Add(false, *image);
                plain.nodes[size_t(plainColumn)].children.push_back(plainImage);
            }
        }
    }
    Managed::Ref<VornaEngine::RectTransform> rootRect = root->GetComponent<VornaEngine::RectTransform>();
    float width = 600.0f;
    auto measured = [&] {
        width = width == 600.0f ? 640.0f : 600.0f;
        rootRect->SetSizeDelta(Vector2{width, 1600.0f});
        VornaEngine::UI::LayoutRebuildTask::RebuildLayoutNow(rootRect.Get());
    };
    float plainWidth = 600.0f;
    auto baseline = [&] {
        plainWidth = plainWidth == 600.0f ? 640.0f : 600.0f;
        plain.nodes[size_t(plainRoot)].rect->SetSizeDelta(Vector2f(plainWidth, 1600.0f));
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            plain.Totals(plainRoot, axis);
            plain.Place(plainRoot, axis);
        }
        benchmark::DoNotOptimize(plain.nodes.data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 50);
    // Both forms leave every rect transform of the tree placed alike at the same root width (each
    // first lays out the other width, so that every placement is written again).
    auto placements = [&] {
        std::vector<float> values;
        for (const PlainNode& node : plain.nodes)
            for (const Vector2f& value : {node.rect->GetAnchorMin(), node.rect->GetAnchorMax(), node.rect->GetSizeDelta(), node.rect->GetAnchoredPosition()})
            {
                values.push_back(value.x);
                values.push_back(value.y);
            }
        return values;
    };
    width = plainWidth = 640.0f;
    measured();
    const std::vector<float> measuredPlacements = placements();
    width = 600.0f;
    measured();
    baseline();
    const std::vector<float> plainPlacements = placements();
    for (size_t i = 0; i < measuredPlacements.size(); ++i)
        if (std::fabs(measuredPlacements[i] - plainPlacements[i]) > 0.01f)
        {
            state.SkipWithError("the baseline's placements differ from the layout's");
            break;
        }
    VornaEngine::Canvas::ForceRebuildAll();
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(BM_RebuildThreeLevelLayout)->Unit(benchmark::kMicrosecond);

double s_BenchNow = 1000.0;

// The plain scroll view: its native view and content rect transforms, the content's velocity,
// and the state remembered from the last frame.
struct PlainScroll
{
    ::UI::RectTransform* view = nullptr;
    ::UI::RectTransform* content = nullptr;
    Vector2 velocity;
    Vector2f contentMin, contentMax, viewMin, viewMax;
    Vector2f lastPosition;
    Vector2 fraction;
};

// The view's rect and the content's rect as the view sees it: the content's corners through the
// content's and the view's transforms.
void MeasurePlainScroll(PlainScroll& s)
{
    const ::Rectf& view = s.view->GetRect();
    s.viewMin = Vector2f(view.x, view.y);
    s.viewMax = Vector2f(view.GetXMax(), view.GetYMax());
    const ::Rectf& content = s.content->GetRect();
    const Matrix4x4f toWorld = s.content->GetLocalToWorldMatrix();
    const Matrix4x4f toView = s.view->GetWorldToLocalMatrix();
    s.contentMin = Vector2f(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    s.contentMax = -s.contentMin;
    for (const Vector2f corner : {Vector2f(content.x, content.y), Vector2f(content.x, content.GetYMax()),
                                  Vector2f(content.GetXMax(), content.GetYMax()), Vector2f(content.GetXMax(), content.y)})
    {
        const Vector3f seen = toView.MultiplyPoint3(toWorld.MultiplyPoint3(Vector3f(corner.x, corner.y, 0.0f)));
        s.contentMin = Vector2f(std::min(s.contentMin.x, seen.x), std::min(s.contentMin.y, seen.y));
        s.contentMax = Vector2f(std::max(s.contentMax.x, seen.x), std::max(s.contentMax.y, seen.y));
    }
}

void BM_LateUpdateHundredFlickingScrollRects(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    // A clock a 60th of a second on since the last frame, in real time.
    SetPlatformClock([] { return s_BenchNow; });
    TimeManager* time = InstallTimeManagerForTests();
    s_BenchNow += 1.0 / 60.0;
    time->Update();
    const float dt = VornaEngine::Time::GetUnscaledDeltaTime();
    Managed::Ref<VornaEngine::GameObject> canvas = NewObject("canvas", nullptr);
    Managed::Ref<VornaEngine::Canvas> component = canvas->AddComponentOfType<VornaEngine::Canvas>();
    static_cast<UI::Canvas*>(component->GetCachedPtr())->SetRenderMode(kCanvasRenderOverlay);
    std::vector<Managed::Ref<VornaEngine::UI::ScrollRect>> scrolls;
    for (int32_t i = 0; i < 100; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> view = NewObject("view", canvas.Get());
        view->GetComponent<VornaEngine::RectTransform>()->SetSizeDelta(Vector2{200.0f, 200.0f});
        Managed::Ref<VornaEngine::GameObject> content = NewObject("content", view.Get());
        content->GetComponent<VornaEngine::RectTransform>()->SetSizeDelta(Vector2{200.0f, 2000.0f});
        Managed::Ref<VornaEngine::UI::ScrollRect> scroll = view->AddComponentOfType<VornaEngine::UI::ScrollRect>();
        scroll->SetScrolledContent(content->GetComponent<VornaEngine::RectTransform>().Get());
        scroll->SetBoundsMode(VornaEngine::UI::ScrollBoundsMode::Unbounded);
        scrolls.push_back(scroll);
    }
    VornaEngine::Canvas::ForceRebuildAll();
    std::vector<PlainScroll> plain(scrolls.size());
    for (size_t i = 0; i < scrolls.size(); ++i)
    {
        VornaEngine::RectTransform* view = scrolls[i]->GetComponent<VornaEngine::RectTransform>().Get();
        plain[i].view = static_cast<::UI::RectTransform*>(static_cast<Object*>(view->GetCachedPtr()));
        plain[i].content = static_cast<::UI::RectTransform*>(static_cast<Object*>(view->GetChild(0)->GetCachedPtr()));
        plain[i].lastPosition = plain[i].content->GetAnchoredPosition();
    }
    float direction = 1.0f;
    auto measured = [&] {
        direction = -direction;
        for (auto& scroll : scrolls)
        {
            scroll->SetScrollVelocity(Vector2{0.0f, 1000.0f * direction});
            scroll->LateUpdate();
        }
    };
    float plainDirection = 1.0f;
    const float retention = std::pow(0.135f, dt);
    auto baseline = [&] {
        plainDirection = -plainDirection;
        for (PlainScroll& s : plain)
        {
            MeasurePlainScroll(s);
            s.velocity = Vector2{0.0f, 1000.0f * plainDirection};
            Vector2f position = s.content->GetAnchoredPosition();
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                float v = s.velocity.GetByIndex(axis) * retention;
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                s.velocity.SetByIndex(axis, v);
                AxisOf(position, axis) += v * dt;
            }
            s.content->SetAnchoredPosition(position);
            if (s.content->GetAnchoredPosition() != s.lastPosition)
            {
                MeasurePlainScroll(s);
                const Vector2f hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
                s.fraction = Vector2{(s.viewMin.x - s.contentMin.x) / std::max(hidden.x, 1.0f), (s.viewMin.y - s.contentMin.y) / hidden.y};
                s.lastPosition = s.content->GetAnchoredPosition();
            }
        }
        benchmark::DoNotOptimize(plain.data());
    };
    if (!(dt > 0.0f))
        state.SkipWithError("the frame's unscaled time step is 0: nothing would move");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    VornaEngine::Object::DestroyImmediate(canvas.Get(), false);
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    SetPlatformClock(nullptr);
}
BENCHMARK(BM_LateUpdateHundredFlickingScrollRects)->Unit(benchmark::kMicrosecond);
}
