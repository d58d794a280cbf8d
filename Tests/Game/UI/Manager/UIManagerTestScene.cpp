#include "Tests/Game/UI/Manager/UIManagerTestScene.h"

#include <string>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Tests/ManagersForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
double s_Clock = 0.0;
std::vector<std::string> s_Errors;

void RecordErrors(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError || type == kLogTypeException)
        s_Errors.push_back(message);
}

template<class Manager>
Manager* ProduceAwakeManager(int slot, MemoryLabel label)
{
    Manager* manager = testmanagers::ProduceManager<Manager>(slot, label);
    manager->Reset();
    manager->AwakeFromLoad(kAwakeFromLoadDefault);
    return manager;
}

class UIManagerEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeInputClassRegistrations();
        EnsureGameClasses();
        EnsureUIToolkitClasses();
        m_Host.Start("GameUIManagerTests", {"Game.dll", "EffectsKit.dll", "TweenKit.dll", "UIToolkit.dll", "LocalizationKit.dll"});
        ProduceAwakeManager<PhysicsManager>(kPhysicsManagerSlot, kMemManager);
        ProduceAwakeManager<InputManager>(kInputManagerSlot, kMemManager);
        SetPlatformClock([] { return s_Clock; });
        ProduceAwakeManager<TimeManager>(kTimeManagerSlot, kMemBaseObject);
        CreateSceneManager();
    }

    void TearDown() override
    {
        DestroySceneManager();
        for (int slot : {kTimeManagerSlot, kInputManagerSlot, kPhysicsManagerSlot})
            testmanagers::ReleaseManager(slot);
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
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
        s_Clock += frameSeconds;
        PlayerLoop(false);
        PlayerEndOfFrame(false);
    }
}

float UIManagerTest::TimeScale()
{
    return GetTimeManager().GetTimeScale();
}
