/*
 * Checks how GameDataManager derives progress from flags in the cloud mirror. A level's key, such
 * as lvl_2_3, with a flag suffix names one of twelve flags, and the counts, percentages and unlock
 * thresholds are worked out from these on demand. The manager adds the level records, the area
 * lists, the debug switches and the current level, and InitializeState builds its tables from
 * arrays that must be set beforehand. Static functions share the mirror and the single instance,
 * so the fixture replaces and restores both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/KeyValueFileStore.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

using Managed::Ref;

namespace
{
Ref<System::String> DataKey(const core::string& text)
{
    return System::String::New(text);
}

// Writes straight to the mirror, past CloudPrefs, so the plain preferences stay untouched. The
// counts take a flag as set when its value is 1.
void SetFlag(const core::string& levelKey, int32_t flag, int32_t value = 1)
{
    GetCloudMirrorFileStore().SetInt(levelKey + GameDataManager::FlagSuffix(flag), value);
}

// A manager built from sixty default records (record k: area k / 10 + 1, level k % 10 + 1), over
// a mirror and preferences of the case's own; the instance is cleared afterwards.
class GameDataManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vorna-gamedata-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        // Remembered before the path changes, because the mirror store is shared by the whole
        // process and has to be handed back.
        m_PreviousMirror = GetCloudMirrorFileStore().GetFilePath();
        GetCloudMirrorFileStore().SetFilePath(m_Folder + "/mirror");
        SetPlayerPreferenceStore(&m_Preferences);
    }
    void TearDown() override
    {
        GameDataManager::s_Instance = nullptr;
        // The store is a member of this fixture, so the global pointer to it has to go before the
        // fixture is destroyed.
        SetPlayerPreferenceStore(nullptr);
        GetCloudMirrorFileStore().SetFilePath(m_PreviousMirror);
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the case.
        std::filesystem::remove_all(m_Folder, ignored);
    }

    static Ref<System::Array> SixtyRecords()
    {
        Ref<System::Array> levels = System::Array::NewOf<Ref<LevelRecord>>(GameDataManager::kLevelCount);
        for (int32_t k = 0; k < GameDataManager::kLevelCount; ++k)
        {
            Ref<LevelRecord> record = Managed::New<LevelRecord>();
            // The index maps to the numbers in tens: k = 12 gives area 2, level 3, and k = 59
            // gives area 6, level 10.
            record->areaNumber = k / 10 + 1;
            record->levelNumber = k % 10 + 1;
            levels->SetRef(k, record.Get());
        }
        return levels;
    }

    // The start-up without a game object: the tables, the state and the debug switches, then Start.
    Ref<GameDataManager> StartedManager(Ref<System::Array> levels)
    {
        Ref<GameDataManager> manager = Managed::New<GameDataManager>();
        manager->levels = levels;
        // No game object wakes this manager, so the instance is registered by hand before the
        // start-up steps run.
        GameDataManager::s_Instance = manager;
        manager->InitializeState();
        manager->Start();
        return manager;
    }

    std::string m_Folder;
    std::string m_PreviousMirror;
    InMemoryPlayerPreferenceStore m_Preferences;
};

TEST_F(GameDataManagerTest, LevelAndAreaPercentagesTruncateInSinglePrecision)
{
    Ref<GameDataManager> manager = StartedManager(SixtyRecords());
    struct Case
    {
        std::vector<int32_t> flags;
        int32_t percent;
    };
    // Twelve flags make 100 %, and the fraction is cut off: 3 flags give 25, 6 give 50, and a
    // single one gives 8.33, shown as 8.
    const Case levels[] = {{{0, 4, 11}, 25}, {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 100}, {{0}, 8}, {{0, 1, 2, 3, 4, 5}, 50}};
    for (const Case& test : levels)
    {
        // Flags stay in the mirror between rows, so without this the full second row would leave
        // the following ones at 100.
        GetCloudMirrorFileStore().DeleteAll();
        for (int32_t flag : test.flags)
            SetFlag("lvl_1_1", flag);
        EXPECT_EQ(test.percent, GameDataManager::LevelCompletionPercent(DataKey("lvl_1_1").Get())) << test.flags.size();
    }
    // A flag stored as 2 is not set.
    GetCloudMirrorFileStore().DeleteAll();
    SetFlag("lvl_1_1", 0, 2);
    EXPECT_EQ(0, GameDataManager::LevelCompletionPercent(DataKey("lvl_1_1").Get()));

    // 119 of an area's 120 flags: 99 %; 13 give 10 %.
    GetCloudMirrorFileStore().DeleteAll();
    for (int32_t level = 1; level <= 10; ++level)
        for (int32_t flag = 0; flag < 12; ++flag)
            if (level != 10 || flag != 11)
                SetFlag(GameDataManager::LevelKey(2, level), flag);
    EXPECT_EQ(119, GameDataManager::CountAreaChallenges(2));
    // 119 / 120 is 99.17 %, cut to 99, so an area does not show 100 while a flag is missing. The
    // 13 flags set further down are 10.83 %, cut to 10.
    EXPECT_EQ(99, GameDataManager::GetAreaCompletionPercent(2));
    EXPECT_EQ(119, GameDataManager::CountCompletedChallenges());
    GetCloudMirrorFileStore().DeleteAll();
    for (int32_t flag = 0; flag < 12; ++flag)
        SetFlag("lvl_3_1", flag);
    SetFlag("lvl_3_2", 0);
    EXPECT_EQ(10, GameDataManager::GetAreaCompletionPercent(3));
    GetCloudMirrorFileStore().DeleteAll();
}

TEST_F(GameDataManagerTest, TheUnlockListCountsDownFromTheProgressCount)
{
    Ref<GameDataManager> manager = StartedManager(SixtyRecords());
    ASSERT_EQ(17u, manager->GetUnlocks().size());
    EXPECT_EQ("area2_open", ChallengeManager::GetFirstUnlock()->key->ToUTF8());
    EXPECT_EQ(40, ChallengeManager::GetFirstUnlock()->requiredCount);
    // Sixty levels of twelve flags give at most 720, so a threshold of 9999 cannot be reached by
    // counting.
    EXPECT_EQ(9999, manager->GetUnlocks().back()->requiredCount);
    EXPECT_EQ("unlock_area2_open_title", ChallengeManager::GetFirstUnlock()->titleTerm->ToUTF8());
    // 45 flags: four levels complete and nine flags of a fifth.
    for (int32_t level = 1; level <= 4; ++level)
        for (int32_t flag = 0; flag < 12; ++flag)
            SetFlag(GameDataManager::LevelKey(1, level), flag);
    for (int32_t flag = 0; flag < 9; ++flag)
        SetFlag("lvl_4_5", flag);
    // Four full levels and nine more flags: 4 * 12 + 9 = 57.
    EXPECT_EQ(57, GameDataManager::CountCompletedChallenges());
    // One flag of lvl_4_5 goes here and the twelve of lvl_1_4 in the next lines, leaving 57 - 1 -
    // 12 = 44.
    GetCloudMirrorFileStore().DeleteKey("lvl_4_5" + GameDataManager::FlagSuffix(0));
    GetCloudMirrorFileStore().DeleteKey("lvl_1_4" + GameDataManager::FlagSuffix(0));
    for (int32_t flag = 1; flag < 12; ++flag)
        GetCloudMirrorFileStore().DeleteKey("lvl_1_4" + GameDataManager::FlagSuffix(flag));
    EXPECT_EQ(44, GameDataManager::CountCompletedChallenges());
    // The training's passed lessons and goals count for nothing.
    manager->trainingLevel = Managed::New<LevelRecord>();
    // Run again so that the training record, set after the first start-up, gets into the lookup
    // that FindLevelRecord uses.
    manager->InitializeState();
    ASSERT_TRUE(manager->FindLevelRecord(DataKey(GameDataManager::LevelKey(GameNames::Progress::kTrainingArea, GameNames::Progress::kTrainingLevel)).Get()));
    for (int32_t flag = 0; flag < 12; ++flag)
        SetFlag(GameDataManager::LevelKey(GameNames::Progress::kTrainingArea, GameNames::Progress::kTrainingLevel), flag);
    EXPECT_EQ(44, GameDataManager::CountCompletedChallenges());
    SetFlag("lvl_6_10", 3);
    // The result is the threshold minus the count, 40 - 45 = -5, and is not held at zero; a
    // negative value means the unlock is exceeded. An unknown key gives 0, the same as a threshold
    // met exactly.
    EXPECT_EQ(-5, GameDataManager::CountStillNeeded(DataKey("area2_open").Get()));
    EXPECT_EQ(0, GameDataManager::CountStillNeeded(DataKey("no_such_unlock").Get()));
}

TEST_F(GameDataManagerTest, AreaListsFollowTheRecordsAndUnknownKeysGetFreshRecords)
{
    Ref<System::Array> levels = SixtyRecords();
    // A record outside the six areas is in no list; an unset one neither.
    static_cast<LevelRecord*>(levels->GetRef(5))->areaNumber = 9;
    // Index 6 is level 7 of area 1, and index 5, moved to area 9 above, is level 6. Area 1 is left
    // with levels 1 to 5 and 8 to 10, eight entries without gaps, so lvl_1_8 follows lvl_1_5.
    levels->SetRef(6, nullptr);
    Ref<GameDataManager> manager = StartedManager(levels);
    EXPECT_EQ(0, manager->AreaIndex);
    // With AreaIndex at its starting value of 0, the list returned is that of area 6.
    Ref<System::Array> area6 = manager->GetAreaList();
    ASSERT_EQ(10, area6->GetLength());
    EXPECT_EQ("lvl_6_1", static_cast<System::String*>(area6->GetRef(0))->ToUTF8());
    Ref<System::Array> area1 = manager->GetLevelList(1);
    ASSERT_EQ(8, area1->GetLength());
    EXPECT_EQ("lvl_1_5", static_cast<System::String*>(area1->GetRef(4))->ToUTF8());
    EXPECT_EQ("lvl_1_8", static_cast<System::String*>(area1->GetRef(5))->ToUTF8());
    manager->AreaIndex = 3;
    EXPECT_EQ("lvl_3_1", static_cast<System::String*>(manager->GetAreaList()->GetRef(0))->ToUTF8());

    // An unknown key gives a new record on each call, numbered area 1, level 1, and it is not
    // kept, hence two different objects for the same key.
    Ref<LevelRecord> unknownA = manager->MakeLevelRecord(DataKey("lvl_9_9").Get());
    Ref<LevelRecord> unknownB = manager->MakeLevelRecord(DataKey("lvl_9_9").Get());
    EXPECT_NE(unknownA.Get(), unknownB.Get());
    EXPECT_EQ(1, unknownA->areaNumber);
    EXPECT_EQ(1, unknownA->levelNumber);
    // A known key returns the very record from the array: (2 - 1) * 10 + (3 - 1) = 12.
    EXPECT_EQ(levels->GetRef(12), manager->MakeLevelRecord(DataKey("lvl_2_3").Get()).Get());
    EXPECT_EQ(2, manager->SetCurrentLevel(DataKey("lvl_2_3").Get())->areaNumber);
    EXPECT_EQ(2, manager->GetCurrentLevelArea());
    // The area is read through the current record without a fallback, so having none raises the
    // managed null reference exception.
    manager->CurrentLevelData = nullptr;
    EXPECT_THROW(manager->GetCurrentLevelArea(), Managed::Thrown<System::NullReferenceException>);
}

// A special level's record, on the last area's last level's numbers, is kept under its scene's
// name: found there, in no area list, and its flags are outside the progress count.
TEST_F(GameDataManagerTest, SpecialLevelsAreKeptUnderTheirScenesNamesOutsideTheAreasAndTheCount)
{
    Ref<GameDataManager> manager = Managed::New<GameDataManager>();
    // Both arrays have to be filled before InitializeState, which enters their records in the
    // lookup.
    manager->levels = SixtyRecords();
    const auto& scenes = GameNames::RunEnd::kSpecialScenes;
    manager->specialLevels = System::Array::NewOf<Ref<LevelRecord>>(int64_t(std::size(scenes)));
    for (size_t j = 0; j < std::size(scenes); ++j)
    {
        Ref<LevelRecord> record = Managed::New<LevelRecord>();
        // The scene name serves as the key. The numbers below are those of the regular level
        // lvl_6_10, so a key built from them would make the records collide.
        record->sceneName = DataKey(scenes[j]);
        record->areaNumber = GameDataManager::kAreaCount;
        record->levelNumber = GameDataManager::kLevelsPerArea;
        manager->specialLevels->SetRef(int32_t(j), record.Get());
    }
    GameDataManager::s_Instance = manager;
    manager->InitializeState();
    manager->Start();
    for (size_t j = 0; j < std::size(scenes); ++j)
    {
        EXPECT_EQ(manager->specialLevels->GetRef(int32_t(j)), manager->FindLevelRecord(DataKey(scenes[j]).Get()).Get()) << scenes[j];
        EXPECT_FALSE(GameDataManager::IsCountedLevel(DataKey(scenes[j]).Get())) << scenes[j];
        // Every flag of the special levels is set, so a single one leaking into a count would show
        // up in the zeros expected below.
        for (int32_t flag = 0; flag < GameDataManager::kFlagsPerLevel; ++flag)
            SetFlag(scenes[j], flag);
    }
    Ref<System::Array> area6 = manager->GetLevelList(GameDataManager::kAreaCount);
    ASSERT_EQ(10, area6->GetLength());
    // The last entry is the regular level, neither replaced by a special one nor listed twice.
    EXPECT_EQ("lvl_6_10", static_cast<System::String*>(area6->GetRef(9))->ToUTF8());
    EXPECT_EQ(0, GameDataManager::CountCompletedChallenges());
    EXPECT_EQ(0, GameDataManager::CountAreaChallenges(GameDataManager::kAreaCount));
    EXPECT_EQ(0, GameDataManager::LevelCompletionPercent(DataKey("lvl_6_10").Get()));
    EXPECT_EQ(100, GameDataManager::LevelCompletionPercent(DataKey(scenes[0]).Get()));
    EXPECT_TRUE(GameDataManager::IsCountedLevel(DataKey("lvl_6_10").Get()));
    // Area 0 lies outside the areas 1 to 6, and a null key is answered with false instead of an
    // exception.
    EXPECT_FALSE(GameDataManager::IsCountedLevel(DataKey("lvl_0_1").Get()));
    EXPECT_FALSE(GameDataManager::IsCountedLevel(nullptr));
    // Playing one makes it current under its key and area.
    EXPECT_EQ(manager->specialLevels->GetRef(1), manager->PlayLevel(DataKey(scenes[1]).Get(), GameDataManager::kAreaCount).Get());
    EXPECT_EQ(scenes[1], manager->ActiveLevelKey->ToUTF8());
    EXPECT_EQ(GameDataManager::kAreaCount, manager->AreaIndex);
}

TEST_F(GameDataManagerTest, DebugSwitchesAndOptionsReachTheirStores)
{
    Ref<System::Array> levels = SixtyRecords();
    Ref<GameDataManager> manager = Managed::New<GameDataManager>();
    manager->levels = levels;
    // The designer defaults: switches 3 and 4.
    EXPECT_FALSE(manager->debugUnlocks->At<bool>(0));
    // The array counts from zero, so switch 3 is at index 2, and index 6, set in the next line, is
    // the switch that opens area 2.
    EXPECT_TRUE(manager->debugUnlocks->At<bool>(2));
    manager->debugUnlocks->At<bool>(6) = true;
    GameDataManager::s_Instance = manager;
    manager->InitializeState();
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kDebugStickControls).Get()));
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kDebugControlOptions).Get()));
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kUnlockArea2).Get()));
    EXPECT_EQ(0, CloudPrefs::GetInt(DataKey(GameNames::Progress::kDebugTiltControls).Get()));
    // A switch is written through CloudPrefs, which puts the value in the plain preferences as
    // well as in the mirror.
    EXPECT_EQ(1, VornaEngine::PlayerPrefs::GetInt(DataKey(GameNames::Progress::kUnlockArea2).Get(), 0));
    // Clearing a switch later removes nothing.
    manager->debugUnlocks->At<bool>(6) = false;
    // InitializeState writes a 1 for a switch that is on and leaves the stores alone for one that
    // is off, so an unlock once granted stays.
    manager->InitializeState();
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kUnlockArea2).Get()));
    EXPECT_TRUE(manager->ControlsShown);
    EXPECT_EQ(1, manager->SelectedArea);

    VornaEngine::PlayerPrefs::SetIntChecked(DataKey(GameNames::Progress::kOption2).Get(), 1);
    VornaEngine::PlayerPrefs::SetIntChecked(DataKey(GameNames::Progress::kOption3).Get(), 2);
    // Options are read from the plain preferences, and 1 alone means enabled: option 1 has no
    // stored value and option 3 holds 2, so both are off.
    manager->LoadOptions();
    EXPECT_FALSE(manager->option1Enabled);
    EXPECT_TRUE(manager->option2Enabled);
    EXPECT_FALSE(manager->option3Enabled);
}

TEST_F(GameDataManagerTest, DebugCompleteAllIsSeenByTheCountsThatReadTheMirror)
{
    // The returned reference is dropped; s_Instance keeps the manager alive for the rest of the
    // case.
    StartedManager(SixtyRecords());
    GameDataManager::DebugCompleteAll();
    // All flags of all areas: 6 * 10 * 12 = 720. The area unlocks and the debug switches are
    // written along with them.
    EXPECT_EQ(720, GameDataManager::CountCompletedChallenges());
    EXPECT_EQ(100, GameDataManager::GetAreaCompletionPercent(6));
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kUnlockArea6).Get()));
    EXPECT_EQ(1, CloudPrefs::GetInt(DataKey(GameNames::Progress::kDebugTiltControls).Get()));
}

TEST_F(GameDataManagerTest, ReducedQualityFollowsTheDeviceFamily)
{
    for (const auto& [generation, reduced] : {std::pair {14, true}, std::pair {18, false}, std::pair {10003, true}, std::pair {0, false}})
    {
        // Has to come before the manager starts, since the quality is decided during start-up; a
        // new manager is therefore made for every device. The -1 after the loop removes the
        // override.
        SetDeviceGenerationForTests(generation);
        Ref<GameDataManager> manager = StartedManager(SixtyRecords());
        EXPECT_EQ(reduced, manager->ReducedQuality) << generation;
    }
    SetDeviceGenerationForTests(-1);
}

TEST_F(GameDataManagerTest, ASecondManagerRemovesItselfAndTheFirstKeepsItsState)
{
    Ref<VornaEngine::GameObject> first = Managed::New<VornaEngine::GameObject>();
    Ref<GameDataManager> kept = first->AddComponentOfType<GameDataManager>();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept.Get(), GameDataManager::GetInstance());
    // The start-up values are 0 and 1, so 4 and 3 would be lost if adding a second manager ran the
    // first one's initialisation again.
    kept->AreaIndex = 4;
    kept->SelectedArea = 3;
    Ref<VornaEngine::GameObject> second = Managed::New<VornaEngine::GameObject>();
    second->AddComponentOfType<GameDataManager>();
    // The reference still holds the managed object, but it no longer counts as alive: the second
    // manager has destroyed its whole game object while being added.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(second.Get()));
    EXPECT_EQ(kept.Get(), GameDataManager::GetInstance());
    EXPECT_EQ(4, kept->AreaIndex);
    EXPECT_EQ(3, kept->SelectedArea);
    VornaEngine::Object::DestroyImmediateDefault(first.Get());
}
}
