/*
 * Sets up what the particle physics tests run on. A global environment registers the classes and
 * owns the 2D physics manager for the whole run, while the test fixture puts its own 3D manager
 * and 2D settings in their slots for a single test. Tests place particles by hand in systems that
 * do not emit, and a probe component records the collision and trigger messages, destroying a
 * chosen object on request. Both teardowns depend on their order, since objects must go before the
 * managers and classes they use.
 */
#include "Tests/Runtime/ParticleSystem/Physics/ParticlePhysicsTestSupport.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/ParticleSystem/ParticleArraysForTests.h"

namespace
{
void DestroyAsAsked(ParticleMessageProbe& probe)
{
    // The object is looked up by instance ID, so an ID of 0 or of an object that is already gone
    // finds nothing and is skipped.
    if (Object* object = Object::IDToPointer(probe.m_DestroyOnMessage))
        DestroyObjectHighLevel(object);
    probe.m_DestroyOnMessage = 0;
}

void ProbeCollision(Object& receiver, int32_t, MessageData& data)
{
    ParticleMessageProbe& probe = static_cast<ParticleMessageProbe&>(receiver);
    // Recorded before the destruction below. The list holds plain pointers and does not keep the
    // game objects alive.
    probe.m_Collisions.push_back(static_cast<GameObject*>(data.data.pointer));
    DestroyAsAsked(probe);
}

void ProbeTrigger(Object& receiver, int32_t, MessageData&)
{
    ParticleMessageProbe& probe = static_cast<ParticleMessageProbe&>(receiver);
    ++probe.m_Triggers;
    DestroyAsAsked(probe);
}

void InitializeParticleMessageProbeClass()
{
    // Registering under the probe's own class ID is what makes the static_cast in both handlers
    // valid.
    RegisterMessageHandler(ParticleMessageProbe::kClassID, kOnParticleCollision, &ProbeCollision, 0);
    RegisterMessageHandler(ParticleMessageProbe::kClassID, kOnParticleTrigger, &ProbeTrigger, 0);
}

class ParticlePhysicsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        BringUpClasses([] {
            InvokeTransformClassRegistrations();
            InvokeMeshClassRegistrations();
            InvokePhysicsClassRegistrations();
            InvokePhysics2DClassRegistrations();
            InvokeParticleSystemClassRegistrations();
            RegisterParticleSystemModule();
            // The probe is registered in the same callback as the engine's classes, so it is known
            // by the time classes are brought up.
            ParticleMessageProbe::StaticRegisterClassID();
        });
        RegisterCoreTransferFunctions();
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
    }
    void TearDown() override
    {
        // The pointer is fetched before the slot is cleared, as it could not be reached
        // afterwards. The memory label of the delete must match the one used in SetUp.
        Physics2DManager* manager = GetPhysics2DManagerInstance();
        SetPhysics2DManager(nullptr);
        VORNA_DELETE(manager, kMemPhysics);
        UnregisterCoreTransferFunctions();
        CleanupAllClasses();
    }
};

// The initializer runs before main, which registers the environment in time for the test run.
// GoogleTest takes ownership and deletes it, so nothing here may.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ParticlePhysicsEnvironment);
}

IMPLEMENT_OBJECT_CLASS(ParticleMessageProbe, &InitializeParticleMessageProbeClass, nullptr, nullptr)

void ParticlePhysicsTest::SetUp()
{
    // Both are members of the fixture, so every test starts with a new 3D manager and new 2D
    // settings.
    SetManagerInContext(kPhysicsManagerSlot, &m_Manager);
    SetManagerInContext(kPhysics2DSettingsSlot, &m_Settings2D);
    m_Settings2D.AwakeFromLoad(kAwakeFromLoadDefault);
}

void ParticlePhysicsTest::TearDown()
{
    // Outstanding particle work is synced first, because it may still use the systems destroyed on
    // the next line.
    ParticlesModule::SyncAll(true);
    m_Objects.DestroyLiving();
    // The 2D manager outlives the test, so it takes one step with the objects gone while this
    // test's settings are still in their slot.
    GetPhysics2DManagerInstance()->FixedUpdate(0.02f);
    // The slots point at members of this fixture and would dangle once it is destroyed.
    SetManagerInContext(kPhysics2DSettingsSlot, nullptr);
    SetManagerInContext(kPhysicsManagerSlot, nullptr);
}

ParticleSystem& ParticlePhysicsTest::MakeSystem(const char* name)
{
    ParticleSystem& system = Add<ParticleSystem>(Make(name));
    system.GetSettings().moveWithTransform = false;
    // With automatic seeding off, a test gives the same random results on every run.
    system.GetSettings().autoRandomSeed = false;
    system.GetEmissionModule().m_Enabled = false;
    system.GetCollisionModule().m_Enabled = true;
    system.GetCollisionModule().m_Type = kParticleCollisionWorld;
    // The two matrices must stay inverses of each other; identity for both makes local and world
    // positions the same.
    system.GetState().localToWorld.SetIdentity();
    system.GetState().worldToLocal.SetIdentity();
    return system;
}

// Starts from MakeSystem and switches the collision module off again, so the emitted particles do
// not collide themselves. The slot must be a valid index into m_SubEmitters.
ParticleSystem& ParticlePhysicsTest::MakeSubEmitter(ParticleSystem& parent, int32_t slot, int32_t burst)
{
    ParticleSystem& sub = MakeSystem("sub-emitter");
    sub.GetCollisionModule().m_Enabled = false;
    sub.GetShapeModule().m_Enabled = false;
    EmissionModule& emission = sub.GetEmissionModule();
    emission.m_BurstCount = 1;
    // Equal minimum and maximum make the burst size exact, so tests can count the particles.
    emission.m_BurstMinCount[0] = emission.m_BurstMaxCount[0] = burst;
    parent.GetSubModule().m_Enabled = true;
    // The parent refers to the sub-emitter by instance ID, not by pointer.
    parent.GetSubModule().m_SubEmitters[slot] = PPtr<Object>(sub.GetInstanceID());
    return sub;
}

size_t ParticlePhysicsTest::AddParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity)
{
    return AddParticleForTests(system.GetParticles(), position, velocity, 0.5f);
}

// Returns the stored velocity alone, without any animated velocity.
Vector3f ParticlePhysicsTest::Velocity(const ParticleSystem& system, size_t i)
{
    const ParticleArrays& particles = system.GetParticles();
    return Vector3f(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]);
}
