/*
 * Runs the challenge manager against a small scoring rig and checks which tier and challenge flags
 * a run sets, what gets stored, and which unlock follows. The fixture gives the four challenges of
 * the level the same one-combo requirement, and each test then changes only the fields it is
 * about. Flags live first in the manager's arrays for the run, move to the cloud preferences when
 * progress is saved, and are read back when the level state is reset. Tests that depend on the
 * scene push a scene record first and remove it afterwards, since the manager's results differ by
 * the active scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/GameServices/DeviceUtilities.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/Game/Scoring/ScoringTestRig.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UISprite.h"

using Managed::Ref;

namespace
{
// Builds a combo from the counts and trick types that the tests vary; the record's other fields
// keep the values they are created with. The order of the trick types is kept, and it matters when
// combos are compared.
Ref<ComboRecord> Combo(int32_t flipsA, int32_t turnsPlus, int32_t halfTurnsPlus, std::initializer_list<int32_t> tricks)
{
    Ref<ComboRecord> combo = Managed::New<ComboRecord>();
    combo->flipsA = flipsA;
    combo->turnsPlus = turnsPlus;
    combo->halfTurnsPlus = halfTurnsPlus;
    for (int32_t type : tricks)
    {
        Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->Type = type;
        combo->tricks->Add(trick);
    }
    return combo;
}

Ref<ComboRecord::List> Combos(std::initializer_list<Ref<ComboRecord>> combos)
{
    Ref<ComboRecord::List> list = Managed::New<ComboRecord::List>();
    for (const Ref<ComboRecord>& combo : combos)
        list->Add(combo);
    return list;
}

class ChallengeManagerTest : public ScoringTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, as the challenges and the pause menu used below belong
        // to the rig it prepares.
        ScoringTest::SetUp();
        // Challenge k wants one combo: a flip A and trick 5.
        for (int32_t k = 1; k <= 4; ++k)
            Challenge(k).requiredCombos = Combos({Combo(1, 0, 0, {5})});
        // The requests are held outside the fixture, so clearing them lets a test compare the
        // list's size with what its own run asked for.
        ClearReviewPromptRequests();
        AttachRunMenu();
    }
    void TearDown() override
    {
        ScoringTest::TearDown();
    }
    // Which of the three buttons carries the highlight colour (-1: none).
    int32_t Highlighted() const
    {
        // Only the green channel is compared, and the first match wins. The result is 0, 1 or 2 in
        // the order of this array.
        UIButtonColor* buttons[] = {m_Pause->firstButton.Get(), m_Pause->nextButton.Get(), m_Pause->thirdButton.Get()};
        for (int32_t i = 0; i < 3; ++i)
            if (buttons[i]->normalColor.g == m_Pause->highlightButtonColor.g)
                return i;
        return -1;
    }

    Ref<ComboRecord::List> Matching() { return Combos({Combo(1, 0, 0, {5})}); }
    Ref<ComboRecord::List> Other() { return Combos({Combo(1, 0, 0, {6})}); }
    int32_t DoneCount() const
    {
        int32_t count = 0;
        for (bool done : m_Challenges->challengeDone)
            count += done ? 1 : 0;
        return count;
    }
};

TEST_F(ChallengeManagerTest, TheHighestTierPassedSetsItselfAndThoseBelowWithOneNotice)
{
    // Only the third tier's term gets a text. The fourth tier's is left out on purpose for the
    // empty notice checked further down.
    Localization::Set(Text("English").Get(), Text(GameNames::Challenges::kScoreTierTerms[2]).Get(), Text("Third tier!").Get());
    for (int32_t k = 0; k < 4; ++k)
        m_Data->CurrentLevelData->scoreTiers->At<int32_t>(k) = 100 * (k + 1);
    struct Case
    {
        float value;
        std::vector<bool> reached;
        size_t notices;
    };
    // The cases share one state, so flags and notices add up. 350 passes 100, 200 and 300 and
    // gives a single notice; 450 adds the fourth tier and a second notice; 400 afterwards neither
    // clears a flag nor adds a notice.
    const Case cases[] = {
        {350.0f, {true, true, true, false}, 1},
        {450.0f, {true, true, true, true}, 2},
        {400.0f, {true, true, true, true}, 2},
    };
    for (const Case& test : cases)
    {
        m_Challenges->CheckScoreTiers(test.value);
        std::vector<bool> reached(m_Challenges->scoreTierReached, m_Challenges->scoreTierReached + 4);
        EXPECT_EQ(test.reached, reached) << test.value;
        EXPECT_EQ(test.notices, NoticeCount()) << test.value;
    }
    // The first shows at once (in upper case); the second waits in the queue without a delay.
    RunFrames(1);
    EXPECT_EQ("THIRD TIER!", LabelText(m_UI->noticeLabel.Get()));
    // Two notices were raised and one is on screen, which leaves the fourth tier's in the queue.
    ASSERT_EQ(1u, m_Data->PendingNotices.size());
    // A term the table lacks gives the empty text.
    EXPECT_EQ("", System::String::ToUTF8(m_Data->PendingNotices[0].first.Get()));
    EXPECT_EQ(0.0f, m_Data->PendingNotices[0].second);
    EXPECT_TRUE(m_Rider->ChallengeMet);
    // Exactly 400 does not pass the fourth threshold from scratch either.
    m_Challenges->ResetLevelState();
    m_Challenges->CheckScoreTiers(400.0f);
    // The comparison is strict: a value of 400 fails a threshold of 400 but passes the one of 300.
    EXPECT_FALSE(m_Challenges->scoreTierReached[3]);
    EXPECT_TRUE(m_Challenges->scoreTierReached[2]);
    // The second tiers keep their own thresholds and flags.
    for (int32_t k = 0; k < 4; ++k)
        m_Data->CurrentLevelData->secondTiers->At<int32_t>(k) = 10 * (k + 1);
    // With thresholds of 10, 20, 30 and 40, a value of 15 reaches the first only.
    m_Challenges->CheckSecondTiers(15.0f);
    EXPECT_TRUE(m_Challenges->secondTierReached[0]);
    EXPECT_FALSE(m_Challenges->secondTierReached[1]);
}

TEST_F(ChallengeManagerTest, AZoneComboCountsOnlyInsideTheZoneOfItsChallengeOrOfAny)
{
    struct Case
    {
        bool inZone;
        int32_t zoneIndex;
        int32_t challenge;
        bool done;
    };
    // A zone index equal to the challenge number counts, and 0 counts for whichever challenge is
    // asked about. Index 2 therefore completes challenge 2 but not 1. kNoZone matches none, and
    // outside a zone even index 0 fails.
    const Case cases[] = {
        {true, ChallengeManager::kNoZone, 1, false}, {true, 0, 3, true}, {true, 2, 2, true}, {true, 2, 1, false}, {false, 0, 1, false},
    };
    for (const Case& test : cases)
    {
        m_Challenges->ResetLevelState();
        m_Challenges->inZone = test.inZone;
        m_Challenges->zoneIndex = test.zoneIndex;
        // The combo list matches in each case, so the zone fields alone decide the result.
        m_Challenges->CheckComboChallenge(test.challenge, LevelChallenge::kZoneCombo, Matching().Get());
        EXPECT_EQ(test.done, m_Challenges->challengeDone[test.challenge - 1]) << test.zoneIndex << " " << test.challenge;
    }
}

TEST_F(ChallengeManagerTest, TheArmSignalIsSpentByOneCheckMatchingOrNot)
{
    m_Challenges->Arm();
    // The list holds trick 6 where 5 is wanted. The check fails, yet it still uses up the arm
    // signal, so the matching list right after it fails too.
    m_Challenges->CheckComboChallenge(1, LevelChallenge::kArmedCombo, Other().Get());
    EXPECT_FALSE(m_Challenges->armed);
    m_Challenges->CheckComboChallenge(1, LevelChallenge::kArmedCombo, Matching().Get());
    EXPECT_FALSE(m_Challenges->challengeDone[0]);
    // Arming again just before the matching list is what lets the challenge complete.
    m_Challenges->Arm();
    m_Challenges->CheckComboChallenge(1, LevelChallenge::kArmedCombo, Matching().Get());
    EXPECT_TRUE(m_Challenges->challengeDone[0]);
    // A condition combo counts only while the rider's condition holds.
    m_Challenges->CheckComboChallenge(2, LevelChallenge::kConditionCombo, Matching().Get());
    EXPECT_FALSE(m_Challenges->challengeDone[1]);
    // StateFlag39 is the condition read here; the same call with the same list failed while it was
    // unset.
    m_Rider->StateFlag39 = true;
    m_Challenges->CheckComboChallenge(2, LevelChallenge::kConditionCombo, Matching().Get());
    EXPECT_TRUE(m_Challenges->challengeDone[1]);
    // A run of another number of combos never matches.
    m_Challenges->CheckComboChallenge(3, LevelChallenge::kCombo, Combos({Combo(1, 0, 0, {5}), Combo(1, 0, 0, {5})}).Get());
    // Both combos in that list match the required one, but the challenge asks for a list of one,
    // so the lengths differ.
    EXPECT_FALSE(m_Challenges->challengeDone[2]);
}

TEST_F(ChallengeManagerTest, ARepeatedComboCompletesWhenItsCountReachesItsRepetitions)
{
    struct Case
    {
        int32_t repetitions;
        int doneAt;
    };
    // Three repetitions complete on the third match and one on the first. With zero, the count has
    // passed the target from the first match on, so the challenge stays open and doneAt keeps its
    // 0.
    for (const Case& test : {Case {3, 3}, Case {0, 0}, Case {1, 1}})
    {
        // A done flag left over from the case before would make the next one report completion at
        // its first match.
        m_Challenges->ResetLevelState();
        Challenge(1).repetitions = test.repetitions;
        int doneAt = 0;
        // Five matches bound the loop, so the case that does not complete still ends.
        for (int match = 1; match <= 5 && doneAt == 0; ++match)
        {
            m_Challenges->CheckComboChallenge(1, LevelChallenge::kRepeatedCombo, Matching().Get());
            if (m_Challenges->challengeDone[0])
                doneAt = match;
        }
        EXPECT_EQ(test.doneAt, doneAt) << test.repetitions;
    }
    // Numbers outside 1–4 do nothing.
    m_Challenges->ResetLevelState();
    // Challenge numbers start at 1. Both 5 and 0 lie outside the four flags and must leave the
    // arrays untouched.
    m_Challenges->CheckComboChallenge(5, LevelChallenge::kRepeatedCombo, Combos({}).Get());
    m_Challenges->CompleteChallenge(0);
    EXPECT_EQ(0, DoneCount());
}

TEST_F(ChallengeManagerTest, TheCountedEventCompletesTheFirstOpenChallengeOnTheSecondEvent)
{
    Challenge(2).type = LevelChallenge::kCountedEvent;
    Challenge(3).type = LevelChallenge::kCountedEvent;
    // A counted challenge is open once the one before it is stored. Marking challenge 1 as stored
    // makes challenge 2 the first candidate.
    m_Challenges->challengeStored[0] = true;
    m_Data->ObjectivesEnabled = true;
    Localization::Set(Text("English").Get(), Text(GameNames::UIManager::kObjectiveProgressTerm).Get(), Text("Jumps").Get());
    // The first event only updates the label with the term and the count; completion needs the
    // second.
    m_Challenges->CountEvent();
    EXPECT_EQ("Jumps 1", LabelText(m_UI->objectiveLabel.Get()));
    EXPECT_FALSE(m_Challenges->challengeDone[1]);
    m_Challenges->CountEvent();
    EXPECT_TRUE(m_Challenges->challengeDone[1]);
    EXPECT_FALSE(m_Challenges->challengeDone[2]);
    EXPECT_TRUE(m_Rider->ObjectivesStarted);
    // The next open one (3) waits for challenge 2 to be stored.
    m_Challenges->CountEvent();
    // Challenge 2 is done in the run but not yet stored, so the third event does not carry over to
    // challenge 3.
    EXPECT_FALSE(m_Challenges->challengeDone[2]);
    m_Challenges->ResetLevelState();
    // The reset drops both the event count and the stored flags set by hand, since nothing was
    // saved for this level.
    EXPECT_EQ(0, m_Challenges->eventCount);
    EXPECT_FALSE(m_Challenges->challengeStored[0]);
    // Without objectives enabled events are counted but nothing is shown or completed.
    m_Data->ObjectivesEnabled = false;
    // The label still holds text from the first half, so it is emptied before the check that
    // disabled objectives write nothing to it.
    m_UI->ClearObjectiveLabel();
    m_Challenges->CountEvent();
    m_Challenges->CountEvent();
    EXPECT_EQ(2, m_Challenges->eventCount);
    EXPECT_EQ(0, DoneCount());
    EXPECT_EQ("", LabelText(m_UI->objectiveLabel.Get()));
}

TEST_F(ChallengeManagerTest, OneUnlockPerRunAndThePointsToTheNextOne)
{
    // Nine other levels complete (108 flags) and all twelve of this level new in the run: 120.
    for (int32_t level = 1; level <= 9; ++level)
        for (int32_t flag = 0; flag < 12; ++flag)
            CloudPrefs::SetInt(Text(GameDataManager::LevelKey(2, level) + GameDataManager::FlagSuffix(flag)).Get(), 1);
    // The chained assignment sets three flags per step, 4 × 3 = 12 for the level. They exist only
    // in the run and are not stored yet.
    for (int32_t k = 0; k < 4; ++k)
        m_Challenges->scoreTierReached[k] = m_Challenges->secondTierReached[k] = m_Challenges->challengeDone[k] = true;
    // The check counts stored flags plus the run's new ones, 108 + 12 = 120. That passes the
    // thresholds of the first two unlocks, but one call opens just one of them.
    Ref<UnlockEntry> unlocked = m_Challenges->CheckLevelChallenges();
    EXPECT_EQ(GameNames::Progress::kUnlockArea2, unlocked->key->ToUTF8());
    // The distance is taken to the next threshold above the count: 120 + 60 = 180. The entry at
    // 100 is already passed, so it plays no part here although it is still closed.
    EXPECT_EQ(60, m_Challenges->get_PointsToNextUnlock());
    EXPECT_EQ(1, CloudPrefs::GetInt(Text(GameNames::Progress::kUnlockArea2).Get()));
    EXPECT_EQ(0, CloudPrefs::GetInt(Text(GameNames::Progress::kUnlockArea3).Get()));
    // The rate prompt, then the default highlight: the next button is off, so the third.
    ASSERT_EQ(1u, GetReviewPromptRequests().size());
    EXPECT_EQ(GameNames::Pause::kReviewLaunchCount, GetReviewPromptRequests()[0].launchCount);
    EXPECT_EQ(GameNames::Pause::kStoreIdentifier, GetReviewPromptRequests()[0].storeIdentifier);
    EXPECT_EQ(2, Highlighted());
    // Saved, the run's flags are no longer new: 120 again opens U2 (100), then nothing.
    m_Challenges->SaveChallengeProgress();
    EXPECT_EQ(120, GameDataManager::CountCompletedChallenges());
    EXPECT_EQ(GameNames::Progress::kUnlockArea3, m_Challenges->CheckLevelChallenges()->key->ToUTF8());
    // The highlight moves to the first button, and its tween starts with it.
    EXPECT_EQ(0, Highlighted());
    EXPECT_TRUE(m_Pause->firstButtonTween->GetEnabled());
    // Still the single request from the first check: with the flags stored, the run is no longer
    // one with twelve new flags.
    EXPECT_EQ(1u, GetReviewPromptRequests().size());
    Ref<UnlockEntry> none = m_Challenges->CheckLevelChallenges();
    // When there is nothing to open, the result is an entry with an empty key and a count of 0,
    // not a null reference, so callers can read the key directly.
    EXPECT_EQ("", none->key->ToUTF8());
    EXPECT_EQ(0, none->requiredCount);
}

TEST_F(ChallengeManagerTest, StoredFlagsLoadIntoTheRunAndTheRunsFlagsAreSaved)
{
    // The flag numbers cover the three groups in turn: 0–3 are the score tiers, 4–7 the second
    // tiers and 8–11 the challenges. Flag 1 is thus the second score tier and flag 9 is challenge
    // 2.
    CloudPrefs::SetInt(Text(std::string(kLevelKey) + GameDataManager::FlagSuffix(1)).Get(), 1);
    CloudPrefs::SetInt(Text(std::string(kLevelKey) + GameDataManager::FlagSuffix(9)).Get(), 1);
    // Only a stored 1 counts as set. The 2 written here for challenge 3 must load as not done.
    CloudPrefs::SetInt(Text(std::string(kLevelKey) + GameDataManager::FlagSuffix(10)).Get(), 2);
    // The reset is also the load: it refills the run's arrays from the preferences written above.
    m_Challenges->ResetLevelState();
    EXPECT_TRUE(m_Challenges->scoreTierReached[1]);
    EXPECT_TRUE(m_Challenges->challengeDone[1]);
    EXPECT_TRUE(m_Challenges->get_Challenge2Done());
    EXPECT_FALSE(m_Challenges->challengeDone[2]);
    // Index 3 of the second tiers is flag 4 + 3 = 7, the one read back after the save.
    m_Challenges->secondTierReached[3] = true;
    m_Challenges->SaveChallengeProgress();
    EXPECT_EQ(1, CloudPrefs::GetInt(Text(std::string(kLevelKey) + GameDataManager::FlagSuffix(7)).Get()));
    // Flags 1, 7 and 9 are set, and flag 10 with its 2 is not counted. Three of twelve is 25
    // percent, and 25 × 12 / 100 gives 3 again.
    EXPECT_EQ(3, GameDataManager::LevelCompletionPercent(Text(kLevelKey).Get()) * 12 / 100);
}

// In a training scene the save also keeps the challenges done as the scene's objectives (which the
// lesson buttons and the training's control layout read); elsewhere it writes none.
TEST_F(ChallengeManagerTest, ATrainingScenesSaveKeepsItsChallengesDoneAsTheLevelsAndEveryTrainingScenesObjectives)
{
    ASSERT_NE(nullptr, GetSceneManagerPtr());
    RuntimeSceneManager& scenes = GetSceneManager();
    SceneRecord& lesson = scenes.CreateSceneRecord(GameNames::UIManager::kTrainingScenes[1], "", nullptr, -1);
    // Pushing the record makes it the scene the game code finds as the active one during the saves
    // below.
    scenes.PushIntegratingScene(lesson);
    // Reads the objective flag of one scene; the key is the prefix, the scene name and the suffix
    // for challenge k, counted from 0.
    auto objectiveFlag = [&](const char* scene, int32_t k) {
        return CloudPrefs::GetInt(Text(std::string(GameNames::UIManager::kObjectiveKeyPrefix) + scene + GameNames::Hud::kObjectiveFlagSuffixes[k]).Get());
    };
    m_Challenges->challengeDone[0] = m_Challenges->challengeDone[2] = true;
    // With this flag off, the save writes the ordinary level flags but no objectives, even though
    // a training scene is active.
    GameDataManager::Instance().ObjectiveScene = false;
    m_Challenges->SaveChallengeProgress();
    EXPECT_EQ(1, CloudPrefs::GetInt(Text(std::string(kLevelKey) + GameDataManager::FlagSuffix(8)).Get()));
    EXPECT_EQ(0, objectiveFlag(GameNames::UIManager::kTrainingScenes[1], 0));
    GameDataManager::Instance().ObjectiveScene = true;
    m_Challenges->SaveChallengeProgress();
    // The scene is taken off the stack before its record is removed, so the stack does not keep a
    // removed scene.
    scenes.PopIntegratingScene();
    scenes.RemoveScene(lesson);
    // Challenges 1 and 3 were done, which gives 1, 0, 1, 0. The same pattern is expected for each
    // training scene, not just the active one.
    const int expected[] = {1, 0, 1, 0};
    for (const char* scene : GameNames::UIManager::kTrainingScenes)
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_EQ(expected[k], objectiveFlag(scene, k)) << scene << " " << k;
    // The level key gets the objective suffixes too, next to its numbered flags.
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(expected[k], CloudPrefs::GetInt(Text(std::string(kLevelKey) + GameNames::Hud::kObjectiveFlagSuffixes[k]).Get())) << k;
    EXPECT_EQ(0, objectiveFlag(GameNames::DataFolder::kAreaScenes[0], 0));
}

TEST_F(ChallengeManagerTest, ValueTimeCountAndRestrictionChallenges)
{
    Challenge(1).threshold = 3.0f;
    Challenge(2).timeThreshold = 2.0f;
    Challenge(3).trickId = 7;
    Challenge(3).trickCount = 2;
    // Each value here is just short: 2 against 3, 1.5 against 2.0, and one trick of type 7 where
    // two are wanted. The second round meets the limits exactly, so the limits are inclusive.
    m_Challenges->CheckValueChallenge(1, 2);
    m_Challenges->CheckTimeChallenge(2, 1.5f);
    // The trick count is not passed in. It comes from the score manager's counters, which
    // BeginTrick raises.
    m_Score->BeginTrick(Trick(7, 100).Get());
    m_Challenges->CheckTrickCountChallenge(3);
    EXPECT_EQ(0, DoneCount());
    m_Challenges->CheckValueChallenge(1, 3);
    m_Challenges->CheckTimeChallenge(2, 2.0f);
    m_Score->BeginTrick(Trick(7, 100).Get());
    m_Challenges->CheckTrickCountChallenge(3);
    EXPECT_EQ(3, DoneCount());

    // Restrictions on the statistics: categories, a whitelist, a blacklist; the minimum first.
    struct Case
    {
        bool allow1, allow2, allow3, onlyListed;
        std::vector<int32_t> listed;
        std::vector<std::pair<int32_t, int32_t>> counts;
        float value;
        bool passes;
    };
    // Indices such as 5 and 6 are trick types; 60 and 61 are the tallies of categories 1 and 2.
    // With only category 1 allowed, a count at 61 fails. In listed-only mode an unlisted type
    // fails, but the tallies are ignored: an empty list passes with a count at 61 and fails with
    // one at 5. With neither, the list names forbidden types.
    const Case cases[] = {
        {true, false, false, false, {}, {{5, 2}, {60, 2}}, 500.0f, true},
        {true, false, false, false, {}, {{5, 2}, {60, 2}, {61, 1}}, 500.0f, false},
        {true, false, false, false, {}, {{60, 2}}, 499.0f, false},
        {false, false, false, true, {5}, {{5, 2}, {60, 2}}, 500.0f, true},
        {false, false, false, true, {5}, {{5, 2}, {6, 1}}, 500.0f, false},
        {false, false, false, true, {}, {{61, 1}}, 500.0f, true},
        {false, false, false, true, {}, {{5, 1}}, 500.0f, false},
        {false, false, false, false, {6}, {{5, 3}}, 500.0f, true},
        {false, false, false, false, {6}, {{6, 1}}, 500.0f, false},
    };
    LevelChallenge& restriction = Challenge(4);
    // The minimum is inclusive: 500 can pass, while 499 fails even when the tricks are allowed.
    restriction.minimumValue = 500;
    for (const Case& test : cases)
    {
        // The cases share challenge 4, so its flag is cleared each time; otherwise one pass would
        // make the later failing cases look passed.
        m_Challenges->challengeDone[3] = false;
        restriction.allowCategory1 = test.allow1;
        restriction.allowCategory2 = test.allow2;
        restriction.allowCategory3 = test.allow3;
        restriction.onlyListedTricks = test.onlyListed;
        restriction.tricks = System::Array::NewOf<int32_t>(int64_t(test.listed.size()));
        for (size_t i = 0; i < test.listed.size(); ++i)
            restriction.tricks->At<int32_t>(int32_t(i)) = test.listed[i];
        // The array has the size of the real counters, since the check reads the category tallies
        // as well as the trick types.
        Ref<System::Array> stats = System::Array::NewOf<int32_t>(ScoreManager::kCounterCount);
        for (const auto& [index, count] : test.counts)
            stats->At<int32_t>(index) = count;
        m_Challenges->CheckTrickRestrictionChallenge(4, stats.Get(), test.value);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(test.passes, m_Challenges->challengeDone[3]) << &test - cases;
    }
}

TEST_F(ChallengeManagerTest, CombosMatchByFlipsTurnsWithHalvedHalfTurnsAndTrickTypes)
{
    struct Case
    {
        Ref<ComboRecord> a, b;
        bool matches;
    };
    // Turns compare as full turns plus half the half turns, rounded down. In the first case 1 +
    // 3/2 and 1 + 2/2 both give 2; in the second 1 + 2/2 equals 2 + 0; in the third 2 differs from
    // 1. Trick types must agree in order, so 5, 6 does not match 6, 5.
    const Case cases[] = {
        {Combo(0, 1, 3, {}), Combo(0, 1, 2, {}), true},
        {Combo(0, 1, 2, {}), Combo(0, 2, 0, {}), true},
        {Combo(0, 1, 2, {}), Combo(0, 1, 0, {}), false},
        {Combo(1, 0, 0, {5, 6}), Combo(1, 0, 0, {5, 6}), true},
        {Combo(1, 0, 0, {5, 6}), Combo(1, 0, 0, {6, 5}), false},
        {Combo(1, 0, 0, {5}), Combo(2, 0, 0, {5}), false},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.matches, ComboRecord::Matches(test.a.Get(), test.b.Get())) << &test - cases;
    // A null list is treated like an empty one, so two lists without combos match and no null
    // check is needed by the caller.
    EXPECT_TRUE(ComboRecord::ListsMatch(nullptr, Combos({}).Get()));
}

TEST_F(ChallengeManagerTest, CompletionAndRiderStateChallengesAtTheRunsEnd)
{
    Challenge(1).type = LevelChallenge::kFinishLevel;
    Challenge(2).type = LevelChallenge::kRiderState;
    Challenge(2).riderValue = 3;
    Challenge(3).type = LevelChallenge::kRiderState;
    Challenge(3).riderValue = 4;
    // A jump count of 3 satisfies a wanted value of 3 but not one of 4, so only the first of the
    // two rider challenges completes.
    m_Rider->JumpCount = 3;
    m_Challenges->CheckCompletionChallenges();
    m_Challenges->CheckRiderStateChallenges();
    EXPECT_TRUE(m_Challenges->challengeDone[0]);
    EXPECT_TRUE(m_Challenges->challengeDone[1]);
    EXPECT_FALSE(m_Challenges->challengeDone[2]);
    // These end-of-run checks set their flags without queueing a notice.
    EXPECT_EQ(0u, NoticeCount());
    // This sets the flags whatever the challenge type or earlier result, including challenge 3,
    // which has just failed.
    m_Challenges->MarkAllChallengesDone();
    EXPECT_EQ(4, DoneCount());
}

// Each gate opens its own special level, in the unlock list's order, once; the last challenge
// of a level that is no gate opens none.
TEST_F(ChallengeManagerTest, TheLastChallengeOfAGateSceneOpensItsSpecialLevelOnce)
{
    ASSERT_NE(nullptr, GetSceneManagerPtr());
    RuntimeSceneManager& scenes = GetSceneManager();
    const auto& specials = GameNames::RunEnd::kSpecialScenes;
    // Gate i opens special level i. The gates are visited out of order, so a result that depended
    // on how many were opened before would show up as a wrong key.
    const struct
    {
        const char* scene;
        const char* opens;
    } kCases[] = {{GameNames::Challenges::kSpecialGateScenes[1], specials[1]}, {GameNames::Challenges::kSpecialGateScenes[0], specials[0]},
                  {GameNames::DataFolder::kLevelScenes[1][8], ""},              {GameNames::Challenges::kSpecialGateScenes[3], specials[3]},
                  {GameNames::Challenges::kSpecialGateScenes[2], specials[2]}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.scene);
        SceneRecord& gate = scenes.CreateSceneRecord(c.scene, "", nullptr, -1);
        scenes.PushIntegratingScene(gate);
        // Not before challenge 4 is done.
        m_Challenges->challengeDone[3] = false;
        EXPECT_EQ("", m_Challenges->CheckLevelChallenges()->key->ToUTF8());
        m_Challenges->challengeDone[3] = true;
        // The first call opens the level and stores its key. The second runs in the same scene
        // with the same flags, so only the stored key can make it come back empty.
        Ref<UnlockEntry> special = m_Challenges->CheckLevelChallenges();
        Ref<UnlockEntry> again = m_Challenges->CheckLevelChallenges();
        // The scene is removed before the assertion below, which leaves the test at once on
        // failure and would otherwise leave this gate active.
        scenes.PopIntegratingScene();
        scenes.RemoveScene(gate);
        ASSERT_TRUE(special);
        EXPECT_EQ(c.opens, special->key->ToUTF8());
        // A special level's entry carries a required count of 9999, while the empty entry carries
        // 0.
        EXPECT_EQ(*c.opens != 0 ? 9999 : 0, special->requiredCount);
        EXPECT_EQ("", again->key->ToUTF8());
    }
    for (int32_t j = 0; j < 4; ++j)
        EXPECT_EQ(1, CloudPrefs::GetInt(Text(specials[j]).Get())) << specials[j];
}

// A special level's scene started with no level chosen plays its own record under its scene's
// name: the run's flags save there and the last area's last level's stay unset, and neither the
// progress count nor the unlock check takes them in, though a run of all twelve still asks for
// the review.
TEST_F(ChallengeManagerTest, ASpecialLevelsRunSavesUnderItsOwnKeyOutsideTheProgressCount)
{
    ASSERT_NE(nullptr, GetSceneManagerPtr());
    AddSpecialLevels();
    // 35 flags on levels of the list: twelve more would pass the first unlock (40).
    for (int32_t flag = 0; flag < 35; ++flag)
        CloudPrefs::SetInt(Text(GameDataManager::LevelKey(3, 1 + flag / 12) + GameDataManager::FlagSuffix(flag % 12)).Get(), 1);
    const char* special = GameNames::RunEnd::kSpecialScenes[2];
    RuntimeSceneManager& scenes = GetSceneManager();
    SceneRecord& scene = scenes.CreateSceneRecord(special, "", nullptr, -1);
    scenes.PushIntegratingScene(scene);
    // With record, key and area cleared, Start has to work out the level itself, from the scene's
    // name and the defaults set below.
    m_Data->CurrentLevelData = nullptr;
    m_Data->ActiveLevelKey = nullptr;
    m_Data->AreaIndex = 0;
    // As a special scene's own game data gives it: the last area, whose music and looks it plays.
    m_Data->defaultArea = GameNames::RunEnd::kSpecialRecordArea;
    m_Data->defaultLevel = GameNames::RunEnd::kSpecialRecordLevel;
    m_Challenges->Start();
    EXPECT_EQ(special, m_Data->ActiveLevelKey->ToUTF8());
    EXPECT_EQ(m_Data->FindLevelRecord(Text(special).Get()).Get(), m_Challenges->level.Get());
    EXPECT_EQ(GameNames::RunEnd::kSpecialRecordArea, m_Data->AreaIndex);
    for (int32_t k = 0; k < 4; ++k)
        m_Challenges->scoreTierReached[k] = m_Challenges->secondTierReached[k] = m_Challenges->challengeDone[k] = true;
    // If the run's twelve flags were counted, this would be 47 and the check below would open the
    // unlock at 40.
    EXPECT_EQ(35, m_Challenges->GetProjectedCount());
    EXPECT_EQ("", m_Challenges->CheckLevelChallenges()->key->ToUTF8());
    EXPECT_FALSE(GetReviewPromptRequests().empty());
    m_Challenges->SaveChallengeProgress();
    scenes.PopIntegratingScene();
    scenes.RemoveScene(scene);
    // The area's regular level that shares the defaults is the one the flags could land on by
    // mistake, so its keys are checked beside the special level's.
    const std::string last = GameDataManager::LevelKey(GameNames::RunEnd::kSpecialRecordArea, GameNames::RunEnd::kSpecialRecordLevel).c_str();
    for (int32_t flag = 0; flag < GameDataManager::kFlagsPerLevel; ++flag)
    {
        EXPECT_EQ(1, CloudPrefs::GetInt(Text(special + GameDataManager::FlagSuffix(flag)).Get())) << flag;
        EXPECT_EQ(0, CloudPrefs::GetInt(Text(last + GameDataManager::FlagSuffix(flag).c_str()).Get())) << flag;
    }
    EXPECT_EQ(35, GameDataManager::CountCompletedChallenges());
    // The save did not open the first unlock either.
    EXPECT_EQ(0, CloudPrefs::GetInt(Text(GameNames::Progress::kUnlockArea2).Get()));
}
}
