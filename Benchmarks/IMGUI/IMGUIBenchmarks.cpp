// One frame of the immediate-mode GUI (10 input events and a repaint) over a behaviour whose
// OnGUI runs 100 native buttons, against calling the same 100 button functions directly for the
// same events; and taking control IDs in stable order against a plain list of (hint, ID) entries
// read from a cursor that compares each hint and appends on a miss, as taking an ID must (it once
// indexed a vector of the IDs). The "speedup" counter is baseline time / measured time (below 1:
// slower than the baseline).
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkClassStart.h"
#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/IMGUI/IMGUIBenchEnvironment.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/GameScripts/GameScriptClasses.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/GUIOwnerState.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIUtility.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace imguibench
{
constexpr int32_t kButtons = 100;
GUIStyle s_Style;

// A column of 100 buttons, 20 units apart.
void DoButtons(GUIState& state)
{
    const GUIContent empty;
    for (int32_t i = 0; i < kButtons; ++i)
        benchmark::DoNotOptimize(DoGUIButton(state, Rectf(10.0f, float(i) * 20.0f, 80.0f, 18.0f), empty, s_Style));
}

VORNA_ASSEMBLY(BenchAssembly, "IMGUIBenchmarks.dll")

class ButtonPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ButtonPanel, VornaEngine::GameBehaviour)
public:
    void OnGUI() { DoButtons(GetGUIState()); }
};
}

VORNA_CLASS_BEGIN(imguibench::ButtonPanel, "Bench", "ButtonPanel", imguibench::BenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnGUI);
VORNA_CLASS_END

void EnsureIMGUIBenchEnvironment()
{
    RunBenchmarkBringUpOnce([] {
        RegisterScriptHostClassesForTests();
        Font::StaticRegisterClassID();
        static ScriptHostForTests s_Host;
        s_Host.Start("IMGUIBenchmarks", {"IMGUIBenchmarks.dll"});
        ResetGameScriptClasses();
        InitializeIMGUIModule();
        // A 16-pixel font on the skin the GUI draws with (the benchmarks have no built-in one), so
        // that styles without a font of their own find one rather than logging the missing built-in
        // font on every draw and size.
        Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->m_FontSize = 16;
        font->m_LineSpacing = 16.0f;
        VornaEngine::GUIUtility::DefaultSkinForMode()->SetFont(static_cast<VornaEngine::Font*>(GetOrCreateScriptingWrapper(font)));
    });
}

BenchBehaviour MakeBenchBehaviour(const char* name, const char* className)
{
    GameObject* gameObject = CreateGameObject(name);
    GameScript* script = CreateGameScript(ScriptingManager::FindClassInContext("IMGUIBenchmarks.dll", "Bench", className));
    auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptPPtr(script->GetInstanceID());
    gameObject->AddComponentEntry(*behaviour);
    return BenchBehaviour{gameObject, script};
}

void DestroyBenchBehaviour(const BenchBehaviour& made)
{
    DestroyObjectHighLevel(made.gameObject);
    DestroyObjectHighLevel(made.script);
}

namespace imguibench
{
class BenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1024; }
    int32_t GetHeight() const override { return 768; }
};

ScreenManager* MakeBenchScreen()
{
    return VORNA_NEW(BenchScreen, kMemManager)();
}
}

void CreateBenchScreen()
{
    SetScreenManagerFactory(&imguibench::MakeBenchScreen);
    CreateScreenManager();
}

void DestroyBenchScreen()
{
    DestroyScreenManager();
    SetScreenManagerFactory(nullptr);
}

namespace
{
using namespace imguibench;

// Presses and releases over the column, and key presses: what a frame of touches queues.
std::vector<InputEvent> FrameEvents()
{
    std::vector<InputEvent> events;
    for (int32_t i = 0; i < 10; ++i)
    {
        InputEvent event(0);
        event.type = i % 3 == 0 ? kInputEventMouseDown : (i % 3 == 1 ? kInputEventMouseUp : kInputEventKeyDown);
        event.mousePosition = Vector2f(20.0f, float(i) * 150.0f + 5.0f);
        event.character = 'a';
        events.push_back(event);
    }
    return events;
}

void BM_GUIFrameOverOneHundredButtons(benchmark::State& state)
{
    EnsureIMGUIBenchEnvironment();
    const BenchBehaviour panel = MakeBenchBehaviour("panel", "ButtonPanel");
    const std::vector<InputEvent> events = FrameEvents();

    auto engine = [&] {
        for (const InputEvent& event : events)
            GetInputEventQueue().PushEvent(event);
        GetPlayerLoopHooks().IMGUIInput();
        GetPlayerLoopHooks().IMGUIRender(0);
        GetInputEventQueue().Clear();
    };
    // The same buttons for the same events (each with its layout pass), straight on the state; the
    // events come through the input queue as the engine's do (the baseline once read them from
    // its own list, while the measured frame paid for queueing them), and the repaint starts from
    // the frame's last event, as the engine's does (it once repainted an event at the origin,
    // where no button is pressed or under the pointer).
    GUIOwnerState owner;
    auto direct = [&] {
        InputEventQueue& queue = GetInputEventQueue();
        for (const InputEvent& event : events)
            queue.PushEvent(event);
        GUIState& gui = GetGUIState(0);
        const size_t count = queue.Count();
        for (size_t i = 0; i <= count; ++i)
        {
            InputEvent event = queue.At(i < count ? i : count - 1);
            if (i == count)
                event.type = kInputEventRepaint;
            for (int32_t pass = 0; pass < 2; ++pass)
            {
                gui.SetEvent(event);
                if (pass == 0)
                    gui.GetEvent().type = kInputEventLayout;
                gui.m_Clip.BeginOnGUI(gui.GetEvent());
                gui.BeginOnGUI(&owner);
                DoButtons(gui);
                gui.EndOnGUI();
                gui.m_Clip.EndOnGUI(gui.GetEvent());
            }
        }
        queue.Clear();
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kButtons * 22);
    ReportSpeedup(state, engine, direct, 200);
    DestroyBenchBehaviour(panel);
}
BENCHMARK(BM_GUIFrameOverOneHundredButtons)->Unit(benchmark::kMicrosecond);

void BM_ControlIDsInStableOrder(benchmark::State& state)
{
    constexpr int32_t kIDs = 1000;
    GUIOwnerState owner;
    int32_t next = 1;
    const GUIControlIDContext context{kInputEventRepaint, true, 0, &next};
    struct PlainEntry
    {
        int32_t hint;
        int32_t id;
    };
    std::vector<PlainEntry> plain;
    int32_t plainNext = 1;
    auto engine = [&] {
        owner.BeginOnGUI();
        int64_t sum = 0;
        for (int32_t i = 0; i < kIDs; ++i)
            sum += owner.GetControlID(1000 + (i & 7), 0, nullptr, context);
        benchmark::DoNotOptimize(sum);
    };
    auto baseline = [&] {
        size_t cursor = 0;
        int64_t sum = 0;
        for (int32_t i = 0; i < kIDs; ++i)
        {
            const int32_t hint = 1000 + (i & 7);
            size_t at = cursor;
            while (at < plain.size() && !(plain[at].hint == hint && plain[at].id != 0))
                ++at;
            if (at == plain.size())
                plain.push_back({hint, plainNext++});
            cursor = at + 1;
            sum += plain[at].id;
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        engine();
    state.SetItemsProcessed(state.iterations() * kIDs);
    ReportSpeedup(state, engine, baseline, 2000);
}
BENCHMARK(BM_ControlIDsInStableOrder)->Unit(benchmark::kMicrosecond);
}
