// The progress page's entry of a special level over the scoring level's sixty records and the
// specials' own: locked while its unlock key does not read 1 (its lock shown, its badge grey, its
// button off, taps refused), and once open a tap that leaves through the loading scene for the
// special's scene, played under its own record and key in the last area, with the page as the
// scene to come back to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Menus/SpecialLevelEntry.h"
#include "Game/Progress/GameDataManager.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Flow/RunEnd/RunEndTestRig.h"
#include "Tests/Game/SceneCallHooks.h"

namespace
{
class SpecialLevelEntryTest : public RunEndTest
{
protected:
    void SetUp() override
    {
        scenehooks::s_ActiveName = GameNames::Scenes::kAreaMenu;
        RunEndTest::SetUp();
        AddSpecialLevels();
        VornaEngine::GameObject& music = Make("Music");
        MusicPlayer& player = *music.AddComponentOfType<MusicPlayer>();
        player.delayedSource = music.AddComponentOfType<VornaEngine::AudioSource>();
        player.leadSource = music.AddComponentOfType<VornaEngine::AudioSource>();
    }
    void TearDown() override
    {
        scenehooks::Reset();
        RunEndTest::TearDown();
    }
    SpecialLevelEntry& MakeEntry(const char* key)
    {
        VornaEngine::GameObject& entry = Make(key);
        entry.AddComponentOfType<UISprite>();
        entry.AddComponentOfType<VornaEngine::BoxCollider>();
        entry.AddComponentOfType<UIButton>();
        for (const char* child : {GameNames::LevelButtons::kBadgeChild, GameNames::SelectScreens::kLockChild})
        {
            VornaEngine::GameObject& part = Make(child);
            part.GetTransform()->SetParent(entry.GetTransform().Get(), false);
            part.AddComponentOfType<UISprite>()->SetEnabled(false);
        }
        VornaEngine::GameObject& play = Make(GameNames::ProgressScene::kSpecialPlayChild);
        play.GetTransform()->SetParent(entry.GetTransform().Get(), false);
        play.AddComponentOfType<UILabel>();
        return *entry.AddComponentOfType<SpecialLevelEntry>();
    }
    static std::string Utf8(const System::String* text) { return System::String::ToUTF8(text).c_str(); }
};

TEST_F(SpecialLevelEntryTest, ALockedEntryShowsItsLockAndRefusesTaps)
{
    // Only the exact 1 opens it.
    SetFlag(RunEnd::kSpecialScenes[1], 2);
    for (const char* key : {RunEnd::kSpecialScenes[0], RunEnd::kSpecialScenes[1]})
    {
        SpecialLevelEntry& entry = MakeEntry(key);
        RunFrames(1);
        EXPECT_FALSE(entry.unlocked) << key;
        EXPECT_TRUE(entry.lockIcon->GetEnabled()) << key;
        EXPECT_FALSE(entry.playLabel->GetEnabled()) << key;
        EXPECT_EQ(progressbands::Locked(), entry.badge->GetColor()) << key;
        EXPECT_FALSE(entry.GetComponent<UIButton>()->GetIsEnabled()) << key;
        const Managed::Ref<System::String> selected = m_Data->SelectedLevel;
        entry.OnClick();
        RunFrames(2);
        EXPECT_EQ(selected.Get(), m_Data->SelectedLevel.Get()) << key;
        EXPECT_TRUE(scenehooks::s_Loads.empty()) << key;
    }
}

TEST_F(SpecialLevelEntryTest, AnOpenEntryPlaysItsSpecialLevelThroughTheLoadingScene)
{
    const char* key = RunEnd::kSpecialScenes[2];
    SetFlag(key, 1);
    SpecialLevelEntry& entry = MakeEntry(key);
    RunFrames(1);
    EXPECT_TRUE(entry.unlocked);
    EXPECT_FALSE(entry.lockIcon->GetEnabled());
    EXPECT_TRUE(entry.playLabel->GetEnabled());
    EXPECT_EQ(progressbands::Top(), entry.badge->GetColor());
    EXPECT_TRUE(entry.GetComponent<UIButton>()->GetIsEnabled());
    entry.OnClick();
    EXPECT_EQ(key, Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(GameNames::Scenes::kAreaMenu, Utf8(m_Data->returnSceneName.Get()));
    EXPECT_EQ(key, Utf8(m_Data->ActiveLevelKey.Get()));
    ASSERT_NE(nullptr, m_Data->CurrentLevelData.Get());
    EXPECT_EQ(m_Data->FindLevelRecord(m_Data->ActiveLevelKey.Get()).Get(), m_Data->CurrentLevelData.Get());
    EXPECT_EQ(key, Utf8(m_Data->CurrentLevelData->sceneName.Get()));
    EXPECT_EQ(RunEnd::kSpecialRecordArea, m_Data->AreaIndex);
    RunFrames(1);
    EXPECT_EQ(scenehooks::s_Loads, (std::vector<std::string>{GameNames::Scenes::kLoading}));
}
}
