// Drawing 2D bodies between steps: halfway poses, extrapolation along the velocity and spin,
// the clamped time ratio, bodies without a previous pose, and the transform handler bits.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <cmath>

#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr float kInterpolationTestPi = 3.14159265358979f;

// Dividing by 360 rather than 180 gives half the angle in radians, which is what a quaternion
// stores: for 90 degrees, z and w are both about 0.7071.
Quaternionf Interpolation2DAboutZ(float degrees)
{
    const float half = degrees * kInterpolationTestPi / 360.0f;
    return Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half));
}

class Physics2DInterpolationTest : public Physics2DTest
{
protected:
    // A body at z 7 that has been stepped twice, so it has a previous pose, without gravity.
    Rigidbody2D& SteppedBody(uint8_t mode)
    {
        GameObject& go = Make("Body", Vector3f(0, 0, 7));
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        body.SetGravityScale(0.0f);
        body.m_Interpolate = mode;
        // Two steps are needed here, since hasPreviousPose is still false after the first.
        Step(2);
        EXPECT_TRUE(body.GetPose().hasPreviousPose);
        return body;
    }
    static Transform& TransformOf(Rigidbody2D& body) { return *body.GetGameObject().GetTransform<Transform>(); }
};

// A quaternion and its negative are the same rotation, so the sign of the dot product is dropped.
// The value is the cosine of half the angle between the two, so 1e-7 allows a difference of
// roughly 0.05 degrees.
void ExpectRotation(const Quaternionf& expected, const Quaternionf& actual)
{
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), 1e-7f) << actual.z << " " << actual.w;
}
}

TEST_F(Physics2DInterpolationTest, InterpolationDrawsTheBodyBetweenItsTwoStepsWithTheTimeRatioClamped)
{
    Rigidbody2D& body = SteppedBody(1);
    struct Case
    {
        float elapsed;
        float t;
    };
    // The ratio is elapsed over the 0.02 step: 0.01 gives 0.5 and 0.005 gives 0.25, while 0.05
    // would give 2.5 and is held at 1, and -0.01 would give -0.5 and is held at 0.
    const Case cases[] = {{0.01f, 0.5f}, {0.05f, 1.0f}, {-0.01f, 0.0f}, {0.005f, 0.25f}};
    for (const Case& c : cases)
    {
        Rigidbody2DPose& pose = body.GetPose();
        pose.previousPosition = Vector3f(0, 0, 0);
        pose.lastPosition = Vector3f(2, 4, 0);
        pose.previousRotation = Quaternionf(0, 0, 0, 1);
        pose.lastRotation = Interpolation2DAboutZ(90.0f);
        Manager().Interpolate(c.elapsed, 0.02f);
        const Vector3f position = TransformOf(body).GetPosition();
        EXPECT_FLOAT_EQ(2.0f * c.t, position.x) << c.elapsed;
        EXPECT_FLOAT_EQ(4.0f * c.t, position.y) << c.elapsed;
        // Both poses hold z 0, yet the transform keeps its own depth of 7.
        EXPECT_FLOAT_EQ(7.0f, position.z);
        // At 0.25 this expects 22.5 degrees, a turn at constant angular speed. A normalised linear
        // blend would give about 21.6 there, though it agrees at 0.5.
        ExpectRotation(Interpolation2DAboutZ(90.0f * c.t), TransformOf(body).GetRotation());
        EXPECT_EQ(position, pose.writtenPosition);
    }
}

TEST_F(Physics2DInterpolationTest, ExtrapolationRunsAheadAlongTheVelocityAndTheSpin)
{
    Rigidbody2D& body = SteppedBody(2);
    struct Case
    {
        float degreesPerSecond;
        float expectedTurn;
    };
    // The turn is the rate times the 0.01 seconds elapsed, so 90 gives 0.9 degrees. The tiny rate
    // would turn by a millionth of a degree, far below the tolerance, so zero is expected.
    const Case cases[] = {{90.0f, 0.9f}, {0.0001f, 0.0f}, {-180.0f, -1.8f}};
    for (const Case& c : cases)
    {
        body.GetBody()->SetLinearVelocity(b2Vec2(3.0f, -1.0f));
        body.GetBody()->SetAngularVelocity(c.degreesPerSecond * kInterpolationTestPi / 180.0f);
        Rigidbody2DPose& pose = body.GetPose();
        // Extrapolation starts from the last pose, not from the drawn transform: x is 1 + 3 * 0.01
        // = 1.03 and y is 1 - 0.01 = 0.99.
        pose.lastPosition = Vector3f(1, 1, 0);
        pose.lastRotation = Interpolation2DAboutZ(30.0f);
        Manager().Interpolate(0.01f, 0.02f);
        const Vector3f position = TransformOf(body).GetPosition();
        EXPECT_FLOAT_EQ(1.03f, position.x);
        EXPECT_FLOAT_EQ(0.99f, position.y);
        EXPECT_FLOAT_EQ(7.0f, position.z);
        ExpectRotation(Interpolation2DAboutZ(30.0f + c.expectedTurn), TransformOf(body).GetRotation());
    }
}

TEST_F(Physics2DInterpolationTest, BodiesWithoutAPreviousPoseAreLeftWhereTheStepPutThem)
{
    GameObject& go = Make("Body", Vector3f(0, 5, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.m_Interpolate = 1;
    Step();
    ASSERT_FALSE(body.GetPose().hasPreviousPose);
    // A far-off last position is planted so that any use of this pose would visibly move the body.
    body.GetPose().lastPosition = Vector3f(40, 40, 0);
    const Vector3f before = TransformOf(body).GetPosition();
    Manager().Interpolate(0.01f, 0.02f);
    EXPECT_EQ(before, TransformOf(body).GetPosition());
}

TEST_F(Physics2DInterpolationTest, TheHandlerBitsAreUntouchedByAnEmptyListAndRestoredAfterAPass)
{
    MessageHandlerRegistry& registry = GetMessageHandlerRegistry();
    const int32_t message = kOnTransformChanged.messageID;
    ASSERT_TRUE(IsListEmpty(Manager().GetInterpolationList()));
    // The cleared bit is a marker: if a pass over an empty list still switched the messages on at
    // its end, the bit would come back set.
    registry.SetHandlerBit(BoxCollider2D::kClassID, message, false);
    Manager().Interpolate(0.01f, 0.02f);
    EXPECT_FALSE(registry.HasHandler(BoxCollider2D::kClassID, message));
    EXPECT_TRUE(registry.HasHandler(Rigidbody2D::kClassID, message));
    // The registry outlives the test, so the bit is put back by hand for the second half and for
    // later tests.
    registry.SetHandlerBit(BoxCollider2D::kClassID, message, true);

    Rigidbody2D& body = SteppedBody(1);
    Add<BoxCollider2D>(body.GetGameObject());
    Manager().Interpolate(0.01f, 0.02f);
    EXPECT_TRUE(registry.HasHandler(BoxCollider2D::kClassID, message));
    EXPECT_TRUE(registry.HasHandler(Rigidbody2D::kClassID, message));
    EXPECT_TRUE(Manager().AreTransformMessagesEnabled());
}
