// The pause controller: the refusals of the pause and freeze paths and the time scale and ride
// hold each leaves, the one-shot menu choices, the attempts label and the retry button, the next
// level along the area's list and the special levels' chain, the highlights and the colliders'
// timing.
#include <string>
#include <vector>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/GameNames.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/Flow/Pause/PauseTestScene.h"
#include "Tests/Game/SceneCallHooks.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

namespace Names = GameNames::Pause;

namespace
{
using Loads = std::vector<std::string>;

std::string Utf8(System::String* text)
{
    return text == nullptr ? "<none>" : System::String::ToUTF8(text);
}

void SetAreaDone(int32_t area, int32_t value)
{
    CloudPrefs::SetInt(System::String::New(Names::kAreaKeyPrefix + std::to_string(area)).Get(), value);
}

class PauseControllerTest : public PauseTest
{
protected:
    void SetUp() override
    {
        PauseTest::SetUp();
        RunFrames(1);
        Ride();
    }
    float TimeScale() const { return VornaEngine::Time::GetTimeScale(); }
};

TEST_F(PauseControllerTest, PauseIsRefusedWhileStartingWaitingOrUnderAnOverlayAndRestartsTheAttemptOtherwise)
{
    struct Row
    {
        const char* name;
        bool starting, waiting;
        int32_t overlay;
        bool riding;
    };
    const Row refused[] = {
        {"starting", true, false, 0, true},
        {"waiting to start", false, true, 0, true},
        {"options open", false, false, 1, true},
        {"photo view open", false, false, 2, true},
        {"not riding", false, false, 0, false},
    };
    for (const Row& row : refused)
    {
        SCOPED_TRACE(row.name);
        Ride();
        m_Rider->IsStarting = row.starting;
        m_UI->waitingToStart = row.waiting;
        m_UI->overlayScreen = row.overlay;
        m_Rider->IsRiding = row.riding;
        VornaEngine::Time::SetTimeScale(0.5f);
        m_Pause->Pause();
        EXPECT_FALSE(m_Pause->paused);
        EXPECT_EQ(0.5f, TimeScale());
        EXPECT_EQ(0, m_UI->attempts);
    }
    Ride();
    m_Data->IsRideHeld = true;
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Pause->Pause();
    EXPECT_TRUE(m_Pause->paused);
    EXPECT_EQ(1.0f, TimeScale());
    EXPECT_FALSE(m_Data->IsRideHeld);
    EXPECT_EQ(1, m_UI->attempts);
    // The bike's restart takes the rider off the ride; unused assets are released.
    EXPECT_FALSE(m_Rider->IsRiding);
    EXPECT_EQ(scenehooks::s_Loads, (Loads{scenehooks::kUnloadEntry}));
    // The UI manager's reset for the new run follows at the end of the frame: the effect flag
    // comes back on.
    CurveAnimator& effect = *Managed::Cast<CurveAnimator>(m_UI->effectHost.Get());
    effect.set_MaterialToggle(false);
    RunFrames(1);
    EXPECT_TRUE(effect.get_MaterialToggle());
}

// The retry: refused, its choice is used up until the guards are cleared; taken, a second tap
// within its restart counts no other attempt, and the choices open again once the menu's buttons
// are hittable again (0.5 s of game time on).
TEST_F(PauseControllerTest, PauseNowSetsPausedEvenWhenItRefusesAndCountsOneAttemptPerRestart)
{
    m_UI->overlayScreen = 1;
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Pause->PauseNow();
    EXPECT_TRUE(m_Pause->paused);
    EXPECT_EQ(0.0f, TimeScale());
    EXPECT_EQ(0, m_UI->attempts);
    m_UI->overlayScreen = 0;
    m_Pause->PauseNow();
    EXPECT_EQ(0, m_UI->attempts);
    m_Pause->ClearGuards();
    m_Pause->rideContinued = true;
    m_Pause->PauseNow();
    EXPECT_EQ(0, m_UI->attempts);
    m_Pause->ClearGuards();
    m_Pause->PauseNow();
    EXPECT_EQ(1.0f, TimeScale());
    EXPECT_EQ(1, m_UI->attempts);
    // No release of assets on this path.
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    m_Pause->PauseNow();
    RunFrames(1);
    m_Pause->PauseNow();
    EXPECT_EQ(1, m_UI->attempts);
    RunFrames(6);
    EXPECT_FALSE(m_Pause->paused);
    m_Pause->PauseNow();
    EXPECT_EQ(2, m_UI->attempts);
}

TEST_F(PauseControllerTest, EachPathLeavesItsTimeScaleAndRideHold)
{
    struct Row
    {
        const char* name;
        void (PauseController::*path)();
        float timeScale;
        bool held;
    };
    const Row rows[] = {
        {"Pause", &PauseController::Pause, 1.0f, false},
        {"PauseNow", &PauseController::PauseNow, 1.0f, false},
        {"Resume", &PauseController::Resume, 0.0f, true},
        {"ResumeFromMenu", &PauseController::ResumeFromMenu, 0.0f, true},
        {"ContinueRide", &PauseController::ContinueRide, 1.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Pause->ClearGuards();
        Ride();
        // Each path starts from the other state.
        VornaEngine::Time::SetTimeScale(1.0f - row.timeScale);
        m_Data->IsRideHeld = !row.held;
        (m_Pause->*row.path)();
        EXPECT_EQ(row.timeScale, TimeScale());
        EXPECT_EQ(row.held, m_Data->IsRideHeld);
        m_UI->ClosePauseMenu(true, false);
    }
}

TEST_F(PauseControllerTest, ResumeAndPauseShutEachOtherOut)
{
    m_Pause->Resume();
    EXPECT_TRUE(m_Pause->resumed);
    EXPECT_TRUE(m_Data->IsRideHeld);
    m_Pause->Pause();
    EXPECT_FALSE(m_Pause->paused);
    m_Pause->ResumeFromMenu();
    EXPECT_FALSE(m_Pause->resumedFromMenu);
    m_Pause->ClearGuards();
    m_UI->ClosePauseMenu(true, false);
    Ride();
    m_Pause->ResumeFromMenu();
    EXPECT_TRUE(m_Pause->resumedFromMenu);
    EXPECT_EQ(1, m_UI->overlayScreen);
    m_Data->IsRideHeld = false;
    m_Pause->Resume();
    EXPECT_FALSE(m_Pause->resumed);
}

TEST_F(PauseControllerTest, ASecondQuitToTitleDoesNothing)
{
    m_Music->levelMusicPlaying = true;
    m_Pause->QuitToTitle();
    EXPECT_EQ(GameNames::Scenes::kTitle, Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(nullptr, m_Data->ActiveLevelKey.Get());
    EXPECT_FALSE(m_Music->levelMusicPlaying);
    // The UI's routines stop and it leaves through the loading scene 0.1 s of real time later.
    RunFrames(2);
    EXPECT_EQ(scenehooks::s_Loads, (Loads{GameNames::Scenes::kLoading}));
    m_Data->SelectedLevel = System::String::New("elsewhere");
    m_Music->levelMusicPlaying = true;
    m_Pause->QuitToTitle();
    RunFrames(2);
    EXPECT_EQ("elsewhere", Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_TRUE(m_Music->levelMusicPlaying);
    EXPECT_EQ(1u, scenehooks::s_Loads.size());
}

TEST_F(PauseControllerTest, TheMenuChoicesWaitForTheOverlayAndBlockEachOther)
{
    m_UI->overlayScreen = 1;
    m_Pause->GoToMenuScene();
    m_Pause->OpenSecondPanel();
    EXPECT_EQ("", Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(1, m_UI->overlayScreen);
    // Refused, the choice is still used up.
    m_UI->overlayScreen = 0;
    m_Pause->GoToMenuScene();
    EXPECT_EQ("", Utf8(m_Data->SelectedLevel.Get()));
    // Leaving to the menu blocked the photo view; with the guards cleared it opens and then blocks
    // the other choices.
    m_Pause->OpenSecondPanel();
    EXPECT_EQ(0, m_UI->overlayScreen);
    m_Pause->ClearGuards();
    m_Pause->OpenSecondPanel();
    EXPECT_EQ(2, m_UI->overlayScreen);
    m_UI->overlayScreen = 0;
    m_Pause->NextOrRetry();
    m_Pause->ContinueRide();
    m_Pause->GoToMenuScene();
    EXPECT_EQ("", Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_FALSE(m_Data->RestartPending);
    m_Pause->ClearGuards();
    m_Pause->GoToMenuScene();
    EXPECT_EQ(GameNames::Scenes::kLevelList, Utf8(m_Data->SelectedLevel.Get()));
}

TEST_F(PauseControllerTest, ObjectivesCountFiveAttemptsDownThenOfferTheRetry)
{
    m_Data->ObjectivesEnabled = true;
    const char* expected[] = {"Retry (5)", "Retry (4)", "Retry (3)", "Retry (2)", "Retry (1)"};
    for (int32_t count = 0; count < 5; ++count)
    {
        m_Pause->ShowAttempts(count);
        EXPECT_EQ(expected[count], NextLabelText());
        EXPECT_FALSE(m_Pause->retryLimitReached);
    }
    m_AttemptsPanel->staticWidgets = true;
    m_Pause->DisableNextButton();
    m_Pause->ShowAttempts(5);
    EXPECT_EQ("Retry", NextLabelText());
    EXPECT_TRUE(m_Pause->retryLimitReached);
    EXPECT_TRUE(m_NextButton->GetIsEnabled());
    EXPECT_FALSE(m_AttemptsPanel->staticWidgets);
    EXPECT_FALSE(m_NextLabel->GetGameObject()->GetComponent<LocalizedTerm>()->GetEnabled());
    // Each counted attempt refreshes the label.
    m_UI->attempts = 2;
    m_UI->CountAttempt();
    EXPECT_EQ("Retry (2)", NextLabelText());
    // A done area and a run without objectives show the next level; a done area whose list
    // has no level after this one (a training lesson's) goes on counting.
    SetAreaDone(2, 1);
    m_Pause->ShowAttempts(5);
    EXPECT_EQ("Next level", NextLabelText());
    EnterLevel(2, 11);
    m_Pause->DisableNextButton();
    m_Pause->ShowAttempts(3);
    EXPECT_EQ("Retry (2)", NextLabelText());
    EXPECT_FALSE(m_NextButton->GetIsEnabled());
    EnterLevel(2, 3);
    SetAreaDone(2, 0);
    m_Data->ObjectivesEnabled = false;
    m_Pause->ShowAttempts(7);
    EXPECT_EQ("Next level", NextLabelText());
    EXPECT_FALSE(m_Pause->retryLimitReached);
}

TEST_F(PauseControllerTest, TheRetryEndsTheRunFromTheMenuOnce)
{
    m_Data->ObjectivesEnabled = true;
    m_Pause->ShowAttempts(5);
    m_SidePanel->GetTransform()->SetPosition(VornaEngine::Vector3{kShownX, 0.0f, 0.0f});
    m_Pause->NextOrRetry();
    EXPECT_EQ("Next level", NextLabelText());
    EXPECT_FALSE(m_Pause->retryLimitReached);
    EXPECT_TRUE(m_Rider->IsStarting);
    EXPECT_TRUE(m_Rider->StartFromMenu);
    // The menu closed at once, the controls left hidden; the level stays.
    EXPECT_EQ(kHiddenX, SidePanelX());
    EXPECT_EQ("lvl_2_3", Utf8(m_Data->ActiveLevelKey.Get()));
}

TEST_F(PauseControllerTest, TheNextLevelFollowsTheAreasListAndTheLastGivesTheEmptyKey)
{
    m_Pause->NextOrRetry();
    EXPECT_EQ("lvl_2_4", Utf8(m_Data->ActiveLevelKey.Get()));
    EXPECT_EQ("lvl_2_3", Utf8(m_Data->AuxLevelText.Get()));
    EXPECT_TRUE(m_Data->RestartPending);
    EXPECT_EQ("scene_2_4", Utf8(m_Data->SelectedLevel.Get()));
    EXPECT_EQ(4, m_Data->CurrentLevelData->levelNumber);
    for (const char* key : {"lvl_2_10", "lvl_9_9"})
    {
        SCOPED_TRACE(key);
        m_Pause->ClearGuards();
        m_Data->ActiveLevelKey = System::String::New(key);
        m_Pause->NextOrRetry();
        EXPECT_EQ("", Utf8(m_Data->ActiveLevelKey.Get()));
        EXPECT_EQ(key, Utf8(m_Data->AuxLevelText.Get()));
    }
}

TEST_F(PauseControllerTest, TheNextButtonIsOffOnTheLastLevelOrWhileTheAreaIsOpenAndOnOtherwise)
{
    struct Row
    {
        const char* name;
        int32_t area, level, areaDone;
        bool enabled;
        bool attemptsShown;
    };
    const Row rows[] = {
        {"last level", 2, 10, 1, false, false},
        {"area not done", 2, 3, 0, false, true},
        {"area done", 2, 3, 1, true, false},
        {"area 5 is not checked", 5, 3, 0, true, false},
        // A training lesson's level is not its area's: no next level to go to.
        {"level not in the area's list", 2, 11, 1, false, false},
    };
    // From the scene's enabled button, and again from a disabled one, as the run end asks once a
    // finish has saved the area's run.
    for (const bool startsEnabled : {true, false})
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.name) + (startsEnabled ? ", from on" : ", from off"));
            if (startsEnabled)
                m_Pause->EnableNextButton();
            else
                m_Pause->DisableNextButton();
            m_NextLabel->SetText(System::String::New("-").Get());
            EnterLevel(row.area, row.level);
            SetAreaDone(row.area, row.areaDone);
            m_Pause->InitNextButton();
            EXPECT_EQ(row.enabled, m_NextButton->GetIsEnabled());
            EXPECT_EQ(row.enabled ? m_Pause->enabledLabelColor.r : m_Pause->disabledLabelColor.r, m_NextLabel->GetColor().r);
            EXPECT_EQ(row.attemptsShown, NextLabelText() != "-");
        }
}

TEST_F(PauseControllerTest, TheIntroChainSelectsTheFollowingSceneAndEveryCaseLeaves)
{
    struct Row
    {
        const char* scene;
        const char* selected;
    };
    const Row rows[] = {
        {GameNames::Progress::kSpecialLevel1, GameNames::Progress::kSpecialLevel2},
        {GameNames::Progress::kSpecialLevel4, Names::kSpecialFinale},
        {Names::kSpecialFinale, "unchanged"},
        {"lvl_2_3", "unchanged"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scene);
        scenehooks::s_ActiveName = row.scene;
        scenehooks::s_Loads.clear();
        m_Data->SelectedLevel = System::String::New("unchanged");
        m_Data->ActiveLevelKey = System::String::New(row.scene);
        m_Data->MenuShown = true;
        m_Pause->NextIntroLevel();
        EXPECT_EQ(row.selected, Utf8(m_Data->SelectedLevel.Get()));
        // The next special plays under its own key; the chain's end and other scenes keep theirs.
        const bool chained = std::string(row.selected) != "unchanged";
        EXPECT_EQ(chained ? row.selected : row.scene, Utf8(m_Data->ActiveLevelKey.Get()));
        if (chained)
            EXPECT_EQ(GameNames::RunEnd::kSpecialRecordArea, m_Data->AreaIndex);
        EXPECT_FALSE(m_Data->MenuShown);
        RunFrames(2);
        EXPECT_EQ(scenehooks::s_Loads, (Loads{GameNames::Scenes::kLoading}));
    }
}

TEST_F(PauseControllerTest, HighlightsTintOneButtonAndRunItsTween)
{
    const VornaEngine::Color normal = m_Pause->normalButtonColor;
    const VornaEngine::Color highlight = m_Pause->highlightButtonColor;
    UIButtonColor* buttons[] = {m_FirstButton, m_NextButton, m_ThirdButton};
    const auto check = [&](int32_t lit, bool firstTween, const char* name) {
        SCOPED_TRACE(name);
        for (int32_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ((i == lit ? highlight : normal).g, buttons[i]->normalColor.g) << i;
            const bool on = i == 0 ? firstTween : i == lit;
            EXPECT_EQ(on, m_ButtonTweens[i]->GetEnabled()) << i;
        }
    };
    m_Pause->EnableNextButton();
    m_Pause->HighlightFirstButton(false);
    check(0, false, "first, tween off");
    m_Pause->HighlightFirstButton(true);
    check(0, true, "first, tween on");
    m_Pause->HighlightDefault();
    check(1, false, "default with the next button on");
    m_Pause->DisableNextButton();
    m_Pause->HighlightDefault();
    check(2, false, "default with the next button off");
}

TEST_F(PauseControllerTest, ThePauseButtonFollowsTheRideAndTheMenuButtonsWakeHalfASecondAfterAPause)
{
    RunFrames(1);
    EXPECT_TRUE(m_PauseCollider->GetEnabled());
    m_Rider->IsRiding = false;
    RunFrames(1);
    EXPECT_FALSE(m_PauseCollider->GetEnabled());
    EXPECT_FALSE(m_Pause->pauseButtonLatch);
    m_Rider->IsRiding = true;
    RunFrames(1);
    EXPECT_TRUE(m_Pause->pauseButtonLatch);
    // The run menu freezes the ride: all three buttons off on the next frame.
    m_Pause->Resume();
    RunFrames(1);
    EXPECT_FALSE(m_MenuColliderA->GetEnabled());
    EXPECT_FALSE(m_MenuColliderB->GetEnabled());
    EXPECT_FALSE(m_PauseCollider->GetEnabled());
    // Q pauses; the menu buttons are hittable 0.5 s of game time later.
    m_Pause->ClearGuards();
    m_UI->ClosePauseMenu(true, false);
    Ride();
    m_Rider->IsRiding = true;
    SetKeyCode(113, true);
    RunFrames(1);
    SetKeyCode(113, false);
    RunFrames(1);
    EXPECT_TRUE(m_Pause->paused);
    RunFrames(3);
    EXPECT_FALSE(m_MenuColliderA->GetEnabled());
    RunFrames(3);
    EXPECT_TRUE(m_MenuColliderA->GetEnabled());
    // Restart (menu B) waits for a run to restart: the restarted attempt has not begun.
    EXPECT_EQ(m_Pause->RunToRestart(), m_MenuColliderB->GetEnabled());
    m_UI->set_IsWaitingToStart(false);
    m_Rider->IsStarting = false;
    m_Rider->IsRiding = true;
    RunFrames(1);
    EXPECT_TRUE(m_MenuColliderB->GetEnabled());
    EXPECT_TRUE(m_Pause->restartButtonLatch);
    // Off (and shown off) while there is none.
    m_Rider->IsRiding = false;
    RunFrames(1);
    EXPECT_FALSE(m_MenuColliderB->GetEnabled());
    EXPECT_FALSE(m_Pause->restartButtonLatch);
}

TEST_F(PauseControllerTest, ScaleButtonsScalesThePauseButtonAndBothScaledObjects)
{
    m_Pause->ScaleButtons(1.5f);
    for (VornaEngine::Transform* transform : {m_PauseCollider->GetTransform().Get(), m_Pause->scaledTransformA.Get(), m_Pause->scaledTransformB.Get()})
        EXPECT_EQ(1.5f, transform->GetLocalScale().y);
}
}
