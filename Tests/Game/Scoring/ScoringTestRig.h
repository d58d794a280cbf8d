// The scoring tests' level: a UI object carrying the UI manager, and the rider object with its
// rider state (switched off, so the cases set its flags), score and challenge managers; a game
// data manager over sixty default records with level "lvl_1_2" current, its four challenges of
// kind 0; an achievement service without goals; a mirror, preferences and game-services session
// of the case's own. Each frame runs the player loop and its end of frame on a clock that
// advances 0.25 s.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/LevelChallenge.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/UI/UIController.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Tests/Game/TestPreferences.h"

class GameObject;
class PauseController;

class ScoringTest : public testing::Test
{
protected:
    static constexpr float kFrame = 0.25f;
    static constexpr const char* kLevelKey = "lvl_1_2";

    void SetUp() override;
    void TearDown() override;
    void RunFrames(int count);

    // A trick record of the type with the points, kind (0, 1 timed, 2 held) and category.
    static Managed::Ref<TrickInfo> Trick(int32_t type, int32_t points, int32_t timedKind = 0, int32_t category = 0);
    static Managed::Ref<System::String> Text(const std::string& text);
    // Challenge k (1–4) of the current level.
    LevelChallenge& Challenge(int32_t number);
    // The rider on the ground (both wheel contacts touching) or in the air.
    void SetGrounded(bool grounded);
    int32_t Counter(int32_t index) { return m_Score->GetCounter(index); }
    // The notices asked for: the one in flight and the queued ones.
    size_t NoticeCount() const { return (m_UI->noticeShowing ? 1u : 0u) + m_Data->PendingNotices.size(); }
    // Frees the notice slot and empties the queue.
    void ClearNotices();
    // The special levels' records (the last area's last level's numbers, four challenges of kind
    // 0), registered under their scenes' names.
    void AddSpecialLevels();
    // The run menu's pause controller with its three tinted buttons; its object stays inactive,
    // so only the highlights run. The next button has no collider and reads as disabled.
    void AttachRunMenu();

    UIController* m_UI = nullptr;
    PauseController* m_Pause = nullptr;
    RiderController* m_Rider = nullptr;
    ScoreManager* m_Score = nullptr;
    ChallengeManager* m_Challenges = nullptr;
    Managed::Ref<GameDataManager> m_Data;
    TestPreferences m_Preferences;

private:
    std::vector<GameObject*> m_Objects;
};
