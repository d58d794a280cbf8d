#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"

#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchControlVariants.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/Controls/TouchTracker.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/RiderController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Game/World/Movers/CurveAnimator.h"
#include "Game/World/Triggers/IntroTrigger.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UITexture.h"

namespace ridingsceneui
{
using VornaEngine::GameObject;
namespace Names = GameNames::UIManager;
namespace Input = GameNames::PlayerInput;

Managed::Ref<GameObject> MakeObject(const char* name, GameObject* parent)
{
    Managed::Ref<GameObject> object = Managed::New<GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    if (parent != nullptr)
        object->GetTransform()->SetParent(parent->GetTransform().Get(), false);
    return object;
}

template<class T>
T& Add(GameObject& object)
{
    return *object.AddComponentOfType<T>();
}

// A tween that waits for its first play (tweens switch themselves on when played).
template<class T>
T& AddTween(GameObject& object)
{
    T& tween = Add<T>(object);
    tween.SetEnabled(false);
    return tween;
}

// A transform tween between two anchors made under the parent.
TweenTransform& AddTransformTween(GameObject& object, GameObject& parent, const char* fromName, const char* toName)
{
    TweenTransform& tween = AddTween<TweenTransform>(object);
    tween.from = MakeObject(fromName, &parent)->GetTransform();
    tween.to = MakeObject(toName, &parent)->GetTransform();
    return tween;
}

// A control the player controls read: a box collider, a button and a touch tracker; the trick
// buttons and the direction toggle also carry their label and pulse.
GameObject& AddControl(const char* name, GameObject& parent, bool labelled)
{
    GameObject& control = *MakeObject(name, &parent);
    Add<VornaEngine::BoxCollider>(control);
    Add<UIButton>(control);
    Add<TouchTracker>(control);
    if (labelled)
    {
        Add<UILabel>(control);
        AddTween<TweenScale>(control);
    }
    return control;
}

// A button of the pause menu: a collider, a widget, a button and a label on its first child.
GameObject& AddMenuButton(const char* name, GameObject& parent)
{
    GameObject& button = *MakeObject(name, &parent);
    Add<VornaEngine::BoxCollider>(button);
    Add<UISprite>(button);
    Add<UIButton>(button);
    Add<UILabel>(*MakeObject("Label", &button));
    return button;
}

// A stick on the object: it measures a touch that went down on its base from the knob's place and
// moves the knob in the base's space (the knob's spring marks the part the stick moves).
TouchControl& AddStick(GameObject& stickObject, const char* baseName, const char* knobName)
{
    GameObject& base = *MakeObject(baseName, &stickObject);
    Add<UISprite>(base);
    Add<VornaEngine::BoxCollider>(base);
    GameObject& knob = *MakeObject(knobName, &base);
    Add<UISprite>(knob);
    Add<SpringPosition>(knob).SetEnabled(false);
    DualPartTouchControl& stick = Add<DualPartTouchControl>(stickObject);
    stick.Target = &knob;
    stick.HitObject = &base;
    stick.FixedOrigin = true;
    return stick;
}

void BuildHud(UIController& ui, GameObject& root)
{
    GameObject& hud = *MakeObject("Hud", &root);
    Add<UIPanel>(hud);
    ui.hudPanel = &hud;
    GameObject& bar = *MakeObject(Names::kHudBar, &hud);
    AddTransformTween(bar, hud, "HudBarHidden", "HudBarShown");
    Add<UILabel>(*MakeObject(Names::kScore, &bar));
    Add<UILabel>(*MakeObject(Names::kRunScore, &bar));
    ui.objectiveLabel = &Add<UILabel>(*MakeObject("ObjectiveLabel", &bar));
    ui.flagIndicator = MakeObject("FlagIndicator", &bar);
    GameObject& popup = *MakeObject(Names::kTrickPopup, &hud);
    Add<UILabel>(popup);
    AddTween<TweenAlpha>(popup);
    MakeObject(Names::kTrickPopupAnchor, &hud);
}

void BuildNoticePanel(UIController& ui, GameObject& root)
{
    GameObject& panel = *MakeObject(Names::kNoticePanel, &root);
    Add<UIPanel>(panel);
    AddTween<TweenTransform>(panel);
    ui.noticeBackground = &Add<UISprite>(*MakeObject("NoticeBackground", &panel));
    ui.noticeLabel = &Add<UILabel>(*MakeObject("NoticeLabel", &panel));
    for (const char* anchor : {Names::kNoticeHiddenAnchor, Names::kNoticeAnchor, Names::kNoticeGuideAnchor, Names::kNoticeRunEndAnchor})
        MakeObject(anchor, &root);
}

void BuildMenuPanel(UIController& ui, GameObject& root)
{
    GameObject& menu = *MakeObject("MenuRoot", &root);
    ui.menuRoot = &menu;
    ui.stateTable = &Add<UIStateTable>(menu);
    for (int32_t n = 0; n < GameNames::UIStates::kSlotCount; ++n)
        ui.stateTable->slots->SetRef(n, MakeObject("StateSlot", &menu).Get());
    ui.menuPanelTween = &AddTween<TweenPosition>(*MakeObject("MenuPanel", &menu));
    GameObject& startNotice = *MakeObject("StartNotice", &menu);
    ui.startNoticeSprite = &Add<UISprite>(startNotice);
    ui.startNoticeTweenA = &AddTween<TweenAlpha>(startNotice);
    ui.startNoticeTweenB = &AddTween<TweenScale>(startNotice);
    ui.guideRoot = MakeObject("GuideOverlay", &root);
    ui.guideExtra = MakeObject("GuideExtra", ui.guideRoot.Get());
    AddTransformTween(*MakeObject(Names::kMenuBackdrop, &root), root, "MenuBackdropHidden", "MenuBackdropShown");
}

// The results panel with the named parts it finds and its scene-set medals and marks (its four
// reveal sounds are left empty: the scene that reveals results gives it its sources).
ResultsScreen& BuildResultsPanel(GameObject& parent)
{
    namespace RunEnd = GameNames::RunEnd;
    GameObject& panel = *MakeObject(GameNames::ResultsScreenTexts::kResultsObject, &parent);
    for (const char* name : {RunEnd::kTitleLabel, RunEnd::kBestLabel, RunEnd::kScoreLabel, RunEnd::kGoalLabelA, RunEnd::kGoalLabelB})
        Add<UILabel>(*MakeObject(name, &panel));
    for (const char* name : RunEnd::kChallengeLabels)
        Add<UILabel>(*MakeObject(name, &panel));
    GameObject& best = *MakeObject(RunEnd::kBestButton, &panel);
    Add<UIButton>(best);
    AddTween<TweenScale>(best);
    for (const char* const* names : {RunEnd::kScoreMedals, RunEnd::kSecondMedals})
        for (int32_t k = 0; k < 4; ++k)
            AddTween<TweenScale>(*MakeObject(names[k], &panel));
    for (const char* name : RunEnd::kChallengeSprites)
        Add<UISprite>(*MakeObject(name, &panel));
    ResultsScreen& results = Add<ResultsScreen>(panel);
    results.revealSounds = System::Array::NewOf<Managed::Ref<VornaEngine::AudioSource>>(4);
    for (Managed::Ref<System::Array>* marks : {&results.scoreMedals, &results.secondMedals, &results.challengeMarks})
        *marks = System::Array::NewOf<Managed::Ref<GameObject>>(4);
    for (int32_t k = 0; k < 4; ++k)
    {
        for (Managed::Ref<System::Array>* marks : {&results.scoreMedals, &results.secondMedals, &results.challengeMarks})
        {
            Managed::Ref<GameObject> mark = MakeObject("ResultsMark", &panel);
            mark->SetActive(false);
            (*marks)->SetRef(k, mark.Get());
        }
    }
    return results;
}

void BuildPauseOverlay(UIController& ui, GameObject& root)
{
    GameObject& overlay = *MakeObject("PauseOverlay", &root);
    Add<UIPanel>(overlay);
    ui.pauseOverlay = &overlay;
    ui.pauseExtra = MakeObject("PauseExtra", &root);
    GameObject& box = *MakeObject("PauseBox", &overlay);
    ui.pauseBoxTween = &AddTween<TweenPosition>(box);
    ui.pauseBoxScaleTween = &AddTween<TweenScale>(box);
    ui.pauseBoxSlideTween = &AddTransformTween(*MakeObject("PauseBoxSlide", &overlay), overlay, "PauseBoxSlideStart", "PauseBoxSlideEnd");
    // The side panel lives under the pause extras, beside the overlay: a failed run shows it
    // without the overlay, and it stays when the overlay goes.
    GameObject& side = *MakeObject("SidePanel", ui.pauseExtra.Get());
    Add<UIPanel>(side);
    ui.sidePanel = &side;
    MakeObject(Names::kSidePanelHidden, ui.pauseExtra.Get());
    MakeObject(Names::kSidePanelShown, ui.pauseExtra.Get());
    ui.retryButton = &AddMenuButton("RetryButton", side);
    ui.continueButton = &AddMenuButton("ContinueButton", side);
    for (Managed::Ref<GameObject>* pulse : {&ui.pulseButtonA, &ui.pulseButtonB})
    {
        *pulse = MakeObject(pulse == &ui.pulseButtonA ? "PulseButtonA" : "PulseButtonB", &side);
        Add<VornaEngine::BoxCollider>(**pulse);
        AddTween<TweenScale>(**pulse);
    }
    ui.photoFrameAnchor = MakeObject("PhotoFrameAnchor", &overlay);
    // The pause button and the run menu's two buttons and scaled parts, which the pause
    // controller finds.
    for (const char* button : {GameNames::Pause::kPauseButton, GameNames::Pause::kMenuButtonA, GameNames::Pause::kMenuButtonB})
        Add<VornaEngine::BoxCollider>(*MakeObject(button, &root));
    MakeObject(GameNames::Pause::kScaledObjectA, &root);
    MakeObject(GameNames::Pause::kScaledObjectB, &root);
    ui.resultsScreen = &BuildResultsPanel(overlay);
    ui.levelBoxTween = &AddTween<TweenPosition>(*MakeObject("LevelBox", &overlay));
}

void BuildScreens(UIController& ui, GameObject& root)
{
    GameObject& options = *MakeObject("Options", &root);
    MenuPanelHelper& help = Add<MenuPanelHelper>(options);
    // A stick of its own, which lights the trick of the direction it is pushed (the riding stick
    // stays the ride's).
    help.stick = &AddStick(*MakeObject(GameNames::RunMenu::kOptionsStick, &options), GameNames::RunMenu::kOptionsStickBase,
                           GameNames::RunMenu::kOptionsStickKnob);
    // The trick directions' labels the helper lights while the stick points their way.
    help.directionLabels = System::Array::NewOf<Managed::Ref<UILabel>>(MenuPanelHelper::kDirectionCount);
    for (int32_t n = 0; n < MenuPanelHelper::kDirectionCount; ++n)
        help.directionLabels->SetRef(n, &Add<UILabel>(*MakeObject("OptionsDirection", &options)));
    // Its three tabs (the stick alone, with trick button A, with B), each a button with its tween.
    Managed::Ref<UITweenBase>* tabTweens[] = {&help.tab1Tween, &help.tab2Tween, &help.tab3Tween};
    Managed::Ref<UIButtonColor>* tabButtons[] = {&help.tab1Button, &help.tab2Button, &help.tab3Button};
    for (int32_t n = 0; n < 3; ++n)
    {
        GameObject& tab = AddMenuButton("OptionsTab", options);
        *tabTweens[n] = &AddTween<TweenScale>(tab);
        *tabButtons[n] = tab.GetComponent<UIButton>();
    }
    help.panelTween = &AddTween<TweenScale>(options);
    help.labelsTween = &AddTween<TweenAlpha>(options);
    ui.optionsRoot = &options;
    AddMenuButton(GameNames::RunMenu::kOptionsBack, options);
    AddTween<TweenTransform>(*MakeObject(Names::kOverlayFrame, &root));
    GameObject& photoView = *MakeObject("PhotoView", &root);
    AddTween<TweenTransform>(photoView);
    ui.photoViewRoot = &photoView;
    GameObject& frame = *MakeObject("PhotoFrame", &photoView);
    ui.photoFrame = &frame;
    ui.photoFrameTween = &AddTween<TweenScale>(frame);
    ui.photoDisplay = &Add<UITexture>(*MakeObject("PhotoDisplay", &frame));
    AddMenuButton(GameNames::RunMenu::kPhotoBack, photoView);
    AddMenuButton(GameNames::RunMenu::kPhotoShare, photoView);
    // The unlock popup rests hidden: queued notices wait while it is up.
    GameObject& unlock = *MakeObject("UnlockPopup", &root);
    unlock.SetActive(false);
    ui.unlockPopupRoot = &unlock;
    ui.unlockPopupTween = &AddTween<TweenScale>(unlock);
    ui.unlockTitleLabel = &Add<UILabel>(*MakeObject("UnlockTitle", &unlock));
    ui.unlockTextLabel = &Add<UILabel>(*MakeObject("UnlockText", &unlock));
    // Its button closes it onto the run's results, which wait for it.
    AddMenuButton("UnlockContinue", unlock);
    Add<IntroTrigger>(unlock);
    GameObject& recording = *MakeObject("RecordingPanel", &root);
    ui.recordingPanel = &Add<UIPanel>(recording);
    ui.recordingTween = &AddTween<TweenScale>(recording);
    ui.recordingButton = MakeObject("RecordingButton", &root);
    Add<VornaEngine::BoxCollider>(*ui.recordingButton);
    ui.homeObject = MakeObject("Home", &root);
    Add<UISprite>(*MakeObject(Names::kFadeOverlay, &root));
}

// The run menu in the side panel's column, under the retry button that stands in for the continue
// button after a run: the next-level button (its label the controller's, with its localized
// term), the level-list and title buttons. The retry, next and level-list
// buttons are the three the controller highlights, each with its tween; the side panel is the
// panel of the attempts label.
void BuildRunMenu(PauseController& pause, UIController& ui)
{
    namespace Menu = GameNames::RunMenu;
    GameObject& side = *ui.sidePanel;
    pause.attemptsPanel = side.GetComponent<UIPanel>();
    GameObject& retry = *ui.retryButton;
    pause.firstButton = retry.GetComponent<UIButton>();
    pause.firstButtonTween = &AddTween<TweenScale>(retry);
    GameObject& next = AddMenuButton(Menu::kNextButton, side);
    pause.nextButton = next.GetComponent<UIButton>();
    pause.nextButtonTween = &AddTween<TweenScale>(next);
    GameObject& label = *next.GetTransform()->GetChild(0)->GetGameObject();
    pause.nextLabel = label.GetComponent<UILabel>();
    Add<LocalizedTerm>(label);
    GameObject& levels = AddMenuButton(Menu::kLevelsButton, side);
    pause.thirdButton = levels.GetComponent<UIButton>();
    pause.thirdButtonTween = &AddTween<TweenScale>(levels);
    AddMenuButton(Menu::kTitleButton, side);
}

TouchControl& BuildControls(GameObject& root)
{
    GameObject& controls = *MakeObject("Controls", &root);
    for (const char* panel : {Input::kPanelA, Input::kPanelB})
    {
        GameObject& object = *MakeObject(panel, &controls);
        Add<UISprite>(object);
        AddTween<TweenAlpha>(object);
    }
    Add<VornaEngine::BoxCollider>(*MakeObject(Input::kHitArea, &controls));
    AddControl(Input::kMainButton, controls, false);
    AddControl(Input::kRotateButton, controls, true);
    AddControl(Input::kToggleButtonA, controls, true);
    AddControl(Input::kToggleButtonB, controls, true);
    return AddStick(*MakeObject(Input::kStick, &controls), Names::kTrickStickBase, Names::kTrickStickKnob);
}
} // namespace ridingsceneui

namespace BmxSamples
{
RidingSceneUI BuildRidingSceneUIAround(CurveAnimator* effectHost)
{
    using namespace ridingsceneui;
    RidingSceneUI scene;
    Managed::Ref<GameObject> uiObject = MakeObject(GameNames::Scoring::kUIObjectName, nullptr);
    uiObject->SetActive(false);
    scene.roots.push_back(uiObject);
    scene.roots.push_back(MakeObject("Touch", nullptr));
    Add<TouchInputManager>(*scene.roots.back());

    PauseController& pause = Add<PauseController>(*uiObject);
    UIController& ui = Add<UIController>(*uiObject);
    ui.effectHost = effectHost;
    BuildHud(ui, *uiObject);
    BuildNoticePanel(ui, *uiObject);
    BuildMenuPanel(ui, *uiObject);
    BuildPauseOverlay(ui, *uiObject);
    BuildRunMenu(pause, ui);
    BuildControls(*uiObject);
    BuildScreens(ui, *uiObject);
    // The overlay the camera fades at a run's start and flashes at a reset.
    Add<UISprite>(*MakeObject(GameNames::Cameras::kOverlay, uiObject.Get()));
    scene.ui = &ui;
    uiObject->SetActive(true);
    return scene;
}

RidingSceneUI BuildRidingSceneUI()
{
    using namespace ridingsceneui;
    // The camera's animator drives no image here, so it stays switched off.
    Managed::Ref<GameObject> camera = MakeObject("Main Camera", nullptr);
    camera->SetActive(false);
    Add<CurveAnimator>(*camera).SetEnabled(false);
    camera->SetActive(true);
    Managed::Ref<GameObject> riderObject = MakeObject(GameNames::Rider::kRiderObject, nullptr);
    RiderController& rider = Add<RiderController>(*riderObject);
    rider.SetEnabled(false);
    PlayerControls& controls = Add<PlayerControls>(*riderObject);
    // What the pause controller finds on the rider; switched off like the rider.
    Add<BikePhysics>(*riderObject).SetEnabled(false);
    Add<ChallengeManager>(*riderObject).SetEnabled(false);
    Add<LevelSelect>(*riderObject).SetEnabled(false);

    RidingSceneUI scene = BuildRidingSceneUIAround(camera->GetComponent<CurveAnimator>().Get());
    scene.rider = &rider;
    scene.controls = &controls;
    scene.roots.insert(scene.roots.begin() + 1, camera);
    scene.roots.push_back(riderObject);
    return scene;
}
}
