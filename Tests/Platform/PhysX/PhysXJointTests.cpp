// The layer's joints on Bullet: a hinge swings and its drive turns it at the drive's rate within
// its limits, a distance joint holds or pulls with its spring, the D6 twist drive reaches its
// target, joints break above their force limit with a report, bodies tied by a joint do not
// collide unless asked, and joints outlive their actors and go with the physics object.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <cmath>

#include "Platform/PhysX/PxD6Joint.h"
#include "Platform/PhysX/PxDistanceJoint.h"
#include "Platform/PhysX/PxRevoluteJoint.h"

namespace physx_test
{
namespace
{
// A quarter turn about y: the frame's x axis (the hinge axis) along world z.
const PxQuat kAxisAlongZ(0.0f, 0.70710678f, 0.0f, 0.70710678f);

class PhysXJointTest : public PhysXWorldTest
{
protected:
    void SetUp() override
    {
        PhysXWorldTest::SetUp();
        heavy = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    }
    void Steps(PxScene& target, int count)
    {
        for (int i = 0; i < count; ++i)
            Step(target);
    }
    PxScene* heavy = nullptr;
};
}

TEST_F(PhysXJointTest, AHingeSwingsAboutItsPivotAtAFixedRadius)
{
    // A box one metre right of a pivot at the origin, hinged about z to the world.
    PxRigidDynamic* box = AddBox(*heavy, PxVec3(1.0f, 0.0f, 0.0f));
    PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, box, PxTransform(PxVec3(-1.0f, 0.0f, 0.0f), kAxisAlongZ), nullptr,
                                                   PxTransform(PxVec3(), kAxisAlongZ));
    ASSERT_NE(nullptr, hinge);
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        Step(*heavy);
        const PxVec3 p = box->getGlobalPose().p;
        EXPECT_NEAR(1.0f, p.magnitude(), 0.02f) << "step " << i;
        EXPECT_NEAR(0.0f, p.z, 1e-3f);
        lowest = std::min(lowest, p.y);
    }
    // It fell through the bottom of the swing, turning the box about the pivot.
    EXPECT_LT(lowest, -0.9f);
    EXPECT_GT(std::fabs(hinge->getAngle()), 0.5f);
}

TEST_F(PhysXJointTest, TheHingeDriveTurnsAtItsRateAndStopsAtTheLimits)
{
    struct Case
    {
        const char* name;
        float velocity;
        bool limited;
        float expectedAngle;
    };
    // Actor 1 is the box: the angle is its turn about the axis; 0.5 s at the drive's rate.
    const Case cases[] = {
        {"free, positive", 2.0f, false, 1.0f},
        {"free, negative", -2.0f, false, -1.0f},
        {"limited above", 2.0f, true, 0.4f},
        {"limited below", -2.0f, true, -0.3f},
    };
    for (const Case& c : cases)
    {
        PxRigidDynamic* box = AddBox(*scene, PxVec3(0.0f, 0.0f, 5.0f));
        PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, nullptr, PxTransform(PxVec3(0.0f, 0.0f, 5.0f)), box, PxTransform());
        ASSERT_NE(nullptr, hinge);
        PxJointAngularLimitPair limit;
        limit.lower = -0.3f;
        limit.upper = 0.4f;
        hinge->setLimit(limit);
        hinge->setRevoluteJointFlag(kPxRevoluteLimitEnabled, c.limited);
        hinge->setRevoluteJointFlag(kPxRevoluteDriveEnabled, true);
        hinge->setDriveVelocity(c.velocity);
        hinge->setDriveForceLimit(1000.0f);
        Steps(*scene, 30);
        EXPECT_NEAR(c.expectedAngle, hinge->getAngle(), 0.05f) << c.name;
        if (!c.limited)
        {
            EXPECT_NEAR(c.velocity, hinge->getVelocity(), 0.05f) << c.name;
        }
        // The box turned by the angle about world x, the frames' axis.
        const PxQuat q = box->getGlobalPose().q;
        EXPECT_NEAR(c.expectedAngle, 2.0f * std::atan2(q.x, q.w), 0.05f) << c.name;
        EXPECT_NEAR(0.0f, q.y, 1e-3f) << c.name;
        EXPECT_NEAR(0.0f, q.z, 1e-3f) << c.name;
        hinge->release();
        box->release();
    }
}

TEST_F(PhysXJointTest, FreeSpinNeverBrakesAFasterJoint)
{
    struct Case
    {
        const char* name;
        bool freeSpin;
        float expectedVelocity;
    };
    const Case cases[] = {{"braked", false, 1.0f}, {"free spin", true, 5.0f}};
    for (const Case& c : cases)
    {
        PxRigidDynamic* box = AddBox(*scene, PxVec3());
        box->setAngularDamping(0.0f);
        PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, nullptr, PxTransform(), box, PxTransform());
        box->setAngularVelocity(PxVec3(5.0f, 0.0f, 0.0f));
        hinge->setRevoluteJointFlag(kPxRevoluteDriveEnabled, true);
        hinge->setRevoluteJointFlag(kPxRevoluteDriveFreespin, c.freeSpin);
        hinge->setDriveVelocity(1.0f);
        hinge->setDriveForceLimit(1000.0f);
        box->setMaxAngularVelocity(100.0f);
        Steps(*scene, 20);
        EXPECT_NEAR(c.expectedVelocity, hinge->getVelocity(), 0.05f) << c.name;
        hinge->release();
        box->release();
    }
}

TEST_F(PhysXJointTest, ADistanceJointHoldsItsBandAndItsSpringPulls)
{
    struct Case
    {
        const char* name;
        PxU32 flags;
        float start;
        float lowest;
        float highest;
    };
    // Box b starts at the given distance from a fixed point; the band is 1..2.
    const Case cases[] = {
        {"stretched, hard", kPxDistanceMaxEnabled | kPxDistanceMinEnabled, 4.0f, 1.0f, 2.05f},
        {"squeezed, hard", kPxDistanceMaxEnabled | kPxDistanceMinEnabled, 0.2f, 0.97f, 2.0f},
        {"stretched, spring", kPxDistanceMaxEnabled | kPxDistanceSpringEnabled, 4.0f, 1.95f, 2.3f},
        {"no limits", 0, 4.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        PxRigidDynamic* box = AddBox(*scene, PxVec3(c.start, 0.0f, 0.0f));
        PxDistanceJoint* joint = PxDistanceJointCreate(*physics, nullptr, PxTransform(), box, PxTransform());
        ASSERT_NE(nullptr, joint);
        joint->setMinDistance(1.0f);
        joint->setMaxDistance(2.0f);
        joint->setTolerance(0.0f);
        joint->setStiffness(50.0f);
        // Over-damped: the spring brings the box back to the band without overshooting it.
        joint->setDamping(20.0f);
        joint->setDistanceJointFlags(c.flags);
        EXPECT_NEAR(c.start, joint->getDistance(), 1e-5f) << c.name;
        Steps(*scene, 120);
        const float distance = box->getGlobalPose().p.magnitude();
        EXPECT_GE(distance, c.lowest) << c.name;
        EXPECT_LE(distance, c.highest) << c.name;
        joint->release();
        box->release();
    }
}

TEST_F(PhysXJointTest, TheD6TwistDriveReachesItsTargetWhileTheLockedAxesHold)
{
    PxRigidDynamic* box = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    PxD6Joint* joint = PxD6JointCreate(*physics, nullptr, PxTransform(), box, PxTransform());
    ASSERT_NE(nullptr, joint);
    joint->setMotion(PxD6Axis::kTwist, PxD6Motion::kFree);
    PxD6JointDrive drive;
    drive.stiffness = 20.0f;
    drive.damping = 5.0f;
    joint->setDrive(PxD6Drive::kTwist, drive);
    joint->setDrivePosition(PxTransform(PxVec3(), PxQuat(std::sin(0.25f), 0.0f, 0.0f, std::cos(0.25f))));
    box->setLinearVelocity(PxVec3(0.0f, 3.0f, 0.0f));
    Steps(*scene, 240);
    EXPECT_NEAR(0.5f, joint->getTwist(), 0.02f);
    EXPECT_NEAR(0.0f, box->getGlobalPose().p.magnitude(), 0.02f);

    // Drives other than the twist are refused; a locked twist holds against a push.
    errors.errors.clear();
    joint->setDrive(PxD6Drive::kSlerp, drive);
    ASSERT_EQ(1u, errors.errors.size());
    EXPECT_EQ(kPxErrorInvalidOperation, errors.errors[0].code);
    joint->setDrive(PxD6Drive::kTwist, PxD6JointDrive());
    joint->setMotion(PxD6Axis::kTwist, PxD6Motion::kLocked);
    box->setAngularVelocity(PxVec3(4.0f, 0.0f, 0.0f));
    Steps(*scene, 30);
    EXPECT_NEAR(0.0f, box->getAngularVelocity().magnitude(), 0.05f);
}

TEST_F(PhysXJointTest, AJointBreaksAboveItsForceLimitAndIsReportedOnce)
{
    struct Case
    {
        const char* name;
        float breakForce;
        float breakTorque;
        bool breaks;
    };
    // A 10 kg box hangs from a hinge at its centre: about 98 N, no torque about the pivot.
    const Case cases[] = {
        {"weak", 50.0f, 3.4028235e38f, true},
        {"strong", 200.0f, 3.4028235e38f, false},
        {"torque only", 3.4028235e38f, 1.0f, false},
    };
    for (const Case& c : cases)
    {
        reports.Clear();
        PxRigidDynamic* box = AddBox(*heavy, PxVec3(0.0f, 5.0f, 0.0f));
        box->setMass(10.0f);
        PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, box, PxTransform(), nullptr, PxTransform(PxVec3(0.0f, 5.0f, 0.0f)));
        hinge->setBreakForce(c.breakForce, c.breakTorque);
        // Few steps: a body held at rest falls asleep and its joint stops acting.
        Steps(*heavy, c.breaks ? 30 : 3);
        PxVec3 force, torque;
        hinge->getConstraintForce(force, torque);
        EXPECT_EQ(c.breaks, hinge->isBroken()) << c.name;
        EXPECT_EQ(c.breaks, (hinge->getConstraintFlags() & kPxConstraintBroken) != 0) << c.name;
        ASSERT_EQ(c.breaks ? 1u : 0u, reports.breaks.size()) << c.name;
        if (c.breaks)
        {
            EXPECT_EQ(hinge, reports.breaks[0].externalReference) << c.name;
            EXPECT_EQ(PxU32(PxJointType::kRevolute), reports.breaks[0].type) << c.name;
            // The force of the breaking step is kept; the box then falls freely.
            EXPECT_NEAR(98.1f, force.magnitude(), 3.0f) << c.name;
            EXPECT_LT(box->getGlobalPose().p.y, 4.0f) << c.name;
            // Setting flags cannot mend it.
            hinge->setConstraintFlags(0);
            EXPECT_TRUE(hinge->isBroken()) << c.name;
        }
        else
        {
            EXPECT_NEAR(98.1f, force.magnitude(), 1.0f) << c.name;
            EXPECT_LT(torque.magnitude(), 0.5f) << c.name;
            EXPECT_NEAR(5.0f, box->getGlobalPose().p.y, 0.01f) << c.name;
        }
        hinge->release();
        box->release();
    }
}

TEST_F(PhysXJointTest, TiedBodiesCollideOnlyWhenTheFlagAllowsIt)
{
    struct Case
    {
        const char* name;
        bool collide;
    };
    for (const Case& c : {Case{"no collision", false}, Case{"collision enabled", true}})
    {
        reports.Clear();
        // Two overlapping boxes held by a distance joint with a wide band.
        PxRigidDynamic* a = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
        PxRigidDynamic* b = AddBox(*scene, PxVec3(0.5f, 0.0f, 0.0f));
        PxDistanceJoint* joint = PxDistanceJointCreate(*physics, a, PxTransform(), b, PxTransform());
        joint->setMaxDistance(10.0f);
        joint->setConstraintFlag(kPxConstraintCollisionEnabled, c.collide);
        Step(*scene);
        EXPECT_EQ(c.collide, !reports.contacts.empty()) << c.name;
        joint->release();
        a->release();
        b->release();
    }
}

TEST_F(PhysXJointTest, AReleasedActorLeavesTheWorldInItsPlaceAndThePhysicsObjectReleasesJoints)
{
    PxRigidDynamic* anchor = AddBox(*heavy, PxVec3(0.0f, 10.0f, 0.0f));
    PxRigidDynamic* box = AddBox(*heavy, PxVec3(0.0f, 8.0f, 0.0f));
    PxDistanceJoint* joint = PxDistanceJointCreate(*physics, anchor, PxTransform(), box, PxTransform());
    joint->setMaxDistance(2.0f);
    anchor->release();
    PxRigidActor *a0 = nullptr, *a1 = nullptr;
    joint->getActors(a0, a1);
    EXPECT_EQ(nullptr, a0);
    EXPECT_EQ(box, a1);
    // Actor 0's frame is now a world pose at the origin: the box is pulled within two metres of it.
    Steps(*heavy, 60);
    EXPECT_LE(box->getGlobalPose().p.magnitude(), 2.05f);
    // Same actor twice is refused; the physics object releases the joint still alive (TearDown
    // checks that nothing is left).
    errors.errors.clear();
    EXPECT_EQ(nullptr, PxRevoluteJointCreate(*physics, box, PxTransform(), box, PxTransform()));
    EXPECT_EQ(1u, errors.errors.size());
}

TEST_F(PhysXJointTest, JointFramesFollowTheCentreOfMass)
{
    // The hinge point stays where the frames put it when the body's centre of mass moves.
    PxRigidDynamic* box = AddBox(*heavy, PxVec3(0.0f, 0.0f, 0.0f));
    PxRevoluteJoint* hinge = PxRevoluteJointCreate(*physics, box, PxTransform(PxVec3(0.0f, 1.0f, 0.0f), kAxisAlongZ), nullptr,
                                                   PxTransform(PxVec3(0.0f, 1.0f, 0.0f), kAxisAlongZ));
    ASSERT_NE(nullptr, hinge);
    box->setCMassLocalPose(PxTransform(PxVec3(0.5f, 0.0f, 0.0f)));
    Steps(*heavy, 120);
    // The actor's point (0, 1, 0) is still at the pivot.
    const PxVec3 pivot = box->getGlobalPose().transform(PxVec3(0.0f, 1.0f, 0.0f));
    EXPECT_NEAR(0.0f, pivot.x, 0.02f);
    EXPECT_NEAR(1.0f, pivot.y, 0.02f);
}
}
