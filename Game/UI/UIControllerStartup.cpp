// The UI manager's start-up and frame: Awake finds the HUD and the controls' parts and sizes the
// controls; Initialise wires the panels, the popup and the layout in their fixed order.
#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

using gamerequire::Require;
namespace UINames = GameNames::UIManager;

namespace
{
// The named object's component: a missing object raises NullReferenceException.
template<class T>
Managed::Ref<T> FoundComponent(const char* name)
{
    // Only the object is checked here. A component the object lacks is returned unchecked and
    // shows up where the reference is first required.
    return Require(gamefind::FindObject(name)).GetComponent<T>();
}
}

// Must run before Initialise, which reads noticePanel and runScoreObject as found here and does
// not look them up again.
void UIController::Awake()
{
    pauseController = GetComponent<PauseController>();
    FindHudObjects();
    ReadObjectiveProgress();
    ScaleControlsForDevice();
}

// Looks objects up by name in two ways. The plain finds store their result unchecked, so a missing
// object is noticed only where it is first used, while the FoundComponent lines raise at once and
// leave the fields after them unset.
void UIController::FindHudObjects()
{
    noticePanel = gamefind::FindObject(UINames::kNoticePanel);
    noticeHiddenAnchor = gamefind::FindObject(UINames::kNoticeHiddenAnchor);
    noticeAnchor = gamefind::FindObject(UINames::kNoticeAnchor);
    noticeGuideAnchor = gamefind::FindObject(UINames::kNoticeGuideAnchor);
    noticeRunEndAnchor = gamefind::FindObject(UINames::kNoticeRunEndAnchor);
    runScoreObject = gamefind::FindObject(UINames::kRunScore);
    trickStickWidgetA = gamefind::FindObject(UINames::kTrickStickBase);
    trickStickWidgetB = gamefind::FindObject(UINames::kTrickStickKnob);
    scaledControl = gamefind::FindObject(GameNames::PlayerInput::kMainButton);
    directionObject = gamefind::FindObject(GameNames::PlayerInput::kRotateButton);
    trickButtonAObject = gamefind::FindObject(GameNames::PlayerInput::kToggleButtonA);
    // The label, button and pulse of a trick button sit on one and the same object, so renaming
    // that object breaks three lookups together.
    trickButtonALabel = FoundComponent<UILabel>(GameNames::PlayerInput::kToggleButtonA);
    trickButtonBLabel = FoundComponent<UILabel>(GameNames::PlayerInput::kToggleButtonB);
    trickButtonA = FoundComponent<UIButton>(GameNames::PlayerInput::kToggleButtonA);
    trickButtonB = FoundComponent<UIButton>(GameNames::PlayerInput::kToggleButtonB);
    trickButtonAPulse = FoundComponent<TweenScale>(GameNames::PlayerInput::kToggleButtonA);
    trickButtonBPulse = FoundComponent<TweenScale>(GameNames::PlayerInput::kToggleButtonB);
    directionLabel = FoundComponent<UILabel>(GameNames::PlayerInput::kRotateButton);
    directionPulse = FoundComponent<TweenScale>(GameNames::PlayerInput::kRotateButton);
    directionButton = FoundComponent<UIButton>(GameNames::PlayerInput::kRotateButton);
}

// Wires the rest of the UI after Awake. The order matters: objects are found before their
// components are read, the tweens are fetched before they are configured, and the restart flag is
// read twice before it is cleared.
void UIController::Initialise()
{
    GetDataList();
    GameDataManager& data = Require(GameDataManager::GetInstance());
    data.PendingHighlight = false;
    photoViewTween = Require(photoViewRoot).GetComponent<TweenTransform>();
    optionsMenu = Require(optionsRoot).GetComponent<MenuPanelHelper>();
    overlayFrameTween = FoundComponent<TweenTransform>(UINames::kOverlayFrame);
    stateFlag01 = false;
    homePosition = Require(Require(homeObject).GetTransform()).GetPosition();
    uiAudio = GetComponent<VornaEngine::AudioSource>();
    // The results screen is required only when a level key is set, so a scene without one passes
    // as long as no key is present.
    if (data.ActiveLevelKey)
        Require(resultsScreen).ShowResults(data.ActiveLevelKey.Get(), true);
    // With a restart pending the overlay is left as it is; otherwise it is handed over for
    // deactivation with a delay of zero.
    if (!data.RestartPending)
        DeactivateLater(pauseOverlay.Get(), 0.0f);
    backdropTween = FoundComponent<TweenTransform>(UINames::kMenuBackdrop);
    noticePanelView = Require(noticePanel).GetComponent<UIPanel>();
    // No second check is needed, because the line before has already raised if the panel is
    // missing.
    noticeTween = noticePanel->GetComponent<TweenTransform>();
    hudBarTween = FoundComponent<TweenTransform>(UINames::kHudBar);
    sidePanelHidden = gamefind::FindObject(UINames::kSidePanelHidden);
    sidePanelShown = gamefind::FindObject(UINames::kSidePanelShown);
    SetEffectFlag(true);
    trickPopupObject = gamefind::FindObject(UINames::kTrickPopup);
    scoreObject = gamefind::FindObject(UINames::kScore);
    trickLabel = Require(trickPopupObject).GetComponent<UILabel>();
    trickPopupAnchor = gamefind::FindObject(UINames::kTrickPopupAnchor);
    scoreLabel = Require(scoreObject).GetComponent<UILabel>();
    runScoreLabel = Require(runScoreObject).GetComponent<UILabel>();
    playerObject = gamefind::FindObject(GameNames::Rider::kRiderObject);
    controls = Require(playerObject).GetComponent<PlayerControls>();
    // The float cast keeps the division from truncating. A screen twice as wide as
    // kTouchScaleWidth gives a stick scale of 0.5, one of exactly that width gives 1.
    Require(controls).SetStickScale(UINames::kTouchScaleWidth / float(VornaEngine::Screen::GetWidth()));
    // The player object was checked two lines above. The rider component itself is stored
    // unchecked.
    rider = playerObject->GetComponent<RiderController>();
    trickLabelFade = Require(trickLabel).GetComponent<TweenAlpha>();
    // The fade's end points are set in code, so values stored on the component for them do not
    // count: it runs from invisible to kTrickPopupAlpha.
    Require(trickLabelFade).from = 0.0f;
    trickLabelFade->to = kTrickPopupAlpha;
    fadeOverlay = gamefind::FindObject(UINames::kFadeOverlay);
    // The full-screen fade starts transparent, so it hides nothing until something raises its
    // alpha.
    Require(Require(fadeOverlay).GetComponent<UIAnchoredRect>()).SetAlpha(0.0f);
    // The photo's frame and camera; its anchor deactivated.
    InitialisePhoto();
    // Both term lists are built before the level start box or the HUD bar is shown below.
    BuildTermListA();
    BuildTermListB();
    ShowFlagIndicator();
    if (data.RestartPending)
    {
        // The flag is cleared as it is consumed, so a later Initialise does not take the restart
        // path again. It must stay set until here because the pause overlay test above reads it
        // too.
        data.RestartPending = false;
        ShowLevelStartBox();
        // The ride is held while the start box is up. CameraRig reads the same flag and stands
        // still as long as it is set.
        data.IsRideHeld = true;
    }
    else if (currentObjective == 0)
    {
        // Reached only with no restart pending and objective 0. With any other objective neither
        // the start box nor the HUD bar is shown here.
        ShowHudBar();
    }
    // Lets the bar slide in and out even while the game's time scale is zero.
    Require(hudBarTween).ignoreTimeScale = true;
    ApplyControlOptions();
    ApplyControlLayout();
    if (currentObjective != 0)
    {
        // Comes after the control options and layout have been applied, so it acts on controls
        // that are already set up.
        HideControlsForMenu();
    }
    else
    {
        // With objective 0 the guide is not needed, so its objects are destroyed and the assets
        // nobody uses any more are released. Code that runs later must not count on guideRoot in
        // this case.
        XeloTools::Destroy(guideRoot.Get());
        VornaEngine::Resources::UnloadUnusedAssets();
    }
    // The translation is fetched once and kept as UTF-8 text. A later change of language does not
    // reach it unless this line runs again.
    oppositeWord = System::String::ToUTF8(TermLocalizer::GetTranslation(System::String::New(UINames::kOppositeWordTerm).Get()).Get());
}

// Refreshes the control looks, then starts at most one waiting notice per frame.
void UIController::Update()
{
    // A rig without the player controls (the physics rigs) has no control looks to keep.
    if (controls)
    {
        UpdateTrickButtons();
        UpdateDirectionButton();
    }
    GameDataManager* data = GameDataManager::GetInstance();
    // The root is tested first, so a scene without the unlock popup counts as having none up.
    const bool unlockPopupUp = unlockPopupRoot && unlockPopupRoot->GetActiveSelf();
    // A notice waits while another is showing, a panel is busy or the unlock popup is up. The
    // queue keeps its order: the front entry goes first and the others stay for later frames.
    if (!noticeShowing && !panelBusy && !unlockPopupUp && data != nullptr && !data->PendingNotices.empty())
    {
        // The entry is copied out before the erase, which would invalidate a reference to the
        // front. Removing it before ShowNotice also means the call sees a queue without it.
        std::pair<Managed::Ref<System::String>, float> next = data->PendingNotices.front();
        data->PendingNotices.erase(data->PendingNotices.begin());
        ShowNotice(next.first.Get(), next.second);
    }
    // Flips on every call, whether or not a notice was shown, so it is true on every other frame.
    frameToggle = !frameToggle;
}
