/*
 * Builds a complete front-end scene for the menu's test cases and takes it down again. SetUp puts
 * the shared state in place first: preferences, cloud values, the tag manager in its slot, the
 * game data instance and the scene call hooks. BuildMenuUnstarted then makes the objects the menu
 * finds by name, adds the menu and fills in its fields, and BuildMenu runs the one frame that
 * starts it. The starting values are chosen to differ from one another, so a test can tell from a
 * single number which object or colour the menu used. TearDown undoes this in an order that keeps
 * shared pointers from outliving what they point to.
 */
#include "Tests/Game/World/MainMenuScene.h"

#include <string>

#include "Game/Controls/RigidbodyTouchDrag.h"
#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/PointerTilt.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenKit.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/TestMenuPalette.h"
#include "Tests/Runtime/Animation/LegacyTestClip.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Color;
using VornaEngine::Vector3;
namespace FrontMenuNames = GameNames::FrontMenu;

void MainMenuSceneTest::SetUp()
{
    // A failed open returns from SetUp at once, so neither the tag manager nor the game data below
    // is made.
    ASSERT_TRUE(m_Preferences.Open("vorna-menu"));
    VornaEngine::CloudKeyValueStore::DeleteAll();
    m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Tags->Reset();
    m_Tags->RegisterLayer(kPreviewLayer, FrontMenuNames::kPreviewLayer);
    SetManagerInContext(kTagManagerSlot, m_Tags);
    // The instance is made directly, not as a component of a scene object. BuildMenuUnstarted
    // writes the garage order into it, so SetUp has to run before any menu is built.
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    GameDataManager::s_Instance->menuColors = MakeNumberedPalette();
    scenehooks::Install();
    // The level start records this name as the scene to return to, and the fades test reads it
    // back from the game data.
    scenehooks::s_ActiveName = "front_end";
}

void MainMenuSceneTest::TearDown()
{
    // Running tweens go first, while the objects they may be moving still exist.
    TweenKit::KillAll();
    scenehooks::Reset();
    GameDataManager::s_Instance = nullptr;
    WorldTest::TearDown();
    // The clip is kept outside the scene's object list, so it is destroyed here, after the base
    // teardown. A fixture that was set up but built no menu has no clip and skips this.
    if (m_Clip != nullptr)
        DestroySingleObject(m_Clip);
    // Some tests call TearDown and SetUp themselves between rows, and the framework then calls
    // TearDown once more. Clearing the pointer keeps that last call from destroying the same clip
    // twice.
    m_Clip = nullptr;
    // The slot is emptied before the manager is deleted, so it does not keep a pointer to a
    // deleted object.
    SetManagerInContext(kTagManagerSlot, nullptr);
    Object::DeleteLocked(m_Tags);
    m_Preferences.Close();
}

VornaEngine::GameObject& MainMenuSceneTest::Add(const char* name)
{
    return MakeObject(name);
}

// Asks the engine's search first, then goes through the fixture's own objects by exact name and
// takes the first match. Tests use it on views the menu has switched off as well as on shown ones.
// The name must be one the scene holds.
VornaEngine::GameObject& MainMenuSceneTest::Named(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> found = VornaEngine::GameObject::Find(System::String::New(name).Get());
    if (!found)
        for (const Managed::Ref<VornaEngine::GameObject>& object : m_Objects)
            if (System::String::ToUTF8(object->GetName().Get()) == name)
                return *object;
    return *found;
}

// A position tween of its own object from the origin to (1, 0, 0), off until played.
UITweenBase& MainMenuSceneTest::AddTween(const char* name)
{
    Managed::Ref<TweenPosition> tween = Add(name).AddComponentOfType<TweenPosition>();
    tween->to = Vector3{1.0f, 0.0f, 0.0f};
    tween->duration = 0.3f;
    // PlayedWay reads an enabled tween as played forward, so a tween left on here would count as
    // played before the menu touched it.
    tween->SetEnabled(false);
    return *tween;
}

// The direction is tested first because a tween running back is also enabled and may have a factor
// above 0, which would otherwise read as forward. A tween that finished forward is disabled with
// factor 1 and gives 1; one that is off at factor 0 gives 0.
int32_t MainMenuSceneTest::PlayedWay(UITweenBase& tween)
{
    if (tween.GetDirection() < 0)
        return -1;
    return tween.GetEnabled() || tween.GetTweenFactor() > 0.0f ? 1 : 0;
}

// Positions count from 1, so the fallback 0 means that nothing has been stored.
int32_t MainMenuSceneTest::StoredPosition()
{
    return VornaEngine::PlayerPrefs::GetInt(System::String::New(GameNames::Garage::kSelectedPositionKey).Get(), 0);
}

MainMenu& MainMenuSceneTest::BuildMenu(int32_t count, std::initializer_list<int32_t> order)
{
    MainMenu& menu = BuildMenuUnstarted(count, order);
    // This frame runs the menu's start, so whatever the start reads must be set before this call.
    // Cases that need to step in between use BuildMenuUnstarted.
    RunFrames(1);
    return menu;
}

MainMenu& MainMenuSceneTest::BuildMenuUnstarted(int32_t count, std::initializer_list<int32_t> order)
{
    // The array maps a garage position to an item id. With {3, 1, 2}, position 1 shows item 3 and
    // position 2 shows item 1.
    Managed::Ref<System::Array> ids = System::Array::NewOf<int32_t>(int64_t(order.size()));
    int32_t i = 0;
    for (int32_t id : order)
        ids->At<int32_t>(i++) = id;
    GameDataManager::s_Instance->characterOrder = ids;

    VornaEngine::GameObject& rig = Add(FrontMenuNames::kCameraRig);
    rig.AddComponentOfType<TweenTransform>()->SetEnabled(false);
    // The tilt would turn the rig each frame; the menu only sets its range.
    rig.AddComponentOfType<PointerTilt>()->SetEnabled(false);
    const char* anchors[] = {FrontMenuNames::kMainAnchor,         FrontMenuNames::kCustomiseAnchor,   FrontMenuNames::kCustomiseAnchorReduced,
                             FrontMenuNames::kCustomiseAnchorWide, FrontMenuNames::kSecondaryAnchor1, FrontMenuNames::kSecondaryAnchor2};
    // The heights run 10, 20, 30, 40, 50, 60 in the order of the list, so a height read later
    // names its anchor: 20 is the plain customisation anchor, 30 the reduced one and 40 the wide
    // one.
    for (int32_t a = 0; a < 6; ++a)
        Add(anchors[a]).GetTransform()->SetPosition(Vector3{0.0f, 10.0f * float(a + 1), 0.0f});
    for (const char* name : {FrontMenuNames::kMainTweenA, FrontMenuNames::kMainTweenB, FrontMenuNames::kMainTweenC, FrontMenuNames::kDetailTween, FrontMenuNames::kGarageTweenA,
                             FrontMenuNames::kNameCardTween1, FrontMenuNames::kNameCardTween2, FrontMenuNames::kCustomiseTween})
        AddTween(name);
    VornaEngine::GameObject& panelTweenObject = Add(FrontMenuNames::kPanelTween);
    Managed::Ref<TweenTransform> panelTween = panelTweenObject.AddComponentOfType<TweenTransform>();
    VornaEngine::GameObject& panelFrom = Add("SidePanelFrom");
    panelFrom.GetTransform()->SetPosition(Vector3{-300.0f, 0.0f, 0.0f});
    panelTween->from = panelFrom.GetTransform();
    panelTween->to = Add("SidePanelTo").GetTransform();
    panelTween->SetEnabled(false);
    VornaEngine::GameObject& backdrop = Add(FrontMenuNames::kBackdrop);
    backdrop.AddComponentOfType<UISprite>()->SetEnabled(false);
    Managed::Ref<TweenAlpha> backdropTween = backdrop.AddComponentOfType<TweenAlpha>();
    backdropTween->duration = 0.3f;
    backdropTween->SetEnabled(false);
    VornaEngine::GameObject& camera = Add(FrontMenuNames::kPreviewCamera);
    camera.AddComponentOfType<VornaEngine::Camera>()->SetEnabled(false);
    // All mask bits start set, the preview layer's included, so the customisation test can watch
    // that bit leave and come back.
    camera.GetComponent<VornaEngine::Camera>()->SetCullingMask(-1);
    // The items' clip on the preview's Animation (engine side).
    auto& animation = *static_cast<::Animation*>(Add(FrontMenuNames::kPreviewAnimation).AddComponentOfType<VornaEngine::Animation>()->GetCachedPtr());
    m_Clip = &MakeLegacyTestClip(kClipName, 1.0f);
    animation.AddClip(m_Clip);
    VornaEngine::GameObject& turntable = Add(FrontMenuNames::kTurntable);
    Add(FrontMenuNames::kNameLabel).AddComponentOfType<UILabel>();
    for (const char* name : {FrontMenuNames::kIconSprite, FrontMenuNames::kColourSprite, FrontMenuNames::kShadedColourSprite, FrontMenuNames::kTabSprite})
        Add(name).AddComponentOfType<UISprite>();
    for (const char* name : {FrontMenuNames::kMainView, FrontMenuNames::kGarageView, FrontMenuNames::kCustomiseView})
        Add(name).AddComponentOfType<UISprite>();
    VornaEngine::GameObject& sidePanel = Add(FrontMenuNames::kPanelView);
    // A place other than the origin, so a reset to the panel's starting position can be told from
    // a reset to zero.
    sidePanel.GetTransform()->SetLocalPosition(Vector3{5.0f, 6.0f, 0.0f});
    sidePanel.AddComponentOfType<UIPanel>();
    sidePanel.AddComponentOfType<SpringPanel>()->SetEnabled(false);
    for (const char* name : {FrontMenuNames::kTabButtonA, FrontMenuNames::kTabButtonB, FrontMenuNames::kBackButton})
    {
        VornaEngine::GameObject& button = Add(name);
        // The width an unlocked tab keeps; the locked layout changes it to 794.
        button.AddComponentOfType<UISprite>()->SetWidth(390);
        // Behind the preview pivot, so a touch on the screen's centre finds the pivot first.
        button.AddComponentOfType<VornaEngine::BoxCollider>()->SetCenter(Vector3{0.0f, 0.0f, 20.0f});
        button.AddComponentOfType<UIButton>();
    }
    for (const char* name : {FrontMenuNames::kOptionLabel, FrontMenuNames::kNoticeLabel})
        Add(name).AddComponentOfType<UILabel>();
    // The fitting test computes its expected heights from this 400.
    for (const char* name : FrontMenuNames::kFitSprites)
        Add(name).AddComponentOfType<UISprite>()->SetHeight(400);
    // The first name of each pair is a bare object, the second a scroll list. The fitting changes
    // the second and fourth numbers of the list's clip region, here 20 and 400.
    for (const char* const* pair : {FrontMenuNames::kTabAObjects, FrontMenuNames::kTabBObjects, FrontMenuNames::kSubListObjects})
    {
        Add(pair[0]);
        VornaEngine::GameObject& list = Add(pair[1]);
        list.AddComponentOfType<UIPanel>()->SetBaseClipRegion(VornaEngine::Vector4{10.0f, 20.0f, 300.0f, 400.0f});
        list.AddComponentOfType<UIScrollView>();
    }
    Add(FrontMenuNames::kSceneFade).AddComponentOfType<UISprite>();
    Add(FrontMenuNames::kGeneralFade).AddComponentOfType<UISprite>();
    for (const char* name : FrontMenuNames::kKindFades)
        Add(name).AddComponentOfType<UISprite>();

    VornaEngine::GameObject& menuObject = Add(GameNames::Controls::kMenuObject);
    menuObject.GetTransform()->SetLocalScale(Vector3{0.001f, 0.001f, 0.001f});
    // The fields below are filled after the component is added. That works because no frame runs
    // before this method returns, so the start finds them all set.
    MainMenu& menu = *menuObject.AddComponentOfType<MainMenu>();
    VornaEngine::GameObject& preview = Add("PreviewMesh");
    menu.previewRenderer = preview.AddComponentOfType<VornaEngine::SkinnedMeshRenderer>();
    Add(GameNames::Controls::kPreviewPivot).AddComponentOfType<VornaEngine::BoxCollider>();
    VornaEngine::GameObject& drag = Add("PreviewDrag");
    menu.previewDrag = drag.AddComponentOfType<RigidbodyTouchDrag>();
    menu.previewDrag->target = &turntable;
    menu.items = System::Array::NewOf<GarageItem>(count);
    for (int32_t k = 0; k < count; ++k)
    {
        // Items lie in the array itself, so writing through this reference fills the element.
        // Everything derives from the number k + 1: for k = 1 the name is "rider 2", the keys end
        // in _2, the anchor stands at x = 200 and the yaw is 30 degrees.
        GarageItem& item = menu.items->At<GarageItem>(k);
        const std::string number = std::to_string(k + 1);
        item.displayName = System::String::New(("rider " + number).c_str());
        item.iconSprite = System::String::New(("icon_" + number).c_str());
        item.meshKey = System::String::New(("mesh_" + number).c_str());
        item.materialKey = System::String::New(("material_" + number).c_str());
        item.animationName = System::String::New(kClipName);
        VornaEngine::GameObject& anchor = Add(("ItemAnchor" + number).c_str());
        anchor.GetTransform()->SetPosition(Vector3{100.0f * float(k + 1), 2.0f, 3.0f});
        item.anchor = anchor.GetTransform();
        item.previewYaw = 15.0f * float(k + 1);
        // Red runs from 0.13 to 0.65 and repeats after five items. The alpha of 0.5 lets a test
        // see that the shaded colour gets its own alpha of 1.
        item.colour = Color{0.13f * float(k % 5 + 1), 0.26f, 0.39f, 0.5f};
    }
    menu.heightReference = Add("HeightReference").GetTransform();
    menu.stepTween1 = &AddTween("StepTween1");
    menu.stepTween2 = &AddTween("StepTween2");
    menu.garageTweenB = &AddTween("GarageTweenB");
    menu.garageTweenC = &AddTween("GarageTweenC");
    menu.garageTweenD = &AddTween("GarageTweenD");
    VornaEngine::GameObject& garageHit = Add("GarageHitArea");
    menu.garageCollider = garageHit.AddComponentOfType<VornaEngine::BoxCollider>();
    // Off at first, so that opening the garage has a visible effect on it.
    menu.garageCollider->SetEnabled(false);
    // The two backdrop colours differ in every channel but alpha; the tests tell them apart by
    // blue, 0.3 for the garage and 0.6 for customisation.
    menu.garageBackdropColour = Color{0.1f, 0.2f, 0.3f, 1.0f};
    menu.customiseBackdropColour = Color{0.4f, 0.5f, 0.6f, 1.0f};
    // Clicks in the tests are addressed to this menu, so one must be built before a button is
    // clicked.
    m_Menu = &menu;
    return menu;
}
