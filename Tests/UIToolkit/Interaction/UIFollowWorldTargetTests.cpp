// The follow-world-target component on the scene's camera (one world unit per screen pixel,
// the screen centre at the origin): the strict viewport test, the children switched with it,
// the whole-unit local position at z 0, and the start error.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Interaction/UIFollowWorldTarget.h"

using VornaEngine::Vector3;

namespace
{
// Moves a target through the world and checks where the follower lands and whether its child is
// active. The tests call the component's methods by hand in the order Awake, Start, Update. SetUp
// stops after Awake with a target assigned, so that a test can still change the options or clear
// the target before Start reads them. Nothing follows the target until Update is called after a
// Place.
class UIFollowWorldTargetTest : public InteractionScene
{
protected:
    void SetUp() override
    {
        InteractionScene::SetUp();
        MakeEventCamera("camera");
        m_Target = MakeObject("target");
        // The follower hangs under a moved parent, so its local z differs from the world's.
        Managed::Ref<VornaEngine::GameObject> parent = MakeObject("parent");
        parent->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 5.0f});
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("follower", parent.Get());
        m_Child = MakeObject("child", object.Get());
        m_Follow = object->AddComponentOfType<UIFollowWorldTarget>();
        m_Follow->Awake();
        // Assigned only after Awake, which therefore has to manage without a target.
        m_Follow->target = m_Target->GetTransform();
    }

    void Place(float x, float y, float z) { m_Target->GetTransform()->SetPosition(Vector3{x, y, z}); }

    Managed::Ref<VornaEngine::GameObject> m_Target;
    Managed::Ref<VornaEngine::GameObject> m_Child;
    Managed::Ref<UIFollowWorldTarget> m_Follow;
};
}

TEST_F(UIFollowWorldTargetTest, OnlyATargetStrictlyInsideTheViewportInFrontOfTheCameraShowsTheChildren)
{
    m_Follow->Start();
    EXPECT_FALSE(m_Child->GetActiveSelf()) << "hidden at start";
    struct Case
    {
        const char* what;
        Vector3 target;
        // On the 800 by 600 screen, x 100.4 is at 500.4 / 800 = 0.6255 of the width and counts as
        // inside. The right edge gives exactly 1 and the bottom edge exactly 0, and both are
        // refused, while x -399 gives 1 / 800 = 0.00125 and passes.
        bool visible;
    };
    // The screen spans x -400 .. 400 and y -300 .. 300; the camera sits at z -10.
    const Case cases[] = {
        {"inside", {100.4f, -50.6f, 0.0f}, true},
        {"behind the camera", {0.0f, 0.0f, -20.0f}, false},
        {"on the right edge", {400.0f, 0.0f, 0.0f}, false},
        {"on the bottom edge", {0.0f, -300.0f, 0.0f}, false},
        {"just inside the left edge", {-399.0f, 0.0f, 0.0f}, true},
    };
    // One follower runs through all the cases, so the child is switched on, off and on again, with
    // two hidden cases in a row between.
    for (const Case& c : cases)
    {
        Place(c.target.x, c.target.y, c.target.z);
        m_Follow->Update();
        EXPECT_EQ(c.visible, m_Child->GetActiveSelf()) << c.what;
        EXPECT_EQ(c.visible, m_Follow->isVisible) << c.what;
    }
}

TEST_F(UIFollowWorldTargetTest, AVisibleTargetPlacesTheObjectOnWholeUnitsAtLocalDepthZeroAndAHiddenOneKeepsIt)
{
    m_Follow->Start();
    Place(100.4f, -50.6f, 0.0f);
    m_Follow->Update();
    const Vector3 local = m_Follow->GetTransform()->GetLocalPosition();
    EXPECT_FLOAT_EQ(100.0f, local.x);
    // Rounding goes to the nearest unit: cutting off the fraction of -50.6 would give -50.
    EXPECT_FLOAT_EQ(-51.0f, local.y);
    // Under a parent at z 5, a follower at world depth 0 would have local z -5, so 0 shows that
    // the local depth is what gets set.
    EXPECT_FLOAT_EQ(0.0f, local.z);
    Place(2.4f, -3.6f, 0.0f);
    m_Follow->Update();
    EXPECT_FLOAT_EQ(2.0f, m_Follow->GetTransform()->GetLocalPosition().x);
    EXPECT_FLOAT_EQ(-4.0f, m_Follow->GetTransform()->GetLocalPosition().y);

    // Straight behind the camera the target still projects to x 0, so the kept 2 shows that a
    // hidden target does not move the follower.
    Place(0.0f, 0.0f, -20.0f);
    m_Follow->Update();
    EXPECT_FLOAT_EQ(2.0f, m_Follow->GetTransform()->GetLocalPosition().x);
}

TEST_F(UIFollowWorldTargetTest, WithoutHidingTheChildrenStartHiddenAndStaySo)
{
    m_Follow->hideWhenOffscreen = false;
    m_Follow->Start();
    // This point is well inside the view, where the default setting would switch the child on.
    Place(10.0f, 10.0f, 0.0f);
    m_Follow->Update();
    EXPECT_FALSE(m_Child->GetActiveSelf());
    EXPECT_FLOAT_EQ(10.0f, m_Follow->GetTransform()->GetLocalPosition().x) << "it still follows";
}

TEST_F(UIFollowWorldTargetTest, AMissingTargetLogsOnceWithTheComponentAndDisablesIt)
{
    m_Follow->target = nullptr;
    // The capture has to exist before Start, which does the logging.
    LogCapture log;
    m_Follow->Start();
    EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), std::string(UIFollowWorldTarget::kMissingTargetError)));
    EXPECT_FALSE(m_Follow->GetEnabled());
    EXPECT_TRUE(m_Child->GetActiveSelf()) << "the children are left alone";
}
