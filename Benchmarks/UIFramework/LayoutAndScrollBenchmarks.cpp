// The framework's layout and scroll views against plain code doing the same work. One layout
// rebuild of a three-level tree of 501 rects (a column of 10 rows of 7 columns of 6 images, each
// image sized by a layout element) after its root changed width, against the same two-pass
// sizing (totals bottom-up, then sizes and places top-down, per axis) of the same tree in plain
// records; one "LateUpdate" of 100 flicking scroll rects against the same momentum arithmetic,
// box comparison and fractions on plain records. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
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
// as the framework's default), leaves have the images' fixed sizes.
struct PlainNode
{
    bool vertical = false;
    std::vector<int32_t> children;
    float minimum[2] = {};
    float ideal[2] = {};
    float grow[2] = {};
    float size[2] = {};
    float position[2] = {};
};

struct PlainTree
{
    std::vector<PlainNode> nodes;

    int32_t Add(bool vertical)
    {
        nodes.push_back(PlainNode{});
        nodes.back().vertical = vertical;
        return int32_t(nodes.size() - 1);
    }
    void Totals(int32_t index, int32_t axis)
    {
        PlainNode& node = nodes[size_t(index)];
        if (node.children.empty())
        {
            node.minimum[axis] = axis == 0 ? kImageMinimum.x : kImageMinimum.y;
            node.ideal[axis] = axis == 0 ? kImageIdeal.x : kImageIdeal.y;
            node.grow[axis] = 1.0f;
            return;
        }
        const bool along = (axis == 1) == node.vertical;
        float minimum = 0.0f, ideal = 0.0f, grow = 0.0f;
        for (int32_t child : node.children)
        {
            Totals(child, axis);
            const PlainNode& c = nodes[size_t(child)];
            const float childGrow = std::max(c.grow[axis], 1.0f);
            if (along)
            {
                minimum += c.minimum[axis] + kGap;
                ideal += c.ideal[axis] + kGap;
                grow += childGrow;
            }
            else
            {
                minimum = std::max(minimum, c.minimum[axis]);
                ideal = std::max(ideal, c.ideal[axis]);
                grow = std::max(grow, childGrow);
            }
        }
        if (along)
        {
            minimum -= kGap;
            ideal -= kGap;
        }
        node.minimum[axis] = minimum;
        node.ideal[axis] = std::max(minimum, ideal);
        node.grow[axis] = grow;
    }
    void Place(int32_t index, int32_t axis)
    {
        PlainNode& node = nodes[size_t(index)];
        if (node.children.empty())
            return;
        const float size = node.size[axis];
        const bool along = (axis == 1) == node.vertical;
        const float fraction = node.minimum[axis] != node.ideal[axis]
                                   ? std::clamp((size - node.minimum[axis]) / (node.ideal[axis] - node.minimum[axis]), 0.0f, 1.0f)
                                   : 0.0f;
        const float share = size > node.ideal[axis] && node.grow[axis] > 0.0f ? (size - node.ideal[axis]) / node.grow[axis] : 0.0f;
        float position = 0.0f;
        for (int32_t child : node.children)
        {
            PlainNode& c = nodes[size_t(child)];
            const float childGrow = std::max(c.grow[axis], 1.0f);
            if (along)
            {
                c.size[axis] = c.minimum[axis] + (c.ideal[axis] - c.minimum[axis]) * fraction + childGrow * share;
                c.position[axis] = position;
                position += c.size[axis] + kGap;
            }
            else
            {
                c.size[axis] = std::max(size, c.minimum[axis]);
                c.position[axis] = 0.0f;
            }
            Place(child, axis);
        }
    }
};

void BM_RebuildThreeLevelLayout(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    Managed::Ref<VornaEngine::GameObject> root = NewObject("root", nullptr);
    AddGroup<VornaEngine::UI::VerticalLayoutGroup>(*root);
    PlainTree plain;
    const int32_t plainRoot = plain.Add(true);
    for (int32_t r = 0; r < kRows; ++r)
    {
        Managed::Ref<VornaEngine::GameObject> row = NewObject("row", root.Get());
        AddGroup<VornaEngine::UI::HorizontalLayoutGroup>(*row);
        const int32_t plainRow = plain.Add(false);
        plain.nodes[size_t(plainRoot)].children.push_back(plainRow);
        for (int32_t c = 0; c < kColumns; ++c)
        {
            Managed::Ref<VornaEngine::GameObject> column = NewObject("column", row.Get());
            AddGroup<VornaEngine::UI::VerticalLayoutGroup>(*column);
            const int32_t plainColumn = plain.Add(true);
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
                const int32_t plainImage = plain.Add(false);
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
        plain.nodes[size_t(plainRoot)].size[0] = plainWidth;
        plain.nodes[size_t(plainRoot)].size[1] = 1600.0f;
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
    // Both forms agree on the first image's width at the same root width.
    width = plainWidth = 640.0f;
    baseline();
    measured();
    const float imageWidth = Managed::As<VornaEngine::RectTransform>(rootRect->GetChild(0)->GetChild(0)->GetChild(0).Get())->GetRect().width;
    const float plainImageWidth = plain.nodes[plain.nodes[plain.nodes[size_t(plainRoot)].children[0]].children[0]].size[0];
    if (std::fabs(imageWidth - plainImageWidth) > 0.01f)
        state.SkipWithError("the baseline's sizes differ from the layout's");
    VornaEngine::Canvas::ForceRebuildAll();
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(BM_RebuildThreeLevelLayout)->Unit(benchmark::kMicrosecond);

double s_BenchNow = 1000.0;

// The plain scroll view: the content's position and velocity, its box and the view's, and the
// state remembered from the last frame.
struct PlainScroll
{
    Vector2 position;
    Vector2 velocity;
    Vector2 contentMin, contentMax, viewMin, viewMax;
    Vector2 lastPosition;
    Vector2 fraction;
};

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
    std::vector<PlainScroll> plain(scrolls.size(), PlainScroll{{0, 0}, {0, 0}, {-100, -1000}, {100, 1000}, {-100, -100}, {100, 100}, {0, 0}, {0, 0}});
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
            s.velocity = Vector2{0.0f, 1000.0f * plainDirection};
            for (int32_t axis = 0; axis < 2; ++axis)
            {
                float v = s.velocity.GetByIndex(axis) * retention;
                if (std::fabs(v) < 1.0f)
                    v = 0.0f;
                s.velocity.SetByIndex(axis, v);
                s.position.SetByIndex(axis, s.position.GetByIndex(axis) + v * dt);
            }
            const Vector2 moved = s.position - s.lastPosition;
            s.contentMin = s.contentMin + moved;
            s.contentMax = s.contentMax + moved;
            if (moved != Vector2{})
            {
                const Vector2 hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
                s.fraction = Vector2{(s.viewMin.x - s.contentMin.x) / std::max(hidden.x, 1.0f), (s.viewMin.y - s.contentMin.y) / hidden.y};
                s.lastPosition = s.position;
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
