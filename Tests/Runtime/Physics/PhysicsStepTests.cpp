// The fixed step as the frame runs it: bodies fall and land, their poses are written back parents
// first by depth list, sleeping and transform-driven bodies are left alone, a scene without
// dynamic bodies is not stepped, and rendered poses are interpolated and extrapolated.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cmath>

#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/RigidbodyInterpolationInfo.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsProbe.h"

namespace
{
// Runs the manager's fixed step on real game objects and compares the transforms with the actors'
// simulated poses. The fixture supplies a static ground and dynamic crates, Steps advances them
// all by the same delta, and PositionOf reads back the transform, not the actor, so a difference
// between the two shows up. The last test also calls Interpolate by hand between steps. There the
// transform holds a rendered pose computed from the interpolation record and the actor, so the
// actor has to be read separately.
constexpr float kStepTestDelta = 0.02f;

class PhysicsStepTest : public PhysicsObjectsTest
{
protected:
    // A static ground box with its top face at y 0.
    BoxCollider& MakeGround()
    {
        // No Rigidbody is added, which is what keeps the ground static. A height of 1 centred at
        // -0.5 spans y -1 to 0.
        BoxCollider& ground = Add<BoxCollider>(Make("ground"));
        ground.SetSize(Vector3f(50, 1, 50));
        ground.SetCenter(Vector3f(0, -0.5f, 0));
        return ground;
    }
    Rigidbody& MakeCrate(Vector3f position, GameObject* parent = nullptr)
    {
        GameObject& crate = Make("crate", parent, position);
        Add<BoxCollider>(crate);
        return Add<Rigidbody>(crate);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager.FixedUpdate(kStepTestDelta);
    }
    static Vector3f PositionOf(const Rigidbody& body) { return body.GetGameObject().GetTransform<Transform>()->GetPosition(); }
};
}

TEST_F(PhysicsStepTest, ACrateFallsAndComesToRestOnTheGround)
{
    MakeGround();
    Rigidbody& crate = MakeCrate(Vector3f(0, 3, 0));
    Steps(1);
    EXPECT_LT(PositionOf(crate).y, 3.0f) << "the transform follows the simulated pose";
    // Exact equality is possible because the crate has no parent: no parent transform has to be
    // multiplied in, so no rounding comes between the two poses.
    EXPECT_EQ(crate.GetActor()->getGlobalPose().p.y, PositionOf(crate).y);
    // 200 steps of 0.02 s are 4 s. The drop from 3 to 0.5 is 2.5 units, which takes about 0.7 s or
    // 36 steps at a gravity of 9.81, so the rest is time to settle.
    Steps(200);
    // Half the height of a unit box above the ground's top face at 0; the tolerance leaves room
    // for the solver's contact slack.
    EXPECT_NEAR(0.5f, PositionOf(crate).y, 0.05f);
    EXPECT_NEAR(0.0f, PositionOf(crate).x, 0.05f);
}

TEST_F(PhysicsStepTest, NestedBodiesAreWrittenParentsFirstAndDeepChainsShareTheLastList)
{
    // Three bodies nested: each is written after its ancestors, so each ends at its own pose.
    Rigidbody& outer = MakeCrate(Vector3f(0, 10, 0));
    Rigidbody& middle = MakeCrate(Vector3f(3, 0, 0), &outer.GetGameObject());
    Rigidbody& inner = MakeCrate(Vector3f(3, 0, 0), &middle.GetGameObject());
    Steps(5);
    for (Rigidbody* body : {&outer, &middle, &inner})
    {
        // A parent written after its child would carry the child along with it, and the child's
        // world position would then differ from its actor. The tolerance covers the rounding of
        // composing a world position through the parents.
        const physx::PxVec3 simulated = body->GetActor()->getGlobalPose().p;
        EXPECT_NEAR(simulated.x, PositionOf(*body).x, 1e-4f);
        EXPECT_NEAR(simulated.y, PositionOf(*body).y, 1e-4f);
    }
    EXPECT_LT(PositionOf(inner).y, 10.0f);

    // A chain of 70: depths up to 62 have lists of their own; from 63 on every body logs the
    // depth message and sits in list 63, in registration order.
    PhysicsLogRecorder log;
    // Counts over the whole recording, so callers compare a value from before with one from after.
    // Entries with other texts add 0 and do not disturb the count.
    auto depthMessages = [&log] {
        size_t count = 0;
        for (const PhysicsLogEntry& entry : log.entries)
            count += entry.message.find("Too deep hierarchy to perform rigidbody ordering") != std::string::npos;
        return count;
    };
    std::vector<Rigidbody*> chain;
    GameObject* parent = nullptr;
    for (int depth = 0; depth < 70; ++depth)
    {
        GameObject& link = Make("link", parent, Vector3f(0, 1, 0));
        const size_t before = depthMessages();
        chain.push_back(&Add<Rigidbody>(link));
        // The boundary is exact: depth 62 must log nothing and depth 63 must log. Asking for more
        // rather than for one more allows a body to log the message repeatedly.
        EXPECT_EQ(depth >= 63, depthMessages() > before) << depth;
        parent = &link;
    }
    ListElement& last = m_Manager.GetDepthList(PhysicsManager::kDepthListCount - 1);
    // The list is a ring through its head element, so the walk starts at the head's next and must
    // arrive back at the head after the seven bodies of depths 63 to 69.
    ListElement* at = last.next;
    for (int depth = 63; depth < 70; ++depth, at = at->next)
    {
        // Stops before the cast below: the head is a bare ListElement without an owner, so a list
        // that ends early must not be read as a body node.
        ASSERT_NE(&last, at) << depth;
        EXPECT_EQ(chain[size_t(depth)], static_cast<ListNode<Rigidbody>*>(at)->owner) << depth;
    }
    EXPECT_EQ(&last, at);
}

TEST_F(PhysicsStepTest, SleepingAndTransformDrivenBodiesKeepTheirTransforms)
{
    Rigidbody& sleeper = MakeCrate(Vector3f(0, 5, 0));
    Rigidbody& kinematic = MakeCrate(Vector3f(5, 5, 0));
    // Made kinematic before the transform moves, so that the move marks the body as driven by its
    // transform, which the assertion below confirms.
    kinematic.SetIsKinematic(true);
    kinematic.GetGameObject().GetTransform<Transform>()->SetPosition(Vector3f(5, 6, 0));
    ASSERT_TRUE(kinematic.IsPoseFromTransform());
    sleeper.Sleep();
    Steps(3);
    // Exact comparison: an awake crate would have dropped a little in three steps, and the pose
    // has to be left as it was.
    EXPECT_EQ(Vector3f(0, 5, 0), PositionOf(sleeper));
    EXPECT_EQ(Vector3f(5, 6, 0), PositionOf(kinematic));
}

TEST_F(PhysicsStepTest, ASceneWithoutDynamicBodiesIsNotSteppedAndPendingMessagesStillPrint)
{
    BoxCollider& ground = MakeGround();
    BoxCollider& trigger = Add<BoxCollider>(Make("trigger"));
    trigger.SetIsTrigger(true);
    PhysicsProbe& probe = Add<PhysicsProbe>(trigger.GetGameObject());
    ground.GetGameObject().GetTransform<Transform>()->SetLocalScale(Vector3f(1, -1, 1));
    ASSERT_TRUE(ground.IsNegativeScaleWarningQueued());
    ClearLogMessageOnce();
    PhysicsLogRecorder log;
    // Two steps but one expected entry: the first step prints the queued warning and empties the
    // queue, so the second has nothing left to print.
    Steps(2);
    EXPECT_TRUE(probe.m_Received.empty()) << "static colliders touching a static trigger get nothing";
    EXPECT_FALSE(ground.IsNegativeScaleWarningQueued());
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(kLogTypeWarning, log.entries[0].type);
}

TEST_F(PhysicsStepTest, WriteBackDoesNotFeedTheCollidersOrTheBodyAndSendsTheVelocity)
{
    Rigidbody& crate = MakeCrate(Vector3f(0, 3, 0));
    PhysicsProbe& probe = Add<PhysicsProbe>(crate.GetGameObject());
    probe.Report(32);
    crate.SetVelocity(Vector3f(1, 0, 0));
    // Copied before the step. If the write-back reached the collider as an ordinary transform
    // change, the shape could be placed anew relative to its actor.
    const physx::PxTransform localBefore = crate.GetGameObject().QueryComponent<BoxCollider>()->GetShape()->getLocalPose();
    Steps(1);
    // The switch is back on after the step, and the handler bits with it.
    EXPECT_TRUE(PhysicsManager::GetColliderTransformMessages());
    EXPECT_TRUE(GetMessageHandlerRegistry().HasHandler(BoxCollider::kClassID, kOnTransformChanged.messageID));
    EXPECT_TRUE(GetMessageHandlerRegistry().HasHandler(Rigidbody::kClassID, kOnTransformChanged.messageID));
    EXPECT_EQ(localBefore.p, crate.GetGameObject().QueryComponent<BoxCollider>()->GetShape()->getLocalPose().p);
    // Slightly below the 1 that was set, so that damping during the step does not fail the test.
    EXPECT_GT(crate.GetVelocity().x, 0.9f);
    ASSERT_EQ(std::vector<std::string>{"OnDidVelocityChange"}, probe.Names());
    EXPECT_NEAR(crate.GetVelocity().x, probe.m_Received[0].velocity.x, 1e-6f);
}

TEST_F(PhysicsStepTest, InterpolationAndExtrapolationOfTheRenderedPose)
{
    Rigidbody& body = MakeCrate(Vector3f(0, 0, 0));
    body.SetUseGravity(false);
    body.SetInterpolation(1);
    RigidbodyInterpolationInfo& info = *body.GetInterpolationInfo();
    // Not interpolated before a fixed step stored the previous pose.
    body.SetPosition(Vector3f(0, 4, 0));
    // The record is still disabled, so the call leaves the transform at the origin although the
    // actor already stands at y 4.
    m_Manager.Interpolate(0.01, kStepTestDelta);
    EXPECT_EQ(Vector3f(0, 0, 0), PositionOf(body));

    body.SetVelocity(Vector3f(10, 0, 0));
    Steps(1);
    // The step has stored a previous pose and enabled the record; the cases below mean nothing
    // without both.
    ASSERT_EQ(0, info.disabled);
    const Vector3f previous = info.previousPosition;
    const Vector3f current = FromPx(body.GetActor()->getGlobalPose().p);
    ASSERT_GT(current.x, previous.x);
    struct Case
    {
        double elapsed;
        float t;
    };
    // The factor is elapsed time over step length, held to 0..1: 0.01 / 0.02 gives 0.5, -0.01
    // gives 0, and 0.5 would give 25 but stops at 1. With x going from 0 to about 0.2, the half
    // case renders about 0.1.
    for (const Case c : {Case{0.0, 0.0f}, Case{-0.01, 0.0f}, Case{0.01, 0.5f}, Case{0.02, 1.0f}, Case{0.5, 1.0f}})
    {
        m_Manager.Interpolate(c.elapsed, kStepTestDelta);
        EXPECT_NEAR(previous.x + (current.x - previous.x) * c.t, PositionOf(body).x, 1e-4f) << c.elapsed;
    }

    // Extrapolation: (0, pi, 0) for 0.5 s turns the rotation a quarter about y; velocity moves it.
    body.SetInterpolation(2);
    body.SetRotation(Quaternionf(0, 0, 0, 1));
    body.SetAngularDrag(0.0f);
    body.SetMaxAngularVelocity(100.0f);
    Steps(1);
    // Set after the step, so the solver cannot change the values that the expectations are
    // computed from.
    body.SetVelocity(Vector3f(2, 0, 0));
    body.SetAngularVelocity(Vector3f(0, float(M_PI), 0));
    // Cleared by hand so that extrapolation runs whatever the mode change and SetRotation left in
    // the flag.
    body.GetInterpolationInfo()->disabled = 0;
    const physx::PxTransform pose = body.GetActor()->getGlobalPose();
    // Unlike interpolation, the time is not cut at one step: 0.5 s at speed 2 moves x by the full
    // 1.0.
    m_Manager.Interpolate(0.5, kStepTestDelta);
    Transform& transform = *body.GetGameObject().GetTransform<Transform>();
    EXPECT_NEAR(pose.p.x + 1.0f, transform.GetPosition().x, 1e-4f);
    const Quaternionf rotation = transform.GetRotation();
    // A turn of pi * 0.5 = pi/2 has the half angle pi/4, so y and w are both about 0.7071. The
    // absolute values are compared because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::sin(M_PI / 4), std::fabs(rotation.y), 1e-4f);
    EXPECT_NEAR(std::cos(M_PI / 4), std::fabs(rotation.w), 1e-4f);
    // Zero angular velocity only translates.
    body.SetAngularVelocity(Vector3f(0, 0, 0));
    m_Manager.Interpolate(0.5, kStepTestDelta);
    // The quarter turn of the previous call is gone: each call starts from the actor's pose, not
    // from the transform it wrote last.
    EXPECT_NEAR(pose.q.y, transform.GetRotation().y, 1e-5f);
}
