// The scene flow: the loading scene waits out the music's fade flag (loading nothing until the
// frame after it clears), releases unused assets and loads the selected level or the title; the
// in-level menu's return button and the buttons of other names (the close button, which closes
// the pause menu, is tested with the pause screens; here the UI has no panels, so a close would
// raise); the direct loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Flow/AssetUnloader.h"
#include "Game/Flow/LoadLevelOnClick.h"
#include "Game/Flow/SceneLoader.h"
#include "Game/Flow/TitleLoader.h"
#include "Game/GameNames.h"
#include "Game/Menus/FrameRateSetup.h"
#include "Game/Menus/LeaveOnPreference.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/ScriptedGameEnvironment.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "UIToolkit/Tween/TweenScale.h"

namespace Scenes = GameNames::Scenes;

namespace
{
// Runs the flow components without real scenes: scenehooks supplies the active scene's name and
// records the loads asked for, in order, and the tests compare that list. Time moves only when a
// test calls RunFrames.
class FlowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Installed by hand because Data() and the components under test share this one instance;
        // a new one for each test keeps a selected level or fade flag from leaking into the next.
        GameDataManager::s_Instance = Managed::New<GameDataManager>();
        scenehooks::s_ActiveName = Scenes::kLoading;
        VornaEngine::Time::SetTimeScale(1.0f);
    }
    // The objects go first, while the data manager and the hooks are still in place. The instance
    // is cleared before the collection so that it no longer keeps the manager alive.
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Managed);
        scenehooks::Reset();
        VornaEngine::Time::SetTimeScale(1.0f);
        GameDataManager::s_Instance = nullptr;
        Managed::CollectGarbage();
    }
    VornaEngine::GameObject& MakeManaged(const char* name)
    {
        return MakeManagedGameObject(m_Managed, name);
    }
    // Each frame moves the clock by a sixtieth of a second before the loop runs, so a count of 30
    // is half a second whatever the machine's speed.
    static void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            AdvanceGameClock(1.0 / 60.0);
            PlayerLoop(false);
        }
    }
    static GameDataManager& Data() { return *GameDataManager::GetInstance(); }
    using Loads = std::vector<std::string>;

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Managed;
};

TEST_F(FlowTest, WithTheFadeFlagClearTheLoadingSceneReleasesAssetsAndLoadsInItsStart)
{
    Data().SelectedLevel = System::String::New("level_park");
    MakeManaged("Loader").AddComponentOfType<AssetUnloader>();
    EXPECT_TRUE(scenehooks::s_Loads.empty()) << "Start comes with the first frame";
    RunFrames(1);
    // The order matters: the release of unused assets is recorded before the level's load.
    EXPECT_EQ(scenehooks::s_Loads, (Loads{scenehooks::kUnloadEntry, "level_park"}));
    // Further frames must add nothing, so the load is asked for once and not repeated every frame.
    RunFrames(3);
    EXPECT_EQ(scenehooks::s_Loads.size(), 2u);
}

TEST_F(FlowTest, WithTheFadeFlagSetNothingLoadsUntilTheFrameAfterItClears)
{
    Data().SelectedLevel = System::String::New("level_park");
    Data().IsMusicFadingOut = true;
    MakeManaged("Loader").AddComponentOfType<AssetUnloader>();
    // Forty frames are two thirds of a second, so the wait does not give up within that time.
    RunFrames(40);
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    Data().IsMusicFadingOut = false;
    // Clearing the flag loads nothing by itself; the waiting component notices it when the next
    // frame runs.
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    RunFrames(1);
    EXPECT_EQ(scenehooks::s_Loads, (Loads{scenehooks::kUnloadEntry, "level_park"}));
    RunFrames(3);
    EXPECT_EQ(scenehooks::s_Loads.size(), 2u);
}

TEST_F(FlowTest, AnEmptyOrMissingSelectedLevelLoadsTheTitle)
{
    // The cast gives both entries the type const char*, which the braced list needs to have a
    // single element type; a bare nullptr would not match the string.
    for (const char* selected : {"", static_cast<const char*>(nullptr)})
    {
        SCOPED_TRACE(selected == nullptr ? "none" : "empty");
        // Both rounds share one record of loads. The first round's loader still exists in the
        // second, so the exact comparison below also requires that it stays quiet.
        scenehooks::s_Loads.clear();
        Data().SelectedLevel = selected == nullptr ? nullptr : System::String::New(selected);
        MakeManaged("Loader").AddComponentOfType<AssetUnloader>();
        RunFrames(1);
        EXPECT_EQ(scenehooks::s_Loads, (Loads{scenehooks::kUnloadEntry, Scenes::kTitle}));
    }
}

// Adds what a level has around its buttons: a UI object, a scene to return to and a current level.
// The two scene names differ, so a change of selection can be seen.
class SceneLoaderTest : public FlowTest
{
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // Has to follow the base SetUp, which sets the loading scene as the active one.
        scenehooks::s_ActiveName = "level_park";
        m_UI = MakeManaged(GameNames::Scoring::kUIObjectName).AddComponentOfType<UIController>().Get();
        Data().returnSceneName = System::String::New(Scenes::kLevelList);
        Data().SelectedLevel = System::String::New("level_park");
    }
    // The name decides what OnClick does. The single frame lets the loader find its UI, so the UI
    // object must exist before this is called.
    SceneLoader& MakeButton(const char* name)
    {
        SceneLoader& loader = *MakeManaged(name).AddComponentOfType<SceneLoader>();
        RunFrames(1);
        EXPECT_EQ(loader.ui.Get(), m_UI);
        return loader;
    }

    UIController* m_UI = nullptr;
};

TEST_F(SceneLoaderTest, TheReturnButtonUnpausesSelectsTheReturnSceneAndLoadsTheLoadingScene)
{
    SceneLoader& back = MakeButton(Scenes::kReturnButton);
    VornaEngine::Time::SetTimeScale(0.0f);
    back.OnClick();
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(System::String::ToUTF8(Data().SelectedLevel.Get()), Scenes::kLevelList);
    // The return scene is not loaded directly: it becomes the selected level, and the loading
    // scene is what gets loaded.
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Scenes::kLoading}));
}

TEST_F(SceneLoaderTest, AButtonOfAnyOtherNameDoesNothing)
{
    SceneLoader& other = MakeButton("PlayButton");
    // Neither paused nor normal speed, so a write of 0 or 1 would be noticed.
    VornaEngine::Time::SetTimeScale(0.5f);
    other.OnClick();
    EXPECT_EQ(VornaEngine::Time::GetTimeScale(), 0.5f);
    EXPECT_EQ(System::String::ToUTF8(Data().SelectedLevel.Get()), "level_park");
    EXPECT_TRUE(scenehooks::s_Loads.empty());
}

TEST_F(FlowTest, LoadLevelOnClickLoadsItsNamedSceneAndNothingWithoutAName)
{
    LoadLevelOnClick& button = *MakeManaged("Button").AddComponentOfType<LoadLevelOnClick>();
    // The name is still unset here and empty at the next click; neither may load anything.
    button.OnClick();
    button.levelName = System::String::New("");
    button.OnClick();
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    button.levelName = System::String::New(Scenes::kAreaMenu);
    button.OnClick();
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Scenes::kAreaMenu}));
    MakeManaged("Title").AddComponentOfType<TitleLoader>()->LoadTitle();
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Scenes::kAreaMenu, Scenes::kTitle}));
}
}

// Wires the two fades and the leave button together. The frame rate and the maximum time step are
// settings of the whole engine, so they are saved before the first frame and put back afterwards.
class LeaveTransitionTest : public FlowTest
{
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        SetPlayerPreferenceStore(&m_Store);
        m_FrameRate = GetTargetFrameRate();
        m_Maximum = GetTimeManager().GetMaximumDeltaTime();
        VornaEngine::GameObject& ui = MakeManaged(GameNames::Scoring::kUIObjectName);
        m_Setup = ui.AddComponentOfType<FrameRateSetup>().Get();
        m_Setup->tweenA = MakeManaged("FadeA").AddComponentOfType<TweenScale>();
        m_Setup->tweenB = MakeManaged("FadeB").AddComponentOfType<TweenScale>();
        // A delay that the leave has to clear; left at 2 seconds, the fade would not start within
        // the frames the test runs.
        m_Setup->tweenA->delay = 2.0f;
        // Switched off so that a tween found enabled later was started by the leave.
        for (UITweenBase* tween : {m_Setup->tweenA.Get(), m_Setup->tweenB.Get()})
            tween->SetEnabled(false);
        m_Leave = MakeManaged("LeaveButton").AddComponentOfType<LeaveOnPreference>().Get();
        RunFrames(1);
    }
    void TearDown() override
    {
        SetTargetFrameRate(m_FrameRate);
        GetTimeManager().SetMaximumDeltaTime(m_Maximum);
        // The objects are destroyed before the preference store is taken away, so they never
        // outlive it.
        FlowTest::TearDown();
        SetPlayerPreferenceStore(nullptr);
    }

    InMemoryPlayerPreferenceStore m_Store;
    FrameRateSetup* m_Setup = nullptr;
    LeaveOnPreference* m_Leave = nullptr;
    int m_FrameRate = 0;
    float m_Maximum = 0.0f;
};

TEST_F(LeaveTransitionTest, TheLeavePreferencePlaysBothFadesAndLoadsTheMenuSceneAfterThem)
{
    EXPECT_EQ(m_Leave->frameRateSetup.Get(), m_Setup);
    m_Leave->LeaveIfAsked();
    // Half a second, longer than the 22 frames that a requested leave takes below, so a load
    // started by mistake would have shown.
    RunFrames(30);
    EXPECT_TRUE(scenehooks::s_Loads.empty()) << "no leave asked";
    m_Store.SetInt(GameNames::Settings::kLeavePreference, 1);
    m_Leave->LeaveIfAsked();
    UITweenBase& fadeA = *m_Setup->tweenA;
    UITweenBase& fadeB = *m_Setup->tweenB;
    EXPECT_TRUE(fadeA.GetEnabled());
    EXPECT_TRUE(fadeB.GetEnabled());
    EXPECT_EQ(fadeA.delay, 0.0f);
    EXPECT_EQ(fadeA.duration, 0.25f);
    EXPECT_EQ(fadeB.duration, 0.3f);
    // Twenty frames are about 0.333 seconds, past both fades of 0.25 and 0.3, and still nothing is
    // loaded. Two more frames, about 0.367 in total, bring the load.
    RunFrames(20);
    EXPECT_TRUE(scenehooks::s_Loads.empty()) << "a third of a second";
    RunFrames(2);
    EXPECT_EQ(scenehooks::s_Loads, (Loads{Scenes::kLevelList}));
}
