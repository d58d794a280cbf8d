// The draggable camera panned through a drag-camera forwarder on a background, driven by the
// event camera's mouse frames: the swallowed first drag, the pan against the pointer scaled by the
// root's pixel size, the wheel, the view kept inside the widget area at once or by a spring, and
// the start-up error without an area.
#include <gtest/gtest.h>

#include <string>

#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/Interaction/MouseControlScene.h"
#include "UIToolkit/Interaction/UIDragCamera.h"
#include "UIToolkit/Interaction/UIDraggableCamera.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// The event camera's own camera is the draggable one, under a root; a background across the
// screen forwards to it, and a 1000 × 700 widget area centred at the origin bounds the 800 × 600
// view, which may therefore travel 100 pixels sideways and 50 up or down.
class UIDraggableCameraTest : public MouseControlScene
{
protected:
    Ref<UIDraggableCamera> MakeDraggable(bool withArea = true)
    {
        m_Root = MakeObject("ui root")->AddComponentOfType<UIRoot>();
        Ref<VornaEngine::Transform> cameraTransform = m_EventCamera->GetTransform();
        cameraTransform->SetParentWithDefaults(m_Root->GetTransform().Get());
        m_Camera = m_EventCamera->GetGameObject()->AddComponentOfType<UIDraggableCamera>();
        if (withArea)
        {
            Ref<GameObject> area = MakeObject("area");
            MakeWidget("area widget", 1000, 700, area.Get());
            m_Camera->rootForBounds = area->GetTransform();
        }
        m_Camera->Start();
        Ref<UIDragCamera> forward = MakeButton("background", 400.0f, 300.0f, 4000, 4000, nullptr, -1)->GetGameObject()->AddComponentOfType<UIDragCamera>();
        forward->draggableCamera = m_Camera;
        return m_Camera;
    }
    // The camera's update follows the event camera's pass.
    void AfterFrame() override
    {
        if (m_Camera && m_Camera->GetEnabled())
            m_Camera->Update();
    }
    Vector3 CameraAt() { return m_EventCamera->GetTransform()->GetPosition(); }

    Ref<UIRoot> m_Root;
    Ref<UIDraggableCamera> m_Camera;
};
}

TEST_F(UIDraggableCameraTest, WithoutAnAreaTheCameraLogsItsPathAndSwitchesItselfOff)
{
    LogCapture log;
    Ref<UIDraggableCamera> camera = MakeDraggable(false);
    const std::string expected = std::string("ui root\\camera") + UIDraggableCamera::kNoBoundsError;
    int32_t found = 0;
    for (const std::string& message : log.messages)
        found += message.find(expected) != std::string::npos ? 1 : 0;
    EXPECT_EQ(found, 1);
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_FALSE(camera->ConstrainToBounds(true));
    camera->HandlePress(true);
    EXPECT_FALSE(camera->pressed) << "presses do nothing";
}

TEST_F(UIDraggableCameraTest, TheFirstDragIsSwallowedAndLaterDragsPanAgainstThePointerByThePixelSize)
{
    struct Case
    {
        int32_t minimumHeight;
        float expectedX;
    };
    // The 600-pixel screen at the default limits, and under a root that keeps 1200 virtual pixels.
    const Case cases[] = {{320, -20.0f}, {1200, -40.0f}};
    for (const Case& c : cases)
    {
        Ref<UIDraggableCamera> camera = MakeDraggable();
        m_Root->minimumHeight = c.minimumHeight;
        MousePress(400.0f, 300.0f);
        MouseDrag(410.0f, 300.0f);
        EXPECT_EQ(CameraAt().x, 0.0f) << "the first drag message after a press is dropped";
        EXPECT_TRUE(camera->dragStarted);
        MouseDrag(420.0f, 305.0f);
        EXPECT_NEAR(CameraAt().x, c.expectedX / 2.0f, 0.01f) << c.minimumHeight;
        EXPECT_NEAR(CameraAt().y, c.expectedX / 4.0f, 0.01f) << "up by half as much";
        MouseDrag(430.0f, 305.0f);
        EXPECT_NEAR(CameraAt().x, c.expectedX, 0.01f);
        EXPECT_LT(camera->GetVelocity().x, 0.0f);
        MouseRelease(430.0f, 305.0f);
        // Inside the area the momentum carries the camera on after the release, slower each frame.
        const float released = CameraAt().x;
        for (int32_t i = 0; i < 100 && camera->GetVelocity().GetMagnitude() > 0.01f; ++i)
            Step();
        EXPECT_LT(CameraAt().x, released);
        EXPECT_GE(CameraAt().x, -100.0f);
        camera->SetEnabled(false);
        m_EventCamera->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        m_Camera = nullptr;
    }
}

TEST_F(UIDraggableCameraTest, AViewInsideTheAreaNeedsNoCorrectionAndTheWheelOfFactorZeroDoesNothing)
{
    Ref<UIDraggableCamera> camera = MakeDraggable();
    camera->HandlePress(true);
    camera->HandlePress(false);
    EXPECT_EQ(camera->CalculateConstrainOffset(), Vector3{});
    EXPECT_FALSE(camera->ConstrainToBounds(false));
    EXPECT_FALSE(camera->GetComponent<SpringPosition>()) << "no spring for a view already inside";

    camera->HandleWheel(3.0f);
    EXPECT_EQ(camera->wheelAccumulator, 0.0f);
    for (int32_t i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(CameraAt(), (Vector3{0.0f, 0.0f, -10.0f}));

    // With a factor the wheel pans along the drag weights.
    camera->wheelFactor = 1.0f;
    camera->HandleWheel(1.0f);
    Step();
    EXPECT_GT(CameraAt().x, 0.0f);
    EXPECT_GT(CameraAt().y, 0.0f);
}

TEST_F(UIDraggableCameraTest, LeavingTheAreaIsCorrectedAtOnceWithMomentumAndBySpringOtherwise)
{
    Ref<UIDraggableCamera> camera = MakeDraggable();
    camera->dragEffect = UIScrollView::Momentum;
    MousePress(400.0f, 300.0f);
    MouseDrag(410.0f, 300.0f);
    MouseDrag(560.0f, 300.0f);
    EXPECT_NEAR(CameraAt().x, -100.0f, 0.01f) << "the view's left edge stays on the area's";
    EXPECT_EQ(camera->GetVelocity(), Vector2{}) << "the correction clears the momentum";
    MouseRelease(560.0f, 300.0f);

    camera->dragEffect = UIScrollView::MomentumAndSpring;
    MousePress(400.0f, 300.0f);
    MouseDrag(410.0f, 300.0f);
    MouseDrag(300.0f, 300.0f);
    EXPECT_NEAR(CameraAt().x, 10.0f, 0.01f);
    MouseDrag(100.0f, 300.0f);
    EXPECT_NEAR(CameraAt().x, 210.0f, 0.01f) << "free while held";
    MouseRelease(100.0f, 300.0f);
    Ref<SpringPosition> spring = camera->GetComponent<SpringPosition>();
    ASSERT_TRUE(spring);
    EXPECT_TRUE(spring->GetEnabled());
    EXPECT_TRUE(spring->worldSpace);
    EXPECT_EQ(spring->strength, UIDraggableCamera::kSpringStrength);
    EXPECT_NEAR(spring->target.x, 100.0f, 0.01f);
}
