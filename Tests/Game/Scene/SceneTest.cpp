/*
 * Sets up the shared input manager, the preference store and the log hooks around each scene case,
 * and drives input and GUI one step at a time. A global environment registers the audio classes
 * and the platform call before the engine starts; the per-case setup then installs pointers and
 * callbacks that the teardown must take away again. The static log and platform values link the
 * plain callback functions to the running case.
 */
#include "Tests/Game/Scene/SceneTest.h"

#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Misc/InputEventQueue.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/ManagersForTests.h"

std::vector<std::string> SceneTest::s_Logged;
int32_t SceneTest::s_Platform = 8;

namespace
{
void CollectSceneLog(const char* message, const char*, LogType, bool)
{
    SceneTest::s_Logged.push_back(message);
}

bool QuietSceneConsole(int, const char*, va_list)
{
    return false;
}

// The audio classes beside the world tests' engine (the photo spot's shutter is an audio
// source); registered before that engine starts its classes.
int32_t TestPlatform()
{
    // Read at each call, so a case can change the platform after the engine has started.
    return SceneTest::s_Platform;
}

// Also answers the application's platform from the fixture, before any script asks.
class SceneAudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the tests.
        ASSERT_EQ(nullptr, GetManagerContext().managers[kGameScriptManagerSlot]) << "the audio classes must register before the engine starts";
        InvokeAudioClassRegistrations();
        Managed::RegisterInternalCall("VornaEngine.Application::get_platform()", reinterpret_cast<const void*>(&TestPlatform));
    }
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here may.
testing::Environment* const s_SceneAudioEnvironment = testing::AddGlobalTestEnvironment(new SceneAudioEnvironment);

void AddButton(const char* name, int32_t key)
{
    InputAxis& axis = GetInputManager().GetAxes().emplace_back(name);
    axis.m_Type = kInputAxisKeyOrMouseButton;
    axis.m_PositiveButton = key;
    axis.m_Dead = 0.0f;
    axis.m_Sensitivity = 1000.0f;
    axis.m_Gravity = 1000.0f;
}

// The pointer's movement along x (0) or y (1), as it stands.
void AddPointerAxis(const char* name, int32_t index)
{
    InputAxis& axis = GetInputManager().GetAxes().emplace_back(name);
    axis.m_Type = kInputAxisMouseMovement;
    axis.m_Axis = index;
    axis.m_Sensitivity = 1.0f;
}
}

void SceneTest::SetUp()
{
    // The world tests' engine has no input manager; the first case makes the one all share.
    if (GetManagerContext().managers[kInputManagerSlot] == nullptr)
        testmanagers::ProduceManager<InputManager>(kInputManagerSlot, kMemManager);
    // The manager outlives the case, so input is reset here and again in the teardown.
    GetInputManager().Reset();
    GetInputManager().ResetInputAxes();
    AddButton("Fire1", 'a');
    AddButton("Fire2", 'z');
    AddPointerAxis(GameNames::SceneScripts::kPointerAxisX, 0);
    AddPointerAxis(GameNames::SceneScripts::kPointerAxisY, 1);
    SetPlayerPreferenceStore(&m_Preferences);
    // Cleared before the callback is registered, so the list holds just this case's lines and can
    // be compared whole.
    s_Logged.clear();
    SetPrintConsoleHook(&QuietSceneConsole);
    RegisterLogMessageCallback(&CollectSceneLog);
}

void SceneTest::TearDown()
{
    // Runs first, while the log callback, preferences and input are still in place for whatever it
    // triggers.
    WorldTest::TearDown();
    s_Platform = 8;
    UnregisterLogMessageCallback(&CollectSceneLog);
    SetPrintConsoleHook(nullptr);
    // The store is a member of the fixture, so the pointer must go before the fixture is
    // destroyed.
    SetPlayerPreferenceStore(nullptr);
    GetInputManager().ResetInputAxes();
    GetInputManager().Reset();
}

void SceneTest::SetKey(int32_t code, bool down)
{
    GetInputManager().SetKeyState(code, down);
}

void SceneTest::StartGUI()
{
    InitializeIMGUIModule();
    GetInputEventQueue().Clear();
}

void SceneTest::StopGUI()
{
    CleanupIMGUIModule();
    GetInputEventQueue().Clear();
}

void SceneTest::GUIRepaint()
{
    GetPlayerLoopHooks().IMGUIRender(0);
}

void SceneTest::GUIClick(float x, float y)
{
    // The press must come before the release. Each is handled in its own input pass and the queue
    // is emptied between them, so the release pass does not see the press a second time.
    for (const int32_t type : {kInputEventMouseDown, kInputEventMouseUp})
    {
        InputEvent event(0);
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        GetInputEventQueue().PushEvent(event);
        GetPlayerLoopHooks().IMGUIInput();
        GetInputEventQueue().Clear();
    }
    GUIRepaint();
}

void SceneTest::PointerFrame(bool held, float dx, float dy)
{
    // The button keeps this state after the frame: a drag is several calls with held true, then
    // one with false.
    GetInputManager().SetMouseButton(0, held);
    GetInputManager().SetMouseDelta(Vector2f(dx, dy));
    RunFrames(1);
}

VornaEngine::Collider& SceneTest::MakeCollider(const char* name, int32_t layer, bool withBody)
{
    VornaEngine::GameObject& object = MakeObject(name);
    object.SetLayer(layer);
    VornaEngine::Collider& collider = *object.AddComponentOfType<VornaEngine::BoxCollider>();
    if (withBody)
        object.AddComponentOfType<VornaEngine::Rigidbody>()->SetUseGravity(false);
    // The game object owns the collider; the reference is good only while that object lives.
    return collider;
}
