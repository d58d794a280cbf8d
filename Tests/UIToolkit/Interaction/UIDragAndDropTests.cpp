// Drag and drop driven by the event camera's mouse frames: items in a grid under one container
// are lifted under the drag root and dropped into another container (or onto its child, or back
// home when nothing takes them), drag starts restricted by direction or by pressing and holding,
// copies that carry the touch and the button colour, moves scaled by the root's pixel size, and
// scroll forwarding switched off while carried and back on 0.001 s after the drop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Runtime/Core/DelayedCallManager.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/Interaction/MouseControlScene.h"
#include "UIToolkit/Interaction/UIDragAndDropContainer.h"
#include "UIToolkit/Interaction/UIDragAndDropItem.h"
#include "UIToolkit/Interaction/UIDragAndDropRoot.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIGrid.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/UI/UIButtonColor.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
// The delayed calls' clock, moved by the tests.
double s_Now = 0.0;
// Counted up once per simulated frame by AfterFrame.
int32_t s_Frames = 0;
// All three time readings share s_Now, so a test moves every clock at once by changing that one
// variable. The source is registered by address and must therefore live longer than any test.
const DelayedCallTimeSource kDelayedClock{[] { return s_Now; }, [] { return s_Now; }, [] { return s_Now; }, [] { return s_Frames; }};

// Compares whole entries and ignores their order, so it tells that an event was sent but not when.
bool Traced(const std::vector<std::string>& trace, const char* entry)
{
    return std::find(trace.begin(), trace.end(), entry) != trace.end();
}

// Box A (a grid of three items) left of the screen centre, box B right of it with a child that
// passes drops to a list inside B, and a floor under everything that takes nothing; all under a
// root whose pixels are the screen's.
class UIDragAndDropTest : public MouseControlScene
{
protected:
    void SetUp() override
    {
        MouseControlScene::SetUp();
        s_Now = 0.0;
        s_Frames = 0;
        // Installed before any item exists, so that no delayed call is timed by another clock.
        SetDelayedCallTimeSource(&kDelayedClock);
        // Under the scene panel, which draws (and so lets the ray casts see) everything.
        m_Root = MakeObject("ui root", ScenePanel().GetGameObject().Get())->AddComponentOfType<UIRoot>();
        m_DragRoot = MakeObject("drag root", m_Root->GetGameObject().Get())->AddComponentOfType<UIDragAndDropRoot>();
        GameObject* under = m_Root->GetGameObject().Get();
        // Covers the whole 800 × 600 screen at depth -5, so a pointer outside both boxes still
        // hits an object, but one without a container.
        MakeButton("floor", 400.0f, 300.0f, 800, 600, under, -5);
        // The boxes are 200 wide and high: A spans x 150 to 350, B spans x 450 to 650, and both
        // span y 200 to 400.
        m_A = MakeContainer("box a", 250.0f);
        m_B = MakeContainer("box b", 550.0f);
        // One depth above box B, so the pointer hits this child first and the container has to be
        // found from it.
        m_BChild = MakeButton("b child", 550.0f, 350.0f, 60, 60, m_B->GetGameObject().Get(), 1);
        m_BList = MakeObject("b list", m_B->GetGameObject().Get());
        m_B->reparentTarget = m_BList->GetTransform();
        m_Grid = MakeObject("grid", m_A->GetGameObject().Get())->AddComponentOfType<UIGrid>();
        // Index 1 is the item at (250, 300), world (-150, 0), which Carry presses.
        for (float y : {350.0f, 300.0f, 250.0f})
            m_Items.push_back(MakeItem("item", y));
        // Switched off so that a test can read the enabled flag as the sign that an item asked the
        // grid to reposition.
        m_Grid->SetEnabled(false);
        // Discards the events recorded while the scene was built, leaving later traces to the test
        // alone.
        TakeTrace();
    }
    void TearDown() override
    {
        // The delayed calls are taken off the test clock before the scene is dismantled.
        SetDelayedCallTimeSource(nullptr);
        m_Items.clear();
        MouseControlScene::TearDown();
    }
    Ref<UIDragAndDropContainer> MakeContainer(const char* name, float x)
    {
        Ref<UIWidget> box = MakeButton(name, x, 300.0f, 200, 200, m_Root->GetGameObject().Get());
        Ref<UIDragAndDropContainer> container = box->GetGameObject()->AddComponentOfType<UIDragAndDropContainer>();
        container->Start();
        return container;
    }
    Ref<UIDragAndDropItem> MakeItem(const char* name, float y)
    {
        Ref<UIWidget> widget = MakeButton(name, 250.0f, y, 40, 40, m_Grid->GetGameObject().Get(), 2);
        Ref<UIDragAndDropItem> item = widget->GetGameObject()->AddComponentOfType<UIDragAndDropItem>();
        // Start is called by hand once the component sits on its finished widget.
        item->Start();
        return item;
    }
    // Every live item's update follows the event camera's pass.
    void AfterFrame() override
    {
        ++s_Frames;
        // Copies made by a drag are in this list but not in m_Items, so they get their update
        // here. The count is read anew on every pass because an update may change the list. An
        // item of m_Items that is being carried is in both lists and is updated twice a frame.
        for (int32_t i = 0; i < UIDragAndDropItem::GetDraggedItems().GetCount(); ++i)
            UIDragAndDropItem::GetDraggedItems()[i]->Update();
        // A Ref can still point to an object the engine has destroyed, so the engine's own test
        // decides whether it is alive, not a null check.
        for (const Ref<UIDragAndDropItem>& item : m_Items)
            if (VornaEngine::Object::OperatorBool(item.Get()))
                item->Update();
    }
    // The middle item picked up with a first step of (dx, dy), then carried to (x, y).
    void Carry(float dx, float dy, float x, float y)
    {
        // The first drag step sets the direction that restrictions judge, and the second does the
        // carrying. The button stays down, so callers can look at the carried state and must
        // release it themselves.
        MousePress(250.0f, 300.0f);
        MouseDrag(250.0f + dx, 300.0f + dy);
        MouseDrag(x, y);
    }
    Transform* ParentOf(UIDragAndDropItem& item) { return item.GetTransform()->GetParent().Get(); }
    Transform* Home() { return m_Grid->GetTransform().Get(); }

    Ref<UIRoot> m_Root;
    Ref<UIDragAndDropRoot> m_DragRoot;
    Ref<UIDragAndDropContainer> m_A;
    Ref<UIDragAndDropContainer> m_B;
    Ref<UIWidget> m_BChild;
    Ref<GameObject> m_BList;
    Ref<UIGrid> m_Grid;
    // Tests may append items of their own to have them updated each frame.
    std::vector<Ref<UIDragAndDropItem>> m_Items;
};
}

TEST_F(UIDragAndDropTest, AnItemIsCarriedUnderTheDragRootAndDroppedIntoTheContainerUnderThePointer)
{
    UIDragAndDropItem& item = *m_Items[1];
    // Whatever moved the item before is stopped at the pick-up.
    Ref<TweenPosition> tween = item.GetGameObject()->AddComponentOfType<TweenPosition>();
    Ref<SpringPosition> spring = item.GetGameObject()->AddComponentOfType<SpringPosition>();
    // Both are switched on explicitly, so finding them off after the pick-up shows that the item
    // did it.
    tween->SetEnabled(true);
    spring->SetEnabled(true);
    Carry(10.0f, 0.0f, 500.0f, 280.0f);
    EXPECT_TRUE(item.dragging);
    EXPECT_FALSE(tween->GetEnabled());
    EXPECT_FALSE(spring->GetEnabled());
    EXPECT_EQ(ParentOf(item), m_DragRoot->GetTransform().Get());
    EXPECT_EQ(item.pickupParent.Get(), Home());
    EXPECT_EQ(UIDragAndDropItem::GetDraggedItems().GetCount(), 1);
    EXPECT_FALSE(item.collider->GetEnabled()) << "unclickable while carried, so drops see what lies below";
    EXPECT_TRUE(m_Grid->GetEnabled()) << "the grid closes the gap";
    // The item followed the pointer from where it was pressed.
    EXPECT_NEAR(item.GetTransform()->GetPosition().x, 100.0f, 0.01f);
    // Pressed at (250, 300) and now at (500, 280), the pointer has travelled (250, -20). Added to
    // the start at (-150, 0) this gives (100, -20), so the first step counts too.
    EXPECT_NEAR(item.GetTransform()->GetPosition().y, -20.0f, 0.01f);
    EXPECT_EQ(item.GetTransform()->GetLocalPosition().z, 0.0f);

    m_Grid->SetEnabled(false);
    // This point is inside box B but beside its child, which begins at x 520, so the box itself
    // takes the drop.
    MouseRelease(500.0f, 280.0f);
    EXPECT_FALSE(item.dragging);
    EXPECT_EQ(ParentOf(item), m_BList->GetTransform().Get()) << "into box B's reparent target";
    EXPECT_EQ(item.pickupParent.Get(), m_BList->GetTransform().Get());
    EXPECT_TRUE(item.collider->GetEnabled());
    EXPECT_EQ(UIDragAndDropItem::GetDraggedItems().GetCount(), 0);
    EXPECT_FALSE(item.grid) << "box B holds no grid";
    // Changing the parent keeps the world position, and no grid in box B moves the item
    // afterwards.
    EXPECT_NEAR(item.GetTransform()->GetPosition().x, 100.0f, 0.01f);
}

TEST_F(UIDragAndDropTest, DropsOntoAContainersChildUseItsTargetAndDropsOutsideAnyContainerGoHome)
{
    struct Case
    {
        float x, y;
        const char* expectedParent;
    };
    // The first point is on box B's child. The second is below box A, whose lower edge is at 200,
    // and the third is right of and above box B, so both reach only the floor.
    const Case cases[] = {
        {550.0f, 350.0f, "b list"},
        {250.0f, 120.0f, "grid"},
        {700.0f, 550.0f, "grid"},
    };
    for (const Case& c : cases)
    {
        UIDragAndDropItem& item = *m_Items[1];
        // All rounds share one item, and the first leaves it in box B. It must be back at world
        // (-150, 0), under the point Carry presses, or the next press would miss it.
        item.GetTransform()->SetParentWithDefaults(Home());
        item.GetTransform()->SetPosition(Vector3{-150.0f, 0.0f, 0.0f});
        // Off again, so that an enabled grid at the end of the round is not left over from the
        // round before.
        m_Grid->SetEnabled(false);
        Carry(0.0f, 10.0f, c.x, c.y);
        MouseRelease(c.x, c.y);
        EXPECT_EQ(System::String::ToUTF8(ParentOf(item)->GetName().Get()), c.expectedParent) << c.x << "," << c.y;
        if (ParentOf(item) == Home())
        {
            EXPECT_TRUE(m_Grid->GetEnabled()) << "the old grid repositions";
        }
    }
}

TEST_F(UIDragAndDropTest, RestrictedItemsStartOnlyForDragsOfTheirDirection)
{
    struct Case
    {
        int32_t restriction;
        float dx, dy;
        bool picked;
    };
    // The step along the item's own axis must be at least as long as the one across it, whatever
    // its sign: (10, 10) starts both kinds, (9, 10) is too steep for Horizontal and (10, 9) too
    // flat for Vertical.
    const Case cases[] = {
        {UIDragAndDropItem::None, 5.0f, 10.0f, true},
        {UIDragAndDropItem::Horizontal, 10.0f, 10.0f, true},
        {UIDragAndDropItem::Horizontal, -10.0f, 10.0f, true},
        {UIDragAndDropItem::Horizontal, 9.0f, 10.0f, false},
        {UIDragAndDropItem::Vertical, 10.0f, 10.0f, true},
        {UIDragAndDropItem::Vertical, 10.0f, 9.0f, false},
        {UIDragAndDropItem::PressAndHold, 10.0f, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        UIDragAndDropItem& item = *m_Items[1];
        item.restriction = c.restriction;
        // Only the start of the drag is judged. In the last Vertical case the second step runs
        // from (260, 309) to (260, 330), straight up, and still does not pick the item up.
        Carry(c.dx, c.dy, 260.0f, 330.0f);
        EXPECT_EQ(item.dragging, c.picked) << c.restriction << " " << c.dx << "," << c.dy;
        if (!c.picked)
        {
            EXPECT_EQ(ParentOf(item), Home()) << "the item stays put";
        }
        MouseRelease(260.0f, 330.0f);
        EXPECT_FALSE(item.dragging);
        // The release may have given the item another parent and place, so both are restored for
        // the next round's press.
        item.GetTransform()->SetParentWithDefaults(Home());
        item.GetTransform()->SetPosition(Vector3{-150.0f, 0.0f, 0.0f});
    }
}

TEST_F(UIDragAndDropTest, PressAndHoldPicksTheItemUpOnceTheDelayHasPassedEvenWithoutMoving)
{
    UIDragAndDropItem& item = *m_Items[1];
    item.restriction = UIDragAndDropItem::PressAndHold;
    item.pressAndHoldDelay = 0.5f;
    MousePress(250.0f, 300.0f);
    // Nine steps of 0.05 s stay just short of the 0.5 s delay.
    for (int32_t i = 0; i < 9; ++i)
        Step();
    EXPECT_FALSE(item.dragging) << "0.45 s held";
    // Two more steps reach 0.55 s. A single one would end on 0.5 s itself, where float rounding
    // could decide the result.
    Step();
    Step();
    EXPECT_TRUE(item.dragging);
    EXPECT_EQ(ParentOf(item), m_DragRoot->GetTransform().Get());
    // Carried on by the drag that follows.
    MouseDrag(260.0f, 300.0f);
    MouseDrag(560.0f, 300.0f);
    MouseRelease(560.0f, 300.0f);
    EXPECT_EQ(ParentOf(item), m_BList->GetTransform().Get());
}

TEST_F(UIDragAndDropTest, ACopyTakesOverTheTouchAndTheButtonColourAndVanishesAtTheDrop)
{
    UIDragAndDropItem& item = *m_Items[1];
    item.cloneOnDrag = true;
    Ref<UIButtonColor> tint = item.GetGameObject()->AddComponentOfType<UIButtonColor>();
    // A colour that is easy to recognise on the copy further down.
    tint->SetNormalColor(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    Carry(10.0f, 0.0f, 500.0f, 300.0f);
    EXPECT_FALSE(item.dragging) << "the item itself stays";
    EXPECT_FALSE(item.pressed);
    EXPECT_FALSE(item.touch);
    EXPECT_EQ(ParentOf(item), Home());
    // Asserted, because the next line reads element 0.
    ASSERT_EQ(UIDragAndDropItem::GetDraggedItems().GetCount(), 1);
    Ref<UIDragAndDropItem> copy = UIDragAndDropItem::GetDraggedItems()[0];
    EXPECT_NE(copy.Get(), &item);
    EXPECT_TRUE(copy->dragging);
    EXPECT_EQ(copy->GetComponent<UIButtonColor>()->GetNormalColor(), (VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The mouse's record must name the copy as both pressed and dragged, since later drag steps
    // and the release go to the objects held there.
    EXPECT_EQ(UICamera::MouseRecord(0)->pressedObject.Get(), copy->GetGameObject().Get());
    EXPECT_EQ(UICamera::MouseRecord(0)->draggedObject.Get(), copy->GetGameObject().Get());
    EXPECT_EQ(copy->GetTransform()->GetParent().Get(), m_DragRoot->GetTransform().Get());
    EXPECT_NEAR(copy->GetTransform()->GetPosition().x, 100.0f, 0.01f) << "the pointer carries the copy";
    const std::vector<std::string> trace = TakeTrace();
    // Handing the touch over ends the press and the hover on the original, so it is not left
    // looking pressed.
    EXPECT_TRUE(Traced(trace, "OnPress(item,false)"));
    EXPECT_TRUE(Traced(trace, "OnHover(item,false)"));

    // Taken before the release, because the copy is gone afterwards and only its object's liveness
    // is left to ask about.
    Ref<GameObject> copyObject = copy->GetGameObject();
    MouseRelease(500.0f, 300.0f);
    EXPECT_EQ(UIDragAndDropItem::GetDraggedItems().GetCount(), 0);
    // The destruction waits in the delayed calls, so they must run before the check. The clock is
    // not moved, which shows that the call is due at once.
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(copyObject.Get())) << "destroyed at the drop";
    EXPECT_EQ(ParentOf(item), Home());
}

TEST_F(UIDragAndDropTest, MovesAreScaledByTheRootsPixelSizeAdjustmentAndByOneWithoutARoot)
{
    // A root that keeps at least 1200 virtual pixels on the 600-pixel screen: two per pixel.
    m_Root->minimumHeight = 1200;
    UIDragAndDropItem& item = *m_Items[1];
    Carry(10.0f, 0.0f, 280.0f, 300.0f);
    ASSERT_TRUE(item.root);
    EXPECT_FLOAT_EQ(item.root->GetPixelSizeAdjustment(), 2.0f);
    // The pointer travels 30 pixels, from 250 to 280, and at two units per pixel the item moves
    // 60, from -150 to -90.
    EXPECT_NEAR(item.GetTransform()->GetPosition().x, -150.0f + 60.0f, 0.01f);
    MouseRelease(280.0f, 300.0f);

    // Placed beside the UI root instead of under it, so an item in here finds no root among its
    // parents.
    Ref<GameObject> loose = MakeObject("loose", ScenePanel().GetGameObject().Get());
    Ref<UIDragAndDropItem> free = MakeButton("free", 700.0f, 100.0f, 40, 40, loose.Get())->GetGameObject()->AddComponentOfType<UIDragAndDropItem>();
    free->Start();
    // Lets AfterFrame update this item like the others.
    m_Items.push_back(free);
    MousePress(700.0f, 100.0f);
    MouseDrag(710.0f, 100.0f);
    MouseDrag(730.0f, 110.0f);
    EXPECT_TRUE(free->dragging);
    EXPECT_FALSE(free->root);
    // At a factor of one, 30 pixels are 30 units: from 300 to 330, and upwards from -200 to -190.
    EXPECT_NEAR(free->GetTransform()->GetPosition().x, 330.0f, 0.01f);
    EXPECT_NEAR(free->GetTransform()->GetPosition().y, -190.0f, 0.01f);
    MouseRelease(730.0f, 110.0f);
}

TEST_F(UIDragAndDropTest, InsideAScrollViewTheCarriedItemForwardsNothingUntilJustAfterTheDrop)
{
    // Box A's grid scrolls in a view; the middle item forwards to it.
    Ref<UIPanel> panel = AddPanel(m_Grid->GetGameObject().Get());
    panel->SetClipping(UIPanel::ByTexture);
    // Centre (0, 0) and size 40 × 60. The three items take up 140 units from top to bottom, so the
    // view has something to scroll.
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 40.0f, 60.0f});
    Ref<UIScrollView> view = m_Grid->GetGameObject()->AddComponentOfType<UIScrollView>();
    view->movement = UIScrollView::Vertical;
    view->Awake();
    UIDragAndDropItem& item = *m_Items[1];
    Ref<UIDragScrollView> forward = item.GetGameObject()->AddComponentOfType<UIDragScrollView>();
    forward->Start();
    view->Start();
    // The item was already started in SetUp, before it had a forwarding component, so it is
    // started again now that there is one.
    item.Start();
    const Vector3 viewAt = view->GetTransform()->GetLocalPosition();

    // The first step goes up, along the axis the view scrolls, so a view that stays put shows that
    // nothing was forwarded.
    Carry(0.0f, 10.0f, 500.0f, 200.0f);
    EXPECT_TRUE(item.dragging);
    EXPECT_FALSE(forward->GetEnabled());
    EXPECT_EQ(view->GetTransform()->GetLocalPosition(), viewAt) << "the carried item does not scroll the view";
    MouseRelease(500.0f, 200.0f);
    EXPECT_FALSE(forward->GetEnabled());
    // Half of the 0.001 s wait, so running the delayed calls must not bring forwarding back yet.
    s_Now += 0.0005;
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_FALSE(forward->GetEnabled());
    // Now 0.0015 s after the drop, clearly past the wait and not on its edge.
    s_Now += 0.001;
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
    EXPECT_TRUE(forward->GetEnabled()) << "forwarding is back 0.001 s after the drop";
}
