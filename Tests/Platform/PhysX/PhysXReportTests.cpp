// Reports of the layer's scene: contact pairs found, persisting and lost (their shapes in the order
// they were made in), trigger pairs, the filter shader's suppression and its second asking after
// resetFiltering, and when reports run.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <utility>

#include <btBulletDynamicsCommon.h>

#if defined(__has_feature)
#define VORNA_TEST_ADDRESS_SANITIZER __has_feature(address_sanitizer)
#else
#define VORNA_TEST_ADDRESS_SANITIZER 0
#endif

namespace physx_test
{
namespace
{
std::vector<PxPairFlags> ContactEvents(const RecordingReports& reports)
{
    std::vector<PxPairFlags> events;
    for (const ContactEvent& event : reports.contacts)
        events.push_back(event.events);
    return events;
}

std::atomic<int> s_ShaderCalls{0};
std::atomic<bool> s_ShaderSuppresses{false};

PxFilterFlags CountingShader(PxFilterObjectAttributes attributes0, PxFilterData data0, PxFilterObjectAttributes attributes1,
                             PxFilterData data1, PxPairFlags& pairFlags, const void* block, PxU32 blockSize)
{
    ++s_ShaderCalls;
    if (s_ShaderSuppresses)
        return kPxFilterSuppress;
    return TestFilterShader(attributes0, data0, attributes1, data1, pairFlags, block, blockSize);
}
}

TEST_F(PhysXWorldTest, TwoBoxesThatMeetAndPartGiveFoundPersistsAndLostOnceEach)
{
    PxRigidDynamic* a = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    PxRigidDynamic* b = AddBox(*scene, PxVec3(1.0f, 0.0f, 0.0f));
    std::vector<PxPairFlags> events;
    for (int step = 0; step < 2; ++step)
    {
        Step(*scene);
        const std::vector<PxPairFlags> now = ContactEvents(reports);
        events.insert(events.end(), now.begin(), now.end());
        reports.Clear();
    }
    b->setGlobalPose(PxTransform(PxVec3(5.0f, 0.0f, 0.0f)));
    for (int step = 0; step < 2; ++step)
    {
        Step(*scene);
        const std::vector<PxPairFlags> now = ContactEvents(reports);
        events.insert(events.end(), now.begin(), now.end());
        reports.Clear();
    }
    EXPECT_EQ((std::vector<PxPairFlags>{kPxPairNotifyTouchFound, kPxPairNotifyTouchPersists, kPxPairNotifyTouchLost}), events);
    (void)a;
}

TEST_F(PhysXWorldTest, ContactsCarryTheirShapesAndAtMostSixteenPointsWithNormalsFromShapeOneToShapeZero)
{
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    PxRigidStatic* ground = AddGround(*falling);
    PxRigidDynamic* box = AddBox(*falling, PxVec3(0.0f, 0.5f, 0.0f));
    for (int step = 0; step < 30; ++step)
        Step(*falling);
    ASSERT_FALSE(reports.contacts.empty());
    const ContactEvent& last = reports.contacts.back();
    EXPECT_EQ(kPxPairNotifyTouchPersists, last.events);
    PxShape* boxShape = nullptr;
    box->getShapes(&boxShape, 1);
    PxShape* groundShape = nullptr;
    ground->getShapes(&groundShape, 1);
    EXPECT_TRUE((last.shapes[0] == boxShape && last.shapes[1] == groundShape) ||
                (last.shapes[0] == groundShape && last.shapes[1] == boxShape));
    ASSERT_GE(last.points.size(), 1u);
    EXPECT_LE(last.points.size(), PxContactPair::kMaxPoints);
    EXPECT_NE(0u, last.flags & kPxContactPairHasImpulses);
    const float up = last.shapes[0] == boxShape ? 1.0f : -1.0f;
    float supported = 0.0f;
    for (const PxContactPairPoint& point : last.points)
    {
        EXPECT_NEAR(up, point.normal.y, 1e-3f);
        EXPECT_LT(point.separation, 0.05f);
        supported += point.impulse.y * up;
    }
    // The resting box's weight for one step.
    EXPECT_NEAR(9.81f / 60.0f, supported, 0.05f);
    // At rest on the ground, not sunk into it.
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 0.05f);
}

// Which side of a contact hears of it first follows the pair's shape order, so that order is the
// order the shapes were made in, never their addresses. The second box's shape is made either
// plainly after the first's or into the memory of shapes freed just before, made before the first;
// how many such shapes it takes to put the second at the lower address depends on the allocator
// and on what the program freed before (the sanitizers' hand back freed blocks later than the
// engine's), so several counts are tried, and last a box made into the memory of a box released
// just after the first was made.
TEST_F(PhysXWorldTest, AContactPairsFirstShapeIsTheOneMadeFirstWhereverTheyLie)
{
    bool madeAtLowerAddress = false;
    auto checkPair = [&](PxRigidDynamic* first, PxRigidDynamic* second, int attempt) {
        PxShape* firstShape = nullptr;
        first->getShapes(&firstShape, 1);
        PxShape* secondShape = nullptr;
        second->getShapes(&secondShape, 1);
        EXPECT_LT(firstShape->getSerial(), secondShape->getSerial());
        madeAtLowerAddress |= secondShape < firstShape;
        reports.Clear();
        Step(*scene);
        ASSERT_EQ(1u, reports.contacts.size()) << attempt;
        EXPECT_EQ(firstShape, reports.contacts[0].shapes[0]) << attempt;
        EXPECT_EQ(secondShape, reports.contacts[0].shapes[1]) << attempt;
    };
    for (const int freed : {0, 1, 4, 16, 64, 256})
    {
        PxRigidDynamic* spare = physics->createRigidDynamic(PxTransform(PxVec3(20.0f, 0.0f, 0.0f)));
        std::vector<PxShape*> lookAlikes;
        for (int i = 0; i < freed; ++i)
            lookAlikes.push_back(spare->createShape(PxBoxGeometry(PxVec3(0.5f, 0.5f, 0.5f)), *material));
        PxRigidDynamic* first = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
        for (PxShape* lookAlike : lookAlikes)
            lookAlike->release();
        PxRigidDynamic* second = AddBox(*scene, PxVec3(0.9f, 0.0f, 0.0f));
        checkPair(first, second, freed);
        first->release();
        second->release();
        spare->release();
        Step(*scene);
    }
    for (int attempt = 0; attempt < 8 && !madeAtLowerAddress; ++attempt)
    {
        PxRigidDynamic* early = AddBox(*scene, PxVec3(-20.0f, 0.0f, 0.0f));
        PxRigidDynamic* first = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
        PxShape* earlyShape = nullptr;
        early->getShapes(&earlyShape, 1);
        PxShape* firstShape = nullptr;
        first->getShapes(&firstShape, 1);
        const bool earlyBelow = earlyShape < firstShape;
        early->release();
        PxRigidDynamic* second = AddBox(*scene, PxVec3(0.9f, 0.0f, 0.0f));
        if (earlyBelow)
            checkPair(first, second, 1000 + attempt);
        first->release();
        second->release();
        Step(*scene);
    }
#if !VORNA_TEST_ADDRESS_SANITIZER
    // The address sanitizer's quarantine keeps freed blocks from new allocations, so there the
    // later shape cannot be put lower; the other builds check that the fixture did.
    EXPECT_TRUE(madeAtLowerAddress) << "the fixture must make a later shape at a lower address";
#else
    (void)madeAtLowerAddress;
#endif
}

TEST_F(PhysXWorldTest, PairsThatAskForNoPointsGetEventsWithoutPoints)
{
    AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f), kPxPairNotifyTouchFound << 8);
    AddBox(*scene, PxVec3(1.0f, 0.0f, 0.0f), 0);
    Step(*scene);
    Step(*scene);
    ASSERT_EQ(1u, reports.contacts.size());
    EXPECT_EQ(kPxPairNotifyTouchFound, reports.contacts[0].events);
    EXPECT_TRUE(reports.contacts[0].points.empty());
}

TEST_F(PhysXWorldTest, ATriggerPairReportsOnlyFoundAndLost)
{
    PxRigidStatic* zone = physics->createRigidStatic(PxTransform(PxVec3(0.0f, 0.0f, 0.0f)));
    PxShape* trigger = zone->createShape(PxSphereGeometry(1.0f), *material, PxTransform(), kPxShapeTrigger);
    scene->addActor(*zone);
    PxRigidDynamic* box = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    PxShape* boxShape = nullptr;
    box->getShapes(&boxShape, 1);
    for (int step = 0; step < 3; ++step)
        Step(*scene);
    box->setGlobalPose(PxTransform(PxVec3(10.0f, 0.0f, 0.0f)));
    for (int step = 0; step < 2; ++step)
        Step(*scene);
    EXPECT_TRUE(reports.contacts.empty());
    ASSERT_EQ(2u, reports.triggers.size());
    EXPECT_EQ(kPxPairNotifyTouchFound, reports.triggers[0].status);
    EXPECT_EQ(kPxPairNotifyTouchLost, reports.triggers[1].status);
    for (const PxTriggerPair& pair : reports.triggers)
    {
        EXPECT_EQ(trigger, pair.triggerShape);
        EXPECT_EQ(zone, pair.triggerActor);
        EXPECT_EQ(boxShape, pair.otherShape);
        EXPECT_EQ(box, pair.otherActor);
        EXPECT_EQ(0u, pair.flags);
    }
    // Nothing pushed the box: a trigger has no contact response.
    EXPECT_NEAR(0.0f, box->getLinearVelocity().magnitude(), 1e-6f);
}

// Also with a simulation shape listed before the trigger (the pose is worked out at the
// first trigger), on a kinematic body so the simulation shape stays where it is put.
TEST_F(PhysXWorldTest, ATriggerOnABodyFollowsIt)
{
    PxRigidStatic* wall = physics->createRigidStatic(PxTransform(PxVec3(0.0f, 0.0f, 0.0f)));
    wall->createShape(PxBoxGeometry(PxVec3(0.5f, 0.5f, 0.5f)), *material);
    scene->addActor(*wall);
    for (bool simulationShapeFirst : { false, true })
    {
        reports.triggers.clear();
        const float z = simulationShapeFirst ? 0.2f : 0.0f;
        PxRigidDynamic* probe = physics->createRigidDynamic(PxTransform(PxVec3(5.0f, 0.0f, z)));
        if (simulationShapeFirst)
        {
            probe->setRigidBodyFlag(kPxRigidBodyKinematic, true);
            probe->createShape(PxSphereGeometry(0.1f), *material, PxTransform(PxVec3(0.0f, -3.0f, 0.0f)));
        }
        probe->createShape(PxSphereGeometry(0.25f), *material, PxTransform(PxVec3(0.0f, 2.0f, 0.0f)), kPxShapeTrigger);
        scene->addActor(*probe);
        Step(*scene);
        EXPECT_TRUE(reports.triggers.empty());
        // The trigger sits 2 above the body: over the wall's centre once the body is 2 below it.
        probe->setGlobalPose(PxTransform(PxVec3(0.0f, -2.0f, z)));
        Step(*scene);
        ASSERT_EQ(1u, reports.triggers.size()) << simulationShapeFirst;
        EXPECT_EQ(kPxPairNotifyTouchFound, reports.triggers[0].status);
        probe->release();
        Step(*scene);
    }
}

TEST_F(PhysXWorldTest, ASuppressingShaderGivesNoContactsAndNoReports)
{
    s_ShaderSuppresses = true;
    PxScene* suppressed = CreateScene(&CountingShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*suppressed);
    PxRigidDynamic* box = AddBox(*suppressed, PxVec3(0.0f, 0.5f, 0.0f));
    for (int step = 0; step < 30; ++step)
        Step(*suppressed);
    s_ShaderSuppresses = false;
    EXPECT_TRUE(reports.contacts.empty());
    EXPECT_TRUE(reports.triggers.empty());
    // It fell through the ground.
    EXPECT_LT(box->getGlobalPose().p.y, 0.0f);
}

TEST_F(PhysXWorldTest, TheShaderIsAskedOncePerPairAndAgainAfterResetFiltering)
{
    s_ShaderCalls = 0;
    s_ShaderSuppresses = true;
    PxScene* filtered = CreateScene(&CountingShader, dispatcher);
    PxRigidDynamic* a = AddBox(*filtered, PxVec3(0.0f, 0.0f, 0.0f));
    AddBox(*filtered, PxVec3(1.0f, 0.0f, 0.0f));
    for (int step = 0; step < 5; ++step)
        Step(*filtered);
    EXPECT_EQ(1, s_ShaderCalls.load());
    EXPECT_TRUE(reports.contacts.empty());

    s_ShaderSuppresses = false;
    Step(*filtered);
    EXPECT_EQ(1, s_ShaderCalls.load());
    filtered->resetFiltering(*a);
    Step(*filtered);
    Step(*filtered);
    EXPECT_EQ(2, s_ShaderCalls.load());
    EXPECT_EQ((std::vector<PxPairFlags>{kPxPairNotifyTouchFound, kPxPairNotifyTouchPersists}), ContactEvents(reports));
}

TEST_F(PhysXWorldTest, ResetFilteringOfATouchingPairKeepsItPersisting)
{
    PxRigidDynamic* a = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    AddBox(*scene, PxVec3(1.0f, 0.0f, 0.0f));
    Step(*scene);
    scene->resetFiltering(*a);
    Step(*scene);
    EXPECT_EQ((std::vector<PxPairFlags>{kPxPairNotifyTouchFound, kPxPairNotifyTouchPersists}), ContactEvents(reports));
}

TEST_F(PhysXWorldTest, ReportsRunInsideTheFetchOnTheFetchingThread)
{
    DeferredDispatcher deferred;
    PxScene* later = CreateScene(&TestFilterShader, deferred);
    AddBox(*later, PxVec3(0.0f, 0.0f, 0.0f));
    AddBox(*later, PxVec3(1.0f, 0.0f, 0.0f));

    class DoneTask : public PxLightCpuTask
    {
    public:
        explicit DoneTask(PxScene& scene) : m_Scene(scene) {}
        void run() override
        {
            ran = true;
            stepFinished = m_Scene.checkResults(false);
        }
        const char* getName() const override { return "done"; }
        bool ran = false;
        bool stepFinished = false;

    private:
        PxScene& m_Scene;
    } done(*later);
    done.setContinuation(*later->getTaskManager(), nullptr);
    later->simulate(1.0f / 60.0f, &done);
    done.removeReference();
    // simulate handed the step over and returned.
    ASSERT_EQ(1u, deferred.pending.size());
    EXPECT_FALSE(later->fetchResults(false));
    deferred.RunAll();
    // The completion task followed the step, which was finished by then.
    EXPECT_TRUE(done.ran);
    EXPECT_TRUE(done.stepFinished);
    EXPECT_TRUE(reports.contacts.empty());
    EXPECT_TRUE(later->fetchResults(false));
    ASSERT_EQ(1u, reports.contacts.size());
    EXPECT_EQ(std::this_thread::get_id(), reports.threads[0]);
    EXPECT_FALSE(later->fetchResults(true));

    ThreadDispatcher threaded;
    PxScene* worker = CreateScene(&TestFilterShader, threaded);
    AddBox(*worker, PxVec3(0.0f, 0.0f, 0.0f));
    AddBox(*worker, PxVec3(1.0f, 0.0f, 0.0f));
    reports.Clear();
    worker->simulate(1.0f / 60.0f);
    ASSERT_TRUE(worker->fetchResults(true));
    ASSERT_EQ(1u, reports.contacts.size());
    EXPECT_EQ(std::this_thread::get_id(), reports.threads[0]);
    threaded.Join();
}

TEST_F(PhysXWorldTest, ReleasingAShapeOrActorReportsItsTouchingPairsAsLostWithTheRemovedFlags)
{
    PxRigidDynamic* a = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    PxRigidDynamic* b = AddBox(*scene, PxVec3(1.0f, 0.0f, 0.0f));
    PxRigidDynamic* c = AddBox(*scene, PxVec3(-1.0f, 0.0f, 0.0f));
    Step(*scene);
    ASSERT_EQ(2u, reports.contacts.size());
    reports.Clear();

    PxShape* bShape = nullptr;
    b->getShapes(&bShape, 1);
    bShape->release();
    c->release();
    Step(*scene);
    ASSERT_EQ(2u, reports.contacts.size());
    for (const ContactEvent& event : reports.contacts)
    {
        EXPECT_EQ(kPxPairNotifyTouchLost, event.events);
        EXPECT_NE(0u, event.flags & (kPxContactPairRemovedShape0 | kPxContactPairRemovedShape1));
    }
    reports.Clear();
    Step(*scene);
    EXPECT_TRUE(reports.contacts.empty());
    EXPECT_EQ(2u, scene->getNbActors(kPxActorSelectDynamic));
    (void)a;
}

// A persisting contact's manifold is remembered from step to step; each change to the body's shapes
// below must still be reported against the shapes that touch after it.
TEST_F(PhysXWorldTest, ATouchingPairsReportsFollowItsBodysShapesAsTheyChange)
{
    PxRigidDynamic* a = AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    PxRigidDynamic* b = AddBox(*scene, PxVec3(1.0f, 0.0f, 0.0f));
    PxShape* first = nullptr;
    a->getShapes(&first, 1);
    PxShape* other = nullptr;
    b->getShapes(&other, 1);
    const PxTransform touching(PxVec3(0.0f, 0.0f, 0.0f));
    const PxTransform away(PxVec3(0.0f, 10.0f, 0.0f));
    PxShape* second = nullptr;
    struct Change
    {
        const char* what;
        std::function<void()> apply;
        std::vector<std::pair<PxShape*, PxPairFlags>> reported;
    };
    const std::vector<Change> changes = {
        {"nothing changed", [] {}, {{first, kPxPairNotifyTouchFound}}},
        {"nothing changed again", [] {}, {{first, kPxPairNotifyTouchPersists}}},
        {"a second shape away from the other body",
         [&] {
             second = a->createShape(PxBoxGeometry(PxVec3(0.5f, 0.5f, 0.5f)), *material, away);
             second->setSimulationFilterData(PxFilterData(kTestReportAll, 0, 0, 0));
         },
         {{first, kPxPairNotifyTouchPersists}}},
        {"the two shapes swapped places",
         [&] {
             first->setLocalPose(away);
             second->setLocalPose(touching);
         },
         {{nullptr, kPxPairNotifyTouchFound}, {first, kPxPairNotifyTouchLost}}},
        {"the first made a trigger far from everything", [&] { first->setFlags(kPxShapeTrigger); }, {{nullptr, kPxPairNotifyTouchPersists}}},
        // The first becomes the body's only simulation shape, in the place the second held.
        {"the second released, the first a simulation shape touching again",
         [&] {
             second->release();
             first->setFlags(kPxShapeSimulation | kPxShapeSceneQuery);
             first->setLocalPose(touching);
         },
         {{nullptr, kPxPairNotifyTouchLost}, {first, kPxPairNotifyTouchFound}}},
        {"nothing changed at the end", [] {}, {{first, kPxPairNotifyTouchPersists}}},
    };
    for (const Change& change : changes)
    {
        reports.Clear();
        change.apply();
        Step(*scene);
        // The shape of the changing body in each pair; the second shape, made later, is named by
        // the null entry (it did not exist when the table was written).
        std::vector<std::pair<PxShape*, PxPairFlags>> reported;
        for (const ContactEvent& event : reports.contacts)
        {
            const PxShape* own = event.shapes[0] == other ? event.shapes[1] : event.shapes[0];
            EXPECT_TRUE(event.shapes[0] == other || event.shapes[1] == other) << change.what;
            reported.emplace_back(own == first ? first : nullptr, event.events);
            EXPECT_TRUE(own == first || own == second) << change.what;
        }
        EXPECT_EQ(change.reported, reported) << change.what;
    }
    EXPECT_TRUE(errors.errors.empty());
}
}

namespace physx_test
{
// Changing one trigger of an actor rebuilds only that trigger's object: each change below must
// still take effect on its own shape, the untouched triggers keep reporting, and the world ends
// with exactly one object per actor and per trigger.
TEST_F(PhysXWorldTest, ChangingOneTriggerOfSeveralTakesEffectOnItAlone)
{
    PxRigidStatic* zone = physics->createRigidStatic(PxTransform(PxVec3(0.0f, 0.0f, 0.0f)));
    PxShape* triggers[3];
    for (int i = 0; i < 3; ++i)
        triggers[i] = zone->createShape(PxSphereGeometry(1.0f), *material, PxTransform(PxVec3(10.0f * float(i), 0.0f, 0.0f)), kPxShapeTrigger);
    scene->addActor(*zone);
    AddBox(*scene, PxVec3(0.0f, 0.0f, 0.0f));
    const PxTransform atBox(PxVec3(0.0f, 0.0f, 0.0f));
    const PxTransform away(PxVec3(20.0f, 0.0f, 0.0f));
    struct Change
    {
        const char* what;
        std::function<void()> apply;
        std::vector<std::pair<PxShape*, PxPairFlags>> reported;
    };
    const std::vector<Change> changes = {
        {"nothing changed", [] {}, {{triggers[0], kPxPairNotifyTouchFound}}},
        {"the second moved onto the box", [&] { triggers[1]->setLocalPose(atBox); }, {{triggers[1], kPxPairNotifyTouchFound}}},
        {"the first shrunk, still inside", [&] { triggers[0]->setGeometry(PxSphereGeometry(0.2f)); }, {}},
        {"the second posed again where it is", [&] { triggers[1]->setLocalPose(atBox); }, {}},
        {"the third a simulation shape", [&] { triggers[2]->setFlags(kPxShapeSimulation | kPxShapeSceneQuery); }, {}},
        {"the third back to a trigger", [&] { triggers[2]->setFlags(kPxShapeTrigger); }, {}},
        {"the third moved onto the box", [&] { triggers[2]->setLocalPose(atBox); }, {{triggers[2], kPxPairNotifyTouchFound}}},
        {"the second moved away", [&] { triggers[1]->setLocalPose(away); }, {{triggers[1], kPxPairNotifyTouchLost}}},
        {"the first released", [&] { triggers[0]->release(); }, {{triggers[0], kPxPairNotifyTouchLost}}},
        {"the actor moved away", [&] { zone->setGlobalPose(PxTransform(PxVec3(0.0f, 50.0f, 0.0f))); }, {{triggers[2], kPxPairNotifyTouchLost}}},
    };
    for (const Change& change : changes)
    {
        reports.Clear();
        change.apply();
        Step(*scene);
        std::vector<std::pair<PxShape*, PxPairFlags>> reported;
        for (const PxTriggerPair& pair : reports.triggers)
            reported.emplace_back(pair.triggerShape, pair.status);
        EXPECT_EQ(change.reported, reported) << change.what;
        EXPECT_TRUE(reports.contacts.empty()) << change.what;
    }
    // The zone, its two triggers left and the box.
    EXPECT_EQ(4, scene->getWorld().getNumCollisionObjects());
    // A pose equal in value but not in bits is still taken.
    triggers[1]->setLocalPose(PxTransform(PxVec3(-0.0f, 0.0f, 0.0f)));
    triggers[1]->setLocalPose(PxTransform(PxVec3(0.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(std::signbit(triggers[1]->getLocalPose().p.x));
    EXPECT_TRUE(errors.errors.empty());
}
}
