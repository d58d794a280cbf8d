// ResultsScreen: the level panel that shows a level's details in the level menu and, at the end
// of a run inside the level, the run's results. ShowResults fills the title, the saved best, the
// four challenge texts and marks and the two goal tracks (a label naming the next threshold and
// four medals for the tiers reached). FinishRun submits the score, counts the best and score
// labels up, stores the level's finished flag (and its area's key), saves the challenge progress
// and reveals, one step at a time with sounds, the medals and challenges the run newly reached.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
class String;
}
namespace VornaEngine
{
class GameObject;
}
class ChallengeManager;
class LevelRecord;
class ScoreManager;
class UIButton;
class UILabel;
class UITweenBase;

class ResultsScreen : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ResultsScreen, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kTierCount = 4;
    // The thirteen flags FinishRun compares: the finished flag, B1–B4, A1–A4, C1–C4.
    static constexpr int32_t kComparedFlags = 13;

    void Construct();
    // Finds the panel's parts by name (the score label may be missing) and reads the saved best;
    // inside a level also the rider's score and challenge managers.
    void SetUp();
    // SetUp runs before any Start, so the UI manager's start can show a level on the panel.
    void Awake() { SetUp(); }
    void ShowResults(System::String* key, bool withChallenges);
    void FinishRun();
    // Cycle a goal label through the thresholds without touching the medals; nothing once all
    // four tiers are reached.
    void ShowNextStat();
    void ShowNextScoreStat();
    void StartLevel();

    // step 0 clears the track; 1–4 reach that tier (animated: the medal's tween plays and the
    // medal is revealed; instant: the medal is scaled to 1).
    void SetScoreTierTrack(int32_t step, bool animated);
    void SetSecondTierTrack(int32_t step, bool animated);
    void RevealObject(VornaEngine::GameObject* object);

    Managed::Enumerator CountUpBest();
    Managed::Enumerator CountUpScore();
    // changed: twelve bools, B1–B4, A1–A4, C1–C4.
    Managed::Enumerator RevealProgress(System::Array* changed);

    // --- Found by SetUp ---
    Managed::Ref<UILabel> titleLabel;
    Managed::Ref<UILabel> bestLabel;
    Managed::Ref<UILabel> scoreLabel;
    Managed::Ref<UIButton> bestButton;
    Managed::Ref<UITweenBase> bestTween;
    // UITweenBase[4] each.
    Managed::Ref<System::Array> scoreMedalTweens;
    Managed::Ref<System::Array> secondMedalTweens;
    // UISprite[4].
    Managed::Ref<System::Array> challengeSprites;
    Managed::Ref<UILabel> goalLabelA;
    Managed::Ref<UILabel> goalLabelB;
    // UILabel[4].
    Managed::Ref<System::Array> challengeLabels;
    Managed::Ref<ScoreManager> scoreManager;
    Managed::Ref<ChallengeManager> challenges;
    // --- Set in the scene ---
    // AudioSource[4]: one per reveal group, the fourth also for the challenges.
    Managed::Ref<System::Array> revealSounds;
    // GameObject[4] each.
    Managed::Ref<System::Array> scoreMedals;
    Managed::Ref<System::Array> secondMedals;
    Managed::Ref<System::Array> challengeMarks;
    // --- State ---
    Managed::Ref<LevelRecord> levelRecord;
    Managed::Ref<System::String> levelKey;
    int32_t bestScore;
    float revealStepDelay;
    // The threshold (1–4) a goal label names next; 0 once all four are reached.
    int32_t goalStepA;
    int32_t goalStepB;

private:
    struct Track;
    Track ScoreTrack();
    Track SecondTrack();
    void SetTierTrack(const Track& track, int32_t step, bool animated);
    static void ShowNextGoal(const Track& track);
    void LayOutChallengeLabels();
    void SetBestText(int32_t value);
    void PlayRevealSound(int32_t index);
    int32_t RunScore();
};
