// MainMenu: the front end's script. A main view and three detail views (the garage, the
// customisation and the side panel) over one 3D scene: opening a view moves the camera rig to an
// anchor with its transform tween and plays the panels' tweens; the garage browses the items on
// a turning preview with a name card; the customisation tabs and option list pick the bike part
// the colour picker paints. It also starts the menu's level and fits a few panels to the screen.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector3.h"

class BikeAppearance;
class RigidbodyTouchDrag;
class TweenTransform;
class UIButton;
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UITweenBase;
struct GarageItem;
namespace VornaEngine
{
class Animation;
class Camera;
class Collider;
class SkinnedMeshRenderer;
}
class PointerTilt;

class MainMenu : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MainMenu, VornaEngine::GameBehaviour)
public:
    // The views; 1 is not used.
    static constexpr int32_t kMainView = 0;
    static constexpr int32_t kGarageView = 2;
    static constexpr int32_t kCustomiseView = 3;
    static constexpr int32_t kPanelView = 4;

    void Construct();
    void Start();
    void Update();

    // --- Views ---
    void OpenGarage();
    void OpenCustomise();
    void OpenPanel();
    // Leaves the current detail view (the garage refuses while the locked item shows).
    void SelectPreviewItem();
    void LeaveGarage();
    void LeaveCustomise();
    void LeavePanel();

    // --- The garage's items ---
    void SelectPrevious();
    void SelectNext();
    void RefreshSelection(bool animate);
    void RefreshFromOutside() { RefreshSelection(false); }
    void ApplyPreview();
    // The selected position's item record (index errors outside the order or the list).
    GarageItem& SelectedItem();
    bool IsLockedSelected();
    void MoveRigTo(VornaEngine::Transform* target);
    void FrameSecondaryAnchor();

    // --- Customisation ---
    void SelectTab();
    void ToggleOptionList();
    void PickOption();
    // Saves whether the special palette painted the special part (1) or not (0), then paints the
    // picked part in the colour.
    void ApplyPreviewChoice(bool specialPalette, const VornaEngine::Color& colour);

    // --- Scene changes, fades and start-up layout ---
    void PlayLevel();
    void HideAfter(VornaEngine::GameObject* object, float seconds);
    void ShowFadeTarget(bool show, float delay);
    void ShowFadeTargetOfKind(bool show, int32_t kind, float delay);
    void FitToScreen();
    void PlaceCustomiseAnchor();

    // --- Coroutines ---
    Managed::Enumerator NameSwapRoutine();
    Managed::Enumerator PreviewAfterWait();
    Managed::Enumerator RigSnapRoutine();
    Managed::Enumerator BackdropHideRoutine();
    Managed::Enumerator PanelResetRoutine();
    Managed::Enumerator SceneChangeRoutine();
    Managed::Enumerator ShowPreviewLayerAfter(float seconds);
    Managed::Enumerator HidePreviewLayerAfter(float seconds);
    Managed::Enumerator EnablePreviewAnimationAfter(float seconds);
    Managed::Enumerator HideObjectAfter(VornaEngine::GameObject* object, float seconds);

    // --- Set in the scene ---
    Managed::Ref<VornaEngine::SkinnedMeshRenderer> previewRenderer;
    Managed::Ref<RigidbodyTouchDrag> previewDrag;
    Managed::Ref<BikeAppearance> appearance;
    // GarageItem records; item id n at index n - 1.
    Managed::Ref<System::Array> items;
    Managed::Ref<VornaEngine::Transform> heightReference;
    Managed::Ref<UITweenBase> stepTween1;
    Managed::Ref<UITweenBase> stepTween2;
    Managed::Ref<UITweenBase> garageTweenB;
    Managed::Ref<UITweenBase> garageTweenC;
    Managed::Ref<UITweenBase> garageTweenD;
    Managed::Ref<VornaEngine::Collider> garageCollider;
    VornaEngine::Color garageBackdropColour;
    VornaEngine::Color customiseBackdropColour;

    // --- Found by name at start-up ---
    Managed::Ref<VornaEngine::GameObject> cameraRig;
    Managed::Ref<TweenTransform> rigTween;
    Managed::Ref<PointerTilt> rigScript;
    Managed::Ref<VornaEngine::Transform> mainAnchor;
    Managed::Ref<VornaEngine::Transform> customiseAnchor;
    Managed::Ref<VornaEngine::Transform> customiseAnchorReduced;
    Managed::Ref<VornaEngine::Transform> customiseAnchorWide;
    Managed::Ref<VornaEngine::Transform> secondaryAnchor1;
    Managed::Ref<VornaEngine::Transform> secondaryAnchor2;
    Managed::Ref<UITweenBase> mainTweenA;
    Managed::Ref<UITweenBase> mainTweenB;
    Managed::Ref<UITweenBase> mainTweenC;
    Managed::Ref<UITweenBase> detailTween;
    Managed::Ref<UITweenBase> garageTweenA;
    Managed::Ref<UITweenBase> nameCardTween1;
    Managed::Ref<UITweenBase> nameCardTween2;
    Managed::Ref<UITweenBase> customiseTween;
    Managed::Ref<TweenTransform> panelTween;
    Managed::Ref<UISprite> backdropSprite;
    Managed::Ref<UITweenBase> backdropTween;
    Managed::Ref<VornaEngine::Camera> previewCamera;
    Managed::Ref<VornaEngine::Animation> previewAnimation;
    Managed::Ref<VornaEngine::Transform> turntable;
    Managed::Ref<UILabel> nameLabel;
    Managed::Ref<UISprite> iconSprite;
    Managed::Ref<UISprite> colourSprite;
    Managed::Ref<UISprite> shadedColourSprite;
    Managed::Ref<VornaEngine::GameObject> mainViewObject;
    Managed::Ref<VornaEngine::GameObject> garageObject;
    Managed::Ref<VornaEngine::GameObject> customiseObject;
    Managed::Ref<VornaEngine::GameObject> panelObject;
    Managed::Ref<UIPanel> sidePanel;
    VornaEngine::Vector3 panelStartPosition;
    Managed::Ref<UIButton> tabButtonA;
    Managed::Ref<UIButton> tabButtonB;
    Managed::Ref<UISprite> tabSprite;
    Managed::Ref<UILabel> optionLabel;
    Managed::Ref<UILabel> noticeLabel;
    Managed::Ref<UIButton> backButton;
    // The four backing sprites the screen fitting lengthens.
    Managed::Ref<System::Array> fitSprites;
    Managed::Ref<VornaEngine::GameObject> tabAObject1;
    Managed::Ref<VornaEngine::GameObject> tabAObject2;
    Managed::Ref<UIScrollView> tabAScroll;
    Managed::Ref<VornaEngine::GameObject> tabBObject1;
    Managed::Ref<VornaEngine::GameObject> tabBObject2;
    Managed::Ref<VornaEngine::GameObject> subListObject1;
    Managed::Ref<VornaEngine::GameObject> subListObject2;
    Managed::Ref<UIScrollView> subListScroll;
    Managed::Ref<VornaEngine::GameObject> sceneFade;
    Managed::Ref<VornaEngine::GameObject> generalFade;
    // The six fade targets by kind (GameObject references).
    Managed::Ref<System::Array> kindFades;

    // --- State ---
    // The view the colour picker, the demo run and the preview drag read (kMainView …).
    int32_t view;
    // 1-based position in the garage order.
    int32_t selectedPosition;
    // True while tab A shows.
    bool tabAActive;
    bool optionListOpen;
    // The part the option list picked (a part name).
    Managed::Ref<System::String> pickedOption;
    Managed::Ref<VornaEngine::GameObject> lastKindFade;

private:
    void StepTo(int32_t position, UITweenBase* stepTween);
    void ShowNameCard();
    void ShowBackdrop(const VornaEngine::Color& colour);
    void HideBackdrop();
    void SetGarageTweens(bool forward);
    void ShowTab(bool tabA);
    void SetSubListOpen(bool open);
    void ResetScrollViews();
    void FadeObject(VornaEngine::GameObject* object, float alpha, float duration, float delay);
    void SetRigSetting(float value);
    void StartCameraStep(int32_t step, float seconds);
    static int32_t PreviewLayerBit();
};
