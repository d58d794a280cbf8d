// PauseController: the in-level pause and the run menu that follows it. Pause restarts the attempt
// (time scale 1, the ride released, the bike and inputs reset, the attempt counted); Resume and
// ResumeFromMenu freeze the ride under the run menu or the options (time scale 0, the ride held);
// ContinueRide lets it go on. The menu's choices each run once per scene life: eight one-shot
// guards, set first and then checked, block double taps and conflicting choices, and only
// ClearGuards clears them: the back buttons' click lists, and the restarts and the continue once
// the menu's buttons are hittable again (0.5 s on), so that a second tap within one of those
// actions (a quick double tap on the retry) is refused rather than counting another attempt.
// The pause button is hittable only while riding; the menu buttons
// become hittable 0.5 s after a pause, the restart button (menu B) only while there is a run to
// restart. The menu buttons reach the choices through their click
// lists, so most operations have no caller in code.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Collider;
class GameObject;
class Transform;
}
class BikePhysics;
class ChallengeManager;
class LevelSelect;
class PlayerControls;
class RiderController;
class UIButton;
class UIButtonColor;
class UIController;
class UILabel;
class UIPanel;
class UITweenBase;

class PauseController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PauseController, VornaEngine::GameBehaviour)
public:
    void Awake() { SetUp(); }
    void Start() { InitNextButton(); }
    void OnEnable() { ClearGuards(); }
    // The rider's and the UI's components and the named buttons; a missing one raises
    // NullReferenceException.
    void SetUp();
    // The next button off on the area's last level or a level not in the area's list, or while
    // the area's run is not done (then the attempts label is shown for 0); on otherwise.
    void InitNextButton();
    void Update() { UpdatePauseButton(); }
    void UpdatePauseButton();
    // The rider rides a run that Pause would restart: not starting, the UI not waiting to start.
    bool RunToRestart();

    void Pause();
    void PauseNow();
    void Resume();
    void ResumeFromMenu();
    void BackFromPanel();
    void GoToMenuScene();
    void QuitToTitle();
    void NextOrRetry();
    void OpenSecondPanel();
    void CloseRunMenu();
    void ContinueRide();
    void NextIntroLevel();
    void ClearGuards();
    void ScaleButtons(float scale);
    void DisablePauseButton();
    void EnablePauseButton();

    void DisableNextButton();
    void EnableNextButton();
    // The next button's label for the attempts counted so far.
    void ShowAttempts(int32_t count);
    void HighlightFirstButton(bool tweenOn);
    void HighlightNextButton();
    void HighlightThirdButton();
    // The next button when it is enabled, else the third.
    void HighlightDefault();

    void DisableMenuCollidersNextFrame();
    void EnableAllCollidersLater();
    void EnableMenuCollidersLater();
    Managed::Enumerator DisableMenuCollidersRoutine();
    Managed::Enumerator EnableAllCollidersRoutine();
    Managed::Enumerator EnableMenuCollidersRoutine();

    // --- Found at start-up ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<BikePhysics> bike;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<LevelSelect> levelSelect;
    Managed::Ref<UIController> ui;
    Managed::Ref<VornaEngine::GameObject> pauseButton;
    Managed::Ref<VornaEngine::GameObject> menuButtonA;
    Managed::Ref<VornaEngine::GameObject> menuButtonB;
    Managed::Ref<VornaEngine::Collider> pauseCollider;
    Managed::Ref<VornaEngine::Collider> menuColliderA;
    Managed::Ref<VornaEngine::Collider> menuColliderB;
    Managed::Ref<VornaEngine::Transform> scaledTransformA;
    Managed::Ref<VornaEngine::Transform> scaledTransformB;
    // --- Set in the scene ---
    Managed::Ref<UIPanel> attemptsPanel;
    Managed::Ref<UIButtonColor> firstButton;
    Managed::Ref<UIButton> nextButton;
    Managed::Ref<UIButtonColor> thirdButton;
    Managed::Ref<UITweenBase> firstButtonTween;
    Managed::Ref<UITweenBase> nextButtonTween;
    Managed::Ref<UITweenBase> thirdButtonTween;
    Managed::Ref<UILabel> nextLabel;
    VornaEngine::Color enabledLabelColor{};
    VornaEngine::Color disabledLabelColor{};
    VornaEngine::Color normalButtonColor{};
    VornaEngine::Color highlightButtonColor{};
    // --- State ---
    bool retryLimitReached = false;
    bool pauseButtonLatch = false;
    // The restart button's collider was enabled for the current run.
    bool restartButtonLatch = false;
    bool paused = false;
    bool resumed = false;
    bool resumedFromMenu = false;
    bool leftToMenu = false;
    bool leftToTitle = false;
    bool nextChosen = false;
    bool secondPanelOpened = false;
    bool rideContinued = false;

private:
    // A menu panel (options or photo view) is open over the run menu.
    bool OverlayOpen();
    // The run-end area key of the current area reads 1.
    static bool AreaRunDone();
    // The key after the active level's in the area's list; null when it is the last or absent.
    static Managed::Ref<System::String> NextLevelKey();
    void SetNextButton(bool enabled);
    void Highlight(int32_t which, bool firstTweenOn);
    void SetMenuColliders(bool enabled);
    void SetRestartButton(bool enabled);
    // Steps shared by Pause and PauseNow: time 1, the ride released, the attempt restarted.
    void RestartAttempt();
    void SetNextLabel(System::String* text);
};
