// The joint components: frames from anchor and axis, the connected anchor, the refused own
// body, break limits reaching the kit; the hinge's kit joint choice, limits, contact distances,
// clamps and old bounce data; the character joint's clamps, version 1 data and settings on the
// kit; the spring joint's band, clamps and flags; and end to end a hinge swinging, a spring
// pulling and a joint breaking with "OnJointBreak" before its component is destroyed.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cmath>
#include <limits>

#include "Platform/PhysX/PxD6Joint.h"
#include "Platform/PhysX/PxDistanceJoint.h"
#include "Platform/PhysX/PxRevoluteJoint.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Physics/PhysicsProbe.h"

namespace
{
// Fifty steps make one simulated second.
constexpr float kJointTestDelta = 0.02f;
// The components keep angles in degrees and the kit uses radians; expected values are multiplied
// by this.
constexpr float kDegree = 3.1415927f / 180.0f;

// Tests write the joint's fields directly and then call Reload, or use a setter where the setter
// itself is under test. They read the result from the kit joint, to show that the value went all
// the way through.
class JointTest : public PhysicsObjectsTest
{
protected:
    // A game object with a weightless-free unit box body at the position.
    GameObject& MakeBody(const char* name, Vector3f position)
    {
        GameObject& gameObject = Make(name, nullptr, position);
        Add<BoxCollider>(gameObject);
        Add<Rigidbody>(gameObject);
        return gameObject;
    }
    template<class T>
    T& AddJoint(GameObject& gameObject)
    {
        return Add<T>(gameObject);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager.FixedUpdate(kJointTestDelta);
    }
    // The game object must have a Rigidbody, since the result of the query is dereferenced
    // unchecked.
    static Rigidbody& BodyOf(GameObject& gameObject)
    {
        return *static_cast<Rigidbody*>(gameObject.QueryComponentByClassID(Rigidbody::kClassID));
    }
    // Settings changed on the fields reach the kit at the next load.
    static void Reload(Vorna::Joint& joint)
    {
        // Clamping comes first, so the kit joint is set up from the corrected values.
        joint.CheckConsistency();
        joint.AwakeFromLoad(kAwakeFromLoadDefault);
    }
};

// Hinge limits stored before the bounciness field, with a bounce for each end.
struct OldLimits
{
    // Reports the name of the current limits type, so the reader sees an older layout of that type
    // and not a foreign one.
    static const char* GetTypeString() { return "JointLimits"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The two bounces differ, so the test can tell which one was kept.
        float min = -10.0f, max = 10.0f, minBounce = 0.3f, maxBounce = 0.5f;
        transfer.Transfer(min, "min");
        transfer.Transfer(max, "max");
        transfer.Transfer(minBounce, "minBounce");
        transfer.Transfer(maxBounce, "maxBounce");
    }
};
// Stores a null owner, the limits switch and the old limits. The remaining hinge fields are simply
// not in the data.
struct StoredHinge
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        PPtr<GameObject> owner;
        transfer.Transfer(owner, "m_GameObject");
        bool useLimits = true;
        transfer.Transfer(useLimits, "m_UseLimits");
        transfer.Align();
        OldLimits limits;
        transfer.Transfer(limits, "m_Limits");
    }
};

// Version 1 character joint data: limits with their own springs.
struct StoredLimit
{
    // The order matters: the brace initialisers in StoredVersion1 fill these by position.
    float limit, bounciness, spring, damper;
    static const char* GetTypeString() { return "SoftJointLimit_Vorna4"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(limit, "limit");
        transfer.Transfer(bounciness, "bounciness");
        transfer.Transfer(spring, "spring");
        transfer.Transfer(damper, "damper");
    }
};
struct StoredVersion1
{
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Tells the reader that each limit still carries its own spring and damper.
        transfer.SetVersion(1);
        PPtr<GameObject> owner;
        transfer.Transfer(owner, "m_GameObject");
        // In each pair the stiffer spring and the stronger damper are chosen to test a merge field
        // by field. The twist pair 5/1 and 8/0.5 must give 8/1, and the swing pair 2/4 and 3/1
        // must give 3/4; the swing result matches neither stored pair.
        StoredLimit low{-30, 0.1f, 5, 1}, high{60, 0.2f, 8, 0.5f}, swing1{20, 0, 2, 4}, swing2{25, 0, 3, 1};
        transfer.Transfer(low, "m_LowTwistLimit");
        transfer.Transfer(high, "m_HighTwistLimit");
        transfer.Transfer(swing1, "m_Swing1Limit");
        transfer.Transfer(swing2, "m_Swing2Limit");
    }
};

// Compares component by component with a strict bound, so a NaN in either vector makes it false.
bool JointNear(const physx::PxVec3& a, const physx::PxVec3& b, float tolerance = 1e-5f)
{
    return std::fabs(a.x - b.x) < tolerance && std::fabs(a.y - b.y) < tolerance && std::fabs(a.z - b.z) < tolerance;
}
}

TEST_F(JointTest, FramesComeFromAnchorAndAxisWithTheConnectedAnchorDerived)
{
    struct Case
    {
        const char* name;
        Vector3f axis;
        Vector3f anchor;
        // Where the kit frame's x axis must point, in the body's own space and with length 1 even
        // for the axis (0, 0, 2).
        physx::PxVec3 frameX;
    };
    // The kit frame's x axis is the joint axis (a zero axis acts as x); an anchor along the axis
    // leaves the normal to the ortho-normalisation.
    const Case cases[] = {
        {"zero axis", Vector3f(0, 0, 0), Vector3f(0, 1, 0), physx::PxVec3(1, 0, 0)},
        {"axis z", Vector3f(0, 0, 2), Vector3f(0, 1, 0), physx::PxVec3(0, 0, 1)},
        {"anchor along the axis", Vector3f(1, 0, 0), Vector3f(3, 0, 0), physx::PxVec3(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeBody("hinged", Vector3f(1, 2, 3));
        HingeJoint& hinge = AddJoint<HingeJoint>(gameObject);
        hinge.m_Axis = c.axis;
        hinge.m_Anchor = c.anchor;
        // Drops the kit joint made when the component was added, so that the reload computes new
        // frames from the axis and anchor just set.
        hinge.ReleaseJoint();
        Reload(hinge);
        physx::PxJoint* joint = hinge.GetKitJoint();
        ASSERT_NE(nullptr, joint) << c.name;
        const physx::PxTransform frame0 = joint->getLocalPose(physx::PxJointActorIndex::kActor0);
        EXPECT_TRUE(JointNear(c.frameX, frame0.q.rotate(physx::PxVec3(1, 0, 0)))) << c.name;
        // With the anchor along the axis their cross product is zero and gives no normal, so this
        // guards against a broken rotation.
        EXPECT_TRUE(frame0.q.isSane()) << c.name;
        EXPECT_TRUE(JointNear(physx::PxVec3(c.anchor.x, c.anchor.y, c.anchor.z), frame0.p)) << c.name;
        // No connected body: the connected anchor is the anchor's world point, and actor 1's
        // frame sits there.
        EXPECT_EQ(Vector3f(1, 2, 3) + c.anchor, hinge.m_ConnectedAnchor) << c.name;
        // The body is not rotated, so its world anchor is a plain sum: (1, 2, 3) + (3, 0, 0) = (4,
        // 2, 3).
        EXPECT_TRUE(JointNear(physx::PxVec3(1 + c.anchor.x, 2 + c.anchor.y, 3 + c.anchor.z),
                              joint->getLocalPose(physx::PxJointActorIndex::kActor1).p))
            << c.name;
    }
}

TEST_F(JointTest, SetAnchorMovesOnlyTheFramePositions)
{
    GameObject& gameObject = MakeBody("hinged", Vector3f(0, 0, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(gameObject);
    hinge.m_Anchor = Vector3f(0, 1, 0);
    hinge.ReleaseJoint();
    Reload(hinge);
    // For an axis along x, the cross product with the anchor turns from z to -y between the two
    // anchors used here. An unchanged rotation therefore shows that the frame was not rebuilt.
    const physx::PxQuat before = hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::kActor0).q;
    // The normal would follow a new anchor (axis x anchor), but only positions are recomputed.
    hinge.SetAnchor(Vector3f(0, 0, 1));
    const physx::PxTransform after = hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::kActor0);
    EXPECT_EQ(before.x, after.q.x);
    EXPECT_EQ(before.w, after.q.w);
    EXPECT_TRUE(JointNear(physx::PxVec3(0, 0, 1), after.p));
    // Changing the axis does have to turn the frame, unlike changing the anchor.
    hinge.SetAxis(Vector3f(0, 1, 0));
    EXPECT_TRUE(JointNear(physx::PxVec3(0, 1, 0), hinge.GetKitJoint()->getLocalPose(physx::PxJointActorIndex::kActor0).q.rotate(physx::PxVec3(1, 0, 0))));
}

TEST_F(JointTest, TheConnectedBodyDecidesActorOneAndTheOwnBodyIsRefused)
{
    GameObject& own = MakeBody("own", Vector3f(0, 0, 0));
    GameObject& other = MakeBody("other", Vector3f(2, 0, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(own);
    physx::PxRigidActor *actor0 = nullptr, *actor1 = nullptr;

    hinge.SetConnectedBody(&BodyOf(other));
    hinge.GetKitJoint()->getActors(actor0, actor1);
    // The joint's own body is actor 0 and the connected one actor 1. The frame checks in the other
    // tests rely on this order.
    EXPECT_EQ(BodyOf(own).GetActor(), actor0);
    EXPECT_EQ(BodyOf(other).GetActor(), actor1);
    // The anchor in the connected body's space.
    EXPECT_EQ(Vector3f(-2, 0, 0), hinge.m_ConnectedAnchor);

    // Its own body: refused with the error, the connection kept, the joint created again (which
    // applies the break limits once more).
    PhysicsLogRecorder log;
    // Writes a value to the kit joint behind the component's back. If the refused call left the
    // joint untouched, 1 would be read below in place of the component's unlimited force.
    hinge.GetKitJoint()->setBreakForce(1.0f, 1.0f);
    hinge.SetConnectedBody(&BodyOf(own));
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("It is illegal for a joint to connect a rigid body to itself.", log.entries[0].message);
    EXPECT_EQ(kLogTypeError, log.entries[0].type);
    // The refusal keeps the earlier connection; it does not fall back to the world.
    EXPECT_EQ(&BodyOf(other), hinge.GetConnectedBody());
    float force = 0.0f, torque = 0.0f;
    hinge.GetKitJoint()->getBreakForce(force, torque);
    // The largest finite float, which stands for a joint that does not break.
    EXPECT_EQ(3.4028235e38f, force);

    // A connected body on an inactive game object: the world.
    other.SetActive(false);
    hinge.SetConnectedBody(&BodyOf(other));
    hinge.GetKitJoint()->getActors(actor0, actor1);
    // A null actor ties the joint to the world frame.
    EXPECT_EQ(nullptr, actor1);
    // Null disconnects.
    other.SetActive(true);
    hinge.SetConnectedBody(PPtr<Rigidbody>());
    EXPECT_EQ(nullptr, hinge.GetConnectedBody());
    // The consistency check clears a stored own body.
    hinge.m_ConnectedBody = &BodyOf(own);
    // Assigning the field went round the refusal in SetConnectedBody, so for loaded data this
    // check has to catch a body joined to itself.
    hinge.CheckConsistency();
    EXPECT_EQ(nullptr, hinge.GetConnectedBody());
}

TEST_F(JointTest, BreakLimitsAndFlagsReachTheKitAndReleaseClearsTheReportedForce)
{
    GameObject& gameObject = MakeBody("hinged", Vector3f(0, 0, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(gameObject);
    float force = 0, torque = 0;
    // Reads the defaults first: unlimited force and torque, and no collision between the joined
    // bodies.
    hinge.GetKitJoint()->getBreakForce(force, torque);
    EXPECT_EQ(3.4028235e38f, force);
    EXPECT_EQ(3.4028235e38f, torque);
    EXPECT_EQ(0u, hinge.GetKitJoint()->getConstraintFlags() & physx::kPxConstraintCollisionEnabled);
    hinge.SetBreakForce(12.0f);
    hinge.m_EnableCollision = true;
    hinge.m_EnablePreprocessing = false;
    Reload(hinge);
    hinge.GetKitJoint()->getBreakForce(force, torque);
    EXPECT_EQ(12.0f, force);
    const physx::PxU32 flags = hinge.GetKitJoint()->getConstraintFlags();
    EXPECT_NE(0u, flags & physx::kPxConstraintCollisionEnabled);
    // The sense is reversed between the two sides: switching preprocessing off in the component
    // sets a flag in the kit.
    EXPECT_NE(0u, flags & physx::kPxConstraintDisablePreprocessing);
    EXPECT_EQ(1e-8f, hinge.GetKitJoint()->getMinResponseThreshold());
    // Leads from the kit joint back to its component, which is needed where the kit hands over
    // nothing but its own joint.
    EXPECT_EQ(&hinge, hinge.GetKitJoint()->userData);
    // A value other than zero, so that the reset on deactivation can be seen.
    hinge.SetBreakForceReported(5.0f);
    gameObject.SetActive(false);
    // Deactivating the game object releases the kit joint, so a pointer to it must not be kept
    // across that.
    EXPECT_EQ(nullptr, hinge.GetKitJoint());
    EXPECT_EQ(0.0f, hinge.GetBreakForceReported());
    gameObject.SetActive(true);
    EXPECT_NE(nullptr, hinge.GetKitJoint());
}

TEST_F(JointTest, TheHingeChoosesItsKitJointAndMapsItsLimits)
{
    struct Case
    {
        const char* name;
        bool spring, motor, limits;
        float min, max, contactDistance, bounciness;
        physx::PxJointType type;
        // Looked at for a D6 joint only; the revolute cases fill it with a placeholder.
        physx::PxD6Motion twist;
        float lower, upper, expectedContact;
    };
    // The full range of the -45 to 45 limits, which is the most their contact distance may be.
    const float range90 = 90.0f * kDegree;
    // The kit's angle runs the other way, so limits are negated and swapped: -30..60 becomes
    // -60..30. Angles stop at 177 degrees. A contact distance of 0 gives 0.2, or 1e-5 when the
    // limit bounces. A distance that is set is kept, 20 degrees here, but cut to the range, so 120
    // becomes 90.
    const Case cases[] = {
        {"motor and spring", true, true, true, -30, 60, 0, 0, physx::PxJointType::kRevolute, physx::PxD6Motion::kLocked, -60 * kDegree,
         30 * kDegree, 0.2f},
        {"spring alone, free", true, false, false, -30, 60, 0, 0, physx::PxJointType::kD6, physx::PxD6Motion::kFree, 0, 0, 0},
        {"spring alone, limited", true, false, true, -30, 60, 0, 0, physx::PxJointType::kD6, physx::PxD6Motion::kLimited, -60 * kDegree,
         30 * kDegree, 0.2f},
        {"spring alone, equal limits", true, false, true, 10, 10, 0, 0, physx::PxJointType::kD6, physx::PxD6Motion::kLocked,
         -10 * kDegree, -10 * kDegree, 0.2f},
        {"beyond 177", false, false, true, -200, 200, 0, 0, physx::PxJointType::kRevolute, physx::PxD6Motion::kLocked, -177 * kDegree,
         177 * kDegree, 0.2f},
        {"bouncing", false, false, true, -45, 45, 0, 0.5f, physx::PxJointType::kRevolute, physx::PxD6Motion::kLocked, -45 * kDegree,
         45 * kDegree, 1e-5f},
        {"contact distance within range", false, false, true, -45, 45, 20, 0, physx::PxJointType::kRevolute, physx::PxD6Motion::kLocked,
         -45 * kDegree, 45 * kDegree, 20 * kDegree},
        {"contact distance over range", false, false, true, -45, 45, 120, 0, physx::PxJointType::kRevolute, physx::PxD6Motion::kLocked,
         -45 * kDegree, 45 * kDegree, range90},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeBody("hinged", Vector3f(0, 0, 0));
        HingeJoint& hinge = AddJoint<HingeJoint>(gameObject);
        hinge.m_UseSpring = c.spring;
        hinge.m_UseMotor = c.motor;
        hinge.m_UseLimits = c.limits;
        hinge.m_Limits.min = c.min;
        hinge.m_Limits.max = c.max;
        hinge.m_Limits.contactDistance = c.contactDistance;
        hinge.m_Limits.bounciness = c.bounciness;
        // Spring, damper and target in degrees. The target is negated like the limits: 30 becomes
        // -30, and the quaternion holds the sine of half the angle, sin(-15 degrees) = -0.2588.
        hinge.m_Spring = {4.0f, 1.0f, 30.0f};
        // Filled in for each case, the ones with the motor off too, because velocity and force are
        // handed to a revolute joint in either case.
        hinge.m_Motor = {90.0f, 50.0f, 1};
        Reload(hinge);
        physx::PxJoint* joint = hinge.GetKitJoint();
        ASSERT_NE(nullptr, joint) << c.name;
        // A spring without a motor needs the D6 joint; a motor takes precedence and gives a
        // revolute one. This has to be an ASSERT, since the casts below are valid only for the
        // right type.
        ASSERT_EQ(c.type, joint->getType()) << c.name;
        physx::PxJointAngularLimitPair pair;
        if (c.type == physx::PxJointType::kD6)
        {
            physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*joint);
            EXPECT_EQ(c.twist, d6.getMotion(physx::PxD6Axis::kTwist)) << c.name;
            EXPECT_EQ(physx::PxD6Motion::kLocked, d6.getMotion(physx::PxD6Axis::kSwing1)) << c.name;
            EXPECT_EQ(4.0f, d6.getDrive(physx::PxD6Drive::kTwist).stiffness) << c.name;
            EXPECT_EQ(3.4028235e38f, d6.getDrive(physx::PxD6Drive::kTwist).forceLimit) << c.name;
            // The target turned by -30 degrees about x.
            EXPECT_NEAR(std::sin(-15.0f * kDegree), d6.getDrivePosition().q.x, 1e-6f) << c.name;
            pair = d6.getTwistLimit();
        }
        else
        {
            physx::PxRevoluteJoint& revolute = static_cast<physx::PxRevoluteJoint&>(*joint);
            EXPECT_EQ(c.limits, (revolute.getRevoluteJointFlags() & physx::kPxRevoluteLimitEnabled) != 0) << c.name;
            EXPECT_EQ(c.motor, (revolute.getRevoluteJointFlags() & physx::kPxRevoluteDriveEnabled) != 0) << c.name;
            EXPECT_NE(0u, revolute.getRevoluteJointFlags() & physx::kPxRevoluteDriveFreespin) << c.name;
            // Negated and converted: 90 degrees per second becomes about -1.5708 radians per
            // second.
            EXPECT_NEAR(-90.0f * kDegree, revolute.getDriveVelocity(), 1e-6f) << c.name;
            EXPECT_EQ(50.0f, revolute.getDriveForceLimit()) << c.name;
            pair = revolute.getLimit();
        }
        if (c.limits)
        {
            EXPECT_NEAR(c.lower, pair.lower, 1e-6f) << c.name;
            EXPECT_NEAR(c.upper, pair.upper, 1e-6f) << c.name;
            EXPECT_NEAR(c.expectedContact, pair.contactDistance, 1e-6f) << c.name;
            EXPECT_EQ(c.bounciness, pair.restitution) << c.name;
            EXPECT_EQ(0.2f, pair.bounceThreshold) << c.name;
        }
    }
}

TEST_F(JointTest, HingeClampsAndOldBounceData)
{
    GameObject& gameObject = MakeBody("hinged", Vector3f(0, 0, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(gameObject);
    // The minimum lies above the maximum, so the two must be exchanged; the three negative values
    // must rise to 0.
    hinge.m_Limits = {50.0f, -20.0f, -1.0f, -1.0f, -1.0f};
    // The velocity is held one float step inside the finite range, at -3.4028233e38. The free spin
    // value 3 is not reduced to 0 or 1.
    hinge.m_Motor = {-std::numeric_limits<float>::max(), -5.0f, 3};
    // An infinite damper comes down to the same bound, and the target of 400 degrees to 180.
    hinge.m_Spring = {-1.0f, std::numeric_limits<float>::infinity(), 400.0f};
    hinge.CheckConsistency();
    EXPECT_EQ(-20.0f, hinge.m_Limits.min);
    EXPECT_EQ(50.0f, hinge.m_Limits.max);
    EXPECT_EQ(0.0f, hinge.m_Limits.bounciness);
    EXPECT_EQ(0.0f, hinge.m_Limits.bounceMinVelocity);
    EXPECT_EQ(0.0f, hinge.m_Limits.contactDistance);
    EXPECT_EQ(-3.4028233e38f, hinge.m_Motor.targetVelocity);
    EXPECT_EQ(0.0f, hinge.m_Motor.force);
    EXPECT_EQ(3, hinge.m_Motor.freeSpin);
    EXPECT_EQ(0.0f, hinge.m_Spring.spring);
    EXPECT_EQ(3.4028233e38f, hinge.m_Spring.damper);
    EXPECT_EQ(180.0f, hinge.m_Spring.targetPosition);

    // The larger of the two old bounces is kept.
    StoredHinge stored;
    // A second hinge on the same body, so the values checked above cannot be mistaken for loaded
    // ones.
    HingeJoint& loaded = AddJoint<HingeJoint>(gameObject);
    StoreAndSafeRead(stored, "HingeJoint", loaded);
    // The larger of 0.3 and 0.5.
    EXPECT_EQ(0.5f, loaded.m_Limits.bounciness);
    EXPECT_EQ(-10.0f, loaded.m_Limits.min);
    EXPECT_TRUE(loaded.m_UseLimits);
}

TEST_F(JointTest, CharacterJointClampsOrdersAndMapsItsLimits)
{
    struct Case
    {
        const char* name;
        float low, high, swing1, swing2;
        float expectedLow, expectedHigh, expectedSwing1, expectedSwing2;
        physx::PxD6Motion twist, motion1, motion2;
    };
    // A low limit of 50 above a high one of 30 comes down to 30, and equal limits lock the twist.
    // Swings of 1 and -10 both rise to 3, yet exactly 0 is kept and locks that swing. Beyond that
    // the limits stop at 177.
    const Case cases[] = {
        {"low above high", 50, 30, 40, 40, 30, 30, 40, 40, physx::PxD6Motion::kLocked, physx::PxD6Motion::kLimited,
         physx::PxD6Motion::kLimited},
        {"small swings", -20, 70, 1, -10, -20, 70, 3, 3, physx::PxD6Motion::kLimited, physx::PxD6Motion::kLimited,
         physx::PxD6Motion::kLimited},
        {"zero swing locks", -200, 200, 0, 190, -177, 177, 0, 177, physx::PxD6Motion::kLimited, physx::PxD6Motion::kLocked,
         physx::PxD6Motion::kLimited},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeBody("limb", Vector3f(0, 0, 0));
        CharacterJoint& joint = AddJoint<CharacterJoint>(gameObject);
        joint.m_LowTwistLimit = {c.low, 0.0f, 0.0f};
        // Only the high twist limit and, further down, swing 2 get a bounce, which shows whose
        // value is used for the shared restitution.
        joint.m_HighTwistLimit = {c.high, 0.25f, 0.0f};
        joint.m_Swing1Limit = {c.swing1, 0.0f, 0.0f};
        joint.m_Swing2Limit = {c.swing2, 0.75f, 0.0f};
        Reload(joint);
        EXPECT_EQ(c.expectedLow, joint.m_LowTwistLimit.limit) << c.name;
        EXPECT_EQ(c.expectedHigh, joint.m_HighTwistLimit.limit) << c.name;
        EXPECT_EQ(c.expectedSwing1, joint.m_Swing1Limit.limit) << c.name;
        EXPECT_EQ(c.expectedSwing2, joint.m_Swing2Limit.limit) << c.name;
        ASSERT_NE(nullptr, joint.GetKitJoint()) << c.name;
        physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*joint.GetKitJoint());
        EXPECT_EQ(c.twist, d6.getMotion(physx::PxD6Axis::kTwist)) << c.name;
        EXPECT_EQ(c.motion1, d6.getMotion(physx::PxD6Axis::kSwing1)) << c.name;
        EXPECT_EQ(c.motion2, d6.getMotion(physx::PxD6Axis::kSwing2)) << c.name;
        // A linear axis: a limb may turn at the joint but not slide.
        EXPECT_EQ(physx::PxD6Motion::kLocked, d6.getMotion(physx::PxD6Axis::kX)) << c.name;
        const physx::PxJointAngularLimitPair pair = d6.getTwistLimit();
        // Unlike the hinge, this joint neither negates nor swaps its limits, so low stays lower.
        EXPECT_NEAR(c.expectedLow * kDegree, pair.lower, 1e-6f) << c.name;
        EXPECT_NEAR(c.expectedHigh * kDegree, pair.upper, 1e-6f) << c.name;
        // One restitution each: the high limit's for the pair, swing 2's for the cone, whose
        // bounce also gives it the tiny contact distance.
        EXPECT_EQ(0.25f, pair.restitution) << c.name;
        EXPECT_EQ(1e-5f, pair.contactDistance) << c.name;
        const physx::PxJointLimitCone cone = d6.getSwingLimit();
        EXPECT_EQ(0.75f, cone.restitution) << c.name;
        EXPECT_EQ(1e-5f, cone.contactDistance) << c.name;
        // A locked swing does not pass its 0 on as a cone angle; the kit's angle is then a quarter
        // turn, 1.5707964.
        EXPECT_NEAR(c.expectedSwing1 == 0 ? 1.5707964f : c.expectedSwing1 * kDegree, cone.yAngle, 1e-6f) << c.name;
    }
}

TEST_F(JointTest, CharacterJointResetProjectionSpringsAndVersionOneData)
{
    GameObject& gameObject = MakeBody("limb", Vector3f(0, 0, 0));
    CharacterJoint& joint = AddJoint<CharacterJoint>(gameObject);
    joint.Reset();
    EXPECT_EQ(-20.0f, joint.m_LowTwistLimit.limit);
    EXPECT_EQ(70.0f, joint.m_HighTwistLimit.limit);
    EXPECT_EQ(40.0f, joint.m_Swing1Limit.limit);
    EXPECT_EQ(0.1f, joint.m_ProjectionDistance);
    EXPECT_EQ(Vector3f(0, 1, 0), joint.m_SwingAxis);
    joint.m_EnableProjection = true;
    joint.m_TwistLimitSpring = {6.0f, 2.0f};
    // The negative spring has to reach the kit as 0 while its damper goes through unchanged.
    joint.m_SwingLimitSpring = {-1.0f, 3.0f};
    Reload(joint);
    // This reference is used again after the second reload, which is valid only because the kit
    // joint is kept there.
    physx::PxD6Joint& d6 = static_cast<physx::PxD6Joint&>(*joint.GetKitJoint());
    // Half a turn in radians, next to a linear tolerance that is passed on without conversion.
    EXPECT_EQ(3.1415927f, d6.getProjectionAngularTolerance());
    EXPECT_EQ(0.1f, d6.getProjectionLinearTolerance());
    EXPECT_EQ(physx::kPxConstraintProjection, d6.getConstraintFlags() & physx::kPxConstraintProjection);
    EXPECT_EQ(6.0f, d6.getTwistLimit().stiffness);
    EXPECT_EQ(2.0f, d6.getTwistLimit().damping);
    EXPECT_EQ(0.0f, d6.getSwingLimit().stiffness);
    EXPECT_EQ(3.0f, d6.getSwingLimit().damping);
    // An unbroken kit joint is kept when created again.
    const physx::PxJoint* before = joint.GetKitJoint();
    Reload(joint);
    EXPECT_EQ(before, joint.GetKitJoint());
    // The swing axis is the frame's y axis.
    joint.SetSwingAxis(Vector3f(0, 0, 1));
    EXPECT_TRUE(JointNear(physx::PxVec3(0, 0, 1), d6.getLocalPose(physx::PxJointActorIndex::kActor0).q.rotate(physx::PxVec3(0, 1, 0))));

    StoredVersion1 stored;
    CharacterJoint& loaded = AddJoint<CharacterJoint>(gameObject);
    StoreAndSafeRead(stored, "CharacterJoint", loaded);
    // The larger spring and the larger damper are taken separately: 8 and 1 for the twist, 3 and 4
    // for the swing.
    EXPECT_EQ(8.0f, loaded.m_TwistLimitSpring.spring);
    EXPECT_EQ(1.0f, loaded.m_TwistLimitSpring.damper);
    EXPECT_EQ(3.0f, loaded.m_SwingLimitSpring.spring);
    EXPECT_EQ(4.0f, loaded.m_SwingLimitSpring.damper);
    EXPECT_EQ(-30.0f, loaded.m_LowTwistLimit.limit);
    EXPECT_EQ(0.2f, loaded.m_HighTwistLimit.bounciness);
    // Version 1 has no contact distance, so it stays 0 and must not pick up the old spring or
    // damper.
    EXPECT_EQ(0.0f, loaded.m_HighTwistLimit.contactDistance);
    EXPECT_EQ(25.0f, loaded.m_Swing2Limit.limit);
}

TEST_F(JointTest, SpringJointBandClampsAndFlags)
{
    struct Case
    {
        const char* name;
        float min, max;
        // Passed one by one to SetMaxDistance after the load, to test the setter on an existing
        // kit joint.
        std::vector<float> laterMax;
        float kitMin, kitMax;
    };
    // The kit gets the two distances in ascending order while the component keeps them as set: 2
    // and 0 give 0..2. With a stored minimum of 1, lowering the maximum to 0.5 gives 0.5..1. A
    // maximum of -1 counts as 0, which under a minimum of 0.5 gives 0..0.5.
    const Case cases[] = {
        {"reset", 0, 0, {}, 0, 0},
        {"minimum above maximum", 2, 0, {}, 0, 2},
        {"maximum lowered below the minimum", 1, 3, {0.5f}, 0.5f, 1},
        // Against the kit's minimum the last step would give 1..0.7; against the stored one 0.7..1.
        {"lowered twice", 1, 3, {0.5f, 0.7f}, 0.7f, 1},
        {"negative maximum", 0.5f, 3, {-1.0f}, 0, 0.5f},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeBody("sprung", Vector3f(0, 0, 0));
        SpringJoint& spring = AddJoint<SpringJoint>(gameObject);
        // These three are the defaults right after adding, read before the test sets anything.
        EXPECT_EQ(10.0f, spring.m_Spring) << c.name;
        EXPECT_EQ(0.2f, spring.m_Damper) << c.name;
        EXPECT_EQ(0.025f, spring.m_Tolerance) << c.name;
        spring.m_MinDistance = c.min;
        spring.m_MaxDistance = c.max;
        Reload(spring);
        for (float distance : c.laterMax)
            spring.SetMaxDistance(distance);
        physx::PxDistanceJoint& joint = static_cast<physx::PxDistanceJoint&>(*spring.GetKitJoint());
        EXPECT_EQ(c.kitMin, joint.getMinDistance()) << c.name;
        EXPECT_EQ(c.kitMax, joint.getMaxDistance()) << c.name;
        // The mask picks three neighbouring flag bits, all of which must be set; the others are
        // ignored.
        EXPECT_EQ(14u, joint.getDistanceJointFlags() & 14u) << c.name;
        EXPECT_EQ(10.0f, joint.getStiffness()) << c.name;
        EXPECT_EQ(0.2f, joint.getDamping()) << c.name;
    }

    GameObject& gameObject = MakeBody("sprung", Vector3f(0, 0, 0));
    SpringJoint& spring = AddJoint<SpringJoint>(gameObject);
    spring.m_Tolerance = 0.0f;
    spring.m_Spring = -3.0f;
    spring.CheckConsistency();
    // A tolerance of 0 is raised to a tiny positive value, whereas the negative spring below
    // simply becomes 0.
    EXPECT_EQ(1e-20f, spring.m_Tolerance);
    EXPECT_EQ(0.0f, spring.m_Spring);
    // The setter clamps by itself; no consistency check runs between this call and the read.
    spring.SetSpring(std::numeric_limits<float>::infinity());
    EXPECT_EQ(3.4028233e38f, spring.GetSpring());
    // The axis is not stored and stays x.
    EXPECT_EQ(Vector3f(1, 0, 0), spring.GetAxis());
}

TEST_F(JointTest, AHingeSwingsAndASpringPulls)
{
    // A body hanging from the world by a hinge about z at an anchor one metre above it swings
    // when pushed, staying a metre from the pivot.
    GameObject& pendulum = MakeBody("pendulum", Vector3f(0, 5, 0));
    HingeJoint& hinge = AddJoint<HingeJoint>(pendulum);
    hinge.m_Axis = Vector3f(0, 0, 1);
    hinge.m_Anchor = Vector3f(0, 1, 0);
    hinge.ReleaseJoint();
    Reload(hinge);
    // At 3 m/s a point mass would climb about 9 / 19.62 = 0.46 m and swing out by roughly 0.84 m,
    // so the 0.5 asked for below leaves room.
    BodyOf(pendulum).SetVelocity(Vector3f(3, 0, 0));
    float farthest = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        Steps(1);
        const Vector3f p = pendulum.GetTransform<Transform>()->GetPosition();
        // The pivot is the start position plus the anchor, (0, 6, 0). Checking after each step
        // catches a joint that stretches for a moment, and 0.03 allows for solver error.
        EXPECT_NEAR(1.0f, Magnitude(p - Vector3f(0, 6, 0)), 0.03f) << i;
        farthest = std::max(farthest, p.x);
    }
    EXPECT_GT(farthest, 0.5f);

    // A spring joint to a fixed point pulls a body released three metres out back towards it.
    GameObject& sprung = MakeBody("sprung", Vector3f(10, 0, 0));
    // Without gravity the spring is the only thing that moves the body.
    BodyOf(sprung).SetUseGravity(false);
    SpringJoint& spring = AddJoint<SpringJoint>(sprung);
    spring.m_Anchor = Vector3f(0, 0, 0);
    // Otherwise the connected anchor would be derived from the body's own place at x 10, and the
    // spring would have nothing to pull.
    spring.m_AutoConfigureConnectedAnchor = false;
    spring.m_ConnectedAnchor = Vector3f(7, 0, 0);
    spring.m_Spring = 50.0f;
    spring.m_Damper = 20.0f;
    // The anchors were changed after the kit joint had been made, so it is built again from them.
    spring.ReleaseJoint();
    Reload(spring);
    // Two simulated seconds, in which the body has to cover all but 0.2 of the three metres.
    Steps(100);
    EXPECT_LT(sprung.GetTransform<Transform>()->GetPosition().x, 7.2f);
}

TEST_F(JointTest, ABrokenJointTellsItsGameObjectTheForceAndIsDestroyed)
{
    // A heavy body on a hinge that holds less than its weight.
    GameObject& heavy = MakeBody("heavy", Vector3f(0, 5, 0));
    // 20 * 9.81 is about 196, nearly four times the break force of 50.
    BodyOf(heavy).SetMass(20.0f);
    PhysicsProbe& probe = Add<PhysicsProbe>(heavy);
    HingeJoint& hinge = AddJoint<HingeJoint>(heavy);
    // Taken while the hinge exists. After the break the reference refers to a destroyed object,
    // and only the ID can still be looked up.
    const int32_t hingeID = hinge.GetInstanceID();
    hinge.SetBreakForce(50.0f);
    Reload(hinge);
    // The force is read before the message and reported with it; the component is gone after.
    probe.m_OnMessage = [](PhysicsProbe& self, const char*) {
        // Looks the hinge up afresh to prove that the component still exists while the message is
        // delivered; it is destroyed after that.
        Vorna::Joint* joint = static_cast<Vorna::Joint*>(self.GetGameObject().QueryComponentByClassID(HingeJoint::kClassID));
        ASSERT_NE(nullptr, joint);
        EXPECT_EQ(self.m_Received.back().value, joint->GetBreakForceReported());
    };
    // Three steps cover the break and its report, and the single name expected next shows that the
    // message is not repeated.
    Steps(3);
    ASSERT_EQ(std::vector<std::string>{"OnJointBreak"}, probe.Names());
    // The reported value is the load that broke the joint, about the body's weight, and not the
    // limit of 50.
    EXPECT_NEAR(20.0f * 9.81f, probe.m_Received[0].value, 10.0f);
    EXPECT_EQ(nullptr, Object::IDToPointer(hingeID));
    // The list must be empty after dispatch, or the next one would come upon a joint that is
    // already destroyed.
    EXPECT_TRUE(m_Manager.GetBrokenJoints().empty());
    EXPECT_LT(heavy.GetTransform<Transform>()->GetPosition().y, 5.0f);

    // A joint whose game object went inactive after breaking is destroyed without a message.
    probe.m_Received.clear();
    // The callback expects a hinge on the game object, and that one is gone now.
    probe.m_OnMessage = nullptr;
    SpringJoint& spring = AddJoint<SpringJoint>(heavy);
    const int32_t springID = spring.GetInstanceID();
    // A break report made by hand, so this part needs no load on the spring. It holds the kit
    // joint's address and has to be delivered before the deactivation below releases that joint.
    physx::PxConstraintInfo info{nullptr, spring.GetKitJoint(), 0};
    m_Manager.onConstraintBreak(&info, 1);
    // Falls between the report and its dispatch on purpose: the joint is already noted as broken
    // when its game object goes inactive.
    heavy.SetActive(false);
    m_Manager.DispatchReports();
    EXPECT_TRUE(probe.m_Received.empty());
    // The missing message does not keep the component alive; it is destroyed all the same.
    EXPECT_EQ(nullptr, Object::IDToPointer(springID));
    heavy.SetActive(true);
}
