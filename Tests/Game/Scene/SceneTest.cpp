#include "Tests/Game/Scene/SceneTest.h"

#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/ManagersForTests.h"

std::vector<std::string> SceneTest::s_Logged;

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
class SceneAudioEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_EQ(nullptr, GetManagerContext().managers[kGameScriptManagerSlot]) << "the audio classes must register before the engine starts";
        InvokeAudioClassRegistrations();
    }
};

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
}

void SceneTest::SetUp()
{
    // The world tests' engine has no input manager; the first case makes the one all share.
    if (GetManagerContext().managers[kInputManagerSlot] == nullptr)
        testmanagers::ProduceManager<InputManager>(kInputManagerSlot, kMemManager);
    GetInputManager().Reset();
    GetInputManager().ResetInputAxes();
    AddButton("Fire1", 'a');
    AddButton("Fire2", 'z');
    SetPlayerPreferenceStore(&m_Preferences);
    s_Logged.clear();
    SetPrintConsoleHook(&QuietSceneConsole);
    RegisterLogMessageCallback(&CollectSceneLog);
}

void SceneTest::TearDown()
{
    WorldTest::TearDown();
    UnregisterLogMessageCallback(&CollectSceneLog);
    SetPrintConsoleHook(nullptr);
    SetPlayerPreferenceStore(nullptr);
    GetInputManager().ResetInputAxes();
    GetInputManager().Reset();
}

void SceneTest::SetKey(int32_t code, bool down)
{
    GetInputManager().SetKeyState(code, down);
}

VornaEngine::Collider& SceneTest::MakeCollider(const char* name, int32_t layer, bool withBody)
{
    VornaEngine::GameObject& object = MakeObject(name);
    object.SetLayer(layer);
    VornaEngine::Collider& collider = *object.AddComponentOfType<VornaEngine::BoxCollider>();
    if (withBody)
        object.AddComponentOfType<VornaEngine::Rigidbody>()->SetUseGravity(false);
    return collider;
}
