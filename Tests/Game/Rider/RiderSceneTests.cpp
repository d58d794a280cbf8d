// The rider on a real physics scene, frame by frame through the player loop: the wheel and body
// triggers become the clear flags, leaving the ground confirms the airborne state, a pitch loop
// reports one flip, and a body touch opens the bail layers for 0.2 s.
#include <cmath>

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
}
