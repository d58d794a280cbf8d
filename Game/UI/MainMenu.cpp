/*
 * Runs the front menu: a main view and three others (garage, customisation, panel), each opened
 * only from the main view and left again by SelectPreviewItem, with the view field as the gate.
 * Start finds by name the scene objects the other methods rely on. The garage selection lives in
 * PlayerPrefs: a step writes the position there, and RefreshSelection reads it back before it
 * updates the model, the name card and the lock. Tweens show each change while coroutines do the
 * delayed hiding, so an object can stay active for a while after its view is left.
 */
#include "Game/UI/MainMenu.h"

#include <cmath>

#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/PointerTilt.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/LayerMask.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace FrontMenuNames = GameNames::FrontMenu;

namespace mainmenu
{
constexpr int32_t kLeftArrow = 276;
constexpr int32_t kRightArrow = 275;
constexpr int32_t kEscape = 27;
// The rig script's setting in the detail views and in the main view.
constexpr float kDetailRigSetting = 0.001f;
// Ten times the detail value; SetRigSetting writes one or the other into the range of the rig's
// PointerTilt.
constexpr float kMainRigSetting = 0.01f;
// A tween's delay or duration left as the scene set it.
constexpr float kKeep = -1.0f;

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

Managed::Ref<System::String> InFolder(const char* folder, System::String* key)
{
    // No separator is added, so the folder text must already end with whatever the path needs
    // before the key.
    return System::String::Concat(Text(folder).Get(), key);
}

// The object must exist, but a missing component is passed on as a null reference; it is the
// Require at each later use that catches it.
template<class T>
Managed::Ref<T> ComponentOf(const char* name)
{
    return Require(gamefind::FindObject(name)).GetComponent<T>();
}

Managed::Ref<VornaEngine::Transform> TransformNamed(const char* name)
{
    return &gamefind::TransformOf(gamefind::FindObject(name));
}

MenuColorSet& MenuPalette()
{
    return Require(Require(GameDataManager::GetInstance()).menuColors);
}

// Sets the delay and duration it is given (kKeep leaves one), the data manager's show or hide
// curve when asked, and plays the tween that way.
void PlayTween(UITweenBase* tween, bool forward, float delay, float duration, bool curves)
{
    UITweenBase& t = Require(tween);
    // The exact comparison works because callers pass kKeep itself and not a computed value. Zero
    // is a real delay here, not a request to leave the old one.
    if (delay != kKeep)
        t.delay = delay;
    if (duration != kKeep)
        t.duration = duration;
    // Without curves the tween keeps the curve it already has, which may be one set by an earlier
    // call.
    if (curves)
    {
        GameDataManager& data = Require(GameDataManager::GetInstance());
        t.curve = forward ? data.showCurve : data.hideCurve;
    }
    t.Play(forward);
}

// The main view's three tweens: forward (delay, duration) and reverse (delay, duration), and
// whether they take the curves.
struct ViewTween
{
    // Times are in seconds. PlayViewTween picks one pair by direction, so a tween can leave
    // quickly and come back slowly without its callers repeating the numbers.
    float forwardDelay;
    float forwardDuration;
    float reverseDelay;
    float reverseDuration;
    bool curves;
};
constexpr ViewTween kMainTweenA{0.3f, 0.3f, 0.0f, 0.3f, true};
constexpr ViewTween kMainTweenB{0.2f, 0.5f, 0.0f, 0.2f, true};
constexpr ViewTween kMainTweenC{0.3f, 2.0f, 0.0f, 0.1f, false};
// The reverse ends at 0.1 + 0.3 = 0.4 seconds, well inside the full second for which LeaveGarage
// keeps the garage active.
constexpr ViewTween kGarageTweenA{0.2f, 0.3f, 0.1f, 0.3f, true};
constexpr ViewTween kNameCardTween2{0.0f, 0.2f, 0.0f, 0.2f, true};

void PlayViewTween(UITweenBase* tween, const ViewTween& timing, bool forward)
{
    PlayTween(tween, forward, forward ? timing.forwardDelay : timing.reverseDelay,
              forward ? timing.forwardDuration : timing.reverseDuration, timing.curves);
}
}

void MainMenu::Construct()
{
    // Positions count from 1, not 0. This value only stands until Start calls RefreshSelection,
    // which replaces it with the stored one.
    selectedPosition = 1;
    tabAActive = true;
}

void MainMenu::Start()
{
    // All lookups come before the first refresh, hide and layout calls further down, since those
    // use the fields filled here. A new field that they need has to be found above them.
    cameraRig = gamefind::FindObject(FrontMenuNames::kCameraRig);
    rigTween = Require(cameraRig).GetComponent<TweenTransform>();
    rigScript = cameraRig->GetComponent<PointerTilt>();
    mainAnchor = mainmenu::TransformNamed(FrontMenuNames::kMainAnchor);
    customiseAnchor = mainmenu::TransformNamed(FrontMenuNames::kCustomiseAnchor);
    customiseAnchorReduced = mainmenu::TransformNamed(FrontMenuNames::kCustomiseAnchorReduced);
    customiseAnchorWide = mainmenu::TransformNamed(FrontMenuNames::kCustomiseAnchorWide);
    secondaryAnchor1 = mainmenu::TransformNamed(FrontMenuNames::kSecondaryAnchor1);
    secondaryAnchor2 = mainmenu::TransformNamed(FrontMenuNames::kSecondaryAnchor2);
    mainTweenA = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kMainTweenA);
    mainTweenB = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kMainTweenB);
    mainTweenC = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kMainTweenC);
    detailTween = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kDetailTween);
    garageTweenA = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kGarageTweenA);
    nameCardTween1 = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kNameCardTween1);
    nameCardTween2 = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kNameCardTween2);
    customiseTween = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kCustomiseTween);
    panelTween = mainmenu::ComponentOf<TweenTransform>(FrontMenuNames::kPanelTween);
    backdropSprite = mainmenu::ComponentOf<UISprite>(FrontMenuNames::kBackdrop);
    backdropTween = mainmenu::ComponentOf<UITweenBase>(FrontMenuNames::kBackdrop);
    previewCamera = mainmenu::ComponentOf<VornaEngine::Camera>(FrontMenuNames::kPreviewCamera);
    previewAnimation = mainmenu::ComponentOf<VornaEngine::Animation>(FrontMenuNames::kPreviewAnimation);
    turntable = mainmenu::TransformNamed(FrontMenuNames::kTurntable);
    nameLabel = mainmenu::ComponentOf<UILabel>(FrontMenuNames::kNameLabel);
    iconSprite = mainmenu::ComponentOf<UISprite>(FrontMenuNames::kIconSprite);
    colourSprite = mainmenu::ComponentOf<UISprite>(FrontMenuNames::kColourSprite);
    shadedColourSprite = mainmenu::ComponentOf<UISprite>(FrontMenuNames::kShadedColourSprite);
    mainViewObject = gamefind::FindObject(FrontMenuNames::kMainView);
    garageObject = gamefind::FindObject(FrontMenuNames::kGarageView);
    customiseObject = gamefind::FindObject(FrontMenuNames::kCustomiseView);
    panelObject = gamefind::FindObject(FrontMenuNames::kPanelView);
    sidePanel = Require(panelObject).GetComponent<UIPanel>();
    // Taken before anything has scrolled or moved the panel; PanelResetRoutine puts the panel back
    // to this position after each visit.
    panelStartPosition = Require(panelObject->GetTransform()).GetLocalPosition();
    tabButtonA = mainmenu::ComponentOf<UIButton>(FrontMenuNames::kTabButtonA);
    tabButtonB = mainmenu::ComponentOf<UIButton>(FrontMenuNames::kTabButtonB);
    tabSprite = mainmenu::ComponentOf<UISprite>(FrontMenuNames::kTabSprite);
    optionLabel = mainmenu::ComponentOf<UILabel>(FrontMenuNames::kOptionLabel);
    noticeLabel = mainmenu::ComponentOf<UILabel>(FrontMenuNames::kNoticeLabel);
    backButton = mainmenu::ComponentOf<UIButton>(FrontMenuNames::kBackButton);
    // The order matters: FitToScreen treats slots 0 and 1 as one pair and slots 2 and 3 as
    // another, and moves only the first sprite of each pair.
    fitSprites = System::Array::NewOf<Managed::Ref<UISprite>>(4);
    for (int32_t i = 0; i < 4; ++i)
        fitSprites->SetRef(i, mainmenu::ComponentOf<UISprite>(FrontMenuNames::kFitSprites[i]).Get());
    tabAObject1 = gamefind::FindObject(FrontMenuNames::kTabAObjects[0]);
    tabAObject2 = gamefind::FindObject(FrontMenuNames::kTabAObjects[1]);
    tabAScroll = Require(tabAObject2).GetComponent<UIScrollView>();
    tabBObject1 = gamefind::FindObject(FrontMenuNames::kTabBObjects[0]);
    tabBObject2 = gamefind::FindObject(FrontMenuNames::kTabBObjects[1]);
    subListObject1 = gamefind::FindObject(FrontMenuNames::kSubListObjects[0]);
    subListObject2 = gamefind::FindObject(FrontMenuNames::kSubListObjects[1]);
    subListScroll = Require(subListObject2).GetComponent<UIScrollView>();

    // Matches tabAActive, which Construct set to true: tab A's objects are shown, and tab B's and
    // the sub list's are hidden.
    XeloTools::SetActive(tabAObject1.Get(), true);
    XeloTools::SetActive(tabAObject2.Get(), true);
    XeloTools::SetActive(tabBObject1.Get(), false);
    XeloTools::SetActive(tabBObject2.Get(), false);
    XeloTools::SetActive(subListObject1.Get(), false);
    XeloTools::SetActive(subListObject2.Get(), false);
    sceneFade = gamefind::FindObject(FrontMenuNames::kSceneFade);
    generalFade = gamefind::FindObject(FrontMenuNames::kGeneralFade);
    // Slot i holds the fade of kind i + 1, as ShowFadeTargetOfKind counts kinds from 1.
    kindFades = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(6);
    for (int32_t i = 0; i < 6; ++i)
        kindFades->SetRef(i, gamefind::FindObject(FrontMenuNames::kKindFades[i]).Get());

    // Without animation the model and the name card are set directly, so both are right before any
    // view opens and no swap routine is left waiting.
    RefreshSelection(false);
    // Even at zero seconds the hiding goes through a coroutine's wait, so the three views are
    // still active while the layout calls below run.
    HideAfter(customiseObject.Get(), 0.0f);
    HideAfter(garageObject.Get(), 0.0f);
    HideAfter(panelObject.Get(), 0.0f);
    FitToScreen();
    PlaceCustomiseAnchor();
    view = kMainView;

    const Managed::Ref<System::String> firstRunKey = mainmenu::Text(FrontMenuNames::kFirstRunKey);
    // A missing key reads as 0, so a first start and a stored 0 are treated alike and both end as
    // 1. Later starts write nothing.
    if (VornaEngine::PlayerPrefs::GetInt(firstRunKey.Get(), 0) != 1)
        VornaEngine::PlayerPrefs::SetIntChecked(firstRunKey.Get(), 1);

    // Until the third unlock the customisation offers tab A alone, stretched over both tabs.
    if (CloudPrefs::GetInt(mainmenu::Text(GameNames::Progress::kUnlocks[2].key).Get()) == 0)
    {
        // The unlock is read only here and nothing in this class undoes these changes, so an
        // unlock gained later shows at the menu's next start.
        Require(tabButtonB).SetIsEnabled(false);
        Require(noticeLabel).SetText(TermLocalizer::GetTranslation(mainmenu::Text(FrontMenuNames::kLockedNoticeTerm).Get()).Get());
        Require(Require(tabSprite).GetGameObject()).SetActive(false);
        VornaEngine::GameObject& tabA = Require(Require(tabButtonA).GetGameObject());
        Require(tabA.GetTransform()).SetLocalPosition(VornaEngine::Vector3{-443.0f, -87.0f, 0.0f});
        Require(tabA.GetComponent<UISprite>()).SetWidth(794);
    }
}

void MainMenu::Update()
{
    // Arrow keys act on release and in every view, and the selection moves even when the garage is
    // closed. If both are released in the same frame, left wins and the selection moves one step.
    if (VornaEngine::Input::GetKeyUpByCode(mainmenu::kLeftArrow))
        SelectPrevious();
    else if (VornaEngine::Input::GetKeyUpByCode(mainmenu::kRightArrow))
        SelectNext();
    // In the main view this does nothing, because the switch in SelectPreviewItem has no case for
    // it.
    if (VornaEngine::Input::GetKeyDownByCode(mainmenu::kEscape))
        SelectPreviewItem();
}

// --- Views ---

void MainMenu::OpenGarage()
{
    // Turns away a second click and a click on another view's button, since the view changes
    // further down in this same call.
    if (view != kMainView)
        return;
    // Drops what an earlier visit left waiting. LeaveGarage hides the garage after 1.0 second, so
    // reopening it within that second would otherwise see it vanish again, and BackdropHideRoutine
    // would switch off the backdrop and the preview camera. It has to come before HideAfter below,
    // which starts a coroutine of its own.
    StopAllCoroutines();
    MoveRigTo(SelectedItem().anchor.Get());
    view = kGarageView;
    SetRigSetting(mainmenu::kDetailRigSetting);
    mainmenu::PlayTween(detailTween.Get(), true, mainmenu::kKeep, mainmenu::kKeep, true);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, false);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, false);
    mainmenu::PlayTween(nameCardTween1.Get(), true, 0.2f, 0.4f, true);
    SetGarageTweens(true);
    ShowBackdrop(garageBackdropColour);
    mainmenu::PlayViewTween(garageTweenA.Get(), mainmenu::kGarageTweenA, true);
    mainmenu::PlayViewTween(mainTweenA.Get(), mainmenu::kMainTweenA, false);
    mainmenu::PlayViewTween(nameCardTween2.Get(), mainmenu::kNameCardTween2, true);
    XeloTools::SetActive(garageObject.Get(), true);
    // The fade on the next line has no delay and takes 0.2 seconds, so the view is already
    // transparent when it is deactivated at 0.3.
    HideAfter(mainViewObject.Get(), 0.3f);
    FadeObject(mainViewObject.Get(), 0.0f, 0.2f, 0.0f);
    Require(previewCamera).SetEnabled(true);
}

void MainMenu::OpenCustomise()
{
    if (view != kMainView)
        return;
    view = kCustomiseView;
    Require(previewDrag).EnableDrag();
    MoveRigTo(customiseAnchor.Get());
    SetRigSetting(mainmenu::kDetailRigSetting);
    mainmenu::PlayTween(detailTween.Get(), true, mainmenu::kKeep, mainmenu::kKeep, true);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, false);
    mainmenu::PlayViewTween(mainTweenA.Get(), mainmenu::kMainTweenA, false);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, false);
    ShowBackdrop(customiseBackdropColour);
    XeloTools::SetActive(customiseObject.Get(), true);
    mainmenu::PlayTween(customiseTween.Get(), true, mainmenu::kKeep, mainmenu::kKeep, false);
    // The customisation opens on tab A whatever was shown last. The flag, the two colours and
    // ShowTab must agree, because SelectTab judges a click by the flag alone.
    tabAActive = true;
    Require(tabSprite).SetColor(mainmenu::MenuPalette().GetColor(6));
    Require(tabButtonA).SetNormalColor(mainmenu::MenuPalette().GetColor(4));
    ShowTab(true);
    // Done after the customisation and tab A's objects are active, so the lists start from their
    // top position on each visit.
    ResetScrollViews();
    HideAfter(mainViewObject.Get(), 0.3f);
    FadeObject(mainViewObject.Get(), 0.0f, 0.2f, 0.0f);
    Require(previewAnimation).SetEnabled(false);
    // Pairs with DisableDragAndRestore in SelectPreviewItem, which brings the saved rotation back.
    // The animation is disabled first, so the clip no longer drives the model while the user turns
    // it.
    Require(previewDrag).SaveRotation();
    StartCameraStep(1, 0.2f);
    Require(previewCamera).SetEnabled(true);
}

void MainMenu::OpenPanel()
{
    if (view != kMainView)
        return;
    view = kPanelView;
    mainmenu::PlayTween(detailTween.Get(), true, mainmenu::kKeep, mainmenu::kKeep, true);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, false);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, false);
    ShowBackdrop(garageBackdropColour);
    // Starts at once but keeps the duration and curve the tween last had, unlike the other two
    // views, which use the kMainTweenA timing.
    mainmenu::PlayTween(mainTweenA.Get(), false, 0.0f, mainmenu::kKeep, false);
    TweenTransform& tween = Require(panelTween);
    // Puts the panel at the tween's starting point before it is activated, so it does not appear
    // for a moment where the last visit left it. The main view stays active behind the panel,
    // which is why LeavePanel has no need to bring it back.
    Require(Require(tween.GetGameObject()).GetTransform()).SetPosition(Require(tween.from).GetPosition());
    XeloTools::SetActive(panelObject.Get(), true);
    mainmenu::PlayTween(panelTween.Get(), true, mainmenu::kKeep, mainmenu::kKeep, false);
}

void MainMenu::SelectPreviewItem()
{
    // The single way back for each view. The Leave methods do not test the view themselves, so
    // this switch is what matches each one to the view that is open.
    switch (view)
    {
    case kGarageView:
        // With the locked item selected the garage cannot be left; the user has to step to another
        // item first.
        if (IsLockedSelected())
            return;
        // Both step tweens go back to their start and stop, so none is left half played when the
        // garage is next opened.
        for (UITweenBase* step : {stepTween1.Get(), stepTween2.Get()})
        {
            Require(step).ResetToStart();
            step->SetEnabled(false);
        }
        Require(nameCardTween1).SetEnabled(false);
        // A swap still waiting would drive the same name card tweens as LeaveGarage, so it is
        // stopped first. Stopping by name works because RefreshSelection starts it by name.
        StopCoroutine(mainmenu::Text(FrontMenuNames::kNameSwapRoutine).Get());
        LeaveGarage();
        break;
    case kCustomiseView:
        // Leaving comes first, then the drag ends and the rotation saved by OpenCustomise returns.
        LeaveCustomise();
        Require(previewDrag).DisableDragAndRestore();
        break;
    case kPanelView:
        LeavePanel();
        break;
    default:
        break;
    }
}

void MainMenu::LeaveGarage()
{
    // Set before any tween plays, so the main view's buttons are accepted again at once, and a
    // name swap that wakes later sees that the garage is closed.
    view = kMainView;
    HideBackdrop();
    MoveRigTo(mainAnchor.Get());
    SetRigSetting(mainmenu::kMainRigSetting);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, true);
    mainmenu::PlayViewTween(mainTweenA.Get(), mainmenu::kMainTweenA, true);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, true);
    mainmenu::PlayViewTween(garageTweenA.Get(), mainmenu::kGarageTweenA, false);
    mainmenu::PlayTween(nameCardTween1.Get(), false, 0.0f, 0.3f, true);
    mainmenu::PlayTween(detailTween.Get(), false, mainmenu::kKeep, mainmenu::kKeep, true);
    SetGarageTweens(false);
    // Longer than every reverse timing given here: the name card ends at 0.3 seconds and garage
    // tween A at 0.4. OpenGarage cancels this hide if the user returns sooner.
    HideAfter(garageObject.Get(), 1.0f);
    XeloTools::SetActive(mainViewObject.Get(), true);
    // The view is activated first and then fades in after 0.4 seconds for 0.1, so it is fully
    // visible 0.5 seconds after the click.
    FadeObject(mainViewObject.Get(), 1.0f, 0.1f, 0.4f);
}

void MainMenu::LeaveCustomise()
{
    view = kMainView;
    HideBackdrop();
    SetRigSetting(mainmenu::kMainRigSetting);
    MoveRigTo(mainAnchor.Get());
    mainmenu::PlayTween(detailTween.Get(), false, mainmenu::kKeep, mainmenu::kKeep, true);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, true);
    mainmenu::PlayViewTween(mainTweenA.Get(), mainmenu::kMainTweenA, true);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, true);
    mainmenu::PlayTween(customiseTween.Get(), false, mainmenu::kKeep, mainmenu::kKeep, false);
    HideAfter(customiseObject.Get(), 0.3f);
    XeloTools::SetActive(mainViewObject.Get(), true);
    FadeObject(mainViewObject.Get(), 1.0f, 0.1f, 0.4f);
    // The two steps run as separate coroutines, so the one with the shorter wait acts first
    // although it is started second.
    StartCameraStep(0, 0.3f);
    StartCameraStep(2, 0.2f);
}

void MainMenu::LeavePanel()
{
    view = kMainView;
    HideBackdrop();
    mainmenu::PlayTween(detailTween.Get(), false, mainmenu::kKeep, mainmenu::kKeep, true);
    mainmenu::PlayViewTween(mainTweenB.Get(), mainmenu::kMainTweenB, true);
    mainmenu::PlayViewTween(mainTweenA.Get(), mainmenu::kMainTweenA, true);
    mainmenu::PlayViewTween(mainTweenC.Get(), mainmenu::kMainTweenC, true);
    mainmenu::PlayTween(panelTween.Get(), false, mainmenu::kKeep, mainmenu::kKeep, false);
    // The reset and the hide below both wait 0.4 seconds, so the panel's jump back to its start
    // position comes as it disappears and not while it slides out.
    StartCoroutineByName(mainmenu::Text(FrontMenuNames::kPanelResetRoutine).Get());
    HideAfter(panelObject.Get(), 0.4f);
}

// --- The garage's items ---

GarageItem& MainMenu::SelectedItem()
{
    // Two lookups, both counted from 1: the position gives an id through characterOrder, and the
    // id gives the item. With position 2 and an order of 3, 1, 2 the id is 1, so the item is
    // items[0]. The position must lie between 1 and the length of the order.
    const int32_t id = Require(Require(GameDataManager::GetInstance()).characterOrder).At<int32_t>(selectedPosition - 1);
    return Require(items).At<GarageItem>(id - 1);
}

bool MainMenu::IsLockedSelected()
{
    const int32_t id = Require(Require(GameDataManager::GetInstance()).characterOrder).At<int32_t>(selectedPosition - 1);
    // Both parts are needed: only one id can be locked, and any stored value other than 1 leaves
    // it locked.
    return id == FrontMenuNames::kLockedItem && CloudPrefs::GetInt(mainmenu::Text(FrontMenuNames::kLockedItemKey).Get()) != 1;
}

void MainMenu::SelectPrevious()
{
    // Wraps at the low end: with 5 items, position 3 goes to 2 and position 1 goes to 5.
    StepTo(selectedPosition < 2 ? Require(items).GetLength() : selectedPosition - 1, stepTween1.Get());
}

void MainMenu::SelectNext()
{
    // Wraps at the high end: with 5 items, position 4 goes to 5 and position 5 goes to 1.
    StepTo(selectedPosition < Require(items).GetLength() ? selectedPosition + 1 : 1, stepTween2.Get());
}

// The step tweens replay only in the garage, and not while the step's own tween still runs.
void MainMenu::StepTo(int32_t position, UITweenBase* stepTween)
{
    selectedPosition = position;
    if (view == kGarageView && !Require(stepTween).GetIsActiveAndEnabled())
    {
        // Only the tween of the pressed direction is tested above, but both are restarted. A step
        // made while that tween runs still changes the selection; it just does not replay the
        // effect.
        for (UITweenBase* tween : {stepTween1.Get(), stepTween2.Get()})
        {
            Require(tween).ResetToStart();
            tween->PlayForward();
        }
    }
    // Must be stored before RefreshSelection, which overwrites selectedPosition with the stored
    // value; in the other order the step would be lost.
    VornaEngine::PlayerPrefs::SetIntChecked(mainmenu::Text(GameNames::Garage::kSelectedPositionKey).Get(), selectedPosition);
    RefreshSelection(true);
    StartCoroutineByName(mainmenu::Text(FrontMenuNames::kRigSnapRoutine).Get());
}

void MainMenu::RefreshSelection(bool animate)
{
    // The stored value wins over the field, so a position written elsewhere is picked up by the
    // next refresh. A missing key selects position 1.
    selectedPosition = VornaEngine::PlayerPrefs::GetInt(mainmenu::Text(GameNames::Garage::kSelectedPositionKey).Get(), 1);
    if (animate)
    {
        // The model changes after a zero wait and the name after the card has moved out, so both
        // happen after this call returns.
        StartCoroutineFromEnumerator(Managed::AsObject(PreviewAfterWait().Get()));
        StartCoroutineByName(mainmenu::Text(FrontMenuNames::kNameSwapRoutine).Get());
    }
    else
    {
        ApplyPreview();
        ShowNameCard();
    }
    // The locked item holds the garage open: its back button shows that it leads nowhere yet.
    const bool locked = IsLockedSelected();
    // Recomputed at each refresh, so stepping away from the locked item enables the button again.
    Require(backButton).SetIsEnabled(!locked);
    if (locked)
        CloudPrefs::SetInt(mainmenu::Text(GameNames::Garage::kSelectedPositionKey).Get(), FrontMenuNames::kLockedPosition);
}

void MainMenu::ShowNameCard()
{
    const GarageItem& item = SelectedItem();
    if (IsLockedSelected())
    {
        // Name and icon are replaced for a locked item, but the colour set below is still the
        // item's own.
        Require(nameLabel).SetText(mainmenu::Text(FrontMenuNames::kLockedText).Get());
        Require(iconSprite).SetSpriteName(mainmenu::Text(FrontMenuNames::kLockedSprite).Get());
    }
    else
    {
        Require(nameLabel).SetText(gametext::UpperCase(item.displayName.Get()).Get());
        Require(iconSprite).SetSpriteName(item.iconSprite.Get());
    }
    Require(colourSprite).SetColor(item.colour);
    const VornaEngine::Color shown = colourSprite->GetColor();
    // Each channel is divided by 1.3 to get the darker shade, so 0.65 becomes 0.5. Alpha is fixed
    // at 1, whatever the item's colour has.
    Require(shadedColourSprite).SetColor(VornaEngine::Color{shown.r / 1.3f, shown.g / 1.3f, shown.b / 1.3f, 1.0f});
}

void MainMenu::ApplyPreview()
{
    const GarageItem& item = SelectedItem();
    const bool locked = IsLockedSelected();
    VornaEngine::SkinnedMeshRenderer& renderer = Require(previewRenderer);
    renderer.SetSharedMesh(VornaEngine::Resources::LoadOf<VornaEngine::Mesh>(mainmenu::InFolder(GameNames::Garage::kMeshFolder, item.meshKey.Get()).Get()).Get());
    // A locked item keeps its own mesh and only its material is exchanged, so its shape can still
    // be seen.
    const Managed::Ref<System::String> materialPath =
        locked ? mainmenu::Text(FrontMenuNames::kLockedMaterial) : mainmenu::InFolder(GameNames::Garage::kMaterialFolder, item.materialKey.Get());
    renderer.SetMaterial(VornaEngine::Resources::LoadOf<VornaEngine::Material>(materialPath.Get()).Get());
    const core::string meshKey = System::String::ToUTF8(item.meshKey.Get());
    for (const GameNames::Garage::Livery& livery : GameNames::Garage::kLiveries)
    {
        // A livery applies when its mesh is the one shown and its term's translation equals the
        // comparison text, so the result depends on the current language. It must follow
        // SetMaterial, because it changes the texture of the material the renderer has by then.
        if (meshKey == livery.meshKey &&
            System::String::ToUTF8(TermLocalizer::GetTranslation(mainmenu::Text(livery.term).Get()).Get()) == GameNames::Garage::kLiveryComparison)
            Require(renderer.GetMaterial()).SetMainTexture(VornaEngine::Resources::LoadOf<VornaEngine::Texture>(mainmenu::Text(livery.texturePath).Get()).Get());
    }
    VornaEngine::Animation& animation = Require(previewAnimation);
    animation.PlayNamed(item.animationName.Get());
    if (locked)
    {
        // Sample poses the model from the clip just started, and Stop then ends playback, so a
        // locked item stands still in a pose of its own animation.
        animation.Sample();
        animation.Stop();
    }
    // Sets the whole rotation rather than adding to it, so each item faces its own way whatever
    // the turntable showed before.
    Require(turntable).SetEulerAngles(VornaEngine::Vector3{0.0f, item.previewYaw, 0.0f});
}

void MainMenu::MoveRigTo(VornaEngine::Transform* target)
{
    TweenTransform& tween = Require(rigTween);
    // The start is the rig's own transform, so the move sets out from wherever the rig stands and
    // needs no anchor for the view being left.
    tween.from = Require(cameraRig).GetTransform();
    tween.to = target;
    // A tween that has already finished is rewound before it is enabled; otherwise it would have
    // no way left to run.
    tween.ResetToStart();
    tween.SetEnabled(true);
}

void MainMenu::FrameSecondaryAnchor()
{
    VornaEngine::Transform& first = Require(secondaryAnchor1);
    VornaEngine::Transform& second = Require(secondaryAnchor2);
    // The pose is copied from the first anchor on each call, so the shift below does not add up
    // over repeated calls. The rotation has to be in place before the shift, which runs along the
    // anchor's own z axis.
    second.SetLocalRotation(first.GetLocalRotation());
    second.SetPosition(first.GetPosition());
    // A reference height of -68 gives no shift; at -48 it is (-48 + 68) * -4.5 = -90 along z.
    second.TranslateSelfSpace(VornaEngine::Vector3{0.0f, 0.0f, (Require(heightReference).GetPosition().y + 68.0f) * -4.5f});
    MoveRigTo(&second);
}

// --- Customisation ---

void MainMenu::ShowTab(bool tabA)
{
    XeloTools::SetActive(tabBObject1.Get(), !tabA);
    XeloTools::SetActive(tabBObject2.Get(), !tabA);
    XeloTools::SetActive(tabAObject1.Get(), tabA);
    XeloTools::SetActive(tabAObject2.Get(), tabA);
    // The sub list does not stay open over tab A when the user comes back to it.
    if (tabA)
        SetSubListOpen(false);
}

void MainMenu::SetSubListOpen(bool open)
{
    XeloTools::SetActive(subListObject1.Get(), open);
    XeloTools::SetActive(subListObject2.Get(), open);
    // Opened from tab B, the sub list takes the place of tab B's second object; with tab A active
    // nothing else is hidden.
    if (open && !tabAActive)
        XeloTools::SetActive(tabBObject2.Get(), !open);
}

void MainMenu::ResetScrollViews()
{
    Require(tabAScroll).ResetToContentPivot();
    Require(subListScroll).ResetToContentPivot();
}

void MainMenu::SelectTab()
{
    // One handler serves both tab buttons and tells them apart by their object names, so renaming
    // a button in the scene means changing its constant too.
    const core::string clicked = System::String::ToUTF8(Require(Require(UIButton::GetCurrent()).GetGameObject()).GetName().Get());
    const bool wantsA = clicked == FrontMenuNames::kTabButtonA && !tabAActive;
    const bool wantsB = clicked == FrontMenuNames::kTabButtonB && tabAActive;
    // A click on the tab already in front, or from another button, ends here and leaves colours
    // and scroll positions alone.
    if (!wantsA && !wantsB)
        return;
    tabAActive = wantsA;
    // The tab being left takes palette colour 6 and the chosen one colour 4, the same pairing
    // OpenCustomise sets up.
    Require(wantsA ? tabButtonB : tabButtonA).SetNormalColor(mainmenu::MenuPalette().GetColor(6));
    Require(wantsA ? tabButtonA : tabButtonB).SetNormalColor(mainmenu::MenuPalette().GetColor(4));
    ResetScrollViews();
    ShowTab(wantsA);
}

void MainMenu::ToggleOptionList()
{
    if (optionListOpen)
    {
        SetSubListOpen(false);
        optionListOpen = false;
        return;
    }
    optionListOpen = true;
    SetSubListOpen(true);
    // The list is opened before the reset, so it is active when its scroll view returns to the
    // start.
    ResetScrollViews();
}

void MainMenu::PickOption()
{
    optionListOpen = false;
    const Managed::Ref<System::String> clicked = Require(Require(UIButton::GetCurrent()).GetGameObject()).GetName();
    // The clicked entry's object name is both the end of the localization term and the value kept
    // in pickedOption, so names, terms and the part names ApplyPreviewChoice compares must stay in
    // step.
    Require(optionLabel).SetText(TermLocalizer::GetTranslation(System::String::Concat(mainmenu::Text(FrontMenuNames::kOptionTermPrefix).Get(), clicked.Get()).Get()).Get());
    pickedOption = clicked;
    VornaEngine::Debug::LogMessage(mainmenu::Text(FrontMenuNames::kOptionPicked).Get());
    SetSubListOpen(false);
}

void MainMenu::ApplyPreviewChoice(bool specialPalette, const VornaEngine::Color& colour)
{
    // Needs both the special palette and the special part; the special palette on another part
    // counts as an ordinary colour.
    const bool special = specialPalette && System::String::ToUTF8(pickedOption.Get()) == GameNames::Appearance::kSpecialPart;
    // Written on every choice, so picking an ordinary colour afterwards clears the flag back to 0.
    VornaEngine::PlayerPrefs::SetIntChecked(mainmenu::Text(GameNames::Appearance::kSpecialPartKey).Get(), special ? 1 : 0);
    Require(appearance).ApplyFromMenu(pickedOption.Get(), VornaEngine::Color32::FromColor(colour));
}

// --- Scene changes, fades and start-up layout ---

// The menu's level is area 1's first, chosen as the level list chooses one: the loading scene
// loads the selected level by its scene's name, and the level's way back leads to the title.
void MainMenu::PlayLevel()
{
    GameDataManager& data = Require(GameDataManager::GetInstance());
    const Managed::Ref<System::String> key = System::String::New(GameDataManager::LevelKey(1, 1));
    data.AuxLevelText = key;
    // Read while the menu is still the active scene, since the fade and the load come later.
    data.returnSceneName = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    data.ActiveLevelKey = key;
    // SetCurrentLevel hands back the level's record, and Require stops here if the key has none,
    // before any scene change begins. All these fields must be filled before the routine below
    // loads the next scene.
    data.SelectedLevel = Require(data.SetCurrentLevel(key.Get())).sceneName;
    StartCoroutineByName(mainmenu::Text(FrontMenuNames::kSceneChangeRoutine).Get());
}

void MainMenu::HideAfter(VornaEngine::GameObject* object, float seconds)
{
    // Passed as an enumerator because it needs two arguments, while the start by name used
    // elsewhere here carries one. Each call is a routine of its own, so hides of different objects
    // can overlap.
    StartCoroutineFromEnumerator(Managed::AsObject(HideObjectAfter(object, seconds).Get()));
}

void MainMenu::FadeObject(VornaEngine::GameObject* object, float alpha, float duration, float delay)
{
    // Begin takes no delay, so it is written on the returned tween straight away, before the fade
    // has had time to progress.
    Require(TweenAlpha::Begin(&Require(object), duration, alpha)).delay = delay;
}

void MainMenu::ShowFadeTarget(bool show, float delay)
{
    FadeObject(generalFade.Get(), show ? 1.0f : 0.0f, 0.1f, delay);
}

void MainMenu::ShowFadeTargetOfKind(bool show, int32_t kind, float delay)
{
    // A kind outside 1 to 6 reuses the last target, so a caller can show kind 3 and later hide it
    // by passing 0. A valid kind must have come first, or FadeObject has no object to fade.
    if (kind >= 1 && kind <= 6)
        lastKindFade = static_cast<VornaEngine::GameObject*>(Require(kindFades).GetRef(kind - 1));
    FadeObject(lastKindFade.Get(), show ? 1.0f : 0.0f, 0.1f, delay);
}

void MainMenu::FitToScreen()
{
    // The surplus height in whole units, measured from a reference scale: 0.0014 gives about 209,
    // the reference itself 0, and a larger scale a negative number that shortens the lists.
    // Everything below adds to present sizes, so this is meant to run once for each loaded scene.
    int32_t extra = int32_t((0.001609011f - Require(GetTransform()).GetLocalScale().x) * 1000000.0f);
    // On screens wider than 2:1 the surplus is cut by a third, so 209 becomes 139. The float casts
    // matter, as integer division would lose the fraction of the ratio.
    if (float(VornaEngine::Screen::GetWidth()) / float(VornaEngine::Screen::GetHeight()) > 2.0f)
        extra = int32_t(float(extra) / 1.5f);
    const int32_t half = extra / 2;
    for (UIScrollView* scroll : {subListScroll.Get(), tabAScroll.Get()})
    {
        UIPanel& panel = Require(Require(Require(scroll).GetGameObject()).GetComponent<UIPanel>());
        const VornaEngine::Vector4 clip = panel.GetBaseClipRegion();
        // The region holds a centre (x, y) and a size (z, w). Growing the height by the surplus
        // and lowering the centre by half of it keeps the top edge in place and extends the list
        // downwards, to within the rounding of an odd surplus.
        panel.SetBaseClipRegion(VornaEngine::Vector4{clip.x, clip.y - float(half), clip.z, clip.w + float(extra)});
    }
    System::Array& sprites = Require(fitSprites);
    // Grows both sprites of the pair that begins at first, then lowers only the first of the two
    // by drop.
    auto lengthen = [&](int32_t first, int32_t grow, int32_t drop) {
        for (int32_t i = first; i < first + 2; ++i)
        {
            UISprite& sprite = Require(static_cast<UISprite*>(sprites.GetRef(i)));
            sprite.SetHeight(sprite.GetHeight() + grow);
        }
        VornaEngine::Transform& moved = Require(static_cast<UISprite*>(sprites.GetRef(first))->GetTransform());
        const VornaEngine::Vector3 at = moved.GetLocalPosition();
        moved.SetLocalPosition(VornaEngine::Vector3{at.x, at.y - float(drop), at.z});
    };
    // With a surplus of 209 this pair grows by 329 and its first sprite drops by 309 / 2 = 154.
    // Even with no surplus it grows by 120 and drops by 50.
    lengthen(0, extra + 120, (extra + 100) / 2);
    lengthen(2, extra, half);
}

void MainMenu::PlaceCustomiseAnchor()
{
    VornaEngine::Transform* source = nullptr;
    // Reduced quality is tested first, so it decides the anchor on a wide screen too. When neither
    // case holds, the anchor keeps its place from the scene.
    if (Require(GameDataManager::GetInstance()).ReducedQuality)
        source = customiseAnchorReduced.Get();
    else if (float(VornaEngine::Screen::GetWidth()) / float(VornaEngine::Screen::GetHeight()) > 2.0f)
        source = customiseAnchorWide.Get();
    else
        return;
    VornaEngine::Transform& anchor = Require(customiseAnchor);
    // The pose is copied into the ordinary anchor, so OpenCustomise can go on using that one
    // without knowing which case applied.
    anchor.SetPosition(Require(source).GetPosition());
    anchor.SetRotation(source->GetRotation());
}

// --- Helpers ---

void MainMenu::SetGarageTweens(bool forward)
{
    // Entry i of each table belongs to tween i below. The scene's durations are kept, and only the
    // delays differ by direction.
    const float forwardDelays[] = {0.15f, 0.2f, 0.1f};
    const float reverseDelays[] = {0.0f, 0.08f, 0.0f};
    UITweenBase* tweens[] = {garageTweenB.Get(), garageTweenC.Get(), garageTweenD.Get()};
    for (int32_t i = 0; i < 3; ++i)
        mainmenu::PlayTween(tweens[i], forward, forward ? forwardDelays[i] : reverseDelays[i], mainmenu::kKeep, false);
    // The collider works only while the garage is open, so it cannot catch clicks meant for other
    // views.
    Require(garageCollider).SetEnabled(forward);
}

void MainMenu::ShowBackdrop(const VornaEngine::Color& colour)
{
    UISprite& sprite = Require(backdropSprite);
    // BackdropHideRoutine disables the sprite after each visit, so it has to be enabled again
    // before its tween can show anything.
    sprite.SetEnabled(true);
    sprite.SetColor(colour);
    Require(backdropTween).PlayForward();
}

void MainMenu::HideBackdrop()
{
    Require(backdropTween).PlayReverse();
    // The sprite cannot be disabled at once or the reverse tween would not be seen, so a routine
    // does it after the tween has ended.
    StartCoroutineByName(mainmenu::Text(FrontMenuNames::kBackdropHideRoutine).Get());
}

void MainMenu::SetRigSetting(float value)
{
    Require(rigScript).range = value;
}

// A managed shift takes its count modulo 32, so a missing layer (-1) gives bit 31 as it would
// there, never an undefined shift.
int32_t MainMenu::PreviewLayerBit()
{
    const int32_t layer = VornaEngine::LayerMask::NameToLayer(mainmenu::Text(FrontMenuNames::kPreviewLayer).Get());
    // Layer 8 gives 1 shifted by 8, which is 256.
    return int32_t(1u << (uint32_t(layer) & 31u));
}

void MainMenu::StartCameraStep(int32_t step, float seconds)
{
    // The step is an index into kCameraStepRoutines, and each routine named there takes the
    // seconds as its single boxed argument.
    StartCoroutine(mainmenu::Text(FrontMenuNames::kCameraStepRoutines[step]).Get(), Managed::Box(seconds).Get());
}

// --- Coroutines ---

Managed::Enumerator MainMenu::NameSwapRoutine()
{
    mainmenu::PlayTween(nameCardTween1.Get(), false, 0.0f, 0.3f, true);
    mainmenu::PlayViewTween(nameCardTween2.Get(), mainmenu::kNameCardTween2, false);
    // The card moves out in 0.3 seconds at most, so after 0.4 its text and icon can change unseen.
    co_yield VornaEngine::WaitForSeconds(0.4f);
    // The garage may have closed during the wait, or the step may have been made outside it; the
    // card must then stay out.
    if (view != kGarageView)
        co_return;
    ShowNameCard();
    mainmenu::PlayTween(nameCardTween1.Get(), true, 0.0f, 0.5f, true);
    mainmenu::PlayViewTween(nameCardTween2.Get(), mainmenu::kNameCardTween2, true);
}

Managed::Enumerator MainMenu::PreviewAfterWait()
{
    co_yield VornaEngine::WaitForSeconds(0.0f);
    ApplyPreview();
}

Managed::Enumerator MainMenu::RigSnapRoutine()
{
    // One frame later the rig goes straight to the anchor of the item selected by then, so after
    // several quick steps it is the latest that counts.
    co_yield nullptr;
    // The rig tween is switched off before the pose is written, or a move still running would pull
    // the rig away again.
    Require(rigTween).SetEnabled(false);
    VornaEngine::Transform& anchor = Require(SelectedItem().anchor);
    VornaEngine::Transform& rig = Require(Require(cameraRig).GetTransform());
    rig.SetPosition(anchor.GetPosition());
    rig.SetRotation(anchor.GetRotation());
}

Managed::Enumerator MainMenu::BackdropHideRoutine()
{
    UITweenBase& tween = Require(backdropTween);
    // Uses the tween's own times plus a margin: a delay of 0 and a duration of 0.3 give a wait of
    // 0.4 seconds.
    co_yield VornaEngine::WaitForSeconds(tween.delay + tween.duration + 0.1f);
    Require(backdropSprite).SetEnabled(false);
    // The garage and the customisation both enable this camera when they open, and here it is
    // switched off for either of them.
    Require(previewCamera).SetEnabled(false);
}

Managed::Enumerator MainMenu::PanelResetRoutine()
{
    co_yield VornaEngine::WaitForSeconds(0.4f);
    // The spring is disabled first, because a scroll still settling would move the panel off the
    // position restored below.
    Require(Require(panelObject).GetComponent<SpringPanel>()).SetEnabled(false);
    UIPanel& panel = Require(sidePanel);
    Require(panel.GetTransform()).SetLocalPosition(panelStartPosition);
    panel.SetClipOffset(panel.GetClipOffset());
}

Managed::Enumerator MainMenu::SceneChangeRoutine()
{
    TweenAlpha::Begin(sceneFade.Get(), 0.1f, 1.0f);
    // As long as the fade, so the screen is covered when the loading scene replaces the menu.
    co_yield VornaEngine::WaitForSeconds(0.1f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(mainmenu::Text(GameNames::Scenes::kLoading).Get());
}

// The preview layer leaves the preview camera while the customisation shows the bike alone and
// comes back, with the rider's clip, when it closes.
Managed::Enumerator MainMenu::ShowPreviewLayerAfter(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    VornaEngine::Camera& camera = Require(previewCamera);
    // Only the preview layer's bit is added, so the camera's other layers stay as the scene set
    // them and repeating the step changes nothing.
    camera.SetCullingMask(camera.GetCullingMask() | PreviewLayerBit());
}

Managed::Enumerator MainMenu::HidePreviewLayerAfter(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    VornaEngine::Camera& camera = Require(previewCamera);
    // Clears the same single bit that ShowPreviewLayerAfter sets.
    camera.SetCullingMask(camera.GetCullingMask() & ~PreviewLayerBit());
}

Managed::Enumerator MainMenu::EnablePreviewAnimationAfter(float seconds)
{
    co_yield VornaEngine::WaitForSeconds(seconds);
    // Undoes the disabling in OpenCustomise, so the clip drives the model again.
    Require(previewAnimation).SetEnabled(true);
}

Managed::Enumerator MainMenu::HideObjectAfter(VornaEngine::GameObject* object, float seconds)
{
    // The reference lives in the coroutine's frame and holds the object through the wait, which
    // the raw pointer argument would not do.
    Managed::Ref<VornaEngine::GameObject> held = object;
    co_yield VornaEngine::WaitForSeconds(seconds);
    XeloTools::SetActive(held.Get(), false);
}

VORNA_CLASS_BEGIN(MainMenu, "", "MainMenu", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(previewRenderer).Public();
    // The fields marked Public are the ones no method here fills; the others are found by Start or
    // hold the menu's running state.
    VORNA_FIELD(previewDrag).Public();
    VORNA_FIELD(appearance).Public();
    VORNA_FIELD(items).Public().Type(Managed::ClassOf<GarageItem>::Get().GetArrayClass());
    VORNA_FIELD(heightReference).Public();
    VORNA_FIELD(stepTween1).Public();
    VORNA_FIELD(stepTween2).Public();
    VORNA_FIELD(garageTweenB).Public();
    VORNA_FIELD(garageTweenC).Public();
    VORNA_FIELD(garageTweenD).Public();
    VORNA_FIELD(garageCollider).Public();
    VORNA_FIELD(garageBackdropColour).Public();
    VORNA_FIELD(customiseBackdropColour).Public();
    VORNA_FIELD(cameraRig);
    VORNA_FIELD(rigTween);
    VORNA_FIELD(rigScript);
    VORNA_FIELD(mainAnchor);
    VORNA_FIELD(customiseAnchor);
    VORNA_FIELD(customiseAnchorReduced);
    VORNA_FIELD(customiseAnchorWide);
    VORNA_FIELD(secondaryAnchor1);
    VORNA_FIELD(secondaryAnchor2);
    VORNA_FIELD(mainTweenA);
    VORNA_FIELD(mainTweenB);
    VORNA_FIELD(mainTweenC);
    VORNA_FIELD(detailTween);
    VORNA_FIELD(garageTweenA);
    VORNA_FIELD(nameCardTween1);
    VORNA_FIELD(nameCardTween2);
    VORNA_FIELD(customiseTween);
    VORNA_FIELD(panelTween);
    VORNA_FIELD(backdropSprite);
    VORNA_FIELD(backdropTween);
    VORNA_FIELD(previewCamera);
    VORNA_FIELD(previewAnimation);
    VORNA_FIELD(turntable);
    VORNA_FIELD(nameLabel);
    VORNA_FIELD(iconSprite);
    VORNA_FIELD(colourSprite);
    VORNA_FIELD(shadedColourSprite);
    VORNA_FIELD(mainViewObject);
    VORNA_FIELD(garageObject);
    VORNA_FIELD(customiseObject);
    VORNA_FIELD(panelObject);
    VORNA_FIELD(sidePanel);
    VORNA_FIELD(panelStartPosition);
    VORNA_FIELD(tabButtonA);
    VORNA_FIELD(tabButtonB);
    VORNA_FIELD(tabSprite);
    VORNA_FIELD(optionLabel);
    VORNA_FIELD(noticeLabel);
    VORNA_FIELD(backButton);
    // The field is a plain array reference, so the element class has to be stated here.
    VORNA_FIELD(fitSprites).Type(Managed::ClassOf<UISprite>::Get().GetArrayClass());
    VORNA_FIELD(tabAObject1);
    VORNA_FIELD(tabAObject2);
    VORNA_FIELD(tabAScroll);
    VORNA_FIELD(tabBObject1);
    VORNA_FIELD(tabBObject2);
    VORNA_FIELD(subListObject1);
    VORNA_FIELD(subListObject2);
    VORNA_FIELD(subListScroll);
    VORNA_FIELD(sceneFade);
    VORNA_FIELD(generalFade);
    VORNA_FIELD(kindFades).Type(Managed::ClassOf<VornaEngine::GameObject>::Get().GetArrayClass());
    VORNA_FIELD(view);
    VORNA_FIELD(selectedPosition);
    VORNA_FIELD(tabAActive);
    VORNA_FIELD(optionListOpen);
    VORNA_FIELD(pickedOption);
    VORNA_FIELD(lastKindFade);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(OpenGarage);
    VORNA_METHOD(OpenCustomise);
    VORNA_METHOD(OpenPanel);
    VORNA_METHOD(SelectPreviewItem);
    VORNA_METHOD(LeaveGarage);
    VORNA_METHOD(LeaveCustomise);
    VORNA_METHOD(LeavePanel);
    VORNA_METHOD(SelectPrevious);
    VORNA_METHOD(SelectNext);
    VORNA_METHOD(RefreshSelection);
    VORNA_METHOD(RefreshFromOutside);
    VORNA_METHOD(ApplyPreview);
    VORNA_METHOD(MoveRigTo);
    VORNA_METHOD(FrameSecondaryAnchor);
    VORNA_METHOD(SelectTab);
    VORNA_METHOD(ToggleOptionList);
    VORNA_METHOD(PickOption);
    VORNA_METHOD(ApplyPreviewChoice);
    VORNA_METHOD(PlayLevel);
    VORNA_METHOD(HideAfter);
    VORNA_METHOD(ShowFadeTarget);
    VORNA_METHOD(ShowFadeTargetOfKind);
    VORNA_METHOD(FitToScreen);
    VORNA_METHOD(PlaceCustomiseAnchor);
    // The routines started or stopped by name are looked up through this table, so each one must
    // stay registered under the name its constant holds.
    VORNA_METHOD(NameSwapRoutine);
    VORNA_METHOD(PreviewAfterWait);
    VORNA_METHOD(RigSnapRoutine);
    VORNA_METHOD(BackdropHideRoutine);
    VORNA_METHOD(PanelResetRoutine);
    VORNA_METHOD(SceneChangeRoutine);
    VORNA_METHOD(ShowPreviewLayerAfter);
    VORNA_METHOD(HidePreviewLayerAfter);
    VORNA_METHOD(EnablePreviewAnimationAfter);
    VORNA_METHOD(HideObjectAfter);
VORNA_CLASS_END
