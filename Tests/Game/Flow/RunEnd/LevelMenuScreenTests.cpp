// The level list's entries over the run-end level's results panel: the first level selects itself
// when nothing is selected, the selected entry scrolls the list to itself, locked entries ignore
// taps, the count-up ends on the level's completion, and only a second tap on the selected entry
// starts the level through the loading scene.
#include <gtest/gtest.h>

#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Menus/LevelMenuScreen.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Game/Menus/ResultsStatButton.h"
#include "Game/Scene/MarkerGroup.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Tests/Game/Flow/RunEnd/RunEndTestRig.h"
#include "Tests/Game/SceneCallHooks.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
namespace Entries = GameNames::LevelList;

// Adds the level list to the base fixture's results panel: a panel object that holds the entries,
// the detail object that follows the selection and a tag manager of the test's own. Entries are
// made by the tests, not by SetUp, because the active key, the area and the area's flag decide how
// an entry comes up and must be set before the frame that starts it.
class LevelMenuScreenTest : public RunEndTest
{
protected:
    void SetUp() override
    {
        scenehooks::s_ActiveName = "level_list";
        RunEndTest::SetUp();
        m_Data->AreaIndex = 1;
        m_Data->ActiveLevelKey = nullptr;
        m_Data->menuColors->color8 = VornaEngine::Color{0.8f, 0.0f, 0.0f, 1.0f};
        // The marker group gathers its markers by their tag.
        m_PreviousTags = GetManagerFromContext(kTagManagerSlot);
        // A bare manager that belongs to the fixture. It goes into the context with the marker tag
        // registered before the marker group is added, so the group's lookup can find the tag.
        // TearDown has to destroy it by hand.
        m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        m_Tags->RegisterTag(TagManager::kFirstUserTag, GameNames::SceneScripts::kMarkerTag);
        SetManagerInContext(kTagManagerSlot, m_Tags);
        Make(Entries::kMarkerGroupObject).AddComponentOfType<MarkerGroup>();
        VornaEngine::GameObject& detail = Make(Entries::kDetailObject);
        m_Detail = detail.AddComponentOfType<MenuPanelTweens>().Get();
        m_Detail->tweenA = Make("DetailA").AddComponentOfType<TweenScale>();
        m_Detail->tweenB = Make("DetailB").AddComponentOfType<TweenScale>();
        Make(Entries::kFaderObject).AddComponentOfType<UISprite>();
        VornaEngine::GameObject& list = Make("LevelListPanel");
        m_Panel = list.AddComponentOfType<UIPanel>().Get();
        m_List = &list;
        VornaEngine::GameObject& music = Make("Music");
        MusicPlayer& player = *music.AddComponentOfType<MusicPlayer>();
        player.delayedSource = music.AddComponentOfType<VornaEngine::AudioSource>();
        player.leadSource = music.AddComponentOfType<VornaEngine::AudioSource>();
    }
    // The base tears down while the test's tag manager is still in the context. The former manager
    // then goes back in before this one is destroyed, so the context does not point at a dead
    // object in between.
    void TearDown() override
    {
        scenehooks::Reset();
        RunEndTest::TearDown();
        SetManagerInContext(kTagManagerSlot, m_PreviousTags);
        DestroySingleObject(m_Tags);
    }
    // Builds one entry under the list, with the children in place before the script is added. Only
    // levelNumber is assigned: the marker, lock icon, badge and percent label that the tests read
    // through the screen are found by the script itself. A caller has to run a frame before it
    // checks anything.
    LevelMenuScreen& MakeEntry(int32_t level)
    {
        VornaEngine::GameObject& entry = Make("Entry");
        entry.GetTransform()->SetParent(m_List->GetTransform().Get(), false);
        entry.AddComponentOfType<UISprite>();
        entry.AddComponentOfType<UIButton>();
        entry.AddComponentOfType<UIButtonScale>();
        for (const char* child : {Entries::kSelectionChild, GameNames::LevelButtons::kBadgeChild, GameNames::SelectScreens::kLockChild})
        {
            VornaEngine::GameObject& part = Make(child);
            part.GetTransform()->SetParent(entry.GetTransform().Get(), false);
            part.AddComponentOfType<UISprite>()->SetEnabled(false);
        }
        for (const char* child : {GameNames::LevelButtons::kTitleChild, GameNames::SelectScreens::kPercentChild})
        {
            VornaEngine::GameObject& part = Make(child);
            part.GetTransform()->SetParent(entry.GetTransform().Get(), false);
            part.AddComponentOfType<UILabel>();
        }
        LevelMenuScreen& screen = *entry.AddComponentOfType<LevelMenuScreen>();
        screen.levelNumber = level;
        return screen;
    }
    static std::string Utf8(const System::String* text) { return System::String::ToUTF8(text).c_str(); }
    // Sets the flag whose key is the prefix followed by the area number, so the key for area 1
    // ends in 1. Without it the entry for level 2 of area 1 comes up locked.
    void OpenArea(int32_t area) { SetFlag(std::string(RunEnd::kAreaKeyPrefix) + std::to_string(area), 1); }

    Object* m_PreviousTags = nullptr;
    TagManager* m_Tags = nullptr;
    MenuPanelTweens* m_Detail = nullptr;
    UIPanel* m_Panel = nullptr;
    VornaEngine::GameObject* m_List = nullptr;
};

// With no level active, or one that is no level of the list (a special level's, left for the
// list by the run menu), the first entry selects itself.
TEST_F(LevelMenuScreenTest, WithNoActiveLevelTheFirstEntrySelectsItselfAndShowsItsResults)
{
    OpenArea(1);
    for (const char* active : {"", RunEnd::kSpecialScenes[0]})
    {
        SCOPED_TRACE(active);
        m_Data->ActiveLevelKey = *active != 0 ? Text(active) : nullptr;
        // The entries of the first pass stay in the list during the second, so the checks look
        // only at the pair made here.
        LevelMenuScreen& first = MakeEntry(1);
        LevelMenuScreen& second = MakeEntry(2);
        RunFrames(1);
        EXPECT_EQ(Utf8(m_Data->ActiveLevelKey.Get()), "lvl_1_1");
        EXPECT_TRUE(first.selectionMarker->GetEnabled());
        EXPECT_FALSE(second.selectionMarker->GetEnabled());
        EXPECT_EQ(Utf8(m_Results->levelKey.Get()), "lvl_1_1");
        EXPECT_EQ(Utf8(first.levelKey.Get()), "lvl_1_1");
        EXPECT_EQ(Utf8(first.background->GetSpriteName().Get()), Entries::kAreaSprites[0]);
    }
}

TEST_F(LevelMenuScreenTest, TheSelectedEntryScrollsTheListToItselfUpToTheLastPage)
{
    OpenArea(1);
    // Level 7 lies six entries after the first, and 3240 is six steps of 540. With the same step
    // level 8 would need 3780, which is past 3309, so levels 8 and 10 both stop there.
    for (const auto& [level, offset] : {std::pair{7, 3240.0f}, std::pair{8, 3309.0f}, std::pair{10, 3309.0f}})
    {
        m_List->GetTransform()->SetLocalPosition(VornaEngine::Vector3{});
        m_Panel->SetClipOffset(VornaEngine::Vector2{});
        m_Data->ActiveLevelKey = System::String::New(("lvl_1_" + std::to_string(level)).c_str());
        LevelMenuScreen& entry = MakeEntry(level);
        RunFrames(1);
        // List and clip offset move by the same amount in opposite directions, which keeps the
        // visible window in place while the entries slide under it.
        EXPECT_FLOAT_EQ(m_List->GetTransform()->GetLocalPosition().x, -offset) << level;
        EXPECT_FLOAT_EQ(m_Panel->GetClipOffset().x, offset) << level;
        EXPECT_TRUE(entry.selectionMarker->GetEnabled());
        EXPECT_EQ(m_Detail->followedObject.Get(), entry.GetGameObject().Get());
        // Destroyed at once, so that the next row's frame runs without this entry.
        VornaEngine::Object::DestroyImmediateDefault(entry.GetGameObject().Get());
    }
}

TEST_F(LevelMenuScreenTest, ALockedEntryIgnoresTapsAndTheLastTwoAreasAreNeverLocked)
{
    // Area 1 is not opened here, so level 2 is locked although level 1 is the active one.
    m_Data->ActiveLevelKey = System::String::New("lvl_1_1");
    LevelMenuScreen& locked = MakeEntry(2);
    RunFrames(1);
    EXPECT_FALSE(locked.clickable);
    EXPECT_TRUE(locked.lockIcon->GetEnabled());
    EXPECT_FALSE(locked.percentLabel->GetEnabled());
    EXPECT_FALSE(locked.button->GetEnabled());
    EXPECT_FALSE(locked.GetComponent<UIButtonScale>()->GetEnabled());
    EXPECT_EQ(locked.badge->GetColor(), m_Data->menuColors->color8);
    // Called directly, past the disabled button, so this tests the script's own refusal.
    locked.OnClick();
    EXPECT_EQ(Utf8(m_Data->ActiveLevelKey.Get()), "lvl_1_1");
    // No area flag is set for these two either; the entry is free because of the area number
    // alone.
    for (int32_t area : {5, 6})
    {
        m_Data->AreaIndex = area;
        LevelMenuScreen& entry = MakeEntry(2);
        RunFrames(1);
        EXPECT_TRUE(entry.clickable) << area;
        EXPECT_FALSE(entry.lockIcon->GetEnabled()) << area;
    }
}

TEST_F(LevelMenuScreenTest, TheCountUpShowsZeroFirstAndEndsOnTheLevelsCompletion)
{
    OpenArea(1);
    // Six of the level's twelve flags: 50 %.
    for (int32_t flag = 0; flag < 6; ++flag)
        SetFlag(std::string("lvl_1_3") + GameDataManager::FlagSuffix(flag).c_str(), 1);
    m_Data->ActiveLevelKey = System::String::New("lvl_1_1");
    LevelMenuScreen& entry = MakeEntry(3);
    RunFrames(1);
    EXPECT_EQ(Utf8(entry.percentLabel->GetText().Get()), "") << "a fifth of a second first";
    RunFrames(1);
    EXPECT_EQ(Utf8(entry.percentLabel->GetText().Get()), "0");
    RunFrames(2);
    // Checked as a range, since the value in the middle of the count depends on the frame steps;
    // it only has to lie between 0 and the final 50.
    const int32_t early = std::stoi(Utf8(entry.percentLabel->GetText().Get()));
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 50);
    RunFrames(40);
    EXPECT_EQ(Utf8(entry.percentLabel->GetText().Get()), "50");
    EXPECT_EQ(entry.badge->GetColor(), m_Data->menuColors->GetColor(3));
}

TEST_F(LevelMenuScreenTest, OnlyASecondTapOnTheSelectedEntryStartsTheLevel)
{
    OpenArea(1);
    m_Data->ActiveLevelKey = System::String::New("lvl_1_1");
    LevelMenuScreen& entry = MakeEntry(4);
    RunFrames(1);
    entry.OnClick();
    EXPECT_EQ(Utf8(m_Data->ActiveLevelKey.Get()), "lvl_1_4");
    EXPECT_TRUE(entry.selectionMarker->GetEnabled());
    EXPECT_EQ(m_Detail->followedObject.Get(), entry.GetGameObject().Get());
    RunFrames(2);
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    // The key and the scene name differ: the record for lvl_1_4 names the scene level_1_4. The
    // second tap stores the key in AuxLevelText, the scene name in SelectedLevel and the list
    // scene's name from SetUp in returnSceneName, and what it loads is the loading scene.
    m_Data->MakeLevelRecord(entry.levelKey.Get())->sceneName = System::String::New("level_1_4");
    entry.OnClick();
    EXPECT_EQ(Utf8(m_Data->AuxLevelText.Get()), "lvl_1_4");
    EXPECT_EQ(Utf8(m_Data->returnSceneName.Get()), "level_list");
    EXPECT_EQ(Utf8(m_Data->SelectedLevel.Get()), "level_1_4");
    RunFrames(1);
    EXPECT_EQ(scenehooks::s_Loads, (std::vector<std::string>{GameNames::Scenes::kLoading}));
}

TEST_F(LevelMenuScreenTest, TheStatButtonStepsTheResultsPanel)
{
    m_Results->ShowResults(System::String::New("lvl_1_2").Get(), false);
    ResultsStatButton& stat = *Make("StatButton").AddComponentOfType<ResultsStatButton>();
    RunFrames(1);
    EXPECT_EQ(stat.results.Get(), m_Results);
    const int32_t before = m_Results->goalStepB;
    stat.OnClick();
    EXPECT_NE(m_Results->goalStepB, before);
}
}
