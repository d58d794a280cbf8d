/*
 * Turns the taps and the key of a running level into a restarted attempt, a held ride, a continued
 * ride or a way out of the level. SetUp collects the rider's and UI's components first, because
 * nearly everything else reaches through them. The handlers for pausing, continuing and leaving
 * test shared one-shot flags and then act through the UI controller, the bike and the game data.
 * Update matches the pause and restart buttons to the ride, while coroutines reopen the menu
 * buttons and clear the flags half a second after an action. The leaving handlers record the
 * wanted scene in SelectedLevel and stop the UI's coroutines; they load no scene themselves.
 */
#include "Game/Flow/PauseController.h"

#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/AchievementService.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/SceneManagement/Scene.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

using gamerequire::Require;
namespace PauseNames = GameNames::Pause;

namespace pausecontroller
{
Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

Managed::Ref<System::String> Term(const char* term)
{
    return TermLocalizer::GetTranslation(Text(term).Get());
}


// The component of the type on the object; a missing object or component raises.
template<class T>
Managed::Ref<T> Need(VornaEngine::GameObject& object)
{
    Managed::Ref<T> component = object.GetComponent<T>();
    Require(component);
    return component;
}

// The object of the name; none raises.
VornaEngine::GameObject& NeedObject(const char* name)
{
    return Require(gamefind::FindObject(name));
}

// The chain of the special levels: the four of the unlock list, then the finale.
constexpr const char* kSpecialChain[] = {GameNames::Progress::kSpecialLevel1, GameNames::Progress::kSpecialLevel2,
                                         GameNames::Progress::kSpecialLevel3, GameNames::Progress::kSpecialLevel4,
                                         PauseNames::kSpecialFinale};
}

// Called from Awake. Five of the components are looked up on the one rider object, so moving any
// of them to another object makes Need raise here. The fields set in the scene (labels, tweens,
// colours) are not touched.
void PauseController::SetUp()
{
    VornaEngine::GameObject& riderObject = pausecontroller::NeedObject(GameNames::Rider::kRiderObject);
    rider = pausecontroller::Need<RiderController>(riderObject);
    controls = pausecontroller::Need<PlayerControls>(riderObject);
    bike = pausecontroller::Need<BikePhysics>(riderObject);
    challenges = pausecontroller::Need<ChallengeManager>(riderObject);
    levelSelect = pausecontroller::Need<LevelSelect>(riderObject);
    ui = pausecontroller::Need<UIController>(pausecontroller::NeedObject(GameNames::Scoring::kUIObjectName));
    pauseButton = &pausecontroller::NeedObject(PauseNames::kPauseButton);
    menuButtonA = &pausecontroller::NeedObject(PauseNames::kMenuButtonA);
    menuButtonB = &pausecontroller::NeedObject(PauseNames::kMenuButtonB);
    // The colliders are taken from the buttons found just above, so these lines have to stay after
    // them.
    pauseCollider = pausecontroller::Need<VornaEngine::Collider>(*pauseButton);
    menuColliderA = pausecontroller::Need<VornaEngine::Collider>(*menuButtonA);
    menuColliderB = pausecontroller::Need<VornaEngine::Collider>(*menuButtonB);
    scaledTransformA = &gamefind::TransformOf(gamefind::FindObject(PauseNames::kScaledObjectA));
    scaledTransformB = &gamefind::TransformOf(gamefind::FindObject(PauseNames::kScaledObjectB));
}

// The key is the prefix followed by the area number, so area 3 reads the prefix plus "3". Only a
// stored 1 counts as done; any other value leaves the area closed.
bool PauseController::AreaRunDone()
{
    const int32_t area = GameDataManager::Instance().AreaIndex;
    return CloudPrefs::GetInt(System::String::New(PauseNames::kAreaKeyPrefix + std::to_string(area)).Get()) == 1;
}

// The UI holds the open panel as a number, with 0 for none. A missing UI raises here, which
// several callers rely on before they use the reference unchecked.
bool PauseController::OverlayOpen()
{
    return Require(ui).overlayScreen != 0;
}

Managed::Ref<System::String> PauseController::NextLevelKey()
{
    GameDataManager& data = GameDataManager::Instance();
    const Managed::Ref<System::Array> list = data.GetAreaList();
    System::Array& levels = Require(list);
    // The loop stops one short of the end because the last level has no successor: with 10 keys, i
    // runs from 0 to 8, and a match at 8 returns element 9. An empty list gives null at once, null
    // entries are passed over, and the first match wins if a key is listed twice.
    for (int32_t i = 0; i + 1 < levels.GetLength(); ++i)
    {
        auto* key = static_cast<System::String*>(levels.GetRef(i));
        if (key != nullptr && key->Equals(data.ActiveLevelKey.Get()))
            return static_cast<System::String*>(levels.GetRef(i + 1));
    }
    return nullptr;
}

void PauseController::InitNextButton()
{
    GameDataManager& data = GameDataManager::Instance();
    // Off on the area's last level, and on a level that is not the area's (a training lesson,
    // whose level is the training's): its next level would be none, and the tap would leave for
    // the title. The special levels go on along their own chain.
    if (NextLevelKey() == nullptr && !LevelSelect::IsSpecialLevelScene())
    {
        DisableNextButton();
        return;
    }
    // Only areas 1 to 4 are held back by the area key; with any other index the button opens as
    // soon as the first test has passed.
    if (data.AreaIndex >= 1 && data.AreaIndex <= 4 && !AreaRunDone())
    {
        DisableNextButton();
        // Comes after the disabling because ShowAttempts may itself turn the button on again when
        // the count has reached the limit.
        ShowAttempts(0);
        return;
    }
    // Open: a run finished since the scene started may have opened the area (the run end asks
    // again once the results have saved it).
    EnableNextButton();
}

// Changes the button and its label colour together, so the look cannot drift from the state.
// HighlightDefault reads that state back to choose which button to highlight.
void PauseController::SetNextButton(bool enabled)
{
    Require(nextButton).SetIsEnabled(enabled);
    Require(nextLabel).SetColor(enabled ? enabledLabelColor : disabledLabelColor);
}

void PauseController::DisableNextButton()
{
    SetNextButton(false);
}

void PauseController::EnableNextButton()
{
    SetNextButton(true);
}

void PauseController::SetNextLabel(System::String* text)
{
    Require(nextLabel).SetText(text);
}

// Chooses the next button's meaning. With objectives on, a finished area with somewhere to go
// offers the next level, an exhausted attempt count offers to end the run, and anything else shows
// the attempts left. With objectives off, the text is the next-level one and the button's enabled
// state is left as it was.
void PauseController::ShowAttempts(int32_t count)
{
    // The label's own term would write over the counted text.
    Require(pausecontroller::Need<LocalizedTerm>(Require(Require(nextLabel).GetGameObject()))).SetEnabled(false);
    Require(attemptsPanel).staticWidgets = false;
    const bool objectives = GameDataManager::Instance().ObjectivesEnabled;
    // The special levels are asked for separately because they have their own chain, so
    // NextLevelKey may well be null there.
    if (objectives && AreaRunDone() && (NextLevelKey() != nullptr || LevelSelect::IsSpecialLevelScene()))
    {
        SetNextLabel(pausecontroller::Term(PauseNames::kNextLevelTerm).Get());
        EnableNextButton();
        return;
    }
    // Reaching the limit opens the button although the area is not done. retryLimitReached changes
    // what the tap does: NextOrRetry then ends the current run instead of moving to another level.
    if (objectives && count >= PauseNames::kAttemptLimit)
    {
        EnableNextButton();
        retryLimitReached = true;
        SetNextLabel(pausecontroller::Term(PauseNames::kAttemptsTerm).Get());
    }
    else if (objectives)
    {
        // The number shown is the limit minus the count, so three attempts short of the limit
        // reads 3. Counts at or past the limit took the branch above, so it cannot fall below 1
        // here.
        const core::string text = System::String::ToUTF8(pausecontroller::Term(PauseNames::kAttemptsTerm).Get()) + PauseNames::kAttemptsOpen +
                                  std::to_string(PauseNames::kAttemptLimit - count) + PauseNames::kAttemptsClose;
        SetNextLabel(System::String::New(text).Get());
    }
    else
    {
        SetNextLabel(pausecontroller::Term(PauseNames::kNextLevelTerm).Get());
        retryLimitReached = false;
    }
}

// Shared by the three highlight methods: which is 0 for the first button, 1 for the next button
// and 2 for the third. The two arrays must keep the same order, since one index picks both the
// button and its tween.
void PauseController::Highlight(int32_t which, bool firstTweenOn)
{
    UIButtonColor* buttons[] = {firstButton.Get(), nextButton.Get(), thirdButton.Get()};
    UITweenBase* tweens[] = {firstButtonTween.Get(), nextButtonTween.Get(), thirdButtonTween.Get()};
    for (int32_t i = 0; i < 3; ++i)
    {
        UIButtonColor& button = Require(buttons[i]);
        // The highlight is written as the button's normal colour, so the button returns to it
        // after other states; the two unselected buttons get the plain colour back in the same
        // pass.
        button.SetNormalColor(i == which ? highlightButtonColor : normalButtonColor);
        button.ApplyStateColor(true);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        UITweenBase& tween = Require(tweens[i]);
        tween.PlayForward();
        tween.ResetToStart();
        // Set last, so it decides whether the tween runs whatever the two calls before it did. The
        // first tween follows firstTweenOn and not which: Highlight(0, false) colours the first
        // button but keeps its tween off, while Highlight(2, false) runs only the third tween.
        tween.SetEnabled(i == 0 ? firstTweenOn : i == which);
    }
}

void PauseController::HighlightFirstButton(bool tweenOn)
{
    Highlight(0, tweenOn);
}

void PauseController::HighlightNextButton()
{
    Highlight(1, false);
}

void PauseController::HighlightThirdButton()
{
    Highlight(2, false);
}

void PauseController::HighlightDefault()
{
    if (Require(nextButton).GetIsEnabled())
        HighlightNextButton();
    else
        HighlightThirdButton();
}

// Runs each frame and acts on changes. The latches let a collider be switched on once for a ride
// and then left alone, so that DisablePauseButton or the menu routines can turn it off during the
// ride without the next frame turning it back on.
void PauseController::UpdatePauseButton()
{
    // The key calls Pause directly, whatever the collider's state; Pause's own tests refuse it
    // outside a ride.
    if (VornaEngine::Input::GetKeyUpByCode(PauseNames::kPauseKeyCode))
        Pause();
    const bool riding = Require(rider).get_IsRiding();
    VornaEngine::Collider& button = Require(pauseCollider);
    if (!riding && button.GetEnabled())
    {
        // The latch is lowered together with the collider, so that the next ride can switch the
        // button on again.
        button.SetEnabled(false);
        pauseButtonLatch = false;
    }
    if (riding && !pauseButtonLatch)
    {
        button.SetEnabled(true);
        pauseButtonLatch = true;
    }
    // Restart follows the same way: a tap on it before the ride has started, or after its end,
    // would be refused by Pause, so it is off (and dimmed) until there is a run to restart.
    const bool run = RunToRestart();
    // The collider is what gets tested, even when SetRestartButton works through a UIButton. The
    // button therefore has to switch its collider along with itself, or this branch would run
    // again every frame.
    if (!run && Require(menuColliderB).GetEnabled())
    {
        SetRestartButton(false);
        restartButtonLatch = false;
    }
    if (run && !restartButtonLatch)
    {
        SetRestartButton(true);
        restartButtonLatch = true;
    }
}

// Stricter than riding alone: while the rider is riding but still starting, the pause button may
// be on and the restart button is off. Pause makes the same three tests, so a change here belongs
// there too.
bool PauseController::RunToRestart()
{
    RiderController& r = Require(rider);
    return r.get_IsRiding() && !r.get_IsStarting() && !Require(ui).get_IsWaitingToStart();
}

void PauseController::SetRestartButton(bool enabled)
{
    // Through the button when it has one, so that its look shows the state.
    if (Managed::Ref<UIButton> button = Require(menuButtonB).GetComponent<UIButton>(); VornaEngine::Object::OperatorBool(button.Get()))
        button->SetIsEnabled(enabled);
    else
        Require(menuColliderB).SetEnabled(enabled);
}

// Every call counts an attempt, so callers must have passed their one-shot guard first. The ride
// is released and the bike and inputs are reset before the UI is. The routine started at the end
// reopens the menu buttons and clears the guards after half a second; without it, the guard the
// caller raised would go on refusing taps.
void PauseController::RestartAttempt()
{
    VornaEngine::Time::SetTimeScale(1.0f);
    GameDataManager::Instance().IsRideHeld = false;
    Require(bike).RestartRun();
    Require(controls).ResetInputs();
    UIController& manager = Require(ui);
    manager.ResetForNewRun();
    manager.CountAttempt();
    EnableMenuCollidersLater();
}

void PauseController::Pause()
{
    RiderController& r = Require(rider);
    // The tests come before the flag is raised, so a refused call changes nothing. Either resume
    // flag also refuses it: while the run menu or the options hold the ride, the pause key cannot
    // restart the attempt behind them.
    if (!r.get_IsRiding() || r.get_IsStarting() || Require(ui).get_IsWaitingToStart() || paused || resumedFromMenu || resumed || OverlayOpen())
        return;
    paused = true;
    // Pause also frees memory and clears the pending achievement flags; PauseNow skips both and
    // goes straight to the restart.
    Managed::CollectGarbage();
    VornaEngine::Resources::UnloadUnusedAssets();
    Require(AchievementService::s_Instance).ClearPendingFlags();
    RestartAttempt();
}

// Restarts the attempt without asking whether the rider is riding, so it also works once the ride
// is over, where Pause would refuse.
void PauseController::PauseNow()
{
    // Keeps the old value, raises the flag, then tests the old value: the first tap reads false
    // and goes on, a second reads true and stops. A tap refused for another reason still leaves
    // the flag raised until ClearGuards. The other choices that keep a "done" value work the same
    // way.
    const bool done = paused;
    paused = true;
    if (done || secondPanelOpened || rideContinued || leftToMenu || OverlayOpen())
        return;
    RestartAttempt();
}

// Holds the ride and opens the run menu over it; ContinueRide is the counterpart that lets the
// ride go on.
void PauseController::Resume()
{
    RiderController& r = Require(rider);
    UIController& manager = Require(ui);
    // IsRideHeld is both tested here and set at the end, so a second call is refused until
    // ContinueRide or a restart releases the ride, even if the guards have been cleared by then.
    if (r.get_IsHalted() || r.get_IsStarting() || manager.get_IsWaitingToStart() || resumedFromMenu || paused || GameDataManager::Instance().IsRideHeld)
        return;
    resumed = true;
    // Takes effect a frame later, so the menu is already open when the in-ride buttons go off.
    DisableMenuCollidersNextFrame();
    manager.HideHudBar();
    manager.OpenPauseMenu();
    manager.RestoreTimeScale();
    GameDataManager::Instance().IsRideHeld = true;
}

// Same hold as Resume, but it opens the options instead of the run menu. The two refuse each other
// through their flags, so one tap cannot open both screens.
void PauseController::ResumeFromMenu()
{
    RiderController& r = Require(rider);
    UIController& manager = Require(ui);
    if (r.get_IsHalted() || r.get_IsStarting() || manager.get_IsWaitingToStart() || GameDataManager::Instance().IsRideHeld || paused || resumed)
        return;
    resumedFromMenu = true;
    DisableMenuCollidersNextFrame();
    manager.HideHudBar();
    manager.GetDataList();
    manager.OpenOptions();
    manager.RestoreTimeScale();
    GameDataManager::Instance().IsRideHeld = true;
}

void PauseController::BackFromPanel()
{
    // The pause button comes back only if there is a ride to pause. Both routines also clear the
    // guards, so the run menu's choices work again half a second after the panel closes; the ride
    // itself stays held.
    if (Require(rider).get_IsRiding())
        EnableAllCollidersLater();
    else
        EnableMenuCollidersLater();
    Require(ui).CloseOverlayScreen();
}

void PauseController::GoToMenuScene()
{
    const bool done = leftToMenu;
    leftToMenu = true;
    if (done || secondPanelOpened || OverlayOpen())
        return;
    GameDataManager::Instance().SelectedLevel = pausecontroller::Text(GameNames::Scenes::kLevelList);
    // Used without a check because OverlayOpen has already raised for a missing UI on the way
    // here.
    ui->StopUICoroutines();
    Require(MusicPlayer::GetInstance()).StopAll();
}

void PauseController::QuitToTitle()
{
    const bool done = leftToTitle;
    leftToTitle = true;
    if (done || secondPanelOpened || OverlayOpen())
        return;
    GameDataManager& data = GameDataManager::Instance();
    data.SelectedLevel = pausecontroller::Text(GameNames::Scenes::kTitle);
    ui->StopUICoroutines();
    // Unlike GoToMenuScene, this drops the active level. It also means that NextLevelKey finds no
    // match from here on until another level is made active.
    data.ActiveLevelKey = nullptr;
    Require(MusicPlayer::GetInstance()).StopAll();
}

void PauseController::NextOrRetry()
{
    const bool done = nextChosen;
    nextChosen = true;
    if (done || secondPanelOpened || OverlayOpen())
        return;
    UIController& manager = Require(ui);
    // The spent-attempts case stays in the scene: it marks the challenges, asks LevelSelect to end
    // the run after half a second and returns before any level data is changed.
    if (retryLimitReached)
    {
        SetNextLabel(pausecontroller::Term(PauseNames::kNextLevelTerm).Get());
        // A halted rider has the side panel hidden; otherwise the pause menu is closed.
        if (Require(rider).get_IsHalted())
            manager.HideSidePanel();
        else
            manager.ClosePauseMenu(true, false);
        // Marked before EndRun, so the delayed closing routine finds the challenges already done.
        Require(challenges).MarkAllChallengesDone();
        Require(levelSelect).EndRun(0.5f);
        retryLimitReached = false;
        return;
    }
    GameDataManager& data = GameDataManager::Instance();
    const Managed::Ref<System::String> current = data.ActiveLevelKey;
    // Must be read before ActiveLevelKey is overwritten below, since NextLevelKey searches for the
    // active key. Reading it later would skip a level: from the second level it would give the
    // fourth instead of the third.
    Managed::Ref<System::String> next = NextLevelKey();
    if (next == nullptr)
        next = pausecontroller::Text("");
    data.AuxLevelText = current;
    data.ActiveLevelKey = next;
    data.RestartPending = true;
    // A record has to come back for the key: Require raises on null, and by then the active key
    // has already moved on.
    data.SelectedLevel = Require(data.MakeLevelRecord(next.Get())).sceneName;
    data.SetCurrentLevel(next.Get());
    manager.StopUICoroutines();
}

// Raises its flag without keeping the old value, so a repeated tap is stopped by the open overlay
// and not by the flag. The flag is there for the other choices: PauseNow, ContinueRide,
// NextOrRetry and both leaving methods refuse while it is set.
void PauseController::OpenSecondPanel()
{
    secondPanelOpened = true;
    if (OverlayOpen() || paused || leftToTitle || leftToMenu || nextChosen || rideContinued)
        return;
    ui->OpenPhotoView();
}

void PauseController::CloseRunMenu()
{
    Require(ui).CloseRunMenu();
}

// Undoes what Resume did: the menu closes, IsRideHeld drops, the buttons come back and the HUD bar
// is shown again. It also sets the time scale to 1 itself, before the menu closes.
void PauseController::ContinueRide()
{
    const bool done = rideContinued;
    rideContinued = true;
    if (done || secondPanelOpened || OverlayOpen())
        return;
    VornaEngine::Time::SetTimeScale(1.0f);
    UIController& manager = *ui;
    manager.ClosePauseMenu(false, true);
    GameDataManager::Instance().IsRideHeld = false;
    if (Require(rider).get_IsRiding())
        EnableAllCollidersLater();
    else
        EnableMenuCollidersLater();
    manager.ShowHudBar();
    manager.ReshowObjectiveHint();
}

// Finds the running scene in the special chain and selects the entry after it. In the second
// special, i is 1 and the third is selected. The finale is the last entry and has no successor, so
// from there, or from a scene outside the chain, SelectedLevel stays as it was and only the menu
// flag and the UI coroutines are affected.
void PauseController::NextIntroLevel()
{
    GameDataManager& data = GameDataManager::Instance();
    data.MenuShown = false;
    const Managed::Ref<System::String> scene = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    for (size_t i = 0; i + 1 < std::size(pausecontroller::kSpecialChain); ++i)
    {
        if (scene != nullptr && scene->Equals(pausecontroller::kSpecialChain[i]))
        {
            // The next special plays its own record under its own key, its scene's name.
            data.SelectedLevel = pausecontroller::Text(pausecontroller::kSpecialChain[i + 1]);
            data.PlayLevel(data.SelectedLevel.Get(), GameNames::RunEnd::kSpecialRecordArea);
            break;
        }
    }
    Require(ui).StopUICoroutines();
}

// Drops the eight choice guards together, because they block one another. retryLimitReached and
// the two button latches are left out: they describe the run, not a tap.
void PauseController::ClearGuards()
{
    paused = resumed = resumedFromMenu = leftToMenu = leftToTitle = nextChosen = secondPanelOpened = rideContinued = false;
}

void PauseController::ScaleButtons(float scale)
{
    const VornaEngine::Vector3 size{scale, scale, scale};
    gamefind::TransformOf(pauseButton).SetLocalScale(size);
    Require(scaledTransformB).SetLocalScale(size);
    Require(scaledTransformA).SetLocalScale(size);
}

void PauseController::DisablePauseButton()
{
    Require(pauseCollider).SetEnabled(false);
}

void PauseController::EnablePauseButton()
{
    Require(pauseCollider).SetEnabled(true);
}

// The menu button follows the request, but the restart button also needs a run to restart: asking
// for true while the rider is still starting leaves it off. The latch is not changed here.
void PauseController::SetMenuColliders(bool enabled)
{
    Require(menuColliderA).SetEnabled(enabled);
    SetRestartButton(enabled && RunToRestart());
}

// The three starters pass a method name to the runtime, so the routines must stay in the class
// table below under the names these constants hold.
void PauseController::DisableMenuCollidersNextFrame()
{
    StartCoroutineByName(pausecontroller::Text(PauseNames::kDisableMenuColliders).Get());
}

void PauseController::EnableAllCollidersLater()
{
    StartCoroutineByName(pausecontroller::Text(PauseNames::kEnableAllColliders).Get());
}

void PauseController::EnableMenuCollidersLater()
{
    StartCoroutineByName(pausecontroller::Text(PauseNames::kEnableMenuColliders).Get());
}

Managed::Enumerator PauseController::DisableMenuCollidersRoutine()
{
    // Waits a frame, so the handler that started the routine finishes its own work before the
    // buttons go off.
    co_yield nullptr;
    DisablePauseButton();
    SetMenuColliders(false);
}

// The action that started the routine is over once its buttons are hittable again: its choices
// open again then, not at its tap, so that a second tap within it is refused.
Managed::Enumerator PauseController::EnableAllCollidersRoutine()
{
    co_yield VornaEngine::WaitForSeconds(0.5f);
    EnablePauseButton();
    SetMenuColliders(true);
    ClearGuards();
}

// Leaves the pause button as it is, which suits its callers: after a restart or outside a ride,
// UpdatePauseButton looks after that button.
Managed::Enumerator PauseController::EnableMenuCollidersRoutine()
{
    co_yield VornaEngine::WaitForSeconds(0.5f);
    SetMenuColliders(true);
    ClearGuards();
}

// The entries marked Public are the fields set in the scene; the rest are found by SetUp or hold
// state. A method reached by name, from a click list or as a coroutine, has to be listed here, so
// renaming one means changing its entry and the name used to call it.
VORNA_CLASS_BEGIN(PauseController, "", "PauseController", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(rider);
    VORNA_FIELD(controls);
    VORNA_FIELD(bike);
    VORNA_FIELD(challenges);
    VORNA_FIELD(levelSelect);
    VORNA_FIELD(ui);
    VORNA_FIELD(pauseButton);
    VORNA_FIELD(menuButtonA);
    VORNA_FIELD(menuButtonB);
    VORNA_FIELD(pauseCollider);
    VORNA_FIELD(menuColliderA);
    VORNA_FIELD(menuColliderB);
    VORNA_FIELD(scaledTransformA);
    VORNA_FIELD(scaledTransformB);
    VORNA_FIELD(attemptsPanel).Public();
    VORNA_FIELD(firstButton).Public();
    VORNA_FIELD(nextButton).Public();
    VORNA_FIELD(thirdButton).Public();
    VORNA_FIELD(firstButtonTween).Public();
    VORNA_FIELD(nextButtonTween).Public();
    VORNA_FIELD(thirdButtonTween).Public();
    VORNA_FIELD(nextLabel).Public();
    VORNA_FIELD(enabledLabelColor).Public();
    VORNA_FIELD(disabledLabelColor).Public();
    VORNA_FIELD(normalButtonColor).Public();
    VORNA_FIELD(highlightButtonColor).Public();
    VORNA_FIELD(retryLimitReached);
    VORNA_FIELD(pauseButtonLatch);
    VORNA_FIELD(restartButtonLatch);
    VORNA_FIELD(paused);
    VORNA_FIELD(resumed);
    VORNA_FIELD(resumedFromMenu);
    VORNA_FIELD(leftToMenu);
    VORNA_FIELD(leftToTitle);
    VORNA_FIELD(nextChosen);
    VORNA_FIELD(secondPanelOpened);
    VORNA_FIELD(rideContinued);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Update);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(InitNextButton);
    VORNA_METHOD(UpdatePauseButton);
    VORNA_METHOD(Pause);
    VORNA_METHOD(PauseNow);
    VORNA_METHOD(Resume);
    VORNA_METHOD(ResumeFromMenu);
    VORNA_METHOD(BackFromPanel);
    VORNA_METHOD(GoToMenuScene);
    VORNA_METHOD(QuitToTitle);
    VORNA_METHOD(NextOrRetry);
    VORNA_METHOD(OpenSecondPanel);
    VORNA_METHOD(CloseRunMenu);
    VORNA_METHOD(ContinueRide);
    VORNA_METHOD(NextIntroLevel);
    VORNA_METHOD(ClearGuards);
    VORNA_METHOD(ScaleButtons);
    VORNA_METHOD(DisablePauseButton);
    VORNA_METHOD(EnablePauseButton);
    VORNA_METHOD(DisableNextButton);
    VORNA_METHOD(EnableNextButton);
    VORNA_METHOD(ShowAttempts);
    VORNA_METHOD(HighlightFirstButton);
    VORNA_METHOD(HighlightNextButton);
    VORNA_METHOD(HighlightThirdButton);
    VORNA_METHOD(HighlightDefault);
    VORNA_METHOD(DisableMenuCollidersRoutine);
    VORNA_METHOD(EnableAllCollidersRoutine);
    VORNA_METHOD(EnableMenuCollidersRoutine);
VORNA_CLASS_END
