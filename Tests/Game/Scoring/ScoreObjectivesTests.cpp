/*
 * Drives the score manager through runs on the shared scoring rig and checks what it reports,
 * stores, shows and marks as done. A case edits the current level's challenge records first, then
 * calls Setup, which fills the manager's own arrays from them. It then either begins tricks and
 * runs frames, or sets the score fields by hand and calls SubmitHighScore or CheckObjectives
 * directly. Results are read back from the challenge manager, the HUD labels, the stored
 * preferences and the recorded Game Center session. Challenge() counts objectives from 1, while
 * the managers' arrays count the same objectives from 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Services/GameCenterBinding.h"
#include "Platform/GameServices/GameCenterService.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Game/Scoring/ScoringTestRig.h"
#include "Tests/Game/UI/HudLabelsForTests.h"
#include "UIToolkit/Internal/Localization.h"

using Managed::Ref;

namespace
{
class ScoreObjectivesTest : public ScoringTest
{
protected:
    // Reads the preference itself and not m_Score->bestScore, so a case can check the stored and
    // the in-memory best separately. A level nothing was stored for reads as 0.
    int32_t StoredBest(const char* levelKey)
    {
        return CloudPrefs::GetInt(Text(std::string(levelKey) + GameNames::Scoring::kBestScoreSuffix).Get());
    }
    // Kinds of objectives 1–4, then the set-up again.
    void SetKinds(std::initializer_list<int32_t> kinds)
    {
        // The list is matched to the objectives by position, so it may hold at most four kinds; a
        // shorter one leaves the later objectives' kinds as they were.
        int32_t k = 1;
        for (int32_t kind : kinds)
            Challenge(k++).type = kind;
        // Setup has to follow the edits, because it is what carries the records' kinds over into
        // objectiveKinds.
        m_Score->Setup();
    }
};

TEST_F(ScoreObjectivesTest, ARunAboveTheBestIsReportedAndStoredUnlessAModifierIsOn)
{
    using GameNames::Scoring::kModifierKeys;
    // This setting outlives the case; TearDown puts it back to -1.
    GameCenterBinding::SetPlatformForTests(8);
    struct Case
    {
        int32_t runScore;
        const char* modifier;
        bool submits;
    };
    // A score equal to the best is no improvement, and 5001 is held back by each of the four
    // modifiers in turn. The submitting case must stay last: the checks after the loop read the
    // session and the notice it leaves behind.
    const Case cases[] = {
        {5000, nullptr, false}, {5001, kModifierKeys[0], false}, {5001, kModifierKeys[1], false},
        {5001, kModifierKeys[2], false}, {5001, kModifierKeys[3], false}, {5001, nullptr, true},
    };
    for (const Case& test : cases)
    {
        // Session and notices are emptied on each pass, so the counts below are those of one
        // submission.
        ResetGameCenterSession();
        ClearNotices();
        // Writing the preference and running Setup again brings both copies of the best back to
        // 5000, whatever the pass before did.
        CloudPrefs::SetInt(Text(std::string(kLevelKey) + GameNames::Scoring::kBestScoreSuffix).Get(), 5000);
        m_Score->Setup();
        ASSERT_EQ(5000, m_Score->bestScore);
        // The comparison is between pointers, which works because test.modifier is taken from this
        // same array; with nullptr no key matches and all four are written as 0.
        for (const char* key : kModifierKeys)
            VornaEngine::PlayerPrefs::SetIntChecked(Text(key).Get(), key == test.modifier ? 1 : 0);
        m_Score->runScore = test.runScore;
        m_Score->SubmitHighScore();
        const std::string label = std::to_string(test.runScore) + (test.modifier ? test.modifier : "");
        EXPECT_EQ(test.submits ? 5001 : 5000, StoredBest(kLevelKey)) << label;
        EXPECT_EQ(test.submits ? 5001 : 5000, m_Score->bestScore) << label;
        EXPECT_EQ(test.submits ? 1u : 0u, GetGameCenterRecord().scores.size()) << label;
        EXPECT_EQ(test.submits ? 1u : 0u, NoticeCount()) << label;
    }
    ASSERT_EQ(1u, GetGameCenterRecord().scores.size());
    // The leaderboard is the level key without its four-character prefix; the score goes as 64 bits.
    EXPECT_EQ("1_2", GetGameCenterRecord().scores[0].first);
    EXPECT_EQ(int64_t(5001), GetGameCenterRecord().scores[0].second);
    // The new-best notice shows after its 0.4 s of real time, in upper case.
    RunFrames(1);
    // One frame brings the clock 0.25 s on, short of the delay; the second makes it 0.5 s and the
    // text appears.
    EXPECT_EQ("", LabelText(m_UI->noticeLabel.Get()));
    RunFrames(1);
    EXPECT_EQ("NEW BEST SCORE!", LabelText(m_UI->noticeLabel.Get()));
    // A second run in the scene is compared with the new best.
    m_Score->SubmitHighScore();
    // The run score is still 5001 and so is the best now, so the strict comparison fails and the
    // count stays at 1.
    EXPECT_EQ(1u, GetGameCenterRecord().scores.size());
}

TEST_F(ScoreObjectivesTest, ALevelKeyTooShortForALeaderboardReportsAndStoresNothing)
{
    GameCenterBinding::SetPlatformForTests(8);
    for (const char* key : {"lvl", ""})
    {
        // A score of 900 over a best of 0 would qualify, so the key alone decides here. The best
        // is set by hand because Setup isn't run for these keys.
        m_Data->ActiveLevelKey = Text(key);
        m_Score->runScore = 900;
        m_Score->bestScore = 0;
        EXPECT_NO_THROW(m_Score->SubmitHighScore()) << key;
        EXPECT_EQ(0, StoredBest(key)) << key;
        EXPECT_EQ(0, m_Score->bestScore) << key;
    }
    m_Data->ActiveLevelKey = nullptr;
    EXPECT_NO_THROW(m_Score->SubmitHighScore());
    // Four characters are a prefix with an empty leaderboard name.
    m_Data->ActiveLevelKey = Text("lvl_");
    m_Score->SubmitHighScore();
    // The session isn't reset between the calls of this case, so a count of 1 also shows that the
    // short, empty and null keys reported nothing.
    ASSERT_EQ(1u, GetGameCenterRecord().scores.size());
    EXPECT_EQ("", GetGameCenterRecord().scores[0].first);
    EXPECT_EQ(1u, NoticeCount());
}

TEST_F(ScoreObjectivesTest, ASpecialLevelsKeyNamesALeaderboardOfItsOwn)
{
    GameCenterBinding::SetPlatformForTests(8);
    m_Data->ActiveLevelKey = Text("special_level1");
    m_Score->runScore = 900;
    m_Score->bestScore = 0;
    m_Score->SubmitHighScore();
    ASSERT_EQ(1u, GetGameCenterRecord().scores.size());
    // The key goes out whole; dropping four characters as for ordinary levels would give
    // "ial_level1".
    EXPECT_EQ("special_level1", GetGameCenterRecord().scores[0].first);
    EXPECT_EQ(900, StoredBest("special_level1"));
}

TEST_F(ScoreObjectivesTest, SetupTakesTheKindsAndTheHeldTrickOfTheLevelsObjectives)
{
    // Both objectives name a trick, but only the one of kind 5 takes it over: objective 2 is of
    // kind 3, so its 44 is ignored and its trick type stays 0.
    Challenge(1).trickId = 20;
    Challenge(2).trickId = 44;
    SetKinds({5, 3, 0, 0});
    const int32_t kinds[] = {5, 3, 0, 0};
    const int32_t trickTypes[] = {20, 0, 0, 0};
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(kinds[k], m_Score->objectiveKinds->At<int32_t>(k)) << k;
        EXPECT_EQ(trickTypes[k], m_Score->objectiveTrickTypes[k]) << k;
    }
    // Objective 2 shows the running combo's trick count in its term's text.
    Localization::Set(Text("English").Get(), Text(GameNames::UIManager::kObjectiveCountTerm).Get(), Text("Tricks: #").Get());
    // Two tricks begun in the air belong to one running combo, and its count of 2 takes the place
    // of the # in the term.
    m_Score->BeginTrick(Trick(5, 1000).Get());
    m_Score->BeginTrick(Trick(6, 1000).Get());
    RunFrames(1);
    EXPECT_EQ("Tricks: 2", LabelText(m_UI->objectiveLabel.Get()));
    EXPECT_TRUE(m_Score->objectiveCountShown);
    // Landing and running three frames ends the combo, which empties the label and drops the flag.
    SetGrounded(true);
    RunFrames(3);
    EXPECT_EQ("", LabelText(m_UI->objectiveLabel.Get()));
    EXPECT_FALSE(m_Score->objectiveCountShown);

    // Objectives taken in order: the chain counts only once objective 1 was completed before the
    // run; until then the label stays empty.
    m_Data->ObjectivesEnabled = true;
    for (bool firstStored : {false, true})
    {
        m_Challenges->challengeStored[0] = firstStored;
        // Each pass takes off again and lands at its end, so the second pass counts its own two
        // tricks and doesn't add to those of the first.
        SetGrounded(false);
        m_Score->BeginTrick(Trick(5, 1000).Get());
        m_Score->BeginTrick(Trick(6, 1000).Get());
        RunFrames(1);
        EXPECT_EQ(firstStored ? "Tricks: 2" : "", LabelText(m_UI->objectiveLabel.Get())) << firstStored;
        EXPECT_EQ(firstStored, m_Score->objectiveCountShown) << firstStored;
        SetGrounded(true);
        RunFrames(3);
    }
    m_Data->ObjectivesEnabled = false;
    m_Challenges->challengeStored[0] = false;

    // Without a level record every kind is 0; a record with an empty slot fails the set-up.
    m_Data->CurrentLevelData = nullptr;
    m_Score->Setup();
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(0, m_Score->objectiveKinds->At<int32_t>(k));
    // The record was dropped above, so the level is made current again before one of its slots is
    // emptied; index 2 is objective 3.
    m_Data->SetCurrentLevel(Text(kLevelKey).Get());
    m_Data->CurrentLevelData->challenges->SetRef(2, nullptr);
    EXPECT_THROW(m_Score->Setup(), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(ScoreObjectivesTest, AHeldTrickObjectiveCountsItsTimeUntilMetAndClearsItsLabelTheFrameAfter)
{
    // The threshold of 100 s is far out of reach, so the objective stays unmet and keeps timing.
    Challenge(1).trickId = 20;
    Challenge(1).timeThreshold = 100.0f;
    SetKinds({5, 0, 0, 0});
    Ref<TrickInfo> timed = Trick(20, 3000, 1);
    m_Score->BeginTimedTrick(timed.Get());
    // Four frames of 0.25 s make exactly 1.0 s, shown with one decimal.
    RunFrames(4);
    EXPECT_EQ(1.0f, m_Score->objectiveTimers[0]);
    EXPECT_EQ("1.0", LabelText(m_UI->objectiveLabel.Get()));
    m_Score->EndTimedTrick();
    // Ending the trick leaves the text alone; the next frame's update clears it.
    EXPECT_EQ("1.0", LabelText(m_UI->objectiveLabel.Get()));
    RunFrames(1);
    EXPECT_EQ("", LabelText(m_UI->objectiveLabel.Get()));
    EXPECT_FALSE(m_Score->objectiveTimeShown);

    // Met during the run or completed before it: no time and no label.
    struct Case
    {
        bool metInRun;
        bool storedBefore;
    };
    for (const Case& test : {Case {true, false}, Case {false, true}})
    {
        // Both flags are written on every pass, so the first pass's "met" doesn't carry over and
        // hide the effect of "stored". The timer still holds time from the part above and is
        // zeroed for the same reason.
        m_Challenges->challengeDone[0] = test.metInRun;
        m_Challenges->challengeStored[0] = test.storedBefore;
        m_Score->objectiveTimers[0] = 0.0f;
        m_Score->BeginTimedTrick(timed.Get());
        RunFrames(4);
        EXPECT_EQ(0.0f, m_Score->objectiveTimers[0]);
        EXPECT_EQ("", LabelText(m_UI->objectiveLabel.Get()));
        m_Score->EndTimedTrick();
    }
}

TEST_F(ScoreObjectivesTest, WithObjectivesEnabledEachWaitsForThePreviousOneAndTheTiersForTheFourth)
{
    // Objective 1 and 2 are met by any combo of at least one trick; the tiers by any score.
    for (int32_t k = 1; k <= 4; ++k)
    {
        Challenge(k).type = LevelChallenge::kValue;
        Challenge(k).threshold = 1.0f;
    }
    SetKinds({3, 3, 3, 3});
    Ref<AchievementGoal> goal = Managed::New<AchievementGoal>();
    goal->achievementId = Text("bmx.any");
    // The three sequences share one empty list, so the goal asks for no tricks at all.
    goal->comboA = goal->comboB = goal->comboC = Managed::New<ComboRecord::List>();
    AchievementService::s_Instance->goals = System::Array::NewOf<Ref<AchievementGoal>>(1);
    AchievementService::s_Instance->goals->SetRef(0, goal.Get());
    m_Data->ObjectivesEnabled = true;
    m_Rider->IsRiding = true;
    m_Rider->InZoneA = true;
    m_Rider->StateFlag39 = true;
    m_Challenges->inZone = true;
    m_Challenges->zoneIndex = 2;

    // Closed records of no combo match the empty sequences only when the check runs.
    m_Score->trickCount = 2;
    // Two tricks satisfy the threshold of 1 for every objective, yet only the first is judged:
    // being met in this same call doesn't open the next one, as challengeStored[0] is still false.
    m_Score->CheckObjectives();
    EXPECT_TRUE(m_Challenges->challengeDone[0]);
    EXPECT_FALSE(m_Challenges->challengeDone[1]);
    EXPECT_TRUE(AchievementService::s_Instance->earnedIds.empty());
    EXPECT_TRUE(m_Rider->ObjectivesStarted);
    // The walk ended before the zone reset and the rider's flags.
    EXPECT_EQ(2, m_Challenges->zoneIndex);
    EXPECT_TRUE(m_Rider->InZoneA);

    // Every objective stored before the run: all four are judged, then the zone, the achievements
    // and the tiers.
    m_Data->CurrentLevelData->scoreTiers->At<int32_t>(0) = 10;
    for (int32_t k = 0; k < 4; ++k)
        m_Challenges->challengeStored[k] = true;
    // 100 points lie well over the first tier's 10, so the tier depends only on the walk getting
    // past the fourth objective.
    m_Score->comboPoints = 100.0f;
    m_Score->CheckObjectives();
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_TRUE(m_Challenges->challengeDone[k]) << k;
    EXPECT_EQ(ChallengeManager::kNoZone, m_Challenges->zoneIndex);
    EXPECT_FALSE(m_Challenges->inZone);
    EXPECT_FALSE(m_Rider->InZoneA);
    EXPECT_FALSE(m_Rider->StateFlag39);
    EXPECT_EQ(1u, AchievementService::s_Instance->earnedIds.size());
    EXPECT_TRUE(m_Challenges->scoreTierReached[0]);
}

TEST_F(ScoreObjectivesTest, ABankedComboIsJudgedOnlyWhileTheRiderRides)
{
    Challenge(1).threshold = 1.0f;
    SetKinds({3, 0, 0, 0});
    // The pass without riding must come first: challengeDone and ObjectivesStarted aren't cleared
    // between passes, so once set they would spoil the false case.
    for (bool riding : {false, true})
    {
        m_Rider->IsRiding = riding;
        m_Score->BeginTrick(Trick(5, 1000).Get());
        // Three frames on the ground bank the one-trick combo; the rider is lifted again
        // afterwards for the next pass.
        SetGrounded(true);
        RunFrames(3);
        SetGrounded(false);
        EXPECT_EQ(riding, m_Challenges->challengeDone[0]) << riding;
        EXPECT_EQ(riding, m_Rider->ObjectivesStarted) << riding;
    }
}
}
