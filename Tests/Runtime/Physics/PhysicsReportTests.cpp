// Trigger and collision messages after the fixed step: enter, stay only where an involved object
// handles it (also when the handler comes later) and in the order the shapes were made in, exit,
// none after a disable or once a collider is unregistered; both sides of a collision with side
// B's view of the report; at most 16 points; no immediate destruction from a handler.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxSimulationEventCallback.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CollisionReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsProbe.h"

namespace
{
constexpr float kReportTestDelta = 0.02f;

class PhysicsReportTest : public PhysicsObjectsTest
{
protected:
    // A static trigger box of size 2 at the origin, with a probe.
    PhysicsProbe& MakeTrigger()
    {
        GameObject& gameObject = Make("trigger");
        BoxCollider& box = Add<BoxCollider>(gameObject);
        box.SetSize(Vector3f(2, 2, 2));
        box.SetIsTrigger(true);
        m_Trigger = &box;
        return Add<PhysicsProbe>(gameObject);
    }
    // A weightless ball moving along x from x = start at the given speed, with a probe.
    PhysicsProbe& MakeBall(float start, float speed)
    {
        GameObject& gameObject = Make("ball", nullptr, Vector3f(start, 0, 0));
        m_Ball = &Add<SphereCollider>(gameObject);
        Rigidbody& body = Add<Rigidbody>(gameObject);
        body.SetUseGravity(false);
        body.SetVelocity(Vector3f(speed, 0, 0));
        return Add<PhysicsProbe>(gameObject);
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager.FixedUpdate(kReportTestDelta);
    }
    static std::vector<std::string> Collapsed(const PhysicsProbe& probe)
    {
        // Runs of stay messages count once.
        std::vector<std::string> names;
        for (const std::string& name : probe.Names())
            if (names.empty() || names.back() != name)
                names.push_back(name);
        return names;
    }

    BoxCollider* m_Trigger = nullptr;
    SphereCollider* m_Ball = nullptr;
};
}

TEST_F(PhysicsReportTest, TriggerMessagesWithStayOnlyWhereHandled)
{
    struct Case
    {
        const char* name;
        uint32_t triggerMask;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"no stay handler", 0, {"OnTriggerEnter", "OnTriggerExit"}},
        {"stay handler", kChangeNotificationTrigger, {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}},
    };
    for (const Case& c : cases)
    {
        PhysicsProbe& trigger = MakeTrigger();
        trigger.Report(c.triggerMask);
        PhysicsProbe& ball = MakeBall(-3.0f, 10.0f);
        Steps(60);
        EXPECT_EQ(c.expected, Collapsed(trigger)) << c.name;
        EXPECT_EQ(c.expected, Collapsed(ball)) << c.name << ": the other side's body hears the same";
        ASSERT_FALSE(trigger.m_Received.empty());
        EXPECT_EQ(m_Ball, trigger.m_Received[0].other) << c.name;
        EXPECT_EQ(m_Trigger, ball.m_Received[0].other) << c.name;
        DestroyObjectHighLevel(&trigger.GetGameObject());
        DestroyObjectHighLevel(&ball.GetGameObject());
        Steps(1);
    }
}

TEST_F(PhysicsReportTest, AStayHandlerAddedInsideStartsStayFromTheNextStep)
{
    PhysicsProbe& trigger = MakeTrigger();
    PhysicsProbe& ball = MakeBall(0.0f, 0.0f);
    Steps(2);
    EXPECT_EQ(std::vector<std::string>{"OnTriggerEnter"}, trigger.Names());
    ball.Report(kChangeNotificationTrigger);
    Steps(2);
    EXPECT_EQ((std::vector<std::string>{"OnTriggerEnter", "OnTriggerStay", "OnTriggerStay"}), trigger.Names());
}

// A receiver may keep only the last stay it got (a sensor's last layer), so a step's stays follow
// the order the shapes were made in, never their addresses, which other threads' allocations
// move from run to run. The second shape is made either plainly after the first or into the
// memory of freed look-alikes made before the first, which puts it at the lower address.
TEST_F(PhysicsReportTest, StaysFollowTheOrderTheShapesWereMadeInNotTheirAddresses)
{
    struct Case
    {
        const char* name;
        // Whether the two made colliders are triggers around one ball (else balls in one trigger).
        bool madeAreTriggers;
    };
    const Case cases[] = {{"one trigger holding two balls", false}, {"one ball inside two triggers", true}};
    bool madeAtLowerAddress = false;
    for (const Case& c : cases)
        for (const bool intoFreedMemory : {false, true})
        {
            auto make = [&](const char* name) -> Collider& {
                if (c.madeAreTriggers)
                {
                    BoxCollider& box = Add<BoxCollider>(Make(name));
                    box.SetSize(Vector3f(2, 2, 2));
                    box.SetIsTrigger(true);
                    return box;
                }
                GameObject& gameObject = Make(name);
                Add<Rigidbody>(gameObject).SetUseGravity(false);
                return Add<SphereCollider>(gameObject);
            };
            std::vector<GameObject*> lookAlikes;
            for (int i = 0; intoFreedMemory && i < 4; ++i)
                lookAlikes.push_back(&make("look-alike").GetGameObject());
            Collider& first = make("first");
            for (GameObject* lookAlike : lookAlikes)
                DestroyObjectHighLevel(lookAlike);
            Collider& second = make("second");
            madeAtLowerAddress |= second.GetShape() < first.GetShape();
            // The receiver with the stay handler: the ball inside, else the trigger around.
            PhysicsProbe& receiver = c.madeAreTriggers ? MakeBall(0.0f, 0.0f) : MakeTrigger();
            receiver.Report(kChangeNotificationTrigger);
            Steps(2);
            const size_t before = receiver.m_Received.size();
            Steps(1);
            std::vector<const Collider*> stays;
            for (size_t i = before; i < receiver.m_Received.size(); ++i)
                stays.push_back(receiver.m_Received[i].other);
            EXPECT_EQ((std::vector<const Collider*>{&first, &second}), stays)
                << c.name << (intoFreedMemory ? ", second into freed memory" : ", second plainly after");
            DestroyObjectHighLevel(&first.GetGameObject());
            DestroyObjectHighLevel(&second.GetGameObject());
            DestroyObjectHighLevel(&receiver.GetGameObject());
            Steps(1);
        }
    EXPECT_TRUE(madeAtLowerAddress) << "the fixture must make a later shape at a lower address";
}

// A shape remade inside a trigger is reported removed (and is freed) before the new one is found:
// the old pair leaves with an exit to the stored colliders, the new one enters, and the pair of
// another ball in the trigger goes on staying.
TEST_F(PhysicsReportTest, AShapeRemadeInsideATriggerExitsAndEntersAgain)
{
    PhysicsProbe& trigger = MakeTrigger();
    trigger.Report(kChangeNotificationTrigger);
    GameObject& still = Make("still ball");
    Add<Rigidbody>(still).SetUseGravity(false);
    SphereCollider& stillBall = Add<SphereCollider>(still);
    MakeBall(0.0f, 0.0f);
    Steps(2);
    trigger.m_Received.clear();
    m_Ball->RecreateShape();
    Steps(2);
    std::vector<std::pair<std::string, const Collider*>> received;
    for (const PhysicsProbe::Received& message : trigger.m_Received)
        received.emplace_back(message.message, message.other);
    const std::vector<std::pair<std::string, const Collider*>> expected = {
        {"OnTriggerExit", m_Ball}, {"OnTriggerEnter", m_Ball}, {"OnTriggerStay", &stillBall}, {"OnTriggerStay", m_Ball},
        {"OnTriggerStay", &stillBall}, {"OnTriggerStay", m_Ball}};
    EXPECT_EQ(expected, received);
}

TEST_F(PhysicsReportTest, DisablingOrDeactivatingInsideATriggerSendsNoExit)
{
    for (const bool deactivate : {false, true})
    {
        PhysicsProbe& trigger = MakeTrigger();
        trigger.Report(kChangeNotificationTrigger);
        MakeBall(0.0f, 0.0f);
        Steps(2);
        if (deactivate)
            m_Ball->GetGameObject().SetActive(false);
        else
            m_Ball->SetEnabled(false);
        Steps(3);
        EXPECT_EQ((std::vector<std::string>{"OnTriggerEnter", "OnTriggerStay"}), Collapsed(trigger)) << deactivate;
        const size_t received = trigger.m_Received.size();
        Steps(2);
        EXPECT_EQ(received, trigger.m_Received.size()) << "no stay for a forgotten pair";
        DestroyObjectHighLevel(&trigger.GetGameObject());
        DestroyObjectHighLevel(&m_Ball->GetGameObject());
        Steps(1);
    }
}

// The batch-delete thread frees what the main thread unregistered: a collider has left its trigger
// pairs and its shape by the end of its unregistration, so that its destructor there reaches
// neither the manager's tables nor the kit's scene.
TEST_F(PhysicsReportTest, AnUnregisteredColliderHasLeftItsPairsAndShapeBeforeItIsFreed)
{
    PhysicsProbe& trigger = MakeTrigger();
    trigger.Report(kChangeNotificationTrigger);
    MakeBall(0.0f, 0.0f);
    Steps(2);
    ASSERT_TRUE(m_Manager.GetTriggerPairs().HasStayPair(*m_Trigger, *m_Ball));
    GameObject& ball = m_Ball->GetGameObject();
    ball.RemoveComponentAtIndex(static_cast<size_t>(ball.GetComponentIndex(m_Ball)));
    Object::UnregisterInstance(*m_Ball);
    EXPECT_EQ(nullptr, m_Ball->GetShape());
    const size_t received = trigger.m_Received.size();
    Steps(2);
    EXPECT_EQ(received, trigger.m_Received.size()) << "no message names the unregistered collider";
    Object::FreeMemory(m_Ball);
    m_Ball = nullptr;
}

TEST_F(PhysicsReportTest, ACollisionReachesBothSidesEachReadingItsOwnView)
{
    GameObject& ground = Make("ground");
    BoxCollider& groundBox = Add<BoxCollider>(ground);
    groundBox.SetSize(Vector3f(20, 1, 20));
    groundBox.SetCenter(Vector3f(0, -0.5f, 0));
    PhysicsProbe& groundProbe = Add<PhysicsProbe>(ground);
    groundProbe.Report(kChangeNotificationCollisionEnterExit);
    GameObject& crate = Make("crate", nullptr, Vector3f(0, 1, 0));
    BoxCollider& crateBox = Add<BoxCollider>(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    PhysicsProbe& crateProbe = Add<PhysicsProbe>(crate);
    crateProbe.Report(kChangeNotificationCollisionEnterExit);
    body.SetVelocity(Vector3f(0, -5, 0));
    for (int i = 0; i < 30 && crateProbe.m_Received.empty(); ++i)
        m_Manager.FixedUpdate(kReportTestDelta);

    ASSERT_FALSE(crateProbe.m_Received.empty());
    ASSERT_FALSE(groundProbe.m_Received.empty());
    const PhysicsProbe::Received& onCrate = crateProbe.m_Received[0];
    const PhysicsProbe::Received& onGround = groundProbe.m_Received[0];
    EXPECT_EQ("OnCollisionEnter", onCrate.message);
    EXPECT_EQ("OnCollisionEnter", onGround.message);
    EXPECT_NE(onCrate.side, onGround.side);
    EXPECT_EQ(&crateBox, onCrate.thisCollider);
    EXPECT_EQ(&groundBox, onCrate.otherCollider);
    EXPECT_EQ(&groundBox, onGround.thisCollider);
    EXPECT_EQ(&crateBox, onGround.otherCollider);
    // Always the other's velocity minus the receiver's (read after the step): the still ground
    // sees the crate's velocity.
    EXPECT_EQ(body.GetVelocity(), onGround.relativeVelocity);
    EXPECT_EQ(-onGround.relativeVelocity, onCrate.relativeVelocity);
    ASSERT_GT(onCrate.points, 0);
    EXPECT_EQ(-onGround.firstNormal, onCrate.firstNormal);
    // The normal points away from the other collider: up for the crate.
    EXPECT_GT(onCrate.firstNormal.y, 0.5f);
}

TEST_F(PhysicsReportTest, AReportKeepsAtMostSixteenPointsAndSumsTheirImpulses)
{
    Rigidbody& body = Add<Rigidbody>(Make("body"));
    BoxCollider& box = Add<BoxCollider>(body.GetGameObject());
    BoxCollider& ground = Add<BoxCollider>(Make("ground", nullptr, Vector3f(0, -1, 0)));
    physx::PxContactPairPoint points[20];
    for (int i = 0; i < 20; ++i)
    {
        points[i].position = physx::PxVec3(float(i), 0, 0);
        points[i].normal = physx::PxVec3(0, 1, 0);
        points[i].impulse = physx::PxVec3(0, 1, 0);
    }
    physx::PxContactPairHeader header;
    header.actors[0] = box.GetShape()->getActor();
    header.actors[1] = ground.GetShape()->getActor();
    physx::PxContactPair pair;
    pair.shapes[0] = box.GetShape();
    pair.shapes[1] = ground.GetShape();
    pair.contactCount = 20;
    pair.points = points;
    pair.events = physx::kPxPairNotifyTouchFound;
    pair.flags = physx::kPxContactPairHasImpulses;
    CollisionReports reports;
    reports.Record(header, &pair, 1);
    ASSERT_EQ(1u, reports.GetReports().size());
    const CollisionReport& report = reports.GetReports()[0];
    EXPECT_EQ(16u, report.pointCount);
    EXPECT_EQ(15.0f, report.points[15].point.x);
    EXPECT_EQ(Vector3f(0, 16, 0), report.impulse);
    EXPECT_EQ(&body, report.bodyA);
    EXPECT_EQ(nullptr, report.bodyB);

    // Removed shapes or actors give no report.
    pair.flags |= physx::kPxContactPairRemovedShape1;
    reports.Record(header, &pair, 1);
    header.flags = physx::kPxContactHeaderRemovedActor0;
    pair.flags = 0;
    reports.Record(header, &pair, 1);
    EXPECT_EQ(1u, reports.GetReports().size());
}

TEST_F(PhysicsReportTest, ImmediateDestructionIsRefusedInsideAHandler)
{
    PhysicsProbe& trigger = MakeTrigger();
    MakeBall(0.0f, 0.0f);
    GameObject& victim = Make("victim");
    static GameObject* s_Victim;
    static int32_t s_Disallowed;
    s_Victim = &victim;
    s_Disallowed = -1;
    trigger.m_OnMessage = [](PhysicsProbe&, const char*) {
        s_Disallowed = IsImmediateDestroyDisallowed();
        DestroyObjectHighLevel(s_Victim);
    };
    PhysicsLogRecorder log;
    Steps(2);
    EXPECT_EQ(1, s_Disallowed);
    EXPECT_EQ(0, IsImmediateDestroyDisallowed());
    EXPECT_EQ(&victim, Object::IDToPointer(victim.GetInstanceID()));
    ASSERT_FALSE(log.entries.empty());
    EXPECT_NE(std::string::npos, log.entries[0].message.find("Destroying GameObjects immediately is not permitted"));
    trigger.m_OnMessage = nullptr;
}
