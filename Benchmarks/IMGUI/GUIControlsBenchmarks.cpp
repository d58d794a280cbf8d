// The GUI's input controls: one frame (layout event and repaint, through the engine's dispatch)
// of 100 automatically laid-out buttons against the same buttons in explicit rectangles; and
// 10^5 key events through a text field's key table against a switch over their key codes.
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/IMGUI/IMGUIBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/GUI/Event.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"

namespace guicontrolsbench
{
constexpr int32_t kButtons = 100;
bool s_Explicit = false;

// A column of 100 buttons with the empty style, laid out or at explicit rectangles.
class ButtonColumn : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ButtonColumn, VornaEngine::GameBehaviour)
public:
    void OnGUI()
    {
        VornaEngine::GUIContent* content = VornaEngine::GUIContent::GetNone();
        VornaEngine::GUIStyle* style = VornaEngine::GUIStyle::GetNone();
        if (s_Explicit)
        {
            for (int32_t i = 0; i < kButtons; ++i)
                benchmark::DoNotOptimize(VornaEngine::GUI::ButtonWithContent(VornaEngine::Rect{0, float(i) * 7, 80, 7}, content, style));
            return;
        }
        VornaEngine::GUILayout::BeginAreaInRect(VornaEngine::Rect{0, 0, 80, 700});
        for (int32_t i = 0; i < kButtons; ++i)
            benchmark::DoNotOptimize(VornaEngine::GUILayout::ButtonWithContent(content, style, nullptr));
        VornaEngine::GUILayout::EndArea();
    }
};
}

VORNA_CLASS_BEGIN(guicontrolsbench::ButtonColumn, "Bench", "ButtonColumn", imguibench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END

namespace
{
void BM_LaidOutButtonsAgainstExplicitRectangles(benchmark::State& state)
{
    using namespace guicontrolsbench;
    EnsureIMGUIBenchEnvironment();
    CreateBenchScreen();
    const BenchBehaviour column = MakeBenchBehaviour("buttons", "ButtonColumn");

    // The render hook runs the layout event, the layout pass and the repaint.
    auto laidOut = [] {
        s_Explicit = false;
        GetPlayerLoopHooks().IMGUIRender(0);
    };
    auto explicitRects = [] {
        s_Explicit = true;
        GetPlayerLoopHooks().IMGUIRender(0);
    };
    for (auto _ : state)
        laidOut();
    state.SetItemsProcessed(state.iterations() * kButtons);
    ReportSpeedup(state, laidOut, explicitRects, 200);
    DestroyBenchBehaviour(column);
    DestroyBenchScreen();
}
BENCHMARK(BM_LaidOutButtonsAgainstExplicitRectangles)->Unit(benchmark::kMicrosecond);

void BM_TextFieldKeyTable(benchmark::State& state)
{
    EnsureIMGUIBenchEnvironment();
    constexpr int32_t kEvents = 100000;
    Managed::Ref<VornaEngine::GuiTextEditState> editor = Managed::New<VornaEngine::GuiTextEditState>();
    editor->m_ControlID = 1;
    editor->SetText(System::String::New("the quick brown fox jumps over the lazy dog").Get());
    std::vector<Managed::Ref<VornaEngine::Event>> keys;
    // Moves that need no text geometry, and an unbound key.
    for (const char* key : {"left", "right", "#left", "#right", "^left", "^right", "q"})
        keys.push_back(VornaEngine::Event::FromKeyDescription(System::String::New(key).Get()));
    std::vector<int32_t> keyCodes;
    std::vector<int32_t> modifiers;
    for (const Managed::Ref<VornaEngine::Event>& key : keys)
    {
        keyCodes.push_back(key->GetKeyCode());
        modifiers.push_back(key->GetModifiers());
    }
    const size_t count = keys.size();
    auto engine = [&] {
        for (int32_t i = 0; i < kEvents; ++i)
            benchmark::DoNotOptimize(editor->ApplyKeyEvent(keys[size_t(i) % count].Get()));
    };
    // The same moves decided by a switch over the key code and the shift bit.
    int32_t cursor = 0;
    auto baseline = [&] {
        for (int32_t i = 0; i < kEvents; ++i)
        {
            const size_t k = size_t(i) % count;
            switch (keyCodes[k])
            {
                case 276: cursor = (modifiers[k] & 2) != 0 ? 0 : (cursor > 0 ? cursor - 1 : 0); break;
                case 275: cursor = (modifiers[k] & 2) != 0 ? 43 : (cursor < 43 ? cursor + 1 : 43); break;
                default: break;
            }
            benchmark::DoNotOptimize(cursor);
        }
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kEvents);
    ReportSpeedup(state, engine, baseline, 5);
}
BENCHMARK(BM_TextFieldKeyTable)->Unit(benchmark::kMillisecond);
}
