// The pointer feedback of buttons through the event camera's frames: offset, scale and rotation
// poses and their eased tweens, the drag gate of the offset, snapping back on disable, selection
// only under a controller; the click-activated target.
#include <gtest/gtest.h>

#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "UIToolkit/Interaction/UIButtonActivate.h"
#include "UIToolkit/Interaction/UIButtonOffset.h"
#include "UIToolkit/Interaction/UIButtonRotation.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenRotation.h"
#include "UIToolkit/Tween/TweenScale.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace
{
// The feedback components sit on button "a" but move the separate object "face", so the button
// stays under the pointer while the poses change. The face rests at (10, 20, 0), from which the
// expected positions are worked out.
class UIButtonFeedbackTest : public PointerScene
{
protected:
    void SetUp() override
    {
        PointerScene::SetUp();
        m_Face = MakeObject("face");
        m_Face->GetTransform()->SetLocalPosition(Vector3{10.0f, 20.0f, 0.0f});
    }
    Ref<UIButtonOffset> AddOffset()
    {
        // The pressed offset keeps its default, which the tests see as (2, -2): a press aims at
        // (12, 18).
        Ref<UIButtonOffset> offset = m_A->GetGameObject()->AddComponentOfType<UIButtonOffset>();
        offset->target = m_Face->GetTransform();
        offset->hoverOffset = Vector3{0.0f, 5.0f, 0.0f};
        offset->Start();
        return offset;
    }
    Vector3 FacePosition() { return m_Face->GetTransform()->GetLocalPosition(); }
    // Empty until a component has started a tween on the face, which lets tests check that an
    // event did nothing.
    Ref<TweenPosition> FaceTween() { return m_Face->GetComponent<TweenPosition>(); }
    // Five steps of 0.05 s. The first only starts the clock, so 0.2 s pass, just the length of the
    // tween.
    void Settle() { RunTweens(0.25f, {m_Face.Get()}); }

    Ref<GameObject> m_Face;
};

void ExpectVector(const Vector3& a, const Vector3& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}

TEST_F(UIButtonFeedbackTest, TheOffsetFollowsHoverPressAndReleaseWithEasedTweensFromTheRestPosition)
{
    AddOffset();
    // One frame is enough for the hover to start the tween; the face reaches its pose in Settle.
    Point(400.0f, 300.0f);
    Ref<TweenPosition> tween = FaceTween();
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->easing, UITweenBase::EaseInOut);
    EXPECT_FLOAT_EQ(tween->duration, 0.2f);
    Settle();
    ExpectVector(FacePosition(), Vector3{10.0f, 25.0f, 0.0f});

    Down(400.0f, 300.0f);
    // The press offset is added to the rest position and not to the hover pose, which would give
    // (12, 23).
    ExpectVector(tween->to, Vector3{12.0f, 18.0f, 0.0f});
    // Half way through (the first step starts the clock), the ease-in-out factor is one half.
    RunTweens(0.15f, {m_Face.Get()});
    // Three steps count as 0.1 s of 0.2 s, so the face is midway between (10, 25) and (12, 18).
    ExpectVector(FacePosition(), Vector3{11.0f, 21.5f, 0.0f});
    Settle();
    ExpectVector(FacePosition(), Vector3{12.0f, 18.0f, 0.0f});

    // Released over the button: the hover pose; the pointer gone: the rest position.
    Up(400.0f, 300.0f);
    Settle();
    ExpectVector(FacePosition(), Vector3{10.0f, 25.0f, 0.0f});
    Point(10.0f, 10.0f);
    Settle();
    ExpectVector(FacePosition(), Vector3{10.0f, 20.0f, 0.0f});
    // Released elsewhere after a press: the rest position, even though the hover pose was last.
    Point(400.0f, 300.0f);
    Down(400.0f, 300.0f);
    Up(10.0f, 10.0f);
    Settle();
    ExpectVector(FacePosition(), Vector3{10.0f, 20.0f, 0.0f});
}

TEST_F(UIButtonFeedbackTest, TheOffsetFollowsDragsOnlyWhilePressedAndSnapsBackWhenDisabled)
{
    Ref<UIButtonOffset> offset = AddOffset();
    GameObject* own = m_A->GetGameObject().Get();
    // Messages go straight to the button here, without the pointer, so the drag events can be
    // tried with and without a press before them.
    SendTo(own, "OnDragOver", own);
    EXPECT_FALSE(FaceTween());
    SendBool(own, "OnPress", true);
    SendTo(own, "OnDragOut", own);
    ExpectVector(FaceTween()->to, Vector3{10.0f, 20.0f, 0.0f});
    SendTo(own, "OnDragOver", own);
    ExpectVector(FaceTween()->to, Vector3{10.0f, 25.0f, 0.0f});
    // The press flag is kept even while the component is off.
    offset->SetEnabled(false);
    // The release arrives while the component is off. Were it missed, the drag below would still
    // count as pressed and aim at (10, 25).
    SendBool(own, "OnPress", false);
    offset->SetEnabled(true);
    SendTo(own, "OnDragOver", own);
    ExpectVector(FaceTween()->to, Vector3{10.0f, 20.0f, 0.0f});

    // Disabled mid-tween: at rest at once with its tween stopped; enabled again under the
    // pointer: tweens to the hover pose.
    Point(400.0f, 300.0f);
    Down(400.0f, 300.0f);
    // Two steps count as only 0.05 s of the 0.2 s, so the tween is still running when the
    // component is disabled.
    RunTweens(0.1f, {m_Face.Get()});
    offset->SetEnabled(false);
    ExpectVector(FacePosition(), Vector3{10.0f, 20.0f, 0.0f});
    EXPECT_FALSE(FaceTween()->GetEnabled());
    // Releasing while disabled leaves the pointer over the button with nothing pressed, so
    // enabling leads to the hover pose and not the pressed one.
    Up(400.0f, 300.0f);
    offset->SetEnabled(true);
    EXPECT_TRUE(FaceTween()->GetEnabled());
    ExpectVector(FaceTween()->to, Vector3{10.0f, 25.0f, 0.0f});
}

TEST_F(UIButtonFeedbackTest, SelectionShowsTheHoverPoseOnlyUnderAController)
{
    AddOffset();
    GameObject* own = m_A->GetGameObject().Get();
    // These schemes come before the controller because the check relies on the face having no
    // tween yet; once one is added, it could no longer show that the selection was ignored.
    for (int32_t scheme : {UICamera::Mouse, UICamera::Touch})
    {
        UICamera::SetCurrentScheme(scheme);
        SendBool(own, "OnSelect", true);
        EXPECT_FALSE(FaceTween()) << scheme;
    }
    UICamera::SetCurrentScheme(UICamera::Controller);
    SendBool(own, "OnSelect", true);
    ExpectVector(FaceTween()->to, Vector3{10.0f, 25.0f, 0.0f});
    UICamera::SetCurrentScheme(UICamera::Mouse);
    // Only gaining the selection depends on the scheme. Losing it returns the face to rest under
    // the mouse too, so a change of scheme can't leave the hover pose stuck.
    SendBool(own, "OnSelect", false);
    ExpectVector(FaceTween()->to, Vector3{10.0f, 20.0f, 0.0f});
}

TEST_F(UIButtonFeedbackTest, TheScaleGrowsAxisByAxisAndTheDefaultRotationStartsTweensThatNeverTurn)
{
    // Unequal axes show that the rest scale is multiplied on each axis: hover by 1.1 gives (2.2,
    // 1.1, 0.55) and press by 1.05 gives (2.1, 1.05, 0.525).
    m_Face->GetTransform()->SetLocalScale(Vector3{2.0f, 1.0f, 0.5f});
    m_Face->GetTransform()->SetLocalRotation(VornaEngine::Quaternion::EulerFromAngles(0.0f, 0.0f, 30.0f));
    Ref<UIButtonScale> scale = m_A->GetGameObject()->AddComponentOfType<UIButtonScale>();
    scale->target = m_Face->GetTransform();
    Ref<UIButtonRotation> rotation = m_A->GetGameObject()->AddComponentOfType<UIButtonRotation>();
    rotation->target = m_Face->GetTransform();
    scale->Start();
    rotation->Start();

    Point(400.0f, 300.0f);
    ASSERT_TRUE(m_Face->GetComponent<TweenScale>());
    // The rotation tween exists even though the default poses add no turn; the angle is still 30
    // degrees after it has run.
    ASSERT_TRUE(m_Face->GetComponent<TweenRotation>());
    EXPECT_EQ(m_Face->GetComponent<TweenRotation>()->easing, UITweenBase::EaseInOut);
    Settle();
    ExpectVector(m_Face->GetTransform()->GetLocalScale(), Vector3{2.2f, 1.1f, 0.55f});
    Down(400.0f, 300.0f);
    Settle();
    ExpectVector(m_Face->GetTransform()->GetLocalScale(), Vector3{2.1f, 1.05f, 0.525f});
    EXPECT_NEAR(m_Face->GetTransform()->GetLocalEulerAngles().z, 30.0f, 1e-3f);
    // A turned pose is the rest rotation turned further.
    rotation->pressedRotation = Vector3{0.0f, 0.0f, 15.0f};
    // The changed pose is taken up by a new press, hence the release and second press. The result
    // is 30 + 15 = 45 degrees.
    Up(400.0f, 300.0f);
    Down(400.0f, 300.0f);
    Settle();
    EXPECT_NEAR(m_Face->GetTransform()->GetLocalEulerAngles().z, 45.0f, 1e-3f);
    // Releasing away from the button ends both press and hover, so scale and rotation go back to
    // their rest values and not to the hover pose.
    Up(10.0f, 10.0f);
    Settle();
    ExpectVector(m_Face->GetTransform()->GetLocalScale(), Vector3{2.0f, 1.0f, 0.5f});
    EXPECT_NEAR(m_Face->GetTransform()->GetLocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(UIButtonFeedbackTest, ActivateSwitchesItsTargetAndItsChildrenOnClickAndDoesNothingWithoutOne)
{
    Ref<UIButtonActivate> activate = m_A->GetGameObject()->AddComponentOfType<UIButtonActivate>();
    // Clicked while no target is set; the test only has to get past this.
    ClickA();
    Ref<GameObject> child = MakeObject("child", m_Face.Get());
    // The target is not the button itself, so the button stays active and can take the click that
    // switches the face on again.
    activate->target = m_Face;
    activate->state = false;
    ClickA();
    EXPECT_FALSE(m_Face->GetActiveSelf());
    activate->state = true;
    ClickA();
    // Checked in the hierarchy, so that the child counts as active only if its parent has come
    // back as well.
    EXPECT_TRUE(m_Face->GetActiveInHierarchy());
    EXPECT_TRUE(child->GetActiveInHierarchy());
}
