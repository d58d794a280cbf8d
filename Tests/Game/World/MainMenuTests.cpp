// The main menu and garage over a whole front-end scene of real toolkit tweens, widgets, panels,
// scroll views and buttons: wrapping steps, the locked item, steps outside the garage, views that
// refuse to open over another, the garage, customisation and side-panel visits with their timed
// hides and camera steps, the tabs and option list by clicked button, the screen fitting, the
// customisation anchor, fades, the level start and the start-up's first-run marker and locked tab.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Game/GameText.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/UI/GarageItem.h"
#include "Game/UI/PointerTilt.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/CloudKeyValueStore.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/SceneCallHooks.h"
#include "Tests/Game/World/MainMenuScene.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Color;
using VornaEngine::Vector3;
namespace FrontMenuNames = GameNames::FrontMenu;

namespace
{
Managed::Ref<System::String> MenuText(const char* text)
{
    return System::String::New(text);
}

std::string MenuUtf8(const Managed::Ref<System::String>& text)
{
    return System::String::ToUTF8(text.Get()).c_str();
}

// Adds the steps the cases share. RunSeconds turns time into frames of 0.02 s and rounds to the
// nearest, so 0.24 s is 12 frames and 0.5 s is 25. The waits in the tests are picked to fall
// clearly before or after a timed change, not on the very frame.
class MainMenuTest : public MainMenuSceneTest
{
protected:
    bool ActiveSelf(const char* name) { return Named(name).GetActiveSelf(); }
    // Seconds of frames through the player loop.
    void RunSeconds(float seconds) { RunFrames(int(seconds / 0.02f + 0.5f)); }
    // A click on the button, handled by the menu's operation.
    void Click(UIButton& button, const char* operation)
    {
        Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        // The operation is bound by its name as text, so the string must match the menu's method,
        // such as "SelectTab" or "PickOption". The target is the menu built last.
        entry->ConstructWithTarget(m_Menu, MenuText(operation).Get());
        EventDelegate::SetEntryOnList(button.clickCallbacks.Get(), entry.Get());
        // The handler is called directly. No touch is simulated, so the button's collider and what
        // lies in front of it play no part.
        button.OnClick();
    }
    // The same on a new button of that name.
    void ClickAs(const char* buttonName, const char* operation)
    {
        // The menu tells clicks apart by the name of the clicked object, so a fresh button with
        // the right name is enough to stand for an option, or for something that is no tab at all.
        VornaEngine::GameObject& object = MakeObject(buttonName);
        object.AddComponentOfType<VornaEngine::BoxCollider>();
        Click(*object.AddComponentOfType<UIButton>(), operation);
    }
    Vector3 RigPosition() { return Named(FrontMenuNames::kCameraRig).GetTransform()->GetPosition(); }
    // The flag goes to the cloud store, not to the player preferences that hold the selected
    // position.
    static void SetLockedItemOpen(int32_t value)
    {
        VornaEngine::CloudKeyValueStore::SetInt(MenuText(FrontMenuNames::kLockedItemKey).Get(), value);
    }
};
}

TEST_F(MainMenuTest, StepsWrapAroundTheItemsAndStoreThePosition)
{
    // The order is the identity, so positions and item ids agree and the rows speak only of
    // positions.
    MainMenu& menu = BuildMenu(5, {1, 2, 3, 4, 5});
    struct Row
    {
        int32_t from;
        bool next;
        int32_t to;
    };
    // The first two rows wrap at the ends, 1 back to 5 and 5 on to 1; the rest are plain steps,
    // with 2 back to 1 reaching the first position without wrapping.
    for (const Row& row : {Row{1, false, 5}, Row{5, true, 1}, Row{3, true, 4}, Row{3, false, 2}, Row{2, false, 1}})
    {
        // Setting the position directly makes each row independent of where the last one ended.
        menu.selectedPosition = row.from;
        row.next ? menu.SelectNext() : menu.SelectPrevious();
        EXPECT_EQ(menu.selectedPosition, row.to) << row.from << (row.next ? " next" : " previous");
        EXPECT_EQ(StoredPosition(), row.to);
    }
}

TEST_F(MainMenuTest, TheStartShowsTheStoredItemsCardAndPreview)
{
    // Stored before the menu is built, because the start is what reads it.
    VornaEngine::PlayerPrefs::SetIntChecked(MenuText(GameNames::Garage::kSelectedPositionKey).Get(), 2);
    MainMenu& menu = BuildMenu(3, {3, 1, 2});
    EXPECT_EQ(menu.selectedPosition, 2);
    EXPECT_EQ(menu.view, MainMenu::kMainView);
    // The stored number is a position, not an item id: in {3, 1, 2} the second entry is 1. The
    // item's name "rider 1" is shown in capitals.
    EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kNameLabel).GetText()), "RIDER 1") << "position 2 holds item 1";
    EXPECT_EQ(MenuUtf8(Component<UISprite>(FrontMenuNames::kIconSprite).GetSpriteName()), "icon_1");
    const Color colour = Component<UISprite>(FrontMenuNames::kColourSprite).GetColor();
    const Color shade = Component<UISprite>(FrontMenuNames::kShadedColourSprite).GetColor();
    // Item 1's colour is (0.13, 0.26, 0.39), so the shade comes to (0.1, 0.2, 0.3). Its alpha is a
    // full 1, not the item's 0.5.
    EXPECT_FLOAT_EQ(shade.r, colour.r / 1.3f);
    EXPECT_FLOAT_EQ(shade.g, colour.g / 1.3f);
    EXPECT_FLOAT_EQ(shade.b, colour.b / 1.3f);
    EXPECT_EQ(shade.a, 1.0f);
    // Item 1's own yaw. Reading the stored 2 as an item id would have given 30.
    EXPECT_NEAR(Named(FrontMenuNames::kTurntable).GetTransform()->GetEulerAngles().y, 15.0f, 1e-3f);
    // Tab A's objects show, tab B's and the sub-list's do not; the detail views close after 0 s.
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kTabAObjects[1]));
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kTabBObjects[1]));
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kSubListObjects[0]));
    // The detail views are hidden by a timed call even when the time is zero, so they are checked
    // only after another frame.
    RunFrames(1);
    for (const char* view : {FrontMenuNames::kGarageView, FrontMenuNames::kCustomiseView, FrontMenuNames::kPanelView})
        EXPECT_FALSE(ActiveSelf(view)) << view;
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kMainView));
}

TEST_F(MainMenuTest, TheLockedItemStoresPositionFifteenAndHoldsTheGarageOpenUntilAnotherShows)
{
    // The last two ids are swapped: position 15 holds item 16 and position 16 holds item 15. This
    // shows that the lock does not follow item id 15, which behaves normally further down.
    MainMenu& menu = BuildMenu(16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 15});
    menu.OpenGarage();
    ASSERT_EQ(menu.view, MainMenu::kGarageView);
    menu.selectedPosition = 14;
    // A step is used here, not a direct assignment, because the step is what stores the position,
    // both in the cloud store and in the preferences.
    menu.SelectNext();
    EXPECT_EQ(VornaEngine::CloudKeyValueStore::GetInt(MenuText(GameNames::Garage::kSelectedPositionKey).Get()), 15);
    EXPECT_EQ(StoredPosition(), 15);
    // This call is the normal way out of a view, so a view that stays the same means the exit was
    // refused.
    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kGarageView) << "the locked item keeps the garage open";
    EXPECT_FALSE(Component<UIButton>(FrontMenuNames::kBackButton).GetIsEnabled()) << "its back button is greyed";
    // The name card changes only after a delay, so its text and sprite are read half a second
    // after the step.
    RunSeconds(0.5f);
    EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kNameLabel).GetText()), FrontMenuNames::kLockedText);
    EXPECT_EQ(MenuUtf8(Component<UISprite>(FrontMenuNames::kIconSprite).GetSpriteName()), FrontMenuNames::kLockedSprite);
    // Moves on to position 16, which holds item 15. Its arrival enables the back button again, and
    // the exit below then works.
    menu.SelectNext();
    EXPECT_TRUE(Component<UIButton>(FrontMenuNames::kBackButton).GetIsEnabled());
    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kMainView);

    // Once the cloud flag reads 1 the item is an item like any other.
    SetLockedItemOpen(1);
    // Back on the same position as before, so only the cloud flag differs from the refused exit
    // above.
    menu.selectedPosition = 15;
    menu.OpenGarage();
    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kMainView);
}

TEST_F(MainMenuTest, StepsOutsideTheGarageSnapTheRigPlayNoStepTweensAndHideTheNameCard)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    // Nothing was stored, so the menu began at position 1 and this step leads to 2.
    menu.SelectNext();
    EXPECT_EQ(StoredPosition(), 2);
    // The step tweens belong to the garage view. They still read 0 because the main view is
    // showing.
    EXPECT_EQ(PlayedWay(*menu.stepTween1), 0);
    EXPECT_EQ(PlayedWay(*menu.stepTween2), 0);
    EXPECT_EQ(PlayedWay(*menu.nameCardTween1), -1);
    EXPECT_EQ(PlayedWay(*menu.nameCardTween2), -1);
    RunFrames(2);
    const Vector3 rig = RigPosition();
    // The rig is at the anchor after two frames with its tween off, so it was placed there and not
    // moved over time.
    EXPECT_FLOAT_EQ(rig.x, 200.0f) << "snapped onto item 2's anchor";
    EXPECT_FALSE(menu.rigTween->GetEnabled());
    EXPECT_NEAR(Named(FrontMenuNames::kTurntable).GetTransform()->GetEulerAngles().y, 30.0f, 1e-3f);
    // Longer than the 0.5 s that a card change is given inside the garage below, so a card that
    // was going to appear would have done so. The label still holds the text from the start.
    RunSeconds(0.6f);
    EXPECT_NE(menu.nameCardTween1->GetDirection(), 1) << "the card is not shown again outside the garage";
    EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kNameLabel).GetText()), "RIDER 1");

    // In the garage a step replays both step tweens and the swap shows the new card.
    menu.OpenGarage();
    // From position 2 to 3. The same call as before now plays the step tweens, because the garage
    // is open.
    menu.SelectNext();
    EXPECT_EQ(PlayedWay(*menu.stepTween1), 1);
    EXPECT_EQ(PlayedWay(*menu.stepTween2), 1);
    RunSeconds(0.5f);
    // This step brings in the card of item 3, skipping item 2, whose step outside the garage never
    // changed the label.
    EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kNameLabel).GetText()), "RIDER 3");
    EXPECT_EQ(menu.nameCardTween1->GetDirection(), 1);
}

TEST_F(MainMenuTest, NoViewOpensOverAnother)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    using Open = void (MainMenu::*)();
    // Matches views entry by entry: opening with opens[i] must lead to views[i].
    const Open opens[] = {&MainMenu::OpenGarage, &MainMenu::OpenCustomise, &MainMenu::OpenPanel};
    const int32_t views[] = {MainMenu::kGarageView, MainMenu::kCustomiseView, MainMenu::kPanelView};
    for (int32_t first = 0; first < 3; ++first)
    {
        (menu.*opens[first])();
        ASSERT_EQ(menu.view, views[first]);
        // Kept so the real range can be put back before leaving, since the loop below overwrites
        // it.
        const float range = menu.rigScript->range;
        for (int32_t second = 0; second < 3; ++second)
        {
            // A marker value that the openings do not use. If a refused opening had run even
            // partly and set its range, the 7 would be gone. The inner loop includes the view that
            // is already open, so opening it a second time is refused too.
            menu.rigScript->range = 7.0f;
            (menu.*opens[second])();
            EXPECT_EQ(menu.view, views[first]) << first << " then " << second;
            EXPECT_EQ(menu.rigScript->range, 7.0f) << "nothing of the second opening ran";
        }
        menu.rigScript->range = range;
        menu.SelectPreviewItem();
        ASSERT_EQ(menu.view, MainMenu::kMainView);
        // Outlasts the longest timed hide of a visit, the garage's 1.0 s, so a hide left over from
        // one view cannot reach into the next round.
        RunSeconds(1.2f);
    }
}

TEST_F(MainMenuTest, AGarageVisitMovesTheRigShowsTheBackdropAndHidesWhatItLeaves)
{
    MainMenu& menu = BuildMenu(3, {2, 3, 1});
    menu.OpenGarage();
    // With {2, 3, 1} the first position holds item 2, which is element 1 of the array. Using the
    // position as an id would have led to element 0.
    EXPECT_EQ(menu.rigTween->to.Get(), menu.items->At<GarageItem>(1).anchor.Get()) << "position 1 holds item 2";
    EXPECT_TRUE(menu.rigTween->GetEnabled());
    // The tilt range is narrowed to a tenth of the main view's 0.01 while the garage is open, and
    // is set back on leaving.
    EXPECT_FLOAT_EQ(menu.rigScript->range, 0.001f);
    EXPECT_TRUE(menu.garageCollider->GetEnabled());
    EXPECT_TRUE(menu.backdropSprite->GetEnabled());
    EXPECT_EQ(menu.backdropSprite->GetColor().b, 0.3f);
    EXPECT_TRUE(Component<VornaEngine::Camera>(FrontMenuNames::kPreviewCamera).GetEnabled());
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kGarageView));
    EXPECT_EQ(menu.nameCardTween1->delay, 0.2f);
    EXPECT_EQ(menu.nameCardTween1->duration, 0.4f);
    struct Row
    {
        UITweenBase* tween;
        int32_t way;
        float delay;
    };
    // The main view's three tweens run back at once, while the garage's four run forward with
    // staggered delays. They are read before any frame passes; a tween still waiting out its delay
    // is enabled and so counts as played forward.
    for (const Row& row : {Row{menu.mainTweenA.Get(), -1, 0.0f}, Row{menu.mainTweenB.Get(), -1, 0.0f}, Row{menu.mainTweenC.Get(), -1, 0.0f},
                           Row{menu.garageTweenA.Get(), 1, 0.2f}, Row{menu.garageTweenB.Get(), 1, 0.15f},
                           Row{menu.garageTweenC.Get(), 1, 0.2f}, Row{menu.garageTweenD.Get(), 1, 0.1f}})
    {
        EXPECT_EQ(PlayedWay(*row.tween), row.way) << MenuUtf8(row.tween->GetGameObject()->GetName());
        EXPECT_FLOAT_EQ(row.tween->delay, row.delay) << MenuUtf8(row.tween->GetGameObject()->GetName());
    }
    RunSeconds(0.4f);
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kMainView)) << "hidden after 0.3 s";

    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kMainView);
    EXPECT_EQ(menu.rigTween->to.Get(), Named(FrontMenuNames::kMainAnchor).GetTransform().Get());
    EXPECT_FLOAT_EQ(menu.rigScript->range, 0.01f);
    EXPECT_FALSE(menu.garageCollider->GetEnabled());
    EXPECT_FALSE(menu.stepTween1->GetEnabled());
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kMainView));
    // 0.9 s is past the backdrop's 0.3 s tween and the camera's switch-off, but short of the
    // garage view's 1.0 s. The next 0.2 s brings the total to 1.1 s and hides the view.
    RunSeconds(0.9f);
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kGarageView)) << "the garage stays for 1.0 s";
    EXPECT_FALSE(menu.backdropSprite->GetEnabled()) << "the backdrop goes once its tween has played back";
    EXPECT_FALSE(Component<VornaEngine::Camera>(FrontMenuNames::kPreviewCamera).GetEnabled());
    RunSeconds(0.2f);
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kGarageView));
}

TEST_F(MainMenuTest, ACustomisationVisitTakesThePreviewLayerOutAndBackAndRestartsTheClip)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    VornaEngine::Camera& camera = Component<VornaEngine::Camera>(FrontMenuNames::kPreviewCamera);
    VornaEngine::Animation& clip = Component<VornaEngine::Animation>(FrontMenuNames::kPreviewAnimation);
    // The mask has one bit per layer, so layer 9 is 1 << 9 = 512. Testing only this bit leaves the
    // other layers out of the check.
    const int32_t bit = 1 << kPreviewLayer;
    menu.OpenCustomise();
    EXPECT_EQ(menu.view, MainMenu::kCustomiseView);
    EXPECT_TRUE(menu.tabAActive);
    EXPECT_FALSE(clip.GetEnabled());
    EXPECT_EQ(menu.rigTween->to.Get(), Named(FrontMenuNames::kCustomiseAnchor).GetTransform().Get());
    EXPECT_EQ(Component<UISprite>(FrontMenuNames::kTabSprite).GetColor().r, 0.6f) << "palette colour 6";
    EXPECT_EQ(menu.backdropSprite->GetColor().b, 0.6f) << "the customisation colour";
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kCustomiseView));
    // Two readings around the change: at 0.1 s the layer is still drawn, at 0.3 s it has been
    // taken out.
    RunSeconds(0.1f);
    EXPECT_EQ(camera.GetCullingMask() & bit, bit);
    RunSeconds(0.2f);
    EXPECT_EQ(camera.GetCullingMask() & bit, 0) << "the layer leaves after 0.2 s";

    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kMainView);
    // 0.24 s falls between the two timed steps of leaving: the clip restarts at 0.2 s and the
    // layer returns at 0.3 s. Another 0.1 s passes the second.
    RunSeconds(0.24f);
    EXPECT_TRUE(clip.GetEnabled()) << "the clip runs again 0.2 s after leaving";
    EXPECT_EQ(camera.GetCullingMask() & bit, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(camera.GetCullingMask() & bit, bit) << "and the layer is back after 0.3 s";
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kCustomiseView));
}

TEST_F(MainMenuTest, TheSidePanelStartsFromItsTweensStartAndIsResetAfterLeaving)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    menu.OpenPanel();
    EXPECT_EQ(menu.view, MainMenu::kPanelView);
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kPanelView));
    EXPECT_EQ(PlayedWay(*menu.panelTween), 1);
    EXPECT_EQ(menu.mainTweenA->delay, 0.0f);
    RunSeconds(0.5f);
    VornaEngine::GameObject& panel = Named(FrontMenuNames::kPanelView);
    // Puts the panel where a drag could have left it, with the spring still pulling. Leaving has
    // to stop the spring as well as restore the position, or the spring would keep moving the
    // panel.
    panel.GetTransform()->SetLocalPosition(Vector3{40.0f, 0.0f, 0.0f});
    panel.GetComponent<SpringPanel>()->SetEnabled(true);
    menu.SelectPreviewItem();
    EXPECT_EQ(menu.view, MainMenu::kMainView);
    // On the way back the main view waits 0.3 s, whereas opening the panel sent it off with no
    // delay.
    EXPECT_EQ(menu.mainTweenA->delay, 0.3f);
    EXPECT_EQ(PlayedWay(*menu.panelTween), -1);
    RunSeconds(0.44f);
    EXPECT_FALSE(panel.GetComponent<SpringPanel>()->GetEnabled());
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kPanelView));
    const Vector3 at = panel.GetTransform()->GetLocalPosition();
    // The 5 and 6 the scene gave the panel when it was built, not the origin.
    EXPECT_EQ(at.x, 5.0f);
    EXPECT_EQ(at.y, 6.0f);
}

TEST_F(MainMenuTest, TabsSwitchOnlyToTheOtherTabByTheClickedButtonsName)
{
    // The third unlock, index 2, has to be set before the menu starts; without it the start
    // disables tab B and puts the tabs in their locked layout.
    VornaEngine::CloudKeyValueStore::SetInt(MenuText(GameNames::Progress::kUnlocks[2].key).Get(), 1);
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    UIButton& a = Component<UIButton>(FrontMenuNames::kTabButtonA);
    UIButton& b = Component<UIButton>(FrontMenuNames::kTabButtonB);
    struct Row
    {
        UIButton* clicked;
        bool tabA;
    };
    // The rows build on one another. The second click on B must leave B showing, so a click does
    // not toggle, and the click from a button of another name must change nothing.
    for (const Row& row : {Row{&a, true}, Row{&b, false}, Row{&b, false}, Row{nullptr, false}, Row{&a, true}})
    {
        if (row.clicked != nullptr)
            Click(*row.clicked, "SelectTab");
        else
            ClickAs("Elsewhere", "SelectTab");
        EXPECT_EQ(menu.tabAActive, row.tabA) << (row.clicked ? MenuUtf8(row.clicked->GetGameObject()->GetName()) : "elsewhere");
        EXPECT_EQ(ActiveSelf(FrontMenuNames::kTabAObjects[1]), row.tabA);
        EXPECT_EQ(ActiveSelf(FrontMenuNames::kTabBObjects[1]), !row.tabA);
    }
    EXPECT_FLOAT_EQ(a.GetNormalColor().r, 0.4f) << "the active tab takes palette colour 4";
    EXPECT_FLOAT_EQ(b.GetNormalColor().r, 0.6f) << "the other palette colour 6";

    // The option list opens over tab B's list and closes with a pick.
    Click(b, "SelectTab");
    // The option list takes the place of tab B's scroll list, so while one is active the other is
    // not.
    menu.ToggleOptionList();
    EXPECT_TRUE(menu.optionListOpen);
    EXPECT_TRUE(ActiveSelf(FrontMenuNames::kSubListObjects[1]));
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kTabBObjects[1]));
    // The label's text is looked up under "part_" plus the clicked button's name. The menu keeps
    // the plain name "Frame" as the pick and shows only the translation.
    Localization::Set(MenuText("English").Get(), MenuText("part_Frame").Get(), MenuText("Frame colour").Get());
    ClickAs("Frame", "PickOption");
    EXPECT_FALSE(menu.optionListOpen);
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kSubListObjects[1]));
    EXPECT_EQ(MenuUtf8(menu.pickedOption), "Frame");
    EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kOptionLabel).GetText()), "Frame colour");
    // The texts are shared by all tests in the process, so they are removed as soon as the label
    // has been checked.
    Localization::Clear();
    // Opening and closing without a pick must also end with the list hidden.
    menu.ToggleOptionList();
    menu.ToggleOptionList();
    EXPECT_FALSE(menu.optionListOpen);
    EXPECT_FALSE(ActiveSelf(FrontMenuNames::kSubListObjects[0]));
}

TEST_F(MainMenuTest, ARatioOfExactlyTwoKeepsTheFittingExtraAndAWiderScreenDividesIt)
{
    struct Row
    {
        int32_t width;
        int32_t extra;
    };
    // At a height of 600 the ratios are 2.0, about 2.003 and about 1.33. Only the second is above
    // 2, and its extra is 609 / 1.5 = 406.
    for (const Row& row : {Row{1200, 609}, Row{1202, 406}, Row{800, 609}})
    {
        // The fitting happens during the menu's start, so the size is set before the menu is
        // built.
        SetScreenSize(row.width, 600);
        BuildMenu(3, {1, 2, 3});
        // Whole-number halves: 609 gives 304 and 406 gives 203. For 609 the clip's second number
        // becomes 20 - 304 = -284 and its height 400 + 609 = 1009.
        const int32_t half = row.extra / 2;
        for (const char* list : {FrontMenuNames::kTabAObjects[1], FrontMenuNames::kSubListObjects[1]})
        {
            const VornaEngine::Vector4 clip = Component<UIPanel>(list).GetBaseClipRegion();
            EXPECT_EQ(clip.y, 20.0f - float(half)) << row.width;
            EXPECT_EQ(clip.w, 400.0f + float(row.extra)) << row.width;
        }
        // The first two sprites grow by 120 more than the last two. For an extra of 609 the
        // heights are 1129, 1129, 1009 and 1009, and the first sprite drops by (609 + 100) / 2 =
        // 354, the third by 304.
        const int32_t heights[] = {400 + row.extra + 120, 400 + row.extra + 120, 400 + row.extra, 400 + row.extra};
        const float drops[] = {float((row.extra + 100) / 2), 0.0f, float(half), 0.0f};
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(Component<UISprite>(FrontMenuNames::kFitSprites[i]).GetHeight(), heights[i]) << row.width << " sprite " << i;
            EXPECT_EQ(Named(FrontMenuNames::kFitSprites[i]).GetTransform()->GetLocalPosition().y, -drops[i]) << row.width << " sprite " << i;
        }
        // The customisation anchor moves to the wide one only above 2.
        EXPECT_FLOAT_EQ(Named(FrontMenuNames::kCustomiseAnchor).GetTransform()->GetPosition().y, row.width > 1200 ? 40.0f : 20.0f) << row.width;
        // Each row needs a scene that has not been fitted yet. After the last row this leaves a
        // set-up fixture without a menu, which the regular TearDown then clears.
        MainMenuSceneTest::TearDown();
        MainMenuSceneTest::SetUp();
    }
}

TEST_F(MainMenuTest, ReducedQualityTakesTheReducedCustomiseAnchorBeforeTheScreensRatio)
{
    // 1400 / 600 is about 2.33, which alone would select the wide anchor at height 40. The
    // expected 30 is the reduced anchor, so the quality flag is what decided.
    SetScreenSize(1400, 600);
    MainMenu& menu = BuildMenuUnstarted(3, {1, 2, 3});
    // Set between building the scene and its first frame, because the start picks the anchor.
    GameDataManager::s_Instance->ReducedQuality = true;
    RunFrames(1);
    EXPECT_FLOAT_EQ(menu.customiseAnchor->GetPosition().y, 30.0f);
}

TEST_F(MainMenuTest, TheFirstRunMarkerIsStoredAndTheTabLayoutWaitsForTheThirdUnlock)
{
    struct Row
    {
        int32_t marker;
        int32_t unlock;
        bool locked;
    };
    // A marker of 0 stands for a key that was never written. The 5 shows that the start writes 1
    // over whatever is there, and that the tab layout depends on the unlock alone.
    for (const Row& row : {Row{0, 0, true}, Row{1, 1, false}, Row{5, 0, true}})
    {
        Localization::Set(MenuText("English").Get(), MenuText(FrontMenuNames::kLockedNoticeTerm).Get(), MenuText("More parts later").Get());
        if (row.marker != 0)
            VornaEngine::PlayerPrefs::SetIntChecked(MenuText(FrontMenuNames::kFirstRunKey).Get(), row.marker);
        VornaEngine::CloudKeyValueStore::SetInt(MenuText(GameNames::Progress::kUnlocks[2].key).Get(), row.unlock);
        BuildMenu(3, {1, 2, 3});
        EXPECT_EQ(VornaEngine::PlayerPrefs::GetInt(MenuText(FrontMenuNames::kFirstRunKey).Get(), 0), 1) << row.marker;
        const Vector3 at = Named(FrontMenuNames::kTabButtonA).GetTransform()->GetLocalPosition();
        // Locked, tab A moves and widens from 390 to 794, and tab B is disabled. Unlocked, both
        // keep what the scene gave them and the notice stays empty.
        EXPECT_EQ(at.x, row.locked ? -443.0f : 0.0f) << row.unlock;
        EXPECT_EQ(at.y, row.locked ? -87.0f : 0.0f) << row.unlock;
        EXPECT_EQ(at.z, 0.0f) << row.unlock;
        EXPECT_EQ(Component<UISprite>(FrontMenuNames::kTabButtonA).GetWidth(), row.locked ? 794 : 390) << row.unlock;
        EXPECT_EQ(Component<UIButton>(FrontMenuNames::kTabButtonB).GetIsEnabled(), !row.locked) << row.unlock;
        EXPECT_EQ(ActiveSelf(FrontMenuNames::kTabSprite), !row.locked) << row.unlock;
        EXPECT_EQ(MenuUtf8(Component<UILabel>(FrontMenuNames::kNoticeLabel).GetText()), row.locked ? "More parts later" : "") << row.unlock;
        // Removed in every row, so the notice term has to be entered again before the next menu
        // starts.
        Localization::Clear();
        MainMenuSceneTest::TearDown();
        MainMenuSceneTest::SetUp();
    }
}

TEST_F(MainMenuTest, FadesOfAKindRememberTheirTargetAndPlayingALevelFadesBeforeLoading)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    // Kinds count from 1, so kind 3 is the entry at index 2. The scene gave these objects sprites
    // only; the menu adds the alpha tween when a fade is first asked for.
    menu.ShowFadeTargetOfKind(true, 3, 0.25f);
    TweenAlpha& third = *Named(FrontMenuNames::kKindFades[2]).GetComponent<TweenAlpha>();
    EXPECT_EQ(third.to, 1.0f);
    EXPECT_EQ(third.delay, 0.25f);
    menu.ShowFadeTargetOfKind(false, 9, 0.0f);
    EXPECT_EQ(third.to, 0.0f) << "an unknown kind reuses the last target";
    // The unknown kind did not fall back to the first entry either: that object still has no
    // tween.
    EXPECT_EQ(Named(FrontMenuNames::kKindFades[0]).GetComponent<TweenAlpha>().Get(), nullptr);
    menu.ShowFadeTarget(true, 0.5f);
    EXPECT_EQ(Named(FrontMenuNames::kGeneralFade).GetComponent<TweenAlpha>()->delay, 0.5f);

    // Area 1's first level is chosen as the level list chooses it: the loading scene loads its
    // scene, and the level's way back leads to the menu's scene.
    GameDataManager& data = *GameDataManager::s_Instance;
    // The array has room for every level, but only slot 0 is filled. The records must be in place
    // before InitializeState is called.
    data.levels = System::Array::NewOf<Managed::Ref<LevelRecord>>(GameDataManager::kLevelCount);
    Managed::Ref<LevelRecord> first = Managed::New<LevelRecord>();
    first->sceneName = System::String::New("scene_1_1");
    data.levels->SetRef(0, first.Get());
    data.InitializeState();
    menu.PlayLevel();
    EXPECT_EQ(MenuUtf8(data.SelectedLevel), "scene_1_1");
    EXPECT_EQ(data.CurrentLevelData.Get(), first.Get());
    EXPECT_EQ(MenuUtf8(data.ActiveLevelKey), GameDataManager::LevelKey(1, 1).c_str());
    EXPECT_EQ(MenuUtf8(data.returnSceneName), "front_end");
    EXPECT_EQ(Named(FrontMenuNames::kSceneFade).GetComponent<TweenAlpha>()->to, 1.0f);
    // Nothing may load in the same frame; the fade gets to start first.
    EXPECT_TRUE(scenehooks::s_Loads.empty());
    // Seven frames later exactly one load has been requested, and it is the loading scene. The
    // level's own scene name is only kept in the game data by then.
    RunSeconds(0.14f);
    EXPECT_EQ(scenehooks::s_Loads, std::vector<std::string>{GameNames::Scenes::kLoading});
}

TEST_F(MainMenuTest, TheSecondaryAnchorStandsBackByTheReferencesHeight)
{
    MainMenu& menu = BuildMenu(3, {1, 2, 3});
    menu.heightReference->SetPosition(Vector3{0.0f, -66.0f, 0.0f});
    // The turn is given to the first secondary anchor, the one the second is placed from.
    Named(FrontMenuNames::kSecondaryAnchor1).GetTransform()->SetLocalRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 90.0f, 0.0f));
    menu.FrameSecondaryAnchor();
    // (−66 + 68) × −4.5 = −9 along the anchor's own forward, which the quarter turn points along +X.
    const Vector3 at = menu.secondaryAnchor2->GetPosition();
    EXPECT_NEAR(at.x, -9.0f, 1e-4f);
    // Anchor 1 stands at height 50 and anchor 2 started at 60, so 50 shows that the offset is
    // measured from anchor 1. The rig is then sent to the moved anchor 2.
    EXPECT_NEAR(at.y, 50.0f, 1e-4f);
    EXPECT_EQ(menu.rigTween->to.Get(), menu.secondaryAnchor2.Get());
}

TEST(GameTextUpperCase, CapitalsForLatinGreekAndCyrillicLetters)
{
    struct Row
    {
        const char* text;
        const char* upper;
    };
    // Each row needs more than a fixed offset: ÿ has its capital outside the Latin-1 block, ł and
    // ź lie one code after theirs, both σ and the final ς become Σ, and ё is 80 codes from Ё where
    // ж is 32 from Ж. ß has no single-letter capital in common use and ÷ is a sign sitting among
    // the small letters, so both stay.
    for (const Row& row : {Row{"rider 7", "RIDER 7"}, Row{"éclair ÿ", "ÉCLAIR Ÿ"}, Row{"łódź", "ŁÓDŹ"}, Row{"βιος ς", "ΒΙΟΣ Σ"},
                           Row{"ёж", "ЁЖ"}, Row{"ß ÷", "ß ÷"}})
        EXPECT_EQ(MenuUtf8(gametext::UpperCase(MenuText(row.text).Get())), row.upper) << row.text;
    // A null string is accepted and reads back as empty text.
    EXPECT_EQ(MenuUtf8(gametext::UpperCase(nullptr)), "");
}
