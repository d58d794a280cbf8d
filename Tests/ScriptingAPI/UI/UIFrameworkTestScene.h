// The engine UI framework's tests: a started managed runtime over the engine, framework and
// test assemblies, a time manager on a test clock, canvases batched on a recording device, and
// scenes of game objects stepped through the engine's player loop. The test classes: a scripted raycaster (hits set by the test), a
// recording receiver of the selection and pointer kinds, and an input module whose answers the
// test sets. Everything the receivers hear goes to one log, as "object:kind".
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Events/InputModuleBase.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace UI
{
class Canvas;
}

namespace UIFrameworkTests
{
// The test classes' assembly.
VORNA_DECLARE_ASSEMBLY(UIFrameworkTestAssembly)

std::vector<std::string>& Log();

class ScriptedRaycaster : public VornaEngine::UI::RaycasterBase
{
    VORNA_CLASS(ScriptedRaycaster, VornaEngine::UI::RaycasterBase)
public:
    struct Hit
    {
        VornaEngine::GameObject* object;
        float distance = 0.0f;
        int32_t depth = 0;
        int32_t sortingLayerId = 0;
        int32_t sortingRank = 0;
    };
    void Cast(VornaEngine::UI::PointerEventRecord* pointer, VornaEngine::UI::RaycastResultList* results) override;
    Managed::Ref<VornaEngine::Camera> ViewCamera() override { return camera; }
    int32_t SortOrderPriority() override { return sortOrder; }
    int32_t RenderOrderPriority() override { return renderOrder; }

    std::vector<Hit> hits;
    Managed::Ref<VornaEngine::Camera> camera;
    int32_t sortOrder = kLowestPriority;
    int32_t renderOrder = kLowestPriority;
};

// Logs every kind it receives; optionally throws, or runs an action, when it receives.
class RecordingReceiver : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RecordingReceiver, VornaEngine::GameBehaviour)
public:
    void HandlePointerEnter(VornaEngine::UI::PointerEventRecord* data) { Record("enter", data); }
    void HandlePointerExit(VornaEngine::UI::PointerEventRecord* data) { Record("exit", data); }
    void HandlePress(VornaEngine::UI::PointerEventRecord* data) { Record("press", data); }
    void HandleClick(VornaEngine::UI::PointerEventRecord* data) { Record("click", data); }
    void HandleSelect(VornaEngine::UI::SelectionEventData* data) { Record("select", data); }
    void HandleDeselect(VornaEngine::UI::SelectionEventData* data) { Record("deselect", data); }
    void HandleMove(VornaEngine::UI::MoveEventData* data) { Record("move", data); }

    std::string label;
    bool throws = false;
    // Counts instead of logging, so that receiving allocates nothing.
    bool quiet = false;
    int32_t received = 0;
    std::function<void(const char* kind)> onReceive;

private:
    void Record(const char* kind, VornaEngine::UI::SelectionEventData* data);
};

class ScriptedInputModule : public VornaEngine::UI::InputModuleBase
{
    VORNA_CLASS(ScriptedInputModule, VornaEngine::UI::InputModuleBase)
public:
    void RunFrame() override { Log().push_back(label + ":run"); }
    bool WantsActivation() override { return wants; }
    bool IsUsableHere() override { return usable; }
    void OnModuleActivated() override { Log().push_back(label + ":activated"); }
    void OnModuleDeactivated() override { Log().push_back(label + ":deactivated"); }
    void PreFrameUpdate() override { ++preFrames; }

    std::string label;
    int32_t preFrames = 0;
    bool wants = false;
    bool usable = true;
};
}

// The engine's log lines while it lives.
class UIFrameworkLog
{
public:
    UIFrameworkLog();
    ~UIFrameworkLog();
    // The lines that contain the text.
    int32_t Count(const std::string& text) const;

    std::vector<std::string> lines;
};

class UIFrameworkScene : public testing::Test
{
public:
    // The screen's size in pixels.
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;

protected:
    void SetUp() override;
    void TearDown() override;

    Managed::Ref<VornaEngine::GameObject> MakeObject(const char* name, VornaEngine::GameObject* parent = nullptr);
    // A receiver that logs under the name of its object.
    Managed::Ref<UIFrameworkTests::RecordingReceiver> AddReceiver(VornaEngine::GameObject* object, const char* label = nullptr);
    Managed::Ref<VornaEngine::Camera> MakeCamera(const char* name, float depth);
    // An object with a rect transform and an overlay canvas.
    Managed::Ref<VornaEngine::Canvas> MakeCanvas(const char* name, VornaEngine::GameObject* parent = nullptr);
    // An object with a component of T (a graphic brings its rect transform and canvas renderer).
    template<class T>
    Managed::Ref<T> MakeWith(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        return MakeObject(name, parent)->AddComponentOfType<T>();
    }
    static UI::Canvas& NativeCanvas(VornaEngine::Canvas* canvas);
    // The screen's size and dots per inch (0: unknown) until the case ends.
    static void SetScreen(int32_t width, int32_t height, float dpi);
    // One run of the engine's player loop, a 60th of a second (or the given time) later.
    void Frame(double seconds = 1.0 / 60.0);
    // The log so far, cleared.
    std::vector<std::string> TakeLog();

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};
