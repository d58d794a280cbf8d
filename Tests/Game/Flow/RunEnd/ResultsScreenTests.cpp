// The results panel: the level's details with its goal tracks, marks and challenge column; the
// run's close with the score submitted, the count-ups, the finished flag and area key, and the
// reveals of what the run newly reached.
#include <gtest/gtest.h>

#include <string>

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "Tests/Game/Flow/RunEnd/RunEndTestRig.h"
#include "UIToolkit/Internal/Localization.h"

namespace
{
class ResultsScreenTest : public RunEndTest
{
protected:
    void Show(bool withChallenges = false) { m_Results->ShowResults(Text(kLevelKey).Get(), withChallenges); }
    std::string GoalA() const { return TextOf(m_Results->goalLabelA.Get()); }
    std::string GoalB() const { return TextOf(m_Results->goalLabelB.Get()); }
    void Translate(const char* term, const char* text) { Localization::Set(Text("English").Get(), Text(term).Get(), Text(text).Get()); }
    // The run scores this much and the saved best is best.
    void ScoreRun(int32_t score, int32_t best)
    {
        SetFlag(Key(GameNames::Scoring::kBestScoreSuffix), best);
        m_Score->bestScore = best;
        m_Score->runScore = score;
    }
};

TEST_F(ResultsScreenTest, SetUpFindsThePanelsPartsAndTheRidersManagers)
{
    EXPECT_NE(nullptr, m_Results->titleLabel.Get());
    EXPECT_NE(nullptr, m_Results->scoreLabel.Get());
    EXPECT_NE(nullptr, m_Results->bestTween.Get());
    EXPECT_EQ(4, m_Results->challengeLabels->GetLength());
    EXPECT_EQ(m_Score, m_Results->scoreManager.Get());
    EXPECT_EQ(m_Challenges, m_Results->challenges.Get());
}

TEST_F(ResultsScreenTest, WithNoTierReachedBothLabelsNameTheFirstThresholdAndNoMedalShows)
{
    Translate(RunEnd::kScoreGoalTerm, "Score");
    Translate(RunEnd::kSecondGoalTerm, "Combo");
    Show();
    EXPECT_EQ("Score 1/4: 100", GoalA());
    EXPECT_EQ("Combo 1/4: 10", GoalB());
    EXPECT_EQ(1, m_Results->goalStepA);
    EXPECT_EQ(1, m_Results->goalStepB);
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_EQ(0.0f, MedalScale(m_Results->scoreMedalTweens.Get(), k));
        EXPECT_EQ(0.0f, MedalScale(m_Results->secondMedalTweens.Get(), k));
    }
}

TEST_F(ResultsScreenTest, AFullRowShowsTheBareTermAndItsStatStepDoesNothingWhileAPartRowCycles)
{
    Translate(RunEnd::kScoreGoalTerm, "Score");
    for (int32_t k = 0; k < 4; ++k)
        SetFlag(Key(GameDataManager::FlagSuffix(k).c_str()), 1);
    SetFlag(Key(GameDataManager::FlagSuffix(4).c_str()), 1);
    SetFlag(Key(GameDataManager::FlagSuffix(5).c_str()), 1);
    Show();
    EXPECT_EQ("Score", GoalA());
    EXPECT_EQ(0, m_Results->goalStepA);
    m_Results->ShowNextScoreStat();
    EXPECT_EQ("Score", GoalA());
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(1.0f, MedalScale(m_Results->scoreMedalTweens.Get(), k));
    EXPECT_EQ(1.0f, MedalScale(m_Results->secondMedalTweens.Get(), 1));
    EXPECT_EQ(0.0f, MedalScale(m_Results->secondMedalTweens.Get(), 2));
    EXPECT_EQ(" 3/4: 30", GoalB());
    m_Results->ShowNextStat();
    EXPECT_EQ(" 4/4: 40", GoalB());
    m_Results->ShowNextStat();
    EXPECT_EQ(" 1/4: 10", GoalB()) << "after the fourth threshold the first one again";
    EXPECT_EQ(1, m_Results->goalStepB);
    EXPECT_EQ(0.0f, MedalScale(m_Results->secondMedalTweens.Get(), 2)) << "cycling leaves the medals";
}

// The goal buttons can be pressed before any level is shown (the level list's panel opens
// empty): they change nothing then.
TEST_F(ResultsScreenTest, TheStatStepsBeforeAnyLevelIsShownDoNothing)
{
    const std::string before = GoalB();
    m_Results->ShowNextStat();
    m_Results->ShowNextScoreStat();
    EXPECT_EQ(before, GoalB());
    EXPECT_EQ(nullptr, m_Results->levelRecord.Get());
}

TEST_F(ResultsScreenTest, TheTitleBestAndMarksComeFromTheTermsAndTheSavedFlags)
{
    Translate("level_1_2_title", "Набережная é");
    Translate(RunEnd::kBestTerm, "Best: {score} pts");
    SetFlag(Key(GameNames::Scoring::kBestScoreSuffix), 4321);
    const int32_t marks[] = {1, 0, 5, 1};
    for (int32_t k = 0; k < 4; ++k)
    {
        SetFlag(Key(GameDataManager::FlagSuffix(8 + k).c_str()), marks[k]);
        static_cast<UISprite*>(m_Results->challengeSprites->GetRef(k))->SetSpriteName(Text("before").Get());
    }
    Show();
    EXPECT_EQ("НАБЕРЕЖНАЯ É", TextOf(m_Results->titleLabel.Get()));
    EXPECT_EQ("Best: 4321 pts", TextOf(m_Results->bestLabel.Get()));
    const char* expected[] = {RunEnd::kMarkDoneSprite, RunEnd::kMarkOpenSprite, "before", RunEnd::kMarkDoneSprite};
    for (int32_t k = 0; k < 4; ++k)
        EXPECT_EQ(expected[k], System::String::ToUTF8(static_cast<UISprite*>(m_Results->challengeSprites->GetRef(k))->GetSpriteName().Get()))
            << "mark " << k + 1 << ": other values leave the sprite";
    EXPECT_EQ(m_Data->CurrentLevelData.Get(), m_Results->levelRecord.Get());
}

TEST_F(ResultsScreenTest, ChallengeLabelsShareTheSpareHeightAndStack35Apart)
{
    Translate("challenge_1_2_1", "Land a trick");
    Show(true);
    EXPECT_EQ("Land a trick", TextOf(static_cast<UILabel*>(m_Results->challengeLabels->GetRef(0))));
    int32_t total = 0;
    for (int32_t k = 0; k < 4; ++k)
        total += static_cast<UILabel*>(m_Results->challengeLabels->GetRef(k))->GetHeight();
    EXPECT_GE(total, 310 - 3) << "the printed heights and the spare (310 - sum) / 4 fill the column, less the rounding";
    EXPECT_LE(total, 310);
    for (int32_t k = 1; k < 4; ++k)
    {
        UILabel* previous = static_cast<UILabel*>(m_Results->challengeLabels->GetRef(k - 1));
        UILabel* label = static_cast<UILabel*>(m_Results->challengeLabels->GetRef(k));
        EXPECT_FLOAT_EQ(previous->GetTransform()->GetLocalPosition().y - float(previous->GetHeight()) - 35.0f,
                        label->GetTransform()->GetLocalPosition().y)
            << k;
    }
}

TEST_F(ResultsScreenTest, AnUnknownKeyIsLoggedAndLeavesTheTexts)
{
    Show();
    m_Results->titleLabel->SetText(Text("kept").Get());
    m_Results->ShowResults(Text("lvl_9_9").Get(), true);
    EXPECT_EQ("kept", TextOf(m_Results->titleLabel.Get()));
    ASSERT_FALSE(RunEndLog().empty());
    EXPECT_EQ(std::string(RunEnd::kUnknownLevel) + "lvl_9_9", RunEndLog().back());
}

TEST_F(ResultsScreenTest, ARunBelowTheBestCountsOnlyTheScoreInTwoPhysicsStepsPerStep)
{
    Translate(RunEnd::kBestTerm, "{score}");
    ScoreRun(1200, 5000);
    Show();
    m_Results->FinishRun();
    EXPECT_EQ("5000", TextOf(m_Results->bestLabel.Get()));
    RunFrames(1);
    const int32_t early = std::stoi(TextOf(m_Results->scoreLabel.Get()));
    EXPECT_EQ(0, early % 10) << "int(n / 120 × 1200)";
    EXPECT_LT(early, 200);
    // 120 steps two 0.02 s physics steps apart take 4.8 s.
    RunFrames(17);
    EXPECT_LT(std::stoi(TextOf(m_Results->scoreLabel.Get())), 1200);
    RunFrames(3);
    EXPECT_EQ("1200", TextOf(m_Results->scoreLabel.Get()));
    EXPECT_EQ("5000", TextOf(m_Results->bestLabel.Get())) << "the best label stays";
    EXPECT_FLOAT_EQ(0.9f, m_Results->bestButton->GetNormalColor().r) << "no highlight";
}

TEST_F(ResultsScreenTest, ANewBestHighlightsAndCountsTheBestLabelUp)
{
    Translate(RunEnd::kBestTerm, "Best {score}");
    ScoreRun(600, 100);
    Show();
    m_Results->FinishRun();
    EXPECT_FLOAT_EQ(0.4f, m_Results->bestButton->GetNormalColor().r);
    EXPECT_TRUE(m_Results->bestTween->GetEnabled());
    RunFrames(24);
    EXPECT_EQ("Best 600", TextOf(m_Results->bestLabel.Get()));
    EXPECT_EQ("600", TextOf(m_Results->scoreLabel.Get()));
    EXPECT_EQ(600, Flag(Key(GameNames::Scoring::kBestScoreSuffix))) << "the score manager stored the new best";
}

TEST_F(ResultsScreenTest, AResultsOffSwitchStopsAfterTheSubmission)
{
    Show();
    ScoreRun(600, 100);
    VornaEngine::PlayerPrefs::SetIntChecked(Text(RunEnd::kResultsOffKeys[1]).Get(), 1);
    m_Results->FinishRun();
    RunFrames(24);
    EXPECT_EQ("", TextOf(m_Results->scoreLabel.Get()));
    EXPECT_EQ(0, Flag(Key(RunEnd::kFinishedSuffix)));
}

TEST_F(ResultsScreenTest, NothingNewRevealsNothing)
{
    Show();
    ScoreRun(50, 100);
    m_Results->FinishRun();
    RunFrames(24);
    for (System::Array* objects : {m_Results->scoreMedals.Get(), m_Results->secondMedals.Get(), m_Results->challengeMarks.Get()})
        for (int32_t k = 0; k < 4; ++k)
            EXPECT_FALSE(At(objects, k).GetActiveSelf());
}

TEST_F(ResultsScreenTest, NewTiersAndChallengesAreRevealedOneStepApartInGroupOrder)
{
    Show();
    ScoreRun(50, 100);
    // The run reached score tier 2, second tier 2 and challenge 3; challenge 1 was saved before.
    SetFlag(Key(GameDataManager::FlagSuffix(8).c_str()), 1);
    m_Challenges->scoreTierReached[1] = true;
    m_Challenges->secondTierReached[1] = true;
    m_Challenges->challengeDone[0] = true;
    m_Challenges->challengeDone[2] = true;
    m_Results->FinishRun();
    EXPECT_EQ(1, Flag(Key(GameDataManager::FlagSuffix(1).c_str()))) << "the progress is saved at once";
    EXPECT_FALSE(At(m_Results->scoreMedals.Get(), 1).GetActiveSelf());
    RunFrames(2);
    EXPECT_TRUE(At(m_Results->scoreMedals.Get(), 1).GetActiveSelf()) << "group 2 after 0.5 s";
    EXPECT_TRUE(At(m_Results->secondMedals.Get(), 1).GetActiveSelf());
    EXPECT_FALSE(At(m_Results->challengeMarks.Get(), 2).GetActiveSelf());
    EXPECT_EQ(3, m_Results->goalStepA);
    RunFrames(2);
    EXPECT_TRUE(At(m_Results->challengeMarks.Get(), 2).GetActiveSelf()) << "challenge 3 one step later";
    EXPECT_EQ(RunEnd::kMarkDoneSprite, System::String::ToUTF8(static_cast<UISprite*>(m_Results->challengeSprites->GetRef(2))->GetSpriteName().Get()));
    EXPECT_FALSE(At(m_Results->challengeMarks.Get(), 0).GetActiveSelf()) << "a flag already saved is not new";
    for (int32_t k : {0, 2, 3})
        EXPECT_FALSE(At(m_Results->scoreMedals.Get(), k).GetActiveSelf());
}

// A special level's run (its record on the last area's numbers) stores under its own key alone.
TEST_F(ResultsScreenTest, AFinishedRunStoresTheFinishedFlagAndTheAreaKeyOfAreasOneToFour)
{
    AddSpecialLevels();
    struct Case
    {
        const char* key;
        bool areaKey;
    };
    for (const Case& c : {Case{"lvl_1_2", true}, Case{"lvl_4_10", true}, Case{"lvl_5_3", false}, Case{RunEnd::kSpecialScenes[1], false}})
    {
        CloudPrefs::DeleteAll();
        m_Data->ActiveLevelKey = Text(c.key);
        m_Results->ShowResults(Text(c.key).Get(), false);
        ASSERT_NE(nullptr, m_Results->levelRecord.Get()) << c.key;
        const int32_t area = m_Results->levelRecord->areaNumber;
        m_Results->FinishRun();
        EXPECT_EQ(1, Flag(std::string(c.key) + RunEnd::kFinishedSuffix)) << c.key;
        EXPECT_EQ(0, Flag(std::string("lvl_6_10") + RunEnd::kFinishedSuffix)) << c.key;
        for (int32_t a = 1; a <= 6; ++a)
            EXPECT_EQ(c.areaKey && a == area ? 1 : 0, Flag(RunEnd::kAreaKeyPrefix + std::to_string(a))) << c.key << " area " << a;
    }
}

TEST_F(ResultsScreenTest, StartLevelSelectsTheShownLevelThroughTheLoadingScene)
{
    m_Results->ShowResults(Text("lvl_2_3").Get(), false);
    m_Data->CurrentLevelData->sceneName = Text("level_2_3");
    m_Results->StartLevel();
    EXPECT_EQ("lvl_2_3", System::String::ToUTF8(m_Data->ActiveLevelKey.Get()));
    EXPECT_EQ("lvl_2_3", System::String::ToUTF8(m_Data->AuxLevelText.Get()));
    EXPECT_EQ("level_2_3", System::String::ToUTF8(m_Data->SelectedLevel.Get()));
}
}
