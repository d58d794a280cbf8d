// The GUI's input controls: one frame (layout event and repaint, through the engine's dispatch)
// of 100 automatically laid-out buttons in an area against the same buttons at the rectangles the
// layout gives them, each measured in the frame's layout event, in a group of the area's rectangle
// (the baseline once stacked 7-point buttons outside any group, so it drew all 100 where the
// layout's area clips all but 44 away, and later measured one button once for every frame); and
// 10^5 key events through a text field's key table against a plain hash table of the same
// bindings and the same moves over the same text (it once switched over two key codes, with no
// table, no selection and no word moves).
#include <algorithm>
#include <cwctype>
#include <string>
#include <unordered_map>
#include <vector>

#include <array>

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
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "ScriptingAPI/GUI/GuiTextEditState.h"

namespace guicontrolsbench
{
constexpr int32_t kButtons = 100;
constexpr VornaEngine::Rect kArea{0, 0, 80, 700};
bool s_Explicit = false;
// The heights the explicit form gives the buttons: the style's size for each content, measured
// in each frame's layout event.
std::array<float, kButtons> s_ButtonHeights{};
// Set to take the last laid-out button's rectangle in the next repaint.
bool s_TakeLastRect = false;
VornaEngine::Rect s_LastRect{};

// A column of 100 buttons with the empty style, laid out in an area or at explicit rectangles.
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
            // Each frame's layout event measures every button's content, as the layout does (it
            // once measured one button once, for every frame after): nothing tells either form
            // that a content or the style stayed as it was.
            if (VornaEngine::Event::GetCurrent()->GetType() == VornaEngine::kEventLayout)
                for (float& height : s_ButtonHeights)
                    height = style->CalcSize(content).y;
            VornaEngine::GUI::BeginGroupWithContent(kArea, content, style);
            float y = 0.0f;
            for (int32_t i = 0; i < kButtons; ++i)
            {
                const float height = s_ButtonHeights[size_t(i)];
                benchmark::DoNotOptimize(VornaEngine::GUI::ButtonWithContent(VornaEngine::Rect{0, y, kArea.width, height}, content, style));
                y += height;
            }
            VornaEngine::GUI::EndGroup();
            return;
        }
        VornaEngine::GUILayout::BeginAreaInRect(kArea);
        for (int32_t i = 0; i < kButtons; ++i)
            benchmark::DoNotOptimize(VornaEngine::GUILayout::ButtonWithContent(content, style, nullptr));
        if (s_TakeLastRect && VornaEngine::Event::GetCurrent()->GetType() == VornaEngine::kEventRepaint)
            s_LastRect = VornaEngine::GUILayoutUtility::GetLastRectOrCached();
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
    // Both forms place the same buttons: the layout's last one where the explicit form puts it.
    explicitRects();
    s_TakeLastRect = true;
    laidOut();
    s_TakeLastRect = false;
    const float buttonHeight = s_ButtonHeights.back();
    float lastY = 0.0f;
    for (int32_t i = 0; i + 1 < kButtons; ++i)
        lastY += s_ButtonHeights[size_t(i)];
    if (buttonHeight <= 0.0f || s_LastRect.x != 0.0f || s_LastRect.y != lastY || s_LastRect.width != kArea.width ||
        s_LastRect.height != buttonHeight)
        state.SkipWithError("the laid-out buttons are not where the explicit ones are");
    else
    {
        for (auto _ : state)
            laidOut();
        state.SetItemsProcessed(state.iterations() * kButtons);
        ReportSpeedup(state, laidOut, explicitRects, 200);
    }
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
    // The same moves plainly: caps lock cleared, the binding found in a hash table by key code
    // and modifiers, then the operation on a cursor and anchor over the same text (steps that
    // collapse a selection, extending steps, word moves scanning word characters), with the
    // keyboard focus looked at where the field's step right does.
    std::unordered_map<uint64_t, int32_t> table;
    auto bind = [&table](int32_t keyCode, int32_t modifiers, int32_t op) { table[(uint64_t(uint32_t(keyCode)) << 32) | uint32_t(modifiers)] = op; };
    bind(keyCodes[0], modifiers[0], 0);
    bind(keyCodes[1], modifiers[1], 1);
    bind(keyCodes[2], modifiers[2], 18);
    bind(keyCodes[3], modifiers[3], 19);
    bind(keyCodes[4], modifiers[4], 12);
    bind(keyCodes[5], modifiers[5], 13);
    const std::u16string text = u"the quick brown fox jumps over the lazy dog";
    const int32_t length = int32_t(text.size());
    int32_t cursor = 0, anchor = 0, alt = -1, focused = 0;
    const int32_t controlID = 1;
    bool hasFocus = false, justSelectedWord = false;
    auto word = [&text](int32_t i) { return text[size_t(i)] == u'\'' || std::iswalnum(wint_t(text[size_t(i)])) != 0; };
    auto clamp = [length](int32_t i) { return i < 0 ? 0 : (i > length ? length : i); };
    auto baseline = [&] {
        for (int32_t i = 0; i < kEvents; ++i)
        {
            const size_t k = size_t(i) % count;
            const int32_t mods = modifiers[k] & ~32;
            const auto found = table.find((uint64_t(uint32_t(keyCodes[k])) << 32) | uint32_t(mods));
            if (found == table.end())
                continue;
            const int32_t smaller = std::min(cursor, anchor), larger = std::max(cursor, anchor);
            switch (found->second)
            {
                case 0:
                    cursor = anchor = clamp(cursor != anchor ? smaller : cursor - 1);
                    alt = -1;
                    break;
                case 1:
                    alt = -1;
                    if (cursor != anchor)
                        cursor = anchor = larger;
                    else
                    {
                        cursor = clamp(cursor + 1);
                        benchmark::DoNotOptimize(focused);
                        if (!hasFocus && controlID == focused)
                            hasFocus = true;
                        anchor = cursor;
                    }
                    break;
                case 18:
                case 19:
                {
                    const bool right = found->second == 19;
                    if (justSelectedWord && (right ? cursor < anchor : cursor > anchor))
                        std::swap(cursor, anchor);
                    justSelectedWord = false;
                    cursor = clamp(cursor + (right ? 1 : -1));
                    break;
                }
                case 12:
                {
                    int32_t at = clamp(smaller) - 1;
                    while (at >= 0 && !word(at))
                        --at;
                    while (at >= 0 && word(at))
                        --at;
                    cursor = anchor = clamp(at + 1);
                    break;
                }
                case 13:
                {
                    int32_t at = clamp(larger);
                    while (at < length && !word(at))
                        ++at;
                    while (at < length && word(at))
                        ++at;
                    cursor = anchor = clamp(at);
                    alt = -1;
                    break;
                }
                default: break;
            }
            benchmark::DoNotOptimize(cursor);
            benchmark::DoNotOptimize(alt);
        }
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kEvents);
    ReportSpeedup(state, engine, baseline, 5);
}
BENCHMARK(BM_TextFieldKeyTable)->Unit(benchmark::kMillisecond);
}
