/*
 * Runs HUD tests on a started managed runtime without starting a full scene. One global
 * environment registers the classes, starts the script host and installs a time manager on a
 * simulated clock; each test then builds its own UI object and destroys it afterwards. RunFrames
 * advances that shared clock before each player loop, so simulated time passes only when frames
 * are run.
 */
#include "Tests/Game/UI/HudTestScene.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/UIToolkitClasses.h"

namespace
{
// Shared by the platform clock callback and RunFrames. It is not set back between tests, so time
// keeps rising over the whole run.
double s_HudClock = 0.0;

class HudEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start("GameUITests", {"UIToolkit.dll", "Game.dll"});
        // Installed before the time manager is made and reset, so any reading that takes comes
        // from the simulated clock.
        SetPlatformClock([] { return s_HudClock; });
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        GetManagerContext().managers[kTimeManagerSlot] = m_Time;
        m_Time->Reset();
        m_Time->AwakeFromLoad(kAwakeFromLoadDefault);
    }

    // The time manager goes first, while the clock and the script host it was started on are still
    // there.
    void TearDown() override
    {
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        GetManagerContext().managers[kTimeManagerSlot] = nullptr;
        SetPlatformClock(nullptr);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
    TimeManager* m_Time = nullptr;
};

// GoogleTest owns the environment and deletes it. Registering during static initialization puts it
// ahead of the test run.
testing::Environment* const s_HudEnvironment = testing::AddGlobalTestEnvironment(new HudEnvironment);
}

void HudTest::SetUp()
{
    // The time manager outlives each test, so time and scale are put back here.
    GetTimeManager().ResetTime(true);
    GetTimeManager().SetTimeScale(1.0f);
    m_Data = Managed::New<GameDataManager>();
    GameDataManager::s_Instance = m_Data;
    m_Object = CreateGameObject(GameNames::Scoring::kUIObjectName);
    auto& object = *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(m_Object));
    m_UI = object.AddComponentOfType<UIController>().Get();
    AttachHudLabelsForTests(*m_UI);
    RunFrames(1);
}

void HudTest::TearDown()
{
    // The object, pending delayed calls and data references go before the collection, so that it
    // can reclaim them.
    DestroyObjectHighLevel(m_Object);
    GetDelayedCallManager().ClearAll();
    GameDataManager::s_Instance = nullptr;
    m_Data = nullptr;
    Managed::CollectGarbage();
}

void HudTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        s_HudClock += kFrame;
        PlayerLoop(false);
        PlayerEndOfFrame(false);
    }
}

std::string HudTest::ScoreText() const
{
    return LabelText(m_UI->scoreLabel.Get());
}

std::string HudTest::RunScoreText() const
{
    return LabelText(m_UI->runScoreLabel.Get());
}
