// Rigidbody2D: stored clamps and the version-1 fixed angle, the mass rule with and without auto
// mass, the freeze joints, one-step moves, the write-back by depth keeping the tilt, NaN reset.
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <cmath>
#include <limits>

#include <box2d/b2_joint.h>

#include "Runtime/Misc/RootMotionData.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// A record with version 1 and two fields, written out as if it were a stored body. The consistency
// test reads it into a live Rigidbody2D and sees how the old fixed-angle flag is folded into the
// constraints.
struct StoredRigidbody2D
{
    int32_t version = 1;
    int32_t constraints = 0;
    bool fixedAngle = true;

    // The version is set before the fields, so it is known by the time they are handled. The names
    // are the ones the stored data carries and tie these values to the body's fields. The align
    // pads the stream after the lone bool.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(constraints, "m_Constraints");
        transfer.Transfer(fixedAngle, "m_FixedAngle");
        transfer.Align();
    }
};

// Inertia of a w x h box of density 1 about its centre.
float BoxInertia(float w, float h)
{
    // Mass w * h times (w^2 + h^2) / 12. The 1 x 1 box of these tests gives 1 * 2 / 12 = 1/6;
    // other masses scale it, since inertia is linear in mass.
    return w * h * (w * w + h * h) / 12.0f;
}
}

// The fields are written directly, so CheckConsistency is what repairs the values. The numeric
// limits clamp to the nearest bound: gravity scale -5e6 becomes -1e6 and drag -1 becomes 0.
// Interpolation is different: 3 falls back to 0, although 1 is a valid mode.
TEST_F(Physics2DTest, Rigidbody2DConsistencyClampsStoredValues)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.m_Mass = 0.0f;
    body.m_SleepingMode = 7;
    body.m_Interpolate = 3;
    body.m_CollisionDetection = 2;
    body.m_GravityScale = -5e6f;
    body.m_LinearDrag = -1.0f;
    body.CheckConsistency();
    EXPECT_EQ(1e-4f, body.m_Mass);
    EXPECT_EQ(1, body.m_SleepingMode);
    EXPECT_EQ(0, body.m_Interpolate);
    EXPECT_EQ(0, body.m_CollisionDetection);
    EXPECT_EQ(-1e6f, body.m_GravityScale);
    EXPECT_EQ(0.0f, body.m_LinearDrag);

    StoredRigidbody2D version1;
    StoreAndSafeRead(version1, "Rigidbody2D", body);
    // Constraints 0 with the fixed angle set come out as the rotation freeze.
    EXPECT_EQ(Rigidbody2D::kFreezeRotation, body.m_Constraints);
    version1.constraints = 7;
    version1.fixedAngle = false;
    StoreAndSafeRead(version1, "Rigidbody2D", body);
    // The old flag decides the rotation bit in both directions: stored constraints of 7 with the
    // flag off lose bit 4 and leave 3, the two position freezes.
    EXPECT_EQ(3, body.m_Constraints);
}

// One body goes through the mass sources in turn: an explicit mass, one computed from the
// collider's density, a sensor collider, and fixed rotation. The sections build on each other's
// state, so their order matters.
TEST_F(Physics2DTest, MassFollowsTheRuleWithAndWithoutAutoMass)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    body.SetMass(3.0f);
    EXPECT_FLOAT_EQ(3.0f, body.GetBody()->GetMass());
    // Mass 3 on the unit box gives 3 * 1/6 = 0.5, so the inertia follows the set mass and not the
    // collider's density.
    EXPECT_FLOAT_EQ(3.0f * BoxInertia(1, 1), body.GetBody()->GetInertia());

    box.m_Density = 2.0f;
    body.m_UseAutoMass = true;
    // Density and flag were written directly, so the collider is rebuilt to bring them into the
    // mass. The area is 1, so density 2 gives mass 2 and inertia 2/6.
    box.Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(2.0f, body.m_Mass);
    EXPECT_FLOAT_EQ(2.0f, body.GetBody()->GetMass());
    EXPECT_FLOAT_EQ(2.0f * BoxInertia(1, 1), body.GetBody()->GetInertia());

    // An auto mass below the floor is clamped, and the inertia follows the clamped mass.
    box.m_Density = 1e-6f;
    box.Recreate(false, nullptr);
    EXPECT_EQ(1e-4f, body.m_Mass);
    // The expected inertia is computed from the density, 1e-6 / 6 or about 1.7e-7, while m_Mass
    // has been raised to 1e-4.
    EXPECT_FLOAT_EQ(1e-6f * BoxInertia(1, 1), body.GetBody()->GetInertia());
    box.m_Density = 2.0f;
    box.Recreate(false, nullptr);

    // Created after the rebuilds, so the single entry counted below comes from the SetMass call.
    Physics2DLogRecorder log;
    body.SetMass(9.0f);
    // The refused call leaves the computed mass of 2 in place; 9 is not stored for later either.
    EXPECT_EQ(2.0f, body.m_Mass);
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Mass cannot be set on the rigid-body when it is using auto-mass.", log.entries[0].message);
    EXPECT_EQ(kLogTypeWarning, log.entries[0].type);

    // A sensor adds no mass: the body weighs m_Mass with inertia 1.
    body.m_UseAutoMass = false;
    // Auto mass has to be off by now: with it on, this call would be refused as above and the mass
    // would stay at 2.
    body.SetMass(5.0f);
    box.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
    EXPECT_FLOAT_EQ(1.0f, body.GetBody()->GetInertia());

    // Fixed rotation: no inertia; the library's resets (type change) keep the rule.
    box.SetIsTrigger(false);
    body.SetConstraints(Rigidbody2D::kFreezeRotation);
    EXPECT_EQ(0.0f, body.GetBody()->GetInertia());
    // Box2D recomputes a body's mass data on every type change: a kinematic body weighs 0, and on
    // the way back to dynamic it sums the fixtures. The body must therefore apply its own mass
    // again, which the 5 after the second switch shows.
    body.SetIsKinematic(true);
    EXPECT_EQ(0.0f, body.GetBody()->GetMass());
    body.SetIsKinematic(false);
    EXPECT_FLOAT_EQ(5.0f, body.GetBody()->GetMass());
}

// The collider is moved away from the body's origin before the mass is set, so setting the mass
// has to scale the inertia without losing the shifted centre. Worked through: 4 * 1/6 about the
// centre plus 4 * 2^2 for the shift is about 16.67.
TEST_F(Physics2DTest, OffCentreCollidersMoveTheCentreAndKeepTheInertiaAboutIt)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    BoxCollider2D& box = Add<BoxCollider2D>(go);
    box.SetOffset(Vector2f(2.0f, 0.0f));
    body.SetMass(4.0f);
    EXPECT_FLOAT_EQ(2.0f, body.GetBody()->GetLocalCenter().x);
    // GetInertia is about the origin: the centred inertia plus m |c|^2.
    EXPECT_NEAR(4.0f * BoxInertia(1, 1) + 4.0f * 4.0f, body.GetBody()->GetInertia(), 1e-4f);
}

// Each frozen position axis is held by a joint of its own, so the joint count in the world tracks
// the constraint bits: two axes give 2, one axis 1, none 0.
TEST_F(Physics2DTest, FreezeConstraintsMakeWheelJointsFromTheGround)
{
    GameObject& go = Make("Body", Vector3f(0, 3, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    Add<BoxCollider2D>(go);
    body.SetConstraints(Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY);
    ASSERT_NE(nullptr, body.GetFreezeJointX());
    ASSERT_NE(nullptr, body.GetFreezeJointY());
    EXPECT_EQ(e_wheelJoint, body.GetFreezeJointX()->GetType());
    // The ground body is side A of the joint, so the frozen body is held against something that
    // does not move.
    EXPECT_EQ(GetPhysics2DGroundBody(), body.GetFreezeJointX()->GetBodyA());
    EXPECT_EQ(2, World().GetJointCount());

    // Dropping one bit has to destroy that axis's joint and clear its pointer, while the x joint
    // stays in force through the steps that follow.
    body.SetConstraints(Rigidbody2D::kFreezePositionX);
    Step(10);
    // Frozen in x only: it falls along y and stays at x 0.
    EXPECT_NEAR(0.0f, body.GetBody()->GetPosition().x, 1e-4f);
    EXPECT_LT(body.GetBody()->GetPosition().y, 3.0f);
    EXPECT_EQ(nullptr, body.GetFreezeJointY());
    body.SetConstraints(0);
    EXPECT_EQ(0, World().GetJointCount());
}

// Box2D does not integrate a sleeping body, so a new gravity scale would have no effect until
// something woke it. Zero gravity gives no reason to move, so that call leaves the body asleep.
TEST_F(Physics2DTest, GravityScaleWakesOnlyWhenNonZero)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.SetSleeping(true);
    body.SetGravityScale(0.0f);
    EXPECT_TRUE(body.IsSleeping());
    body.SetGravityScale(2.0f);
    EXPECT_FALSE(body.IsSleeping());
}

// A kinematic body moved through its transform gets a velocity that covers the distance in one
// step: 0.4 / 0.02 = 20. After that step the earlier velocity of 1 must be back, or the body would
// keep drifting.
TEST_F(Physics2DTest, AnimatedMoveOfAKinematicBodyLastsOneStep)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.SetIsKinematic(true);
    body.m_LinearDrag = 0.5f;
    body.GetBody()->SetLinearVelocity(b2Vec2(1.0f, 0.0f));
    // Set without notification, so the TransformChanged call below, with its hand-picked flags, is
    // what tells the body of the move.
    go.GetTransform<Transform>()->SetPositionNoNotify(Vector3f(0.4f, 0.0f, 0.0f));
    body.TransformChanged(1 | 0x40);
    EXPECT_FLOAT_EQ(20.0f, body.GetBody()->GetLinearVelocity().x);
    // While the move is pending, the body reports the velocity it had before, not the temporary 20
    // held by the Box2D body.
    EXPECT_EQ(1.0f, body.GetVelocity().x);
    Step();
    EXPECT_NEAR(0.4f, body.GetBody()->GetPosition().x, 1e-5f);
    EXPECT_EQ(1.0f, body.GetBody()->GetLinearVelocity().x);
    // The drag was written to the field without its setter, so finding 0.5 on the Box2D body shows
    // that the field's value was applied along the way.
    EXPECT_EQ(0.5f, body.GetBody()->GetLinearDamping());
}

TEST_F(Physics2DTest, MoveRotationTakesTheShortestTurn)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.m_GravityScale = 0.0f;
    body.SetGravityScale(0.0f);
    body.GetBody()->SetTransform(b2Vec2(0, 0), 3.0f);
    // The plain difference is -3 - 3 = -6 radians, nearly a full turn. Adding 2 pi leaves 0.283,
    // and reaching that in one step of 0.02 needs about 14.16 radians per second.
    body.MoveRotation(-3.0f);
    // From 3 to -3 radians the short way is +0.283.
    EXPECT_NEAR((2.0f * 3.14159265f - 6.0f) / 0.02f, body.GetBody()->GetAngularVelocity(), 1e-2f);
}

// A 2D body knows just one angle, so the write-back has to combine it with the tilt the transform
// already has. A quaternion and its negative are the same rotation; both signs are run so that the
// result cannot depend on which one is stored.
TEST_F(Physics2DTest, WriteBackKeepsTheTiltAndIgnoresTheSignOfW)
{
    for (const float sign : {1.0f, -1.0f})
    {
        GameObject& go = Make("Body");
        Rigidbody2D& body = Add<Rigidbody2D>(go);
        body.SetGravityScale(0.0f);
        Transform& transform = *go.GetTransform<Transform>();
        // Quaternions take half the angle: 15 degrees in radians here makes a tilt of 30 degrees
        // about x.
        const float half = 15.0f * 0.017453292f;
        transform.SetRotation(Quaternionf(std::sin(half) * sign, 0.0f, 0.0f, std::cos(half) * sign));
        // The Box2D body is moved directly, so the transform learns the new pose from the
        // write-back after the step. The body is also woken, so that it takes part in that step.
        body.GetBody()->SetTransform(b2Vec2(1.0f, 2.0f), 0.5f);
        body.GetBody()->SetAwake(true);
        Step();
        const Quaternionf q = transform.GetRotation();
        // Rz(0.5) * Rx(30 degrees).
        const Quaternionf expected = Quaternionf(0, 0, std::sin(0.25f), std::cos(0.25f)) * Quaternionf(std::sin(half), 0, 0, std::cos(half));
        // The absolute value accepts either sign of the result; a dot product of 1 or -1 means the
        // same rotation.
        EXPECT_NEAR(1.0f, std::fabs(Dot(q, expected)), 1e-5f) << sign;
        EXPECT_NEAR(1.0f, transform.GetPosition().x, 1e-5f);
        EXPECT_NEAR(2.0f, transform.GetPosition().y, 1e-5f);
        // The object is destroyed and the list emptied, so the second sign starts without the
        // first body.
        DestroyObjectHighLevel(&go);
        m_Objects.Clear();
    }
}

// The body sits 70 levels below the root, past the last list, 63, and is filed there instead of
// beyond the end. A body without a parent goes into list 0. The first node after each list head is
// the one compared.
TEST_F(Physics2DTest, DeepBodiesShareTheLastDepthList)
{
    GameObject* parent = &Make("Root");
    for (int i = 0; i < 70; ++i)
        parent = &Make("Level", Vector3f(0, 0, 0), parent);
    Rigidbody2D& deep = Add<Rigidbody2D>(*parent);
    GameObject& shallow = Make("Shallow");
    Rigidbody2D& top = Add<Rigidbody2D>(shallow);
    EXPECT_EQ(&deep.GetDepthListNode(), Manager().GetDepthList(63).next);
    EXPECT_EQ(&top.GetDepthListNode(), Manager().GetDepthList(0).next);
}

// The NaN velocity spreads to the position when the step integrates it. The whole 2D pose then
// returns to the origin, so y goes from 4 to 0 although its own velocity was finite. Depth is not
// part of the 2D pose and keeps its 5.
TEST_F(Physics2DTest, NonFiniteBodyPoseIsResetBeforeTheWriteBack)
{
    GameObject& go = Make("Body", Vector3f(3, 4, 5));
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.GetBody()->SetLinearVelocity(b2Vec2(std::numeric_limits<float>::quiet_NaN(), 0.0f));
    Step();
    const Vector3f position = go.GetTransform<Transform>()->GetPosition();
    EXPECT_EQ(0.0f, position.x);
    EXPECT_EQ(0.0f, position.y);
    EXPECT_EQ(5.0f, position.z);
    // The velocity has to be cleared as well, or the next step would spoil the position again.
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
}

TEST_F(Physics2DTest, DeactivatingABodyMovesItsCollidersToTheNextOneUp)
{
    GameObject& root = Make("Root");
    Rigidbody2D& rootBody = Add<Rigidbody2D>(root);
    GameObject& child = Make("Child", Vector3f(0, 2, 0), &root);
    Rigidbody2D& childBody = Add<Rigidbody2D>(child);
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    EXPECT_EQ(childBody.GetBody(), box.GetBody());
    // Only the body component is destroyed; the child object and its collider live on and need
    // another body.
    DestroyObjectHighLevel(&childBody);
    EXPECT_EQ(rootBody.GetBody(), box.GetBody());
    // The shape is now expressed relative to the root's body, so the child's height of 2 above the
    // root appears in the shape matrix.
    EXPECT_NEAR(2.0f, box.GetShapeMatrix().GetPosition().y, 1e-6f);
}

// With gravity weight 1, root motion leaves the vertical speed to the simulation, so the fall
// continues and gains 9.81 * 0.02 in the next step. The second half turns the body kinematic and
// reuses the same record to test its didApply flag.
TEST_F(Physics2DTest, RootMotionWithFullGravityWeightKeepsTheFallingSpeed)
{
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.GetBody()->SetLinearVelocity(b2Vec2(0.0f, -3.0f));
    RootMotionData record;
    record.gravityWeight = 1.0f;
    body.ApplyRootMotion(record);
    EXPECT_TRUE(record.didApply);
    EXPECT_FLOAT_EQ(-3.0f, body.GetBody()->GetLinearVelocity().y);
    // No extra force with weight 1.
    EXPECT_EQ(0.0f, body.GetBody()->GetLinearVelocity().x);
    Step();
    EXPECT_NEAR(-3.0f - 9.81f * 0.02f, body.GetBody()->GetLinearVelocity().y, 1e-4f);

    // An applied record is not applied again; a kinematic body is placed by the move.
    body.SetIsKinematic(true);
    const b2Vec2 before = body.GetBody()->GetPosition();
    record.deltaPosition = Vector3f(1.0f, 2.0f, 0.0f);
    // didApply is still true from the first call, so the new delta is ignored. Clearing the flag
    // makes the same record count again, and the position changes at once, without a step.
    body.ApplyRootMotion(record);
    EXPECT_EQ(before.x, body.GetBody()->GetPosition().x);
    record.didApply = false;
    body.ApplyRootMotion(record);
    EXPECT_FLOAT_EQ(before.x + 1.0f, body.GetBody()->GetPosition().x);
    EXPECT_FLOAT_EQ(before.y + 2.0f, body.GetBody()->GetPosition().y);
}

// Checks who is in the interpolation list and how a pose moves from last to previous. A pose needs
// two steps before it has something to interpolate from.
TEST_F(Physics2DTest, InterpolatingBodiesJoinTheListAndKeepTheirPreviousStep)
{
    GameObject& go = Make("Body", Vector3f(0, 10, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    body.m_Interpolate = 1;
    GameObject& other = Make("Plain", Vector3f(5, 10, 0));
    Add<Rigidbody2D>(other);
    Step();
    ASSERT_EQ(static_cast<ListElement*>(&body.GetPose()), Manager().GetInterpolationList().next);
    // The list is circular: the node after the only entry is the head again, so the plain body has
    // not joined.
    EXPECT_EQ(&Manager().GetInterpolationList(), body.GetPose().next);
    EXPECT_FALSE(body.GetPose().hasPreviousPose);
    // Copied by value, because the next step overwrites lastPosition and moves the old value to
    // previousPosition.
    const Vector3f first = body.GetPose().lastPosition;
    Step();
    EXPECT_TRUE(body.GetPose().hasPreviousPose);
    EXPECT_EQ(first, body.GetPose().previousPosition);
    EXPECT_LT(body.GetPose().lastPosition.y, first.y);

    // A teleport restarts the interpolation from the new pose.
    go.GetTransform<Transform>()->SetPosition(Vector3f(0, 20, 0));
    // No step has run since the move, so setting the transform must itself update the pose and the
    // Box2D body. Keeping the old previous pose would make the body glide to its new place.
    EXPECT_FALSE(body.GetPose().hasPreviousPose);
    EXPECT_EQ(20.0f, body.GetPose().lastPosition.y);
    EXPECT_EQ(20.0f, body.GetBody()->GetPosition().y);
}

// The write-back goes through the lists by depth, so a body left in its old list could be handled
// before its new parent. No step runs here: the change of parent itself has to move the node.
TEST_F(Physics2DTest, ReparentingFilesTheBodyAtItsNewDepth)
{
    GameObject& root = Make("Root");
    GameObject& go = Make("Body");
    Rigidbody2D& body = Add<Rigidbody2D>(go);
    EXPECT_EQ(&body.GetDepthListNode(), Manager().GetDepthList(0).next);
    go.GetTransform<Transform>()->SetParent(root.GetTransform<Transform>(), true);
    EXPECT_EQ(&body.GetDepthListNode(), Manager().GetDepthList(1).next);
}
