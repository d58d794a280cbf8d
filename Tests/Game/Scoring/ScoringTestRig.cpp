/*
 * Builds a small live scene around the score manager for each case and takes it down again. SetUp
 * opens the case's preferences folder, points the game-services stores into it, makes the data
 * manager and its current level, and only then creates the objects whose scripts run on them.
 * Cases move time by RunFrames alone, which steps a clock and runs the player loop. TearDown
 * destroys the objects, drops the static instances, collects the managed heap and closes the
 * folder last.
 */
#include "Tests/Game/Scoring/ScoringTestRig.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>

#include "Game/GameClasses.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Services/GameCenterBinding.h"
#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/GameServices/GameCenterService.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/GameLoopTestEnvironment.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UIToolkitClasses.h"

using Managed::Ref;

namespace
{
// Registered during static initialisation, before any test runs; the test framework takes
// ownership and deletes the environment.
testing::Environment* const s_ScoringEnvironment = testing::AddGlobalTestEnvironment(new GameLoopTestEnvironment("GameScoringTests"));

// Components are added through the object's scripting wrapper, which is made if there is none yet.
// The plain pointer returned is for use while the game object exists, so until TearDown.
template<class Script>
Script* AddScript(GameObject& native)
{
    auto& object = *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    return object.AddComponentOfType<Script>().Get();
}
}

void ScoringTest::SetUp()
{
    // Scene calls resolve once per program, so the recording hooks go in before any case makes one
    // (they pass every call through while no case names a scene).
    scenehooks::Install();
    // The folder comes first because both stores below are placed in it. If opening fails, the
    // test body is skipped but TearDown still runs, with an empty object list.
    ASSERT_TRUE(m_Preferences.Open("vorna-scoring"));
    SetGameCenterAchievementsFile(m_Preferences.Folder() + "/achievements");
    // The scores the runs report go to a store of the case's own.
    SetGameCenterKitFolders(m_Preferences.Folder(), m_Preferences.Folder());
    ResetGameCenterSession();
    GetTimeManager().ResetTime(true);

    m_Data = Managed::New<GameDataManager>();
    m_Data->levels = System::Array::NewOf<Ref<LevelRecord>>(GameDataManager::kLevelCount);
    // Ten levels to an area: index 1 becomes area 1, level 2, the numbers in kLevelKey, and index
    // 59 becomes area 6, level 10.
    for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
    {
        Ref<LevelRecord> record = Managed::New<LevelRecord>();
        record->areaNumber = k / 10 + 1;
        record->levelNumber = k % 10 + 1;
        m_Data->levels->SetRef(k, record.Get());
    }
    GameDataManager::s_Instance = m_Data;
    // The data manager sits on no game object, so its start-up calls are made here by hand, after
    // the level records are in place.
    m_Data->InitializeState();
    m_Data->Start();
    Ref<System::String> key = System::String::New(kLevelKey);
    m_Data->ActiveLevelKey = key;
    m_Data->SetCurrentLevel(key.Get());
    // Every slot needs a record, since ScoreManager::Setup throws on an empty one.
    for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
        m_Data->CurrentLevelData->challenges->SetRef(k, Managed::New<LevelChallenge>().Get());
    AchievementService::s_Instance = Managed::New<AchievementService>();

    GameObject* uiObject = CreateGameObject(GameNames::Scoring::kUIObjectName);
    GameObject* riderObject = CreateGameObject("Rider");
    m_Objects = {uiObject, riderObject};
    m_UI = AddScript<UIController>(*uiObject);
    AttachHudLabelsForTests(*m_UI);
    m_Rider = AddScript<RiderController>(*riderObject);
    m_Rider->SetEnabled(false);
    m_Challenges = AddScript<ChallengeManager>(*riderObject);
    m_Score = AddScript<ScoreManager>(*riderObject);
    // Starting in the air keeps the tricks a case begins in one running combo until it grounds the
    // rider.
    SetGrounded(false);
    // The first frame starts the two managers; frames run a quarter second from the third on.
    RunFrames(2);
}

void ScoringTest::TearDown()
{
    // Objects go in the reverse order of their making, so the UI object that the others may refer
    // to goes last.
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        DestroyObjectHighLevel(*it);
    m_Objects.clear();
    GetDelayedCallManager().ClearAll();
    // A case may end with the clock frozen (a menu panel that holds play).
    GetTimeManager().SetTimeScale(1.0f);
    // The static instances and m_Data are released before the collection below, as whatever they
    // still held would survive into the next case.
    AchievementService::s_Instance = nullptr;
    GameDataManager::s_Instance = nullptr;
    m_Data = nullptr;
    Localization::Clear();
    GameCenterBinding::SetPlatformForTests(-1);
    ResetGameCenterSession();
    // The stores are detached from the folder before it is closed.
    SetGameCenterKitFolders("", "");
    SetGameCenterAchievementsFile("");
    Managed::CollectGarbage();
    m_Preferences.Close();
}

void ScoringTest::AddSpecialLevels()
{
    const auto& scenes = GameNames::RunEnd::kSpecialScenes;
    m_Data->specialLevels = System::Array::NewOf<Ref<LevelRecord>>(int64_t(std::size(scenes)));
    for (size_t j = 0; j < std::size(scenes); ++j)
    {
        Ref<LevelRecord> record = Managed::New<LevelRecord>();
        record->sceneName = System::String::New(scenes[j]);
        record->areaNumber = GameNames::RunEnd::kSpecialRecordArea;
        record->levelNumber = GameNames::RunEnd::kSpecialRecordLevel;
        for (int32_t k = 0; k < LevelRecord::kChallengeCount; ++k)
            record->challenges->SetRef(k, Managed::New<LevelChallenge>().Get());
        m_Data->specialLevels->SetRef(int32_t(j), record.Get());
    }
    // SetUp made these calls before the special records existed, so they are repeated to register
    // them.
    m_Data->InitializeState();
    m_Data->Start();
}

void ScoringTest::AttachRunMenu()
{
    GameObject* pauseObject = CreateGameObject("RunMenu");
    m_Objects.push_back(pauseObject);
    auto& object = *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(pauseObject));
    // Switched off before the controller is added, so the controller never starts up on an active
    // object.
    object.SetActive(false);
    m_Pause = object.AddComponentOfType<PauseController>().Get();
    m_UI->pauseController = m_Pause;
    for (int32_t i = 0; i < 3; ++i)
    {
        GameObject* buttonObject = CreateGameObject("RunMenuButton");
        m_Objects.push_back(buttonObject);
        auto& button = *static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(buttonObject));
        button.AddComponentOfType<UISprite>();
        UITweenBase* tween = button.AddComponentOfType<TweenScale>().Get();
        // The middle button gets a UIButton and the outer two a UIButtonColor, matching the types
        // of the controller's fields; each one's scale tween is handed over as its base type.
        if (i == 1)
            m_Pause->nextButton = button.AddComponentOfType<UIButton>();
        else
            (i == 0 ? m_Pause->firstButton : m_Pause->thirdButton) = button.AddComponentOfType<UIButtonColor>();
        (i == 0 ? m_Pause->firstButtonTween : i == 1 ? m_Pause->nextButtonTween : m_Pause->thirdButtonTween) = tween;
    }
    m_Pause->highlightButtonColor = VornaEngine::Color{1.0f, 0.8f, 0.0f, 1.0f};
}

void ScoringTest::ClearNotices()
{
    // This stops all coroutines of the UI controller, not just the notice's. A stopped notice can
    // no longer release its slot, so the flag is cleared by hand; otherwise the next notice would
    // count as queued behind it.
    m_UI->StopAllCoroutines();
    m_UI->noticeShowing = false;
    m_Data->PendingNotices.clear();
}

void ScoringTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The clock moves before the loop runs, so the frame sees the step as its own. 0.25 is
        // exact in binary, which lets cases compare sums of frame times for equality.
        GameLoopClock() += kFrame;
        PlayerLoop(false);
        // What a drawn frame runs after rendering: the end-of-frame waits resume.
        PlayerEndOfFrame(false);
    }
}

// Name and clip are the same for every record, so tricks differ only by the arguments. The kind is
// passed twice: as a flag that is true for 0, and as the number itself.
Ref<TrickInfo> ScoringTest::Trick(int32_t type, int32_t points, int32_t timedKind, int32_t category)
{
    Ref<TrickInfo> trick = Managed::New<TrickInfo>();
    trick->ConstructFull(type, System::String::New("trick").Get(), System::String::New("clip").Get(), false, timedKind == 0,
                         points, 1.0f, 1.0f, 1.0f, timedKind, 1.0f, category, 0);
    return trick;
}

// The result is often used as Text(...).Get(); the temporary reference lasts until the end of that
// statement, so such a pointer mustn't be kept without a Ref.
Ref<System::String> ScoringTest::Text(const std::string& text)
{
    return System::String::New(text.c_str());
}

// Gives the live record of whichever level is current, so edits reach the next Setup. It needs a
// current level and a number from 1 to 4, which becomes index 0 to 3.
LevelChallenge& ScoringTest::Challenge(int32_t number)
{
    return *static_cast<LevelChallenge*>(m_Data->CurrentLevelData->challenges->GetRef(number - 1));
}

void ScoringTest::SetGrounded(bool grounded)
{
    // A contact flag is set while its sensor touches nothing.
    m_Rider->Contact1 = !grounded;
    m_Rider->Contact2 = !grounded;
}
