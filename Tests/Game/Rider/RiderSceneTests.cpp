// The rider on a real physics scene, frame by frame through the player loop: the wheel and body
// triggers become the clear flags, leaving the ground confirms the airborne state, a pitch loop
// reports one flip, and a body touch opens the bail layers for 0.2 s.
#include <algorithm>
#include <cmath>

#include "Game/GameNames.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Game/Rider/RiderTestRig.h"

namespace
{

class RiderOnGroundTest : public RiderSceneTest
{
protected:
    void Ground(float fromX = -6.0f, float toX = 6.0f)
    {
        MakeBlock(Vector3f((fromX + toX) * 0.5f, -0.5f, 0.0f), Vector3f(toX - fromX, 1.0f, 2.0f), kGroundLayer);
    }
    // Drops the rig from just above the ground and lets it settle, riding.
    void DropAndSettle()
    {
        MakeRig(Vector3f(0.0f, 0.6f, 0.0f));
        RunFrames(1);
        m_Rider->IsRiding = true;
        RunFrames(40);
    }
};

TEST_F(RiderOnGroundTest, ADropLeavesBothWheelsTouchingAndTheBodyClear)
{
    Ground();
    DropAndSettle();
    EXPECT_TRUE(m_WheelA->touching);
    EXPECT_TRUE(m_WheelB->touching);
    EXPECT_FALSE(m_Rider->Contact1);
    EXPECT_FALSE(m_Rider->Contact2);
    EXPECT_TRUE(m_Rider->Contact3);
    EXPECT_TRUE(m_Rider->Contact4);
    EXPECT_FALSE(m_Rider->AirborneConfirmed);
    EXPECT_TRUE(m_Rider->GroundSettled);
}

TEST_F(RiderOnGroundTest, ALiftedWheelSetsOnlyItsOwnFlag)
{
    // The ground ends under the bike: the wheel past its edge hangs clear, the other stays down.
    for (const bool frontHangs : {true, false})
    {
        SCOPED_TRACE(frontHangs ? "front wheel over the edge" : "back wheel over the edge");
        if (frontHangs)
            Ground(-6.0f, 0.25f);
        else
            Ground(-0.25f, 6.0f);
        DropAndSettle();
        EXPECT_EQ(frontHangs, m_Rider->Contact1);
        EXPECT_EQ(!frontHangs, m_Rider->Contact2);
        EXPECT_TRUE(m_Rider->Contact3);
        EXPECT_TRUE(m_Rider->Contact4);
        TearDown();
        SetUp();
    }
}

TEST_F(RiderOnGroundTest, LeavingTheGroundConfirmsTheAirborneStateThenTheLongAir)
{
    Ground();
    DropAndSettle();
    m_Body->SetVelocity(Vector3f(0.0f, 6.0f, 0.0f));
    auto allClear = [&] { return m_Rider->Contact1 && m_Rider->Contact2 && m_Rider->Contact3 && m_Rider->Contact4; };
    ASSERT_TRUE(RunUntil(allClear, 10));
    EXPECT_FALSE(m_Rider->AirborneConfirmed);
    int frames = 0;
    RunUntil([&] { return m_Rider->AirborneConfirmed || (++frames, false); }, 10);
    EXPECT_TRUE(m_Rider->AirborneConfirmed);
    // 0.01 s: confirmed by the next frame.
    EXPECT_LE(frames, 1);
    EXPECT_FALSE(m_Rider->AirborneLong);
    frames = 0;
    RunUntil([&] { return m_Rider->AirborneLong || (++frames, false); }, 60);
    ASSERT_TRUE(m_Rider->AirborneLong);
    // 0.5 s after the group-1 check that saw all four clear, which runs within four steps.
    EXPECT_GE(frames * kFrame, 0.5f - 0.001f);
    EXPECT_LE(frames * kFrame, 0.5f + 5 * kFrame);
    EXPECT_EQ(1, m_Rider->JumpCount);
    EXPECT_TRUE(allClear());
    // Nothing lies 10 units ahead and above the bike.
    RunFrames(4);
    EXPECT_EQ(10.0f, m_Rider->HeightAhead);
}

TEST_F(RiderOnGroundTest, OneLoopInTheAirReportsOneFlipSwappedWhenFacingReversed)
{
    for (const bool reversed : {false, true})
    {
        SCOPED_TRACE(reversed ? "facing reversed" : "facing forward");
        Ground();
        DropAndSettle();
        m_Rider->FacingReversed = reversed;
        // About 206 degrees a second: past 200 within the first second, short of a second loop.
        m_Body->SetVelocity(Vector3f(0.0f, 8.0f, 0.0f));
        m_Body->SetAngularVelocity(Vector3f(0.0f, 0.0f, 3.6f));
        RunFrames(75);
        ASSERT_TRUE(m_Rider->Contact1 && m_Rider->Contact2) << "landed before the check";
        EXPECT_EQ(reversed ? 0 : 1, FlipReportsA());
        EXPECT_EQ(reversed ? 1 : 0, FlipReportsB());
        EXPECT_TRUE(m_Rider->flipADone);
        EXPECT_FALSE(m_Rider->flipBDone);
        TearDown();
        SetUp();
    }
}

class RiderBailTest : public RiderOnGroundTest
{
protected:
    void SetUp() override
    {
        RiderOnGroundTest::SetUp();
        m_Preferences.SetInt(GameNames::Rider::kBailsKey, 1);
    }
    // A block above the bike, in the upper body sensor only.
    GameObject& TouchUpperBody() { return MakeBlock(Vector3f(0.5f, 1.0f, 0.0f), Vector3f(0.3f, 0.3f, 0.3f), kGroundLayer); }
    void Remove(GameObject& block)
    {
        m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), &block));
        DestroyObjectHighLevel(&block);
    }
    bool UpperOn() { return LayersCollide(RiderController::kRiderLayer, RiderController::kUpperBailLayer); }
};

TEST_F(RiderBailTest, ABodyTouchOpensTheUpperLayersForAFifthOfASecond)
{
    Ground();
    DropAndSettle();
    ASSERT_TRUE(m_Rider->bailChecksEnabled);
    EXPECT_FALSE(UpperOn());
    TouchUpperBody();
    ASSERT_TRUE(RunUntil([&] { return UpperOn(); }, 5));
    EXPECT_TRUE(m_Rider->upperLayersColliding);
    RunFrames(8);
    EXPECT_TRUE(UpperOn());
    RunFrames(4);
    EXPECT_FALSE(UpperOn());
    EXPECT_FALSE(m_Rider->upperLayersColliding);
    EXPECT_FALSE(m_Rider->upperBailRunning);
    // The bail stays begun while the body still touches: no second one.
    RunFrames(20);
    EXPECT_FALSE(UpperOn());
    EXPECT_TRUE(m_Rider->upperBailStarted);
}

TEST_F(RiderBailTest, AWheelOnTheRiderLayerKeepsTheBailOpenUntilItLeaves)
{
    // Wheel B hangs past the ground's edge, clear of everything.
    Ground(-0.25f, 6.0f);
    DropAndSettle();
    GameObject& bodyBlock = TouchUpperBody();
    ASSERT_TRUE(RunUntil([&] { return UpperOn(); }, 5));
    GameObject& riderLayerBlock = MakeBlock(Vector3f(-0.6f, -0.3f, 0.0f), Vector3f(0.5f, 0.3f, 0.5f), RiderController::kRiderLayer);
    ASSERT_TRUE(RunUntil([&] { return m_Rider->UpperBailInterrupted; }, 5));
    EXPECT_TRUE(m_WheelB->onLayer9);
    // The body is clear again, the wheel still on the rider's layer: the bail stays open.
    Remove(bodyBlock);
    RunFrames(25);
    EXPECT_TRUE(UpperOn());
    EXPECT_TRUE(m_Rider->UpperBailInterrupted);
    Remove(riderLayerBlock);
    ASSERT_TRUE(RunUntil([&] { return !UpperOn(); }, 5));
    EXPECT_FALSE(m_Rider->UpperBailInterrupted);
    EXPECT_FALSE(m_Rider->upperBailStarted);
    EXPECT_FALSE(m_Rider->bailInterrupted);
}
}
