// The physics manager: defaults, the layer matrix and its messages, re-filtering, the filter
// shader, the built-in materials, the kit's start-up and its failure, and the scene replaced
// after an unload.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include "Platform/PhysX/PxExtensions.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Physics/PhysicsSimulationFilterShader.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
const char* const kLayerMessage = "layer numbers must be between 0 and 31";

// Gives the actor one box shape, puts the layer in the first filter word and 2 in the third, and
// then adds the actor to the scene. The filter data is set first, so the pairs are filtered with
// the right layer from the start. The caller releases the actor.
physx::PxShape* AddPhysicsBox(physx::PxRigidActor& actor, int32_t layer, physx::PxVec3 half)
{
    physx::PxShape* shape = actor.createShape(physx::PxBoxGeometry(half), *GetDefaultPhysicsMaterial());
    shape->setSimulationFilterData(physx::PxFilterData(physx::PxU32(layer), 0, 2, 0));
    GetPhysicsScene()->addActor(actor);
    return shape;
}
}

TEST_F(PhysicsManagerTest, DefaultsLetEveryLayerPairCollideAndQueriesHitTriggers)
{
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), m_Manager.GetGravity());
    EXPECT_TRUE(m_Manager.m_QueriesHitTriggers);
    EXPECT_FALSE(m_Manager.m_EnableAdaptiveForce);
    EXPECT_EQ(2.0f, m_Manager.m_BounceThreshold);
    EXPECT_EQ(0.005f, m_Manager.GetSleepThreshold());
    EXPECT_EQ(0.01f, m_Manager.GetDefaultContactOffset());
    EXPECT_EQ(6, m_Manager.m_SolverIterationCount);
    EXPECT_EQ(1, m_Manager.m_SolverVelocityIterations);
    // The matrix has one 32-bit mask per layer. The size is asserted before the loops, which then
    // go through all 1024 ordered pairs and stop at the first one ignored.
    ASSERT_EQ(32u, m_Manager.m_LayerCollisionMatrix.size());
    for (int32_t i = 0; i < 32; ++i)
        for (int32_t j = 0; j < 32; ++j)
            ASSERT_FALSE(m_Manager.GetIgnoreLayerCollision(i, j)) << i << " " << j;
    EXPECT_EQ(&m_Manager, GetPhysicsScene()->getSimulationEventCallback());
}

TEST_F(PhysicsManagerTest, BuiltInMaterialsAreTheFirstTwoOfTheKit)
{
    physx::PxMaterial* materials[2] = {};
    // The return value is the number of pointers written, so 2 shows that both slots are filled
    // before they are dereferenced below.
    ASSERT_EQ(2u, GetPxPhysics()->getMaterials(materials, 2));
    EXPECT_EQ(GetDefaultPhysicsMaterial(), materials[0]);
    EXPECT_EQ(GetFrictionlessPhysicsMaterial(), materials[1]);
    // The manager applied the default values over the scene's start values.
    EXPECT_EQ(0.6f, materials[0]->getStaticFriction());
    EXPECT_EQ(0.6f, materials[0]->getDynamicFriction());
    EXPECT_EQ(0.0f, materials[0]->getRestitution());
    EXPECT_EQ(0.0f, materials[1]->getStaticFriction());
    EXPECT_EQ(1.0f, materials[1]->getRestitution());
    // The material has a friction of 0 and also carries the flag that turns friction off.
    EXPECT_NE(0u, materials[1]->getFlags() & physx::kPxMaterialDisableFriction);
}

TEST_F(PhysicsManagerTest, IgnoringLayersSetsSymmetricBitsOnceAndRefusesLayersOutOfRange)
{
    PhysicsLogRecorder log;
    m_Manager.IgnoreLayerCollision(2, 5, true);
    // A set bit means the two layers collide. Ignoring 2 and 5 clears bit 5 in row 2, giving
    // 0xFFFFFFDF, and bit 2 in row 5, giving 0xFFFFFFFB.
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 5), m_Manager.m_LayerCollisionMatrix[2]);
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 2), m_Manager.m_LayerCollisionMatrix[5]);
    EXPECT_TRUE(m_Manager.GetIgnoreLayerCollision(5, 2));
    // For a layer paired with itself both writes hit the same bit. The second call shows that the
    // bit is cleared and not toggled, so row 3 stays at 0xFFFFFFF7.
    m_Manager.IgnoreLayerCollision(3, 3, true);
    m_Manager.IgnoreLayerCollision(3, 3, true);
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 3), m_Manager.m_LayerCollisionMatrix[3]);
    // The layers are given in the other order and still restore both rows.
    m_Manager.IgnoreLayerCollision(5, 2, false);
    EXPECT_EQ(0xFFFFFFFFu, m_Manager.m_LayerCollisionMatrix[2]);
    EXPECT_EQ(0xFFFFFFFFu, m_Manager.m_LayerCollisionMatrix[5]);
    EXPECT_TRUE(log.entries.empty());

    // Row 3 still has its bit cleared here, so the comparison would also notice a refused call
    // that put the matrix back to its defaults.
    const std::vector<uint32_t> before = m_Manager.m_LayerCollisionMatrix;
    // 32 and -1 lie just outside the two ends of the range. The query with 40 answers false and
    // logs as well, which makes three entries for the three calls.
    m_Manager.IgnoreLayerCollision(32, 0, true);
    m_Manager.IgnoreLayerCollision(-1, 0, true);
    EXPECT_FALSE(m_Manager.GetIgnoreLayerCollision(0, 40));
    EXPECT_EQ(before, m_Manager.m_LayerCollisionMatrix);
    ASSERT_EQ(3u, log.entries.size());
    for (const PhysicsLogEntry& entry : log.entries)
    {
        EXPECT_EQ(kLayerMessage, entry.message);
        EXPECT_EQ(kLogTypeError, entry.type);
    }
}

TEST_F(PhysicsManagerTest, IgnoringLayersRefiltersTheDynamicActorsOnThem)
{
    physx::PxRigidStatic* ground = GetPxPhysics()->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f)));
    physx::PxShape* groundShape = AddPhysicsBox(*ground, 0, physx::PxVec3(20.0f, 0.5f, 20.0f));
    // The helper wrote 2 into the third word, the mark for a dynamic body; the ground is static
    // and takes 1 before the first step.
    groundShape->setSimulationFilterData(physx::PxFilterData(0, 0, 1, 0));
    physx::PxRigidDynamic* box = GetPxPhysics()->createRigidDynamic(physx::PxTransform(physx::PxVec3(0.0f, 0.5f, 0.0f)));
    AddPhysicsBox(*box, 2, physx::PxVec3(0.5f, 0.5f, 0.5f));
    for (int step = 0; step < 20; ++step)
        StepScene();
    EXPECT_NEAR(0.5f, box->getGlobalPose().p.y, 0.05f);

    // The box already rests on the ground, so its pair was filtered under the old matrix. It falls
    // only if the change has that existing pair filtered again.
    m_Manager.IgnoreLayerCollision(0, 2, true);
    for (int step = 0; step < 20; ++step)
        StepScene();
    // The ground's top is at 0, so a centre below that means the box sank into it instead of
    // resting at 0.5.
    EXPECT_LT(box->getGlobalPose().p.y, 0.0f);
    m_Manager.IgnoreLayerCollision(0, 2, false);
    box->release();
    ground->release();
}

TEST(PhysicsFilterShaderTest, TheShaderDecidesByLayersMarksTriggersAndContinuousCollision)
{
    PhysicsManager manager(kMemManager, kCreateObjectDefault);
    // The shader takes no manager argument and finds the matrix through this slot, so the local
    // manager is put there before the cases run.
    SetManagerInContext(kPhysicsManagerSlot, &manager);
    manager.IgnoreLayerCollision(4, 7, true);
    // One call of the shader: attributes and filter data for both sides, then the expected result
    // and pair flags.
    struct Case
    {
        const char* what;
        physx::PxFilterObjectAttributes attributes0;
        physx::PxFilterData data0;
        physx::PxFilterObjectAttributes attributes1;
        physx::PxFilterData data1;
        physx::PxFilterFlags result;
        physx::PxPairFlags flags;
    };
    // A start value that no case computes. Finding it unchanged after a suppressed pair shows that
    // the shader returned without writing the flags.
    const physx::PxU32 kUntouched = 0xABCD;
    const physx::PxU32 trigger = physx::kPxFilterObjectTrigger;
    // Report bits sit eight places up in the first word, above the layer: 0x21C00 | 3 is layer 3
    // with 0x21C. The bits of both sides are joined, so 0x21C and 0x214 give 0x21C, and 0x401 for
    // contact is added to make 0x61D. In the third word, 4 asks for continuous collision against a
    // side marked 1, and 12 also against one marked 2. The ignored pair with a trigger shows that
    // the layer test comes before the trigger flags.
    const Case cases[] = {
        {"plain contact", 1, {0, 0, 2, 0}, 0, {0, 0, 1, 0}, physx::kPxFilterDefault, 0x401},
        {"report bits of either side", 1, {0x21C00 | 3, 0, 2, 0}, 1, {0x21400, 0, 2, 0}, physx::kPxFilterDefault, 0x21C | 0x401},
        {"trigger", trigger, {0, 0, 1, 0}, 1, {0, 0, 2, 0}, physx::kPxFilterDefault, 0x14},
        {"trigger with report bits", 1, {0x21400, 0, 2, 0}, trigger, {0, 0, 1, 0}, physx::kPxFilterDefault, 0x214 | 0x14},
        {"ignored layers", 1, {4, 0, 2, 0}, 1, {7, 0, 2, 0}, physx::kPxFilterSuppress, kUntouched},
        {"ignored layers, other order", trigger, {7, 0, 2, 0}, 1, {4, 0, 2, 0}, physx::kPxFilterSuppress, kUntouched},
        {"no-collision mark first", 1, {0, 0, 0x12, 0}, 1, {0, 0, 2, 0}, physx::kPxFilterSuppress, kUntouched},
        {"no-collision mark second", 1, {0, 0, 2, 0}, 0, {0, 0, 0x11, 0}, physx::kPxFilterSuppress, kUntouched},
        {"continuous body against static", 1, {0, 0, 2 | 4, 0}, 0, {0, 0, 1, 0}, physx::kPxFilterDefault, 0x401 | 0x801},
        {"continuous dynamic against body", 1, {0, 0, 2 | 12, 0}, 1, {0, 0, 2, 0}, physx::kPxFilterDefault, 0x401 | 0x801},
        {"continuous against nothing it names", 1, {0, 0, 2 | 4, 0}, 1, {0, 0, 2, 0}, physx::kPxFilterDefault, 0x401},
    };
    for (const Case& c : cases)
    {
        // Set again for each case, so flags from the one before cannot make a suppressed pair look
        // right or wrong.
        physx::PxPairFlags flags = kUntouched;
        EXPECT_EQ(c.result, PhysicsSimulationFilterShader(c.attributes0, c.data0, c.attributes1, c.data1, flags, nullptr, 0)) << c.what;
        EXPECT_EQ(c.flags, flags) << c.what;
    }
    // The manager is local to the test, so the slot is emptied before it goes out of scope.
    SetManagerInContext(kPhysicsManagerSlot, nullptr);
}

TEST(PhysicsFilterShaderTest, IgnoredColliderPairsAreSuppressedThroughTheInstalledQuery)
{
    // Static, so the lambda below can name the array without capturing it and still convert to a
    // plain function pointer.
    static int s_Colliders[2];
    // Answers true for one order of the pair only, which lets the checks see whether the sides
    // reach it in the order given.
    SetColliderPairIgnoreQuery([](const void* a, const void* b) { return a == &s_Colliders[0] && b == &s_Colliders[1]; });
    // Splits a collider's address over the second and fourth filter words, low half first:
    // 0x00007F1234567890 becomes 0x34567890 and 0x00007F12.
    const auto words = [](const void* collider) {
        const uintptr_t address = reinterpret_cast<uintptr_t>(collider);
        return physx::PxFilterData(0, physx::PxU32(address), 2, physx::PxU32(address >> 32));
    };
    physx::PxPairFlags flags = 0;
    EXPECT_TRUE(PhysicsManager::IsPairIgnored(words(&s_Colliders[0]), words(&s_Colliders[1])));
    // The sides swapped do not match the query, so the order is passed on as it stands.
    EXPECT_FALSE(PhysicsManager::IsPairIgnored(words(&s_Colliders[1]), words(&s_Colliders[0])));
    // The other side has zero in both address words and so names no collider.
    EXPECT_FALSE(PhysicsManager::IsPairIgnored(words(&s_Colliders[0]), physx::PxFilterData(0, 0, 2, 0)));
    EXPECT_EQ(physx::kPxFilterSuppress,
              PhysicsSimulationFilterShader(1, words(&s_Colliders[0]), 1, words(&s_Colliders[1]), flags, nullptr, 0));
    // With no query installed, the pair that was ignored before collides again.
    SetColliderPairIgnoreQuery(nullptr);
    EXPECT_FALSE(PhysicsManager::IsPairIgnored(words(&s_Colliders[0]), words(&s_Colliders[1])));
}

TEST_F(PhysicsManagerTest, ResetRestoresGravityBounceMatrixAndSolverCountsOnly)
{
    m_Manager.m_Gravity = Vector3f(1.0f, 2.0f, 3.0f);
    m_Manager.m_BounceThreshold = 7.0f;
    m_Manager.m_SolverIterationCount = 20;
    m_Manager.m_SolverVelocityIterations = 30;
    // This flag and the contact offset get values other than their defaults, so the last two
    // checks can tell that Reset leaves them alone.
    m_Manager.m_QueriesHitTriggers = false;
    m_Manager.SetDefaultContactOffset(0.5f);
    m_Manager.IgnoreLayerCollision(1, 9, true);
    m_Manager.Reset();
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), m_Manager.m_Gravity);
    EXPECT_EQ(2.0f, m_Manager.m_BounceThreshold);
    EXPECT_EQ(6, m_Manager.m_SolverIterationCount);
    EXPECT_EQ(1, m_Manager.m_SolverVelocityIterations);
    EXPECT_FALSE(m_Manager.GetIgnoreLayerCollision(1, 9));
    EXPECT_FALSE(m_Manager.m_QueriesHitTriggers);
    EXPECT_EQ(0.5f, m_Manager.GetDefaultContactOffset());
}

TEST_F(PhysicsManagerTest, AwakeningPushesGravityAndBounceThresholdIntoTheScene)
{
    m_Manager.m_Gravity = Vector3f(0.0f, -3.0f, 1.0f);
    m_Manager.m_BounceThreshold = 4.0f;
    // The fields were written directly, and awakening is what carries them into the scene.
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(physx::PxVec3(0.0f, -3.0f, 1.0f), GetPhysicsScene()->getGravity());
    EXPECT_EQ(4.0f, GetPhysicsScene()->getBounceThresholdVelocity());
    // The reset values are pushed the same way, which also leaves the scene with its default
    // gravity for what runs next.
    m_Manager.Reset();
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(physx::PxVec3(0.0f, -9.81f, 0.0f), GetPhysicsScene()->getGravity());
}

TEST_F(PhysicsManagerTest, AnUnloadThatEmptiesTheSceneReplacesItAndOneWithAnActorStays)
{
    ASSERT_TRUE(GetEngineCallbackRegistry().sceneUnloaded.IsRegistered(&PhysicsManager::RecreateSceneAfterUnload));
    // Set without awakening, so the present scene does not have these values. They can appear in a
    // scene only when it is made from the manager's settings.
    m_Manager.m_Gravity = Vector3f(0.0f, -5.0f, 0.0f);
    m_Manager.m_BounceThreshold = 3.0f;

    physx::PxRigidStatic* remaining = GetPxPhysics()->createRigidStatic(physx::PxTransform());
    GetPhysicsScene()->addActor(*remaining);
    // Marks the present scene. If the unload replaced it, the gravity would read -5 and not -1.
    GetPhysicsScene()->setGravity(physx::PxVec3(0.0f, -1.0f, 0.0f));
    GetEngineCallbackRegistry().sceneUnloaded.Invoke(1);
    EXPECT_EQ(physx::PxVec3(0.0f, -1.0f, 0.0f), GetPhysicsScene()->getGravity());
    EXPECT_EQ(1u, GetPhysicsScene()->getNbActors(physx::kPxActorSelectStatic));

    // Releasing the actor takes it out of the scene, so the next unload finds the scene empty and
    // replaces it.
    remaining->release();
    GetEngineCallbackRegistry().sceneUnloaded.Invoke(1);
    // Still one scene, so the old one was released and not left beside the new one.
    EXPECT_EQ(1u, GetPxPhysics()->getNbScenes());
    EXPECT_EQ(physx::PxVec3(0.0f, -5.0f, 0.0f), GetPhysicsScene()->getGravity());
    EXPECT_EQ(3.0f, GetPhysicsScene()->getBounceThresholdVelocity());
    EXPECT_EQ(&m_Manager, GetPhysicsScene()->getSimulationEventCallback());
    // The built-in materials carried over to the new scene.
    EXPECT_EQ(2u, GetPxPhysics()->getNbMaterials());
    EXPECT_EQ(0.6f, GetDefaultPhysicsMaterial()->getDynamicFriction());
    // Puts the default gravity and bounce threshold back into both the manager and the new scene.
    m_Manager.Reset();
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
}

// Nothing here calls InitializeClass, so start-up must have run before this test, and tests that
// shut the kit down have to start it again.
TEST(PhysicsStartupTest, TheClassInitialiserInstallsHook373AndStartsTheKit)
{
    EXPECT_NE(nullptr, GetPlayerLoopHooks().PhysicsTimeScaleZero);
    GetPlayerLoopHooks().PhysicsTimeScaleZero();
    ASSERT_NE(nullptr, GetPxPhysics());
    ASSERT_NE(nullptr, GetPhysicsScene());
    EXPECT_NE(0u, GetPhysicsScene()->getFlags() & physx::kPxSceneEnableContinuousCollision);
    // Agrees with the manager's default, which has adaptive force off.
    EXPECT_EQ(0u, GetPhysicsScene()->getFlags() & physx::kPxSceneAdaptiveForce);
    EXPECT_FALSE(IsVisualDebuggerConnected());
}

namespace
{
// The kit's glue for a foundation of a test's own, beside the engine's.
struct KitHeapAllocator : physx::PxAllocatorCallback
{
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up to
    // 16: 24 becomes 32, and 16 stays 16.
    void* allocate(size_t size, const char*, const char*, int) override { return std::aligned_alloc(16, (size + 15) & ~size_t(15)); }
    void deallocate(void* ptr) override { std::free(ptr); }
};
// Drops whatever the kit reports to this foundation, so it adds nothing to the log that the tests
// count.
struct SilentKitErrors : physx::PxErrorCallback
{
    void reportError(physx::PxErrorCode, const char*, const char*, int) override {}
};

// Counts the entries that match both the text and the error type, so the same text logged as a
// plain message is not counted.
int CountLogged(const PhysicsLogRecorder& log, const char* message)
{
    int count = 0;
    for (const PhysicsLogEntry& entry : log.entries)
        count += entry.message == message && entry.type == kLogTypeError ? 1 : 0;
    return count;
}
}

TEST(PhysicsStartupTest, AFailedFoundationLogsAndLeavesOutWhatNeedsIt)
{
    // The engine's own foundation must go first, because the kit allows one per process and the
    // blocking one could not be made beside it.
    PhysicsManager::CleanupClass();
    EXPECT_EQ(nullptr, GetPxPhysics());
    EXPECT_EQ(nullptr, GetPlayerLoopHooks().PhysicsTimeScaleZero);

    // Another foundation holds the kit's one place.
    KitHeapAllocator allocator;
    SilentKitErrors silent;
    physx::PxFoundation* blocking = physx::PxCreateFoundation(physx::kPxPhysicsVersion, allocator, silent);
    ASSERT_NE(nullptr, blocking);
    {
        PhysicsLogRecorder log;
        PhysicsManager::InitializeClass();
        // At least one entry is required, not exactly one, so further parts of start-up may log
        // the same message.
        EXPECT_LE(1, CountLogged(log, "Couldn't load physics"));
    }
    EXPECT_EQ(nullptr, GetPxPhysics());
    EXPECT_EQ(nullptr, GetPhysicsScene());
    // Without the kit the manager keeps its settings and skips the kit's steps.
    {
        PhysicsManager manager(kMemManager, kCreateObjectDefault);
        // Without the kit the setter has no effect and the offset still reads 0.01, whereas the
        // same call with the kit running stores 0.5.
        manager.SetDefaultContactOffset(0.5f);
        EXPECT_EQ(0.01f, manager.GetDefaultContactOffset());
        manager.m_Gravity = Vector3f(1.0f, 1.0f, 1.0f);
        // Reset does nothing here either: the gravity stays at 1, 1, 1 instead of going back to
        // -9.81 on y.
        manager.Reset();
        EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), manager.m_Gravity);
        // There is no result to check for these two calls; they must return although there is no
        // scene to push to or replace.
        manager.AwakeFromLoad(kAwakeFromLoadDefault);
        PhysicsManager::RecreateSceneAfterUnload(1);
    }
    // Shutting down has to work after a start that failed. The blocking foundation is released
    // next to free the place, and only then can the start below succeed.
    PhysicsManager::CleanupClass();
    blocking->release();

    PhysicsManager::InitializeClass();
    EXPECT_NE(nullptr, GetPhysicsScene());
}

TEST(PhysicsStartupTest, ExtensionsThatCannotOpenAreLoggedAndStartUpGoesOn)
{
    PhysicsManager::CleanupClass();
    EXPECT_FALSE(physx::PxAreExtensionsOpen());
    // An earlier physics object left the extensions open.
    {
        // Declared ahead of the foundation and kept until after its release, because the
        // foundation allocates and frees through it.
        KitHeapAllocator allocator;
        SilentKitErrors silent;
        physx::PxFoundation* foundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, allocator, silent);
        ASSERT_NE(nullptr, foundation);
        physx::PxPhysics* physics = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *foundation, physx::PxTolerancesScale());
        ASSERT_NE(nullptr, physics);
        // Opened here and deliberately not closed: releasing the physics object and the foundation
        // leaves the extensions open for the engine to find.
        ASSERT_TRUE(physx::PxInitExtensions(*physics));
        // The physics object was built on the foundation, so it is released first.
        physics->release();
        foundation->release();
    }
    {
        PhysicsLogRecorder log;
        PhysicsManager::InitializeClass();
        // Exactly one message for the extensions and none for the kit itself, so this failure does
        // not count as a failed start.
        EXPECT_EQ(1, CountLogged(log, "PxInitExtensions failed!"));
        EXPECT_EQ(0, CountLogged(log, "Couldn't load physics"));
    }
    EXPECT_NE(nullptr, GetPhysicsScene());
    EXPECT_NE(nullptr, GetPxCooking());
    // The engine closes only the extensions it opened.
    PhysicsManager::CleanupClass();
    EXPECT_TRUE(physx::PxAreExtensionsOpen());
    // The test opened the extensions, so the test closes them. The next start can then open its
    // own.
    physx::PxCloseExtensions();
    {
        PhysicsLogRecorder log;
        PhysicsManager::InitializeClass();
        EXPECT_EQ(0, CountLogged(log, "PxInitExtensions failed!"));
    }
    EXPECT_TRUE(physx::PxAreExtensionsOpen());
    // This time the engine opened the extensions itself, so its shutdown closes them, unlike the
    // one above.
    PhysicsManager::CleanupClass();
    EXPECT_FALSE(physx::PxAreExtensionsOpen());
    // Leaves the kit running again for tests that expect a scene.
    PhysicsManager::InitializeClass();
}
