// The managed GUI: a layout event and a repaint over 200 layout requests in ten vertical groups,
// through the engine's dispatch, against a plain two-pass sizing and placing of the same tree in
// C++; and 10^5 style lookups by name in a skin against a standard hash map with lower-cased keys.
#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/IMGUI/IMGUIBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"

namespace managedguibench
{
constexpr int32_t kGroups = 10;
constexpr int32_t kRequests = 20;

// Ten columns of twenty 80 x 18 requests.
class LayoutPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LayoutPanel, VornaEngine::GameBehaviour)
public:
    void OnGUI()
    {
        for (int32_t g = 0; g < kGroups; ++g)
        {
            VornaEngine::GUILayout::BeginVerticalGroup(nullptr);
            for (int32_t r = 0; r < kRequests; ++r)
                benchmark::DoNotOptimize(VornaEngine::GUILayoutUtility::GetRectOfSize(80, 18, nullptr));
            VornaEngine::GUILayout::EndVerticalGroup();
        }
    }
};

// The same tree as plain structs: sizes summed and maximised bottom-up, then placed top-down.
struct PlainBox
{
    float minWidth, maxWidth, minHeight, maxHeight;
    float x, y, width, height;
    std::vector<PlainBox> children;
};

void PlainSize(PlainBox& box, bool vertical)
{
    if (box.children.empty())
        return;
    box.minWidth = box.maxWidth = box.minHeight = box.maxHeight = 0;
    for (PlainBox& child : box.children)
    {
        PlainSize(child, !vertical);
        if (vertical)
        {
            box.minWidth = std::max(box.minWidth, child.minWidth);
            box.maxWidth = std::max(box.maxWidth, child.maxWidth);
            box.minHeight += child.minHeight;
            box.maxHeight += child.maxHeight;
        }
        else
        {
            box.minWidth += child.minWidth;
            box.maxWidth += child.maxWidth;
            box.minHeight = std::max(box.minHeight, child.minHeight);
            box.maxHeight = std::max(box.maxHeight, child.maxHeight);
        }
    }
}

void PlainPlace(PlainBox& box, bool vertical, float x, float y, float width, float height)
{
    box.x = x;
    box.y = y;
    box.width = width;
    box.height = height;
    float cursor = vertical ? y : x;
    for (PlainBox& child : box.children)
    {
        const float along = vertical ? child.maxHeight : child.maxWidth;
        PlainPlace(child, !vertical, vertical ? x : cursor, vertical ? cursor : y, vertical ? width : along, vertical ? along : height);
        cursor += along;
    }
}
}

VORNA_CLASS_BEGIN(managedguibench::LayoutPanel, "Bench", "LayoutPanel", imguibench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END

namespace
{
void BM_ManagedLayoutOverTwoHundredRequests(benchmark::State& state)
{
    using namespace managedguibench;
    EnsureIMGUIBenchEnvironment();
    CreateBenchScreen();
    const BenchBehaviour layout = MakeBenchBehaviour("layout", "LayoutPanel");

    // The render hook runs the layout event, the layout pass and the repaint.
    auto engine = [] { GetPlayerLoopHooks().IMGUIRender(0); };
    PlainBox tree{};
    for (int32_t g = 0; g < kGroups; ++g)
    {
        PlainBox column{};
        for (int32_t r = 0; r < kRequests; ++r)
            column.children.push_back(PlainBox{80, 80, 18, 18, 0, 0, 0, 0, {}});
        tree.children.push_back(column);
    }
    auto baseline = [&] {
        PlainSize(tree, true);
        PlainPlace(tree, true, 0, 0, std::min(1024.0f, tree.maxWidth), std::min(768.0f, tree.maxHeight));
        benchmark::DoNotOptimize(tree.children.back().children.back().y);
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kGroups * kRequests);
    ReportSpeedup(state, engine, baseline, 200);
    DestroyBenchBehaviour(layout);
    DestroyBenchScreen();
}
BENCHMARK(BM_ManagedLayoutOverTwoHundredRequests)->Unit(benchmark::kMicrosecond);

void BM_SkinStyleLookups(benchmark::State& state)
{
    EnsureIMGUIBenchEnvironment();
    constexpr int32_t kLookups = 100000;
    Managed::Ref<VornaEngine::GUISkin> skin = VornaEngine::ScriptableObject::CreateInstanceOf<VornaEngine::GUISkin>();
    const char* const names[] = {"Button", "label", "BOX", "toggle", "textField", "window", "horizontalSlider", "scrollView"};
    std::vector<Managed::Ref<System::String>> managedNames;
    for (const char* name : names)
        managedNames.push_back(System::String::New(name));
    std::unordered_map<std::string, int32_t> plain;
    for (int32_t i = 0; i < VornaEngine::GUISkin::kSlotCount; ++i)
        plain["style" + std::to_string(i)] = i;
    for (const char* name : names)
    {
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        plain[key] = 1;
    }
    const size_t count = managedNames.size();
    auto engine = [&] {
        for (int32_t i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(skin->GetStyle(managedNames[size_t(i) % count].Get()));
    };
    auto baseline = [&] {
        for (int32_t i = 0; i < kLookups; ++i)
        {
            std::string key = names[size_t(i) % count];
            std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
            benchmark::DoNotOptimize(plain.find(key));
        }
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kLookups);
    ReportSpeedup(state, engine, baseline, 5);
    VornaEngine::Object::DestroyImmediate(skin.Get(), false);
}
BENCHMARK(BM_SkinStyleLookups)->Unit(benchmark::kMillisecond);
}
