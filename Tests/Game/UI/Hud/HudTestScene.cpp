#include "Tests/Game/UI/Hud/HudTestScene.h"

#include "Game/GameNames.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/GameLoopTestEnvironment.h"
#include "Tests/Game/UI/HudLabelsForTests.h"

namespace
{
testing::Environment* const s_HudEnvironment = testing::AddGlobalTestEnvironment(new GameLoopTestEnvironment("GameHudTests"));
}

void HudTest::SetUp()
{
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
        GameLoopClock() += kFrame;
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
