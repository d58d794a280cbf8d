// The drag object driven by the event camera's mouse frames over a widget with a collider: the
// press plane, the swallowed first step, per-axis weights, momentum damped twice a frame after
// release, the wheel, keeping a target inside a panel by a spring, the ignored buttons and time
// scales, whole-unit moves (with a rigid body too); and the resize handle, which resizes from its
// start snapshot within its limits.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/UIToolkit/Interaction/MouseControlScene.h"
#include "UIToolkit/Interaction/UIDragObject.h"
#include "UIToolkit/Interaction/UIDragResizeWidget.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace UIDragObjectTests
{
VORNA_DECLARE_ASSEMBLY(UIDragObjectTestAssembly)
VORNA_ASSEMBLY(UIDragObjectTestAssembly, "UIToolkitInteractionDragObjectTests.dll")

// Counts the anchor refreshes a resize handle broadcasts.
class AnchorCount : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AnchorCount, VornaEngine::GameBehaviour)
public:
    void RefreshAnchorsNow() { ++count; }
    int32_t count = 0;
};
}

VORNA_CLASS_BEGIN(UIDragObjectTests::AnchorCount, "UIDragObjectTests", "AnchorCount", UIDragObjectTests::UIDragObjectTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(RefreshAnchorsNow);
VORNA_CLASS_END

namespace
{
class UIDragObjectTest : public MouseControlScene
{
protected:
    void TearDown() override
    {
        MouseControlScene::TearDown();
        if (m_Time == nullptr)
            return;
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
    }
    // The game's clock at that time scale (without one the engine answers 0, a paused game).
    void UseTimeScale(float scale)
    {
        if (m_Time == nullptr)
        {
            m_Time = InstallTimeManagerForTests(false);
        }
        m_Time->SetTimeScale(scale);
    }
    // A 100 × 100 handle at the screen centre dragging a separate widget (world origin).
    Ref<UIDragObject> MakeDrag(Vector3 weights = Vector3{1.0f, 1.0f, 0.0f})
    {
        m_Handle = MakeButton("handle", 400.0f, 300.0f, 100, 100);
        m_Target = MakeWidget("target", 50, 50);
        Ref<UIDragObject> drag = m_Handle->GetGameObject()->AddComponentOfType<UIDragObject>();
        drag->target = m_Target->GetTransform();
        drag->SetDragMovement(weights);
        drag->OnEnable();
        m_Drag = drag;
        return drag;
    }
    // The drag object's late update follows the event camera's pass.
    void AfterFrame() override
    {
        if (m_Drag)
            m_Drag->LateUpdate();
    }
    Vector3 TargetAt() { return m_Target->GetTransform()->GetLocalPosition(); }

    TimeManager* m_Time = nullptr;
    Ref<UIWidget> m_Handle;
    Ref<UIWidget> m_Target;
    Ref<UIDragObject> m_Drag;
};
}

TEST_F(UIDragObjectTest, TheFirstStepMovesNothingAndLaterStepsFollowThePointerByTheAxisWeights)
{
    struct Case
    {
        Vector3 weights;
        Vector3 expected;
    };
    // The first step travels 20 pixels right; the second (30, 10) more.
    const Case cases[] = {
        {Vector3{1.0f, 1.0f, 0.0f}, Vector3{30.0f, 10.0f, 0.0f}},
        {Vector3{1.0f, 0.0f, 0.0f}, Vector3{30.0f, 0.0f, 0.0f}},
        {Vector3{0.5f, 2.0f, 0.0f}, Vector3{15.0f, 20.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        Ref<UIDragObject> drag = MakeDrag(c.weights);
        MousePress(400.0f, 300.0f);
        ASSERT_TRUE(drag->pressed);
        MouseDrag(420.0f, 300.0f);
        EXPECT_TRUE(drag->started);
        EXPECT_EQ(TargetAt(), Vector3{});
        MouseDrag(450.0f, 310.0f);
        EXPECT_NEAR(TargetAt().x, c.expected.x, 0.01f);
        EXPECT_NEAR(TargetAt().y, c.expected.y, 0.01f);
        EXPECT_EQ(TargetAt().z, 0.0f);
        MouseRelease(450.0f, 310.0f);
        EXPECT_FALSE(drag->pressed);
        drag->CancelMovement();
        m_Handle->GetGameObject()->SetActive(false);
        m_Target->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIDragObjectTest, AfterReleaseTheMomentumCarriesTheTargetOnAndIsDampedTwiceAFrame)
{
    Ref<UIDragObject> drag = MakeDrag();
    MousePress(400.0f, 300.0f);
    MouseDrag(410.0f, 300.0f);
    MouseDrag(430.0f, 300.0f);
    MouseDrag(450.0f, 300.0f);
    ASSERT_GT(drag->momentum.x, 0.0f);
    // While held the momentum is only damped (once a frame).
    Vector3 held = drag->momentum;
    XeloMath::SpringDamping(held, UIDragObject::kDamping, 0.05f);
    const float heldAt = TargetAt().x;
    Step();
    EXPECT_FLOAT_EQ(drag->momentum.x, held.x);
    EXPECT_EQ(TargetAt().x, heldAt);

    MouseRelease(450.0f, 300.0f);
    Vector3 expected = drag->momentum;
    const Vector3 travel = XeloMath::SpringDamping(expected, UIDragObject::kDamping, 0.05f);
    XeloMath::SpringDamping(expected, UIDragObject::kDamping, 0.05f);
    const float before = TargetAt().x;
    EXPECT_GE(before, 40.0f) << "coasting goes on from where the drag left the target";
    drag->LateUpdate();
    EXPECT_FLOAT_EQ(drag->momentum.x, expected.x);
    // The scene panel (found after the release) keeps the target on whole pixels.
    EXPECT_EQ(TargetAt().x, float(VornaEngine::Mathf::RoundToInteger(drag->targetPosition.x)));
    EXPECT_NEAR(drag->targetPosition.x, before + travel.x, 0.5f);
    for (int32_t i = 0; i < 200 && drag->momentum.GetMagnitude() > 0.0f; ++i)
        drag->LateUpdate();
    EXPECT_EQ(drag->momentum, Vector3{}) << "coasting ends";
    EXPECT_GT(TargetAt().x, before + travel.x);
}

TEST_F(UIDragObjectTest, TheWheelPushesTheTargetAlongScrollMomentumAndTheLegacyFactorConvertsOnEnable)
{
    Ref<UIDragObject> drag = MakeDrag();
    drag->legacyWheelFactor = 40.0f;
    drag->SetDragMovement(Vector3{0.0f, 1.0f, 0.0f});
    drag->OnEnable();
    EXPECT_EQ(drag->scrollMomentum, (Vector3{0.0f, 40.0f, 0.0f}));
    EXPECT_EQ(drag->legacyWheelFactor, 0.0f);
    // A wheel step up (positive) moves the target down along the scroll momentum.
    drag->OnScroll(1.0f);
    EXPECT_FLOAT_EQ(drag->wheelAccumulator.y, -2.0f);
    drag->LateUpdate();
    EXPECT_GT(drag->momentum.y, 0.0f) << "the accumulator is taken off the momentum";
    for (int32_t i = 0; i < 50; ++i)
        drag->LateUpdate();
    EXPECT_GT(TargetAt().y, 0.0f);
    EXPECT_EQ(TargetAt().x, 0.0f);
}

TEST_F(UIDragObjectTest, TheSecondAndThirdMouseButtonsAndACrawlingTimeScaleAreIgnored)
{
    Ref<UIDragObject> drag = MakeDrag();
    for (int32_t button : {1, 2})
    {
        MousePress(400.0f, 300.0f, button);
        EXPECT_FALSE(drag->pressed) << button;
        MouseRelease(400.0f, 300.0f, button);
    }
    struct Case
    {
        float timeScale;
        bool pressed;
    };
    // A paused game (exactly 0) still takes presses; one that crawls does not.
    const Case cases[] = {{0.0f, true}, {0.005f, false}, {0.01f, true}, {1.0f, true}};
    for (const Case& c : cases)
    {
        UseTimeScale(c.timeScale);
        MousePress(400.0f, 300.0f);
        EXPECT_EQ(drag->pressed, c.pressed) << c.timeScale;
        UseTimeScale(1.0f);
        MouseRelease(400.0f, 300.0f);
        EXPECT_FALSE(drag->pressed);
    }
}

TEST_F(UIDragObjectTest, ReleasedOutsideItsPanelTheTargetSpringsBackAndLosesItsMomentum)
{
    Ref<GameObject> region = MakeObject("region");
    Ref<UIPanel> panel = AddPanel(region.Get());
    panel->SetClipping(UIPanel::ConstrainOnly);
    panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 200.0f, 200.0f});
    // The handle is the content itself, inside the 200 × 200 region.
    m_Handle = MakeButton("content", 400.0f, 300.0f, 100, 100, region.Get());
    m_Target = m_Handle;
    Ref<UIDragObject> drag = m_Handle->GetGameObject()->AddComponentOfType<UIDragObject>();
    drag->target = m_Target->GetTransform();
    drag->keepInsidePanel = true;
    drag->OnEnable();
    m_Drag = drag;
    EXPECT_EQ(drag->contentRect.Get(), static_cast<UIAnchoredRect*>(m_Target.Get())) << "the target's widget bounds the drag";

    MousePress(400.0f, 300.0f);
    EXPECT_EQ(drag->panelRegion.Get(), panel.Get()) << "found from the target's parent";
    MouseDrag(410.0f, 300.0f);
    MouseDrag(500.0f, 300.0f);
    EXPECT_NEAR(TargetAt().x, 90.0f, 0.01f) << "the spring form lets the drag leave the region";
    MouseRelease(500.0f, 300.0f);
    EXPECT_EQ(drag->momentum, Vector3{});
    Ref<SpringPosition> spring = m_Target->GetComponent<SpringPosition>();
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->GetEnabled());
    EXPECT_NEAR(spring->target.x, 50.0f, 0.01f) << "right edge back on the region's";
    spring->Start();
    for (int32_t i = 0; i < 200 && spring->GetEnabled(); ++i)
    {
        Step();
        spring->Update();
    }
    EXPECT_NEAR(TargetAt().x, 50.0f, 0.5f);

    // Without the spring form the target never leaves.
    drag->dragEffect = UIScrollView::Momentum;
    MousePress(400.0f, 300.0f);
    MouseDrag(410.0f, 300.0f);
    MouseDrag(480.0f, 300.0f);
    EXPECT_NEAR(TargetAt().x, 50.0f, 0.01f);
    EXPECT_EQ(drag->momentum, Vector3{});
    MouseRelease(480.0f, 300.0f);
}

TEST_F(UIDragObjectTest, InsideAPanelMovesLandOnWholeUnitsOfTheParentAlsoForARigidBody)
{
    Ref<GameObject> region = MakeObject("region");
    Ref<UIPanel> panel = AddPanel(region.Get());
    region->GetTransform()->SetLocalScale(Vector3{2.0f, 2.0f, 1.0f});
    struct Case
    {
        Vector3 delta;
        Vector3 local;
    };
    // World deltas at a parent scale of 2; halves go to the even neighbour.
    const Case cases[] = {
        {Vector3{20.8f, 1.2f, 0.0f}, Vector3{10.0f, 1.0f, 0.0f}},
        {Vector3{21.0f, -5.0f, 0.0f}, Vector3{10.0f, -2.0f, 0.0f}},
        {Vector3{23.0f, 3.0f, 0.0f}, Vector3{12.0f, 2.0f, 0.0f}},
    };
    for (bool withBody : {false, true})
        for (const Case& c : cases)
        {
            Ref<UIWidget> content = MakeWidget("content", 10, 10, region.Get());
            Ref<UIDragObject> drag = content->GetGameObject()->AddComponentOfType<UIDragObject>();
            drag->target = content->GetTransform();
            drag->panelRegion = panel;
            drag->OnEnable();
            Ref<VornaEngine::Rigidbody> body = withBody ? content->GetGameObject()->AddComponentOfType<VornaEngine::Rigidbody>() : nullptr;
            if (body)
                body->SetIsKinematic(true);
            drag->Move(c.delta);
            const Vector3 expectedWorld = Vector3{c.local.x * 2.0f, c.local.y * 2.0f, 0.0f};
            if (body)
            {
                EXPECT_NEAR(body->GetPosition().x, expectedWorld.x, 0.001f) << c.delta.x;
                EXPECT_NEAR(body->GetPosition().y, expectedWorld.y, 0.001f) << c.delta.x;
            }
            else
                EXPECT_EQ(content->GetTransform()->GetLocalPosition(), c.local) << c.delta.x;
            EXPECT_EQ(drag->targetPosition, c.delta) << "the unrounded aim is kept for the next move";
            content->GetGameObject()->SetActive(false);
        }
}

namespace
{
class UIDragResizeWidgetTest : public UIDragObjectTest
{
protected:
    // A 200 × 100 widget centred at the world origin, and a handle beside it that resizes it.
    Ref<UIDragResizeWidget> MakeResize(int32_t pivot)
    {
        m_Target = MakeWidget("sized", 200, 100);
        m_Handle = MakeButton("handle", 600.0f, 100.0f, 40, 40);
        Ref<UIDragResizeWidget> resize = m_Handle->GetGameObject()->AddComponentOfType<UIDragResizeWidget>();
        resize->target = m_Target;
        resize->pivot = pivot;
        return resize;
    }
    // Left, bottom, right and top edges in the parent's space.
    Vector4 Edges()
    {
        const Vector3 at = m_Target->GetTransform()->GetLocalPosition();
        const float w = float(m_Target->GetWidth()), h = float(m_Target->GetHeight());
        return Vector4{at.x - w * 0.5f, at.y - h * 0.5f, at.x + w * 0.5f, at.y + h * 0.5f};
    }
    // From the handle, past the drag distance, then by (dx, dy) from where the drag began.
    void DragBy(float dx, float dy)
    {
        MousePress(600.0f, 100.0f);
        MouseDrag(610.0f, 100.0f);
        MouseDrag(610.0f + dx, 100.0f + dy);
    }
};
}

TEST_F(UIDragResizeWidgetTest, TheCornerOfThePivotFollowsThePointerWithinTheSizeLimits)
{
    struct Case
    {
        int32_t pivot;
        float dx, dy;
        Vector4 edges;
    };
    const Case cases[] = {
        // Bottom-right: right edge +20, bottom edge −10.
        {8, 20.0f, -10.0f, Vector4{-100.0f, -60.0f, 120.0f, 50.0f}},
        // At the minimum size the far edges stay, whatever the pointer does.
        {8, -150.0f, 80.0f, Vector4{-100.0f, -50.0f, 0.0f, 50.0f}},
        // Top-left: left edge −30, top edge +20.
        {0, -30.0f, 20.0f, Vector4{-130.0f, -50.0f, 100.0f, 70.0f}},
        // The right edge only.
        {5, 40.0f, 40.0f, Vector4{-100.0f, -50.0f, 140.0f, 50.0f}},
    };
    for (const Case& c : cases)
    {
        Ref<UIDragResizeWidget> resize = MakeResize(c.pivot);
        DragBy(c.dx, c.dy);
        EXPECT_TRUE(resize->dragging);
        const Vector4 edges = Edges();
        EXPECT_NEAR(edges.x, c.edges.x, 0.01f) << c.pivot << " " << c.dx;
        EXPECT_NEAR(edges.y, c.edges.y, 0.01f) << c.pivot << " " << c.dx;
        EXPECT_NEAR(edges.z, c.edges.z, 0.01f) << c.pivot << " " << c.dx;
        EXPECT_NEAR(edges.w, c.edges.w, 0.01f) << c.pivot << " " << c.dx;
        MouseRelease(610.0f + c.dx, 100.0f + c.dy);
        EXPECT_FALSE(resize->dragging);
        m_Handle->GetGameObject()->SetActive(false);
        m_Target->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIDragResizeWidgetTest, EveryStepResizesFromTheSnapshotAndCanRefreshTheAnchorsBelow)
{
    Ref<UIDragResizeWidget> resize = MakeResize(8);
    Ref<UIDragObjectTests::AnchorCount> anchors = MakeObject("anchored", m_Target->GetGameObject().Get())->AddComponentOfType<UIDragObjectTests::AnchorCount>();
    DragBy(20.0f, -10.0f);
    EXPECT_EQ(anchors->count, 0);
    resize->updateAnchors = true;
    MouseDrag(620.0f, 94.0f);
    EXPECT_EQ(m_Target->GetWidth(), 210) << "from the start size, not from the last step's";
    EXPECT_EQ(m_Target->GetHeight(), 106);
    EXPECT_EQ(anchors->count, 1);
    MouseRelease(620.0f, 94.0f);
    // After the drag the handle answers no more drag steps.
    resize->OnDrag(VornaEngine::Vector2{});
    EXPECT_EQ(m_Target->GetWidth(), 210);
}
