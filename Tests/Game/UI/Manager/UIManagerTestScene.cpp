#include "Tests/Game/UI/Manager/UIManagerTestScene.h"

#include <string>
#include <vector>

#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/Game/GamePhysicsTestEnvironment.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/Internal/Localization.h"

namespace
{
std::vector<std::string> s_Errors;

void RecordErrors(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError || type == kLogTypeException)
        s_Errors.push_back(message);
}

// The scenes' names come from the active scene's record.
class UIManagerEnvironment : public GamePhysicsTestEnvironment
{
public:
    void SetUp() override
    {
        GamePhysicsTestEnvironment::SetUp();
        CreateSceneManager();
    }
    void TearDown() override
    {
        DestroySceneManager();
        GamePhysicsTestEnvironment::TearDown();
    }

protected:
    void StartHost(ScriptHostForTests& host) override
    {
        host.Start("GameUIManagerTests", {"Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll", "LocalizationKit.dll"});
    }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new UIManagerEnvironment);
}

void UIManagerTest::SetUp()
{
    s_Errors.clear();
    m_ExpectedErrors = 0;
    RegisterLogMessageCallback(&RecordErrors);
    m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
    GetCloudMirrorFileStore().SetFilePath("/nonexistent/vorna-ui-manager-mirror");
    GetTimeManager().ResetTime(true);
    GetTimeManager().SetTimeScale(1.0f);
    m_Data = Managed::New<GameDataManager>();
    m_Data->Construct();
    GameDataManager::s_Instance = m_Data;
    AchievementService::s_Instance = Managed::New<AchievementService>();
}

void UIManagerTest::StartScene(const char* sceneName, const char* missing)
{
    SceneRecord* active = GetSceneManager().GetActiveScene();
    (active != nullptr ? *active : GetSceneManager().CreateInitialScene()).name = sceneName;
    m_Scene = BmxSamples::BuildRidingSceneUI();
    m_UI = m_Scene.ui;
    if (missing != nullptr)
        VornaEngine::GameObject::Find(System::String::New(missing).Get())->SetName(System::String::New("Elsewhere").Get());
    RunFrames(1);
}

void UIManagerTest::TearDown()
{
    UnregisterLogMessageCallback(&RecordErrors);
    EXPECT_EQ(size_t(m_ExpectedErrors), s_Errors.size()) << (s_Errors.empty() ? std::string() : s_Errors.front());
    for (auto it = m_Scene.roots.rbegin(); it != m_Scene.roots.rend(); ++it)
        if (VornaEngine::Object::OperatorBool(it->Get()))
            VornaEngine::Object::DestroyImmediateDefault(it->Get());
    m_Scene = {};
    GetDelayedCallManager().ClearAll();
    AchievementService::s_Instance = nullptr;
    GameDataManager::s_Instance = nullptr;
    m_Data = nullptr;
    CloudPrefs::DeleteAll();
    Localization::Clear();
    GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
    GetTimeManager().SetTimeScale(1.0f);
    Managed::CollectGarbage();
}

void UIManagerTest::RunFrames(int count, double frameSeconds)
{
    for (int i = 0; i < count; ++i)
    {
        GamePhysicsTestEnvironment::Clock() += frameSeconds;
        PlayerLoop(false);
        PlayerEndOfFrame(false);
    }
}

float UIManagerTest::TimeScale()
{
    return GetTimeManager().GetTimeScale();
}
