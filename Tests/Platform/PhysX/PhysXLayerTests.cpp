// The layer's objects outside the reports: refusals through the error callback, allocation
// through the foundation, actor counts, materials, capsule orientation and task references.
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

#include "Platform/PhysX/PxExtensions.h"

#include <limits>

namespace physx_test
{
// Each case makes one call with a bad argument or in a wrong state and expects a single report
// with the matching code. The lambdas capture nothing, so they convert to plain function pointers;
// that is why the NaN, the body and the material come in as arguments.
TEST_F(PhysXWorldTest, RefusalsAreReportedWithTheirCodes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PxRigidDynamic* body = AddBox(*scene, PxVec3());
    struct Case
    {
        const char* what;
        void (*act)(PxPhysics&, PxScene&, PxRigidDynamic&, PxMaterial&, float);
        PxErrorCode code;
    };
    const Case cases[] = {
        {"non-finite pose", [](PxPhysics&, PxScene&, PxRigidDynamic& b, PxMaterial&, float n) { b.setGlobalPose(PxTransform(PxVec3(n, 0, 0))); },
         kPxErrorInvalidParameter},
        {"unnormalised rotation",
         [](PxPhysics& p, PxScene&, PxRigidDynamic&, PxMaterial&, float) {
             // Four components of (0, 0, 0, 2) give a length of 2, so the pose is finite but its
             // rotation is not a unit quaternion.
             EXPECT_EQ(nullptr, p.createRigidStatic(PxTransform(PxVec3(), PxQuat(0, 0, 0, 2))));
         },
         kPxErrorInvalidParameter},
        {"zero box",
         [](PxPhysics&, PxScene&, PxRigidDynamic& b, PxMaterial& m, float) { EXPECT_EQ(nullptr, b.createShape(PxBoxGeometry(PxVec3(1, 0, 1)), m)); },
         kPxErrorInvalidParameter},
        {"negative sphere",
         [](PxPhysics&, PxScene&, PxRigidDynamic& b, PxMaterial& m, float) { EXPECT_EQ(nullptr, b.createShape(PxSphereGeometry(-1), m)); },
         kPxErrorInvalidParameter},
        {"trigger and simulation",
         [](PxPhysics&, PxScene&, PxRigidDynamic& b, PxMaterial& m, float) {
             EXPECT_EQ(nullptr, b.createShape(PxSphereGeometry(1), m, PxTransform(), kPxShapeTrigger | kPxShapeSimulation));
         },
         kPxErrorInvalidParameter},
        {"zero step", [](PxPhysics&, PxScene& s, PxRigidDynamic&, PxMaterial&, float) { s.simulate(0.0f); }, kPxErrorInvalidParameter},
        {"negative mass", [](PxPhysics&, PxScene&, PxRigidDynamic& b, PxMaterial&, float) { b.setMass(-1.0f); }, kPxErrorInvalidParameter},
        {"restitution above one",
         [](PxPhysics& p, PxScene&, PxRigidDynamic&, PxMaterial&, float) { EXPECT_EQ(nullptr, p.createMaterial(0.5f, 0.5f, 2.0f)); },
         kPxErrorInvalidParameter},
        {"actor added twice", [](PxPhysics&, PxScene& s, PxRigidDynamic& b, PxMaterial&, float) { s.addActor(b); }, kPxErrorInvalidOperation},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that the size of 1 and errors[0] belong to the call just made.
        errors.errors.clear();
        c.act(*physics, *scene, *body, *material, nan);
        ASSERT_EQ(1u, errors.errors.size()) << c.what;
        EXPECT_EQ(c.code, errors.errors[0].code) << c.what;
    }
    // The refused pose left the body where it was.
    EXPECT_EQ(0.0f, body->getGlobalPose().p.x);
    // Shows that the refused setMass(-1) left the mass alone too.
    EXPECT_EQ(1.0f, body->getMass());
}

TEST_F(PhysXWorldTest, SimulatingTwiceWithoutAFetchIsRefusedAndTheSceneWaitsOnRelease)
{
    // This dispatcher holds submitted tasks until RunAll, which keeps the scene in the middle of
    // its step for as long as the test needs.
    DeferredDispatcher deferred;
    PxScene* later = CreateScene(&TestFilterShader, deferred);
    later->simulate(0.01f);
    errors.errors.clear();
    later->simulate(0.01f);
    ASSERT_EQ(1u, errors.errors.size());
    EXPECT_EQ(kPxErrorInvalidOperation, errors.errors[0].code);
    // The step's tasks have to run before release: nothing else here would run them, and release
    // is called with the step finished but never fetched.
    deferred.RunAll();
    later->release();
    // Only the fixture's own scene is left.
    EXPECT_EQ(1u, physics->getNbScenes());
}

TEST_F(PhysXWorldTest, ErrorLevelFiltersTheLayersReports)
{
    // Clears a single bit of the mask, so invalid-parameter reports are dropped and other codes
    // would still come through.
    foundation->setErrorLevel(kPxErrorAll & ~kPxErrorInvalidParameter);
    scene->simulate(-1.0f);
    // Set back to all codes before the check, so that later reports, those of the fixture's
    // teardown included, are recorded again.
    foundation->setErrorLevel(kPxErrorAll);
    EXPECT_TRUE(errors.errors.empty());
}

TEST_F(PhysXWorldTest, BulletAllocatesThroughTheFoundationAndFreesEverythingOnRelease)
{
    // The scene's world, dispatcher, solver and broadphase already live in the foundation's memory.
    EXPECT_GT(allocator.live, 10);
    // Taken after the fixture is set up, so the later comparison counts only what the boxes and
    // the step add.
    const int before = allocator.live;
    // A spacing of 0.9 makes boxes one unit wide overlap their neighbours by 0.1, so the step has
    // contacts to store as well as bodies.
    for (int i = 0; i < 20; ++i)
        AddBox(*scene, PxVec3(float(i) * 0.9f, 0.0f, 0.0f));
    Step(*scene);
    EXPECT_GT(allocator.live, before + 20);
    // TearDown checks that nothing is left.
}

TEST_F(PhysXWorldTest, ASecondFoundationOrPhysicsOrAnotherVersionIsRefused)
{
    // A separate allocator and error callback show where a refusal goes: a refused foundation
    // reports to the callback it was given, not to the living foundation's.
    CountingAllocator other;
    RecordingErrors otherErrors;
    EXPECT_EQ(nullptr, PxCreateFoundation(kPxPhysicsVersion, other, otherErrors));
    EXPECT_EQ(nullptr, PxCreateFoundation(kPxPhysicsVersion + 1, other, otherErrors));
    EXPECT_EQ(2u, otherErrors.errors.size());
    EXPECT_EQ(nullptr, PxCreateBasePhysics(kPxPhysicsVersion, *foundation, PxTolerancesScale()));
    EXPECT_EQ(nullptr, PxCreateBasePhysics(0x03020000, *foundation, PxTolerancesScale()));
    // PxCreateBasePhysics takes a foundation instead of a callback, so its two refusals land in
    // the fixture's recorder.
    EXPECT_EQ(2u, errors.errors.size());
    // A refused foundation leaves nothing allocated in the allocator it was offered.
    EXPECT_EQ(0, other.live);
    // The foundation outlives the physics object.
    foundation->release();
    // Two refusals from PxCreateBasePhysics plus this one make three. Release is refused while the
    // physics object exists, and the foundation stays usable for the teardown.
    ASSERT_EQ(3u, errors.errors.size());
    EXPECT_EQ(kPxErrorInvalidOperation, errors.errors[2].code);
    EXPECT_TRUE(PxIsFoundationCreated());
}

// The open state is global and not tied to the test, as PxAreExtensionsOpen takes no argument.
// Each successful open here is therefore paired with a close.
TEST_F(PhysXWorldTest, ExtensionsOpenOnceUntilClosed)
{
    ASSERT_TRUE(PxInitExtensions(*physics));
    // The second open fails without closing the first, so one close is enough to get back to the
    // closed state.
    EXPECT_FALSE(PxInitExtensions(*physics));
    ASSERT_EQ(1u, errors.errors.size());
    EXPECT_EQ(kPxErrorInvalidOperation, errors.errors[0].code);
    EXPECT_EQ("PxInitExtensions: the extensions are already open", errors.errors[0].message);
    PxCloseExtensions();
    EXPECT_FALSE(PxAreExtensionsOpen());
    EXPECT_TRUE(PxInitExtensions(*physics));
    PxCloseExtensions();
    // Still the one report from the refused open: closing and opening again add none.
    EXPECT_EQ(1u, errors.errors.size());
}

TEST_F(PhysXWorldTest, ActorsAreCountedAndListedByKind)
{
    AddGround(*scene);
    PxRigidDynamic* first = AddBox(*scene, PxVec3(0, 5, 0));
    PxRigidDynamic* second = AddBox(*scene, PxVec3(0, 8, 0));
    EXPECT_EQ(1u, scene->getNbActors(kPxActorSelectStatic));
    EXPECT_EQ(2u, scene->getNbActors(kPxActorSelectDynamic));
    EXPECT_EQ(3u, scene->getNbActors(kPxActorSelectStatic | kPxActorSelectDynamic));
    // Room for four where two are expected, so the returned count comes from the scene and not
    // from the size of the array.
    PxActor* listed[4] = {};
    ASSERT_EQ(2u, scene->getActors(kPxActorSelectDynamic, listed, 4));
    EXPECT_EQ(first, listed[0]);
    EXPECT_EQ(second, listed[1]);
    // The last argument skips that many matching actors, while writing still begins at listed[0].
    // Skipping 1 of the 2 dynamic actors leaves only the second.
    ASSERT_EQ(1u, scene->getActors(kPxActorSelectDynamic, listed, 4, 1));
    EXPECT_EQ(second, listed[0]);
    EXPECT_EQ(kPxConcreteRigidDynamic, listed[0]->getConcreteType());
    // Removal takes the actor out of the scene but does not destroy it, so the test still owns it
    // and has to release it below.
    scene->removeActor(*first);
    EXPECT_EQ(1u, scene->getNbActors(kPxActorSelectDynamic));
    EXPECT_EQ(nullptr, first->getScene());
    first->release();
}

TEST_F(PhysXWorldTest, MaterialsAreListedInCreationOrderAndCombineOnContact)
{
    PxMaterial* frictionless = physics->createMaterial(0.0f, 0.0f, 1.0f);
    frictionless->setFlag(kPxMaterialDisableFriction, true);
    PxMaterial* listed[2] = {};
    ASSERT_EQ(2u, physics->getMaterials(listed, 2));
    EXPECT_EQ(material, listed[0]);
    EXPECT_EQ(frictionless, listed[1]);

    // Starting values that neither result can take, so a combine that fails to write an output is
    // noticed.
    float friction = -1.0f;
    float restitution = -1.0f;
    PxCombineMaterials(*material, *frictionless, friction, restitution);
    EXPECT_EQ(0.0f, friction);
    // The default mode averages: the fixture's material has restitution 0 and the new one 1, so (0
    // + 1) / 2 = 0.5.
    EXPECT_EQ(0.5f, restitution);
    // Only one of the two materials changes its mode. Maximum wins over the other's average, so
    // the result is max(0, 1) = 1.
    material->setRestitutionCombineMode(kPxCombineMax);
    PxCombineMaterials(*material, *frictionless, friction, restitution);
    EXPECT_EQ(1.0f, restitution);

    // A box sliding on the ground: a frictionless box keeps its speed, a rough one stops.
    PxScene* sliding = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*sliding, 0);
    PxRigidDynamic* rough = AddBox(*sliding, PxVec3(0.0f, 0.5f, 0.0f), 0);
    // Ten units away along z, so the two sliding boxes never touch each other.
    PxRigidDynamic* smooth = AddBox(*sliding, PxVec3(0.0f, 0.5f, 10.0f), 0);
    PxShape* smoothShape = nullptr;
    smooth->getShapes(&smoothShape, 1);
    // Changes the material on a shape that is already in a scene; the sliding below depends on the
    // contact using the new one.
    smoothShape->setMaterials(&frictionless, 1);
    // Undoes the maximum mode. Left set, the smooth box would meet the ground with restitution 1
    // and could bounce instead of slide.
    material->setRestitutionCombineMode(kPxCombineAverage);
    rough->setLinearVelocity(PxVec3(2.0f, 0.0f, 0.0f));
    smooth->setLinearVelocity(PxVec3(2.0f, 0.0f, 0.0f));
    for (int step = 0; step < 60; ++step)
        Step(*sliding);
    EXPECT_LT(rough->getLinearVelocity().x, 0.1f);
    EXPECT_NEAR(2.0f, smooth->getLinearVelocity().x, 0.05f);
}

// The axis of a capsule is local x, not the y axis that some engines use. Height at rest tells
// them apart: 0.25 when lying, 0.25 + 1.0 = 1.25 when standing.
TEST_F(PhysXWorldTest, CapsulesLieAlongLocalX)
{
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*falling, 0);
    // The body has no rotation, so the shape's own axis alone decides how the capsule lies.
    PxRigidDynamic* capsule = physics->createRigidDynamic(PxTransform(PxVec3(0.0f, 1.0f, 0.0f)));
    capsule->createShape(PxCapsuleGeometry(0.25f, 1.0f), *material);
    falling->addActor(*capsule);
    for (int step = 0; step < 90; ++step)
        Step(*falling);
    // Lying on its side it rests at its radius; standing it would rest at radius + half height.
    EXPECT_NEAR(0.25f, capsule->getGlobalPose().p.y, 0.03f);
    PxCapsuleGeometry geometry;
    PxShape* shape = nullptr;
    capsule->getShapes(&shape, 1);
    ASSERT_TRUE(shape->getCapsuleGeometry(geometry));
    EXPECT_EQ(1.0f, geometry.halfHeight);
    PxBoxGeometry box;
    // Asking for a geometry of another type returns false; the typed getters do not convert.
    EXPECT_FALSE(shape->getBoxGeometry(box));
}

// Runs without the fixture, as tasks need only a dispatcher and a manager. A task starts with one
// reference of its own and is submitted when the count reaches zero.
TEST(PhysXTaskTest, ALightTaskIsSubmittedWhenItsLastReferenceGoesAndReleasesItsContinuation)
{
    DeferredDispatcher dispatcher;
    PxTaskManager manager(&dispatcher);
    struct Task : PxLightCpuTask
    {
        void run() override { ++runs; }
        const char* getName() const override { return "task"; }
        int runs = 0;
    } continuation, task;
    continuation.setContinuation(manager, nullptr);
    task.setContinuation(manager, &continuation);
    // One reference is its own, from setContinuation, and one is held by task, which names it as
    // its continuation.
    EXPECT_EQ(2, continuation.getReference());
    // Drops its own reference, 2 to 1. The one held by task still keeps it from being submitted.
    continuation.removeReference();
    EXPECT_TRUE(dispatcher.pending.empty());
    task.removeReference();
    ASSERT_EQ(1u, dispatcher.pending.size());
    EXPECT_EQ(&task, dispatcher.pending[0]);
    // The continuation is submitted only once task has run and been released, so RunAll also has
    // to run what is added to the queue while it works.
    dispatcher.RunAll();
    EXPECT_EQ(1, task.runs);
    EXPECT_EQ(1, continuation.runs);
    EXPECT_EQ(0, continuation.getReference());
}
}

namespace physx_test
{
// While a step is running, changes are refused with a report and have no effect. The releases come
// first on purpose: had either one destroyed its object, the calls after it would use a dead
// pointer.
TEST_F(PhysXWorldTest, ChangesWhileAStepRunsAreRefusedAndNothingIsFreed)
{
    DeferredDispatcher deferred;
    PxScene* later = CreateScene(&TestFilterShader, deferred);
    PxRigidDynamic* box = AddBox(*later, PxVec3());
    PxShape* shape = nullptr;
    box->getShapes(&shape, 1);
    later->simulate(0.01f);
    errors.errors.clear();
    shape->release();
    box->release();
    box->setGlobalPose(PxTransform(PxVec3(1.0f, 0.0f, 0.0f)));
    box->setLinearVelocity(PxVec3(1.0f, 0.0f, 0.0f));
    shape->setGeometry(PxSphereGeometry(2.0f));
    EXPECT_EQ(nullptr, box->createShape(PxSphereGeometry(1.0f), *material));
    later->resetFiltering(*box);
    // One report for each of the seven calls: two releases, pose, velocity, geometry, createShape
    // and resetFiltering.
    ASSERT_EQ(7u, errors.errors.size());
    for (const ReportedError& error : errors.errors)
        EXPECT_EQ(kPxErrorInvalidOperation, error.code) << error.message;
    EXPECT_EQ(1u, box->getNbShapes());
    EXPECT_EQ(later, box->getScene());
    EXPECT_EQ(PxGeometryType::kBox, shape->getGeometryType());
    // fetchResults(true) blocks until the step is done, and only this thread can run the queued
    // tasks, so they have to run first.
    deferred.RunAll();
    ASSERT_TRUE(later->fetchResults(true));
    // The same calls that were refused now work, because fetching the results ended the step.
    shape->release();
    EXPECT_EQ(0u, box->getNbShapes());
    box->release();
    EXPECT_EQ(0u, later->getNbActors(kPxActorSelectDynamic));
}

// Both changes are made on a shape already in a scene. The height at which the body comes to rest
// shows whether the simulation uses the new values.
TEST_F(PhysXWorldTest, NewGeometryAndLocalPoseTakeEffectInTheScene)
{
    PxScene* falling = CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f));
    AddGround(*falling, 0);
    PxRigidDynamic* box = AddBox(*falling, PxVec3(0.0f, 0.5f, 0.0f), 0);
    PxShape* shape = nullptr;
    box->getShapes(&shape, 1);
    // Half extents grow from 0.5 to 1, so the body should rest at 1.0; with the old box it would
    // sink to 0.5.
    shape->setGeometry(PxBoxGeometry(PxVec3(1.0f, 1.0f, 1.0f)));
    // Lifted clear of the ground: at 1.2 the larger box has its underside at 0.2.
    box->setGlobalPose(PxTransform(PxVec3(0.0f, 1.2f, 0.0f)));
    for (int step = 0; step < 60; ++step)
        Step(*falling);
    EXPECT_NEAR(1.0f, box->getGlobalPose().p.y, 0.05f);
    shape->setLocalPose(PxTransform(PxVec3(0.0f, 1.0f, 0.0f)));
    // With the shape's centre 1 above the body, its underside is at 0.2 + 1 - 1 = 0.2, so it
    // starts clear again and falls to a body height of 0.
    box->setGlobalPose(PxTransform(PxVec3(0.0f, 0.2f, 0.0f)));
    for (int step = 0; step < 60; ++step)
        Step(*falling);
    // The shape sits 1 above the body: the body rests at 0.
    EXPECT_NEAR(0.0f, box->getGlobalPose().p.y, 0.05f);
}
}
