// Dynamic bodies: mass and centre of mass from shapes, force modes, flags, damping, kinematic
// targets, sleep, and the single-geometry bounds and ray casts.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include <cstring>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysX/PxGeometryQuery.h"

namespace physx_test
{
namespace
{
void ExpectNear(const PxVec3& expected, const PxVec3& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << what;
}
}

TEST_F(PhysXWorldTest, MassAndInertiaComeFromSimulationShapesOnly)
{
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0, 10, 0)));
    // Two equal unit cubes at x = 0 and x = 2, and a trigger far off that must not count.
    body->createShape(PxBoxGeometry(PxVec3(0.5f, 0.5f, 0.5f)), *material);
    body->createShape(PxBoxGeometry(PxVec3(0.5f, 0.5f, 0.5f)), *material, PxTransform(PxVec3(2, 0, 0)));
    body->createShape(PxSphereGeometry(5.0f), *material, PxTransform(PxVec3(-50, 0, 0)), kPxShapeTrigger);
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 2.0f));
    EXPECT_EQ(2.0f, body->getMass());
    ExpectNear(PxVec3(1, 0, 0), body->getCMassLocalPose().p, 1e-5f, "centre");
    // Each cube: 1/6 about its centre; across X each is 1 away: +1.
    const PxVec3 inertia = body->getMassSpaceInertiaTensor();
    float sorted[3] = {inertia.x, inertia.y, inertia.z};
    std::sort(sorted, sorted + 3);
    EXPECT_NEAR(1.0f / 3.0f, sorted[0], 1e-4f);
    EXPECT_NEAR(2.0f / 6.0f + 2.0f, sorted[2], 1e-4f);
    // The actor stayed where it was.
    ExpectNear(PxVec3(0, 10, 0), body->getGlobalPose().p, 1e-5f, "pose");

    // A given centre is kept; a body of triggers only gets mass 1 and inertia (1, 1, 1).
    const PxVec3 centre(0, 1, 0);
    ASSERT_TRUE(PxRigidBodyExt::setMassAndUpdateInertia(*body, 3.0f, &centre));
    ExpectNear(centre, body->getCMassLocalPose().p, 1e-5f, "given centre");
    PxRigidDynamic* triggers = physics->createRigidDynamic(PxTransform());
    triggers->createShape(PxSphereGeometry(1.0f), *material, PxTransform(), kPxShapeTrigger);
    errors.errors.clear();
    EXPECT_FALSE(PxRigidBodyExt::setMassAndUpdateInertia(*triggers, 5.0f));
    EXPECT_EQ(1u, errors.errors.size());
    EXPECT_EQ(1.0f, triggers->getMass());
    EXPECT_TRUE(triggers->getMassSpaceInertiaTensor() == PxVec3(1, 1, 1));
    triggers->release();
    body->release();
}

// Setting the centre it has, bit for bit, leaves the body's object in the world as it is (its
// broadphase entry and its contact with the ground); any other centre, negative zero included,
// is taken, with the body's pose and velocity kept.
TEST_F(PhysXWorldTest, TheCentreOfMassSetAgainKeepsTheBodysObjectAndAnyOtherIsTaken)
{
    AddGround(*scene);
    PxRigidDynamic* body = AddBox(*scene, PxVec3(0.0f, 0.5f, 0.0f));
    body->setLinearVelocity(PxVec3(1.0f, 0.0f, 0.0f));
    Step(*scene);
    ASSERT_EQ(1, scene->getWorld().getDispatcher()->getNumManifolds());
    struct Case
    {
        const char* what;
        PxVec3 centre;
        bool taken;
    };
    const Case cases[] = {
        {"the same centre", PxVec3(0.0f, 0.0f, 0.0f), false},
        {"an offset centre", PxVec3(0.25f, 0.0f, 0.0f), true},
        {"the offset again", PxVec3(0.25f, 0.0f, 0.0f), false},
        {"back to the middle", PxVec3(0.0f, 0.0f, 0.0f), true},
        {"negative zero", PxVec3(-0.0f, 0.0f, 0.0f), true},
    };
    for (const Case& test : cases)
    {
        const int proxy = body->getBulletObject()->getBroadphaseHandle()->m_uniqueId;
        const PxTransform pose = body->getGlobalPose();
        const PxVec3 velocity = body->getLinearVelocity();
        body->setCMassLocalPose(PxTransform(test.centre));
        EXPECT_EQ(test.taken, body->getBulletObject()->getBroadphaseHandle()->m_uniqueId != proxy) << test.what;
        EXPECT_EQ(test.taken ? 0 : 1, scene->getWorld().getDispatcher()->getNumManifolds()) << test.what;
        EXPECT_EQ(0, std::memcmp(&test.centre, &body->getCMassLocalPose().p, sizeof(PxVec3))) << test.what;
        ExpectNear(pose.p, body->getGlobalPose().p, 1e-6f, test.what);
        ExpectNear(velocity, body->getLinearVelocity(), 1e-6f, test.what);
        Step(*scene);
    }
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(PhysXWorldTest, AnOffCentreBodyFallsAsOneWithItsShapes)
{
    PxRigidDynamic* body = physics->createRigidDynamic(PxTransform(PxVec3(0, 5, 0)));
    body->createShape(PxSphereGeometry(0.5f), *material, PxTransform(PxVec3(3, 0, 0)));
    PxRigidBodyExt::setMassAndUpdateInertia(*body, 1.0f);
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0, -10, 0));
    falling->addActor(*body);
    for (int i = 0; i < 30; ++i)
        Step(*falling);
    // The actor frame (not the centre of mass) fell, without turning.
    const PxTransform pose = body->getGlobalPose();
    EXPECT_NEAR(0.0f, pose.p.x, 1e-3f);
    EXPECT_NEAR(5.0f - 0.5f * 10.0f * 0.25f, pose.p.y, 0.1f);
    EXPECT_NEAR(1.0f, std::fabs(pose.q.w), 1e-4f);
}

TEST_F(PhysXWorldTest, ForceModesChangeVelocityByMassAndStep)
{
    const float dt = 0.5f;
    struct Case
    {
        PxForceMode mode;
        float expected; // velocity after one step for a value of 4 on mass 2
    };
    const Case cases[] = {
        {PxForceMode::kForce, 4.0f / 2.0f * dt},
        {PxForceMode::kImpulse, 4.0f / 2.0f},
        {PxForceMode::kVelocityChange, 4.0f},
        {PxForceMode::kAcceleration, 4.0f * dt},
    };
    for (const Case& c : cases)
    {
        PxRigidDynamic* body = AddBox(*scene, PxVec3(0, 0, 0), 0);
        body->setMass(2.0f);
        body->setAngularDamping(0.0f);
        body->addForce(PxVec3(4, 0, 0), c.mode);
        body->addTorque(PxVec3(0, 0, 4), c.mode);
        Step(*scene, dt);
        EXPECT_NEAR(c.expected, body->getLinearVelocity().x, 1e-4f) << int(c.mode);
        // Unit inertia: torque and angular acceleration match, the mass does not count.
        const float angular = c.mode == PxForceMode::kForce || c.mode == PxForceMode::kAcceleration ? 4.0f * dt : 4.0f;
        EXPECT_NEAR(angular, body->getAngularVelocity().z, 1e-4f) << int(c.mode);
        body->release();
    }
}

TEST_F(PhysXWorldTest, ForceAtAPointAlsoTurnsAndIsRefusedOnKinematicBodies)
{
    PxRigidDynamic* body = AddBox(*scene, PxVec3(), 0);
    body->setAngularDamping(0.0f);
    PxRigidBodyExt::addForceAtPos(*body, PxVec3(0, 1, 0), PxVec3(1, 0, 0), PxForceMode::kImpulse);
    EXPECT_NEAR(1.0f, body->getLinearVelocity().y, 1e-5f);
    EXPECT_NEAR(1.0f, body->getAngularVelocity().z, 1e-5f);

    errors.errors.clear();
    PxRigidBodyExt::addForceAtPos(*body, PxVec3(0, 1, 0), PxVec3(), PxForceMode::kAcceleration);
    body->setRigidBodyFlag(kPxRigidBodyKinematic, true);
    body->addForce(PxVec3(1, 0, 0));
    EXPECT_EQ(2u, errors.errors.size());
    // The set mass survives the kinematic state.
    EXPECT_EQ(1.0f, body->getMass());
}

TEST_F(PhysXWorldTest, GravityFlagDampingAndMaximumAngularVelocity)
{
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0, -10, 0));
    PxRigidDynamic* floating = AddBox(*falling, PxVec3(), 0);
    floating->setActorFlag(kPxActorDisableGravity, true);
    PxRigidDynamic* damped = AddBox(*falling, PxVec3(10, 0, 0), 0);
    damped->setActorFlag(kPxActorDisableGravity, true);
    damped->setLinearDamping(1.0f);
    damped->setLinearVelocity(PxVec3(2, 0, 0));
    damped->setMaxAngularVelocity(3.0f);
    damped->setAngularVelocity(PxVec3(0, 10, 0));
    Step(*falling, 0.5f);
    EXPECT_EQ(0.0f, floating->getLinearVelocity().y);
    EXPECT_NEAR(2.0f / 1.5f, damped->getLinearVelocity().x, 1e-4f);
    EXPECT_NEAR(3.0f, damped->getAngularVelocity().magnitude(), 1e-4f);
    // Resting half a second put it to sleep: gravity acts again once it is woken.
    floating->setActorFlag(kPxActorDisableGravity, false);
    floating->wakeUp();
    Step(*falling, 0.5f);
    EXPECT_LT(floating->getLinearVelocity().y, -1.0f);
}

TEST_F(PhysXWorldTest, AKinematicBodyReachesItsTargetInOneStepAndPushesBodies)
{
    PxRigidDynamic* mover = AddBox(*scene, PxVec3(), 0);
    mover->setRigidBodyFlag(kPxRigidBodyKinematic, true);
    PxRigidDynamic* pushed = AddBox(*scene, PxVec3(1.2f, 0, 0), 0);
    PxTransform target;
    EXPECT_FALSE(mover->getKinematicTarget(target));
    mover->setKinematicTarget(PxTransform(PxVec3(0.5f, 0, 0)));
    EXPECT_TRUE(mover->getKinematicTarget(target));
    Step(*scene);
    EXPECT_NEAR(0.5f, mover->getGlobalPose().p.x, 1e-5f);
    EXPECT_FALSE(mover->getKinematicTarget(target));
    for (int i = 0; i < 5; ++i)
        Step(*scene);
    EXPECT_GT(pushed->getGlobalPose().p.x, 1.2f);
    // The target stays where it was put.
    EXPECT_NEAR(0.5f, mover->getGlobalPose().p.x, 1e-5f);

    // Without a scene or while dynamic a target is refused.
    errors.errors.clear();
    pushed->setKinematicTarget(PxTransform());
    EXPECT_EQ(1u, errors.errors.size());
}

TEST_F(PhysXWorldTest, ABodyBelowItsSleepThresholdSleepsAfterAWhileAndWakesWhenTold)
{
    PxRigidDynamic* body = AddBox(*scene, PxVec3(), 0);
    body->setSleepThreshold(0.5f);
    body->setLinearVelocity(PxVec3(0.5f, 0, 0)); // energy per mass 0.125
    body->setLinearDamping(0.0f);
    for (int i = 0; i < 12 && !body->isSleeping(); ++i)
        Step(*scene, 0.02f);
    EXPECT_FALSE(body->isSleeping());
    for (int i = 0; i < 60 && !body->isSleeping(); ++i)
        Step(*scene, 0.02f);
    EXPECT_TRUE(body->isSleeping());
    body->wakeUp();
    EXPECT_FALSE(body->isSleeping());
    body->putToSleep();
    EXPECT_TRUE(body->isSleeping());
    EXPECT_TRUE(body->getLinearVelocity() == PxVec3());
}

TEST_F(PhysXWorldTest, SolverCountsAreCheckedAndKept)
{
    PxRigidDynamic* body = AddBox(*scene, PxVec3(), 0);
    errors.errors.clear();
    body->setSolverIterationCounts(0, 1);
    body->setSolverIterationCounts(12, 256);
    EXPECT_EQ(2u, errors.errors.size());
    body->setSolverIterationCounts(12, 3);
    PxU32 position = 0, velocity = 0;
    body->getSolverIterationCounts(position, velocity);
    EXPECT_EQ(12u, position);
    EXPECT_EQ(3u, velocity);
    Step(*scene);
}

TEST(PhysXGeometryQueryTest, BoundsFollowTheTurnedShape)
{
    const float s = std::sqrt(0.5f);
    const PxTransform turned(PxVec3(1, 2, 3), PxQuat(0, 0, s, s)); // 90 degrees about Z
    struct Case
    {
        const char* what;
        PxBounds3 bounds;
        PxVec3 half;
    };
    const Case cases[] = {
        {"box", PxGeometryQuery::getWorldBounds(PxBoxGeometry(PxVec3(1, 2, 3)), turned), PxVec3(2, 1, 3)},
        {"sphere", PxGeometryQuery::getWorldBounds(PxSphereGeometry(2), turned), PxVec3(2, 2, 2)},
        {"capsule", PxGeometryQuery::getWorldBounds(PxCapsuleGeometry(0.5f, 1), turned), PxVec3(0.5f, 1.5f, 0.5f)},
        {"inflated", PxGeometryQuery::getWorldBounds(PxSphereGeometry(2), turned, 1.5f), PxVec3(3, 3, 3)},
    };
    for (const Case& c : cases)
    {
        ExpectNear(turned.p - c.half, c.bounds.minimum, 1e-5f, c.what);
        ExpectNear(turned.p + c.half, c.bounds.maximum, 1e-5f, c.what);
    }
}

TEST(PhysXGeometryQueryTest, RaysHitTheNearSurfaceWithItsNormal)
{
    const PxTransform at(PxVec3(0, 0, 5));
    const PxVec3 forward(0, 0, 1);
    struct Case
    {
        const char* what;
        PxVec3 origin;
        float maxDistance;
        PxU32 hits;
        float distance;
        PxVec3 normal;
    };
    const PxBoxGeometry box(PxVec3(1, 1, 1));
    const PxSphereGeometry sphere(1);
    // Lying along X, so its side faces the ray.
    const PxCapsuleGeometry capsule(1, 2);
    const PxGeometry* shapes[] = {&box, &sphere, &capsule};
    const Case cases[] = {
        {"front", PxVec3(), 10.0f, 1, 4.0f, PxVec3(0, 0, -1)},
        {"too short", PxVec3(), 3.0f, 0, 0.0f, PxVec3()},
        {"beside", PxVec3(0, 3, 0), 10.0f, 0, 0.0f, PxVec3()},
        {"behind", PxVec3(0, 0, 10), 10.0f, 0, 0.0f, PxVec3()},
        {"inside", PxVec3(0, 0, 5), 10.0f, 1, 0.0f, PxVec3(0, 0, -1)},
    };
    for (const PxGeometry* shape : shapes)
        for (const Case& c : cases)
        {
            PxRaycastHit hit;
            ASSERT_EQ(c.hits, PxGeometryQuery::raycast(c.origin, forward, *shape, at, c.maxDistance, hit)) << c.what << int(shape->getType());
            if (c.hits == 0)
                continue;
            EXPECT_NEAR(c.distance, hit.distance, 1e-4f) << c.what << int(shape->getType());
            ExpectNear(c.normal, hit.normal, 1e-4f, c.what);
            ExpectNear(c.origin + forward * c.distance, hit.position, 1e-4f, c.what);
        }
    // The capsule's end cap: along its axis from the side.
    PxRaycastHit hit;
    ASSERT_EQ(1u, PxGeometryQuery::raycast(PxVec3(10, 0, 5), PxVec3(-1, 0, 0), capsule, at, 20.0f, hit));
    EXPECT_NEAR(7.0f, hit.distance, 1e-4f);
    ExpectNear(PxVec3(1, 0, 0), hit.normal, 1e-4f, "cap");
}

// The scene's contact pools hold a few hundred pairs; the pairs past them come from the heap and
// hold their bodies up all the same: every box of a field larger than the pools lands as the first.
TEST_F(PhysXWorldTest, BodiesPastTheContactPoolsRestOnTheGroundAsTheFirst)
{
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*falling, 0);
    std::vector<PxRigidDynamic*> boxes;
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 24; ++column)
            boxes.push_back(AddBox(*falling, PxVec3(-46.0f + 4.0f * float(column), 1.0f, -46.0f + 4.0f * float(row)), 0));
    for (int i = 0; i < 90; ++i)
        Step(*falling);
    const float first = boxes.front()->getGlobalPose().p.y;
    EXPECT_NEAR(0.5f, first, 0.02f);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_NEAR(first, boxes[i]->getGlobalPose().p.y, 1e-4f) << "box " << i;
    falling->release();
}
}
