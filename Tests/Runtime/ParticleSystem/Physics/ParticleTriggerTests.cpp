/*
 * Drives a system's trigger module against colliders held in its slots and checks which particles
 * it lists, kills or leaves alone. Most tests place particles by hand, run the module directly and
 * read the event lists or the ages; the first test plays the system for a whole step instead, so
 * that removal, death bursts and messages take part too. Whether a particle was inside is
 * remembered in the particle arrays from one pass to the next, and the enter and exit cases rest
 * on that. A test that makes a second pass clears the list it filled first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/ParticleSystem/SubEmitterRequests.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Tests/Runtime/ParticleSystem/Physics/ParticlePhysicsTestSupport.h"

namespace
{

class ParticleTriggerTest : public ParticlePhysicsTest
{
protected:
    // A system whose trigger module watches the unit box at the origin through slot 3.
    ParticleSystem& MakeTriggerSystem(const char* name)
    {
        ParticleSystem& system = MakeSystem(name);
        // Collision is off so that the box cannot also bounce the particles the trigger is
        // watching.
        system.GetCollisionModule().m_Enabled = false;
        TriggerModule& trigger = system.GetTriggerModule();
        trigger.m_Enabled = true;
        trigger.m_CollisionShapes[3] = PPtr<Object>(m_Box->GetInstanceID());
        return system;
    }
    // Runs only the trigger module. It moves and removes nothing, so a killed particle keeps its
    // index and shows up as an agePercent of 100.
    static void Test(ParticleSystem& system)
    {
        system.GetTriggerModule().Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, kParticlePhysicsStep);
    }
    // The entries are particle indices, copied into a vector so that they compare with a literal
    // list.
    static std::vector<uint32_t> List(const ParticleSystem& system, int32_t list)
    {
        const dynamic_array<uint32_t>& events = system.GetParticles().triggerEvents[list];
        return std::vector<uint32_t>(events.begin(), events.end());
    }
    void SetUp() override
    {
        ParticlePhysicsTest::SetUp();
        m_Box = &Add<BoxCollider>(Make("box"));
    }
    BoxCollider* m_Box = nullptr;
};

// Without velocity the path of the step is a single point, so the start position alone decides the
// overlap.
const Vector3f kAtRest(0.0f, 0.0f, 0.0f);
}

TEST_F(ParticleTriggerTest, DefaultsKillInsideAtTheEndOfTheFrame)
{
    ParticleSystem& system = MakeTriggerSystem("defaults");
    ParticleMessageProbe& probe = Add<ParticleMessageProbe>(system.GetGameObject());
    // Each removed particle makes its death sub-emitter burst twice where it died.
    ParticleSystem& sparks = MakeSubEmitter(system, 4, 2);
    system.Play(false);
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(0.2f, 0.1f, 0.0f), kAtRest);
    system.SimulateNow(false, false, kParticlePhysicsStep);
    // Two of the three particles lie in the box, which reaches 0.5 from the origin, so only the
    // one at x 3 survives and ends up at index 0.
    ASSERT_EQ(system.GetParticles().GetParticleCount(), 1u);
    EXPECT_FLOAT_EQ(system.GetParticles().position[0][0], 3.0f);
    // One message covers the frame, although two particles were triggered.
    EXPECT_EQ(probe.m_Triggers, 1);
    const ParticleArrays& sparkParticles = sparks.GetParticles();
    ASSERT_EQ(sparkParticles.GetParticleCount(), 4u);
    // The order of the bursts is left open: two deaths times two sparks give four, and each must
    // sit at one of the two places.
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector3f at(sparkParticles.position[0][i], sparkParticles.position[1][i], sparkParticles.position[2][i]);
        EXPECT_TRUE(Magnitude(at) < 1e-4f || Magnitude(at - Vector3f(0.2f, 0.1f, 0.0f)) < 1e-4f) << "born where a particle died";
    }
    EXPECT_TRUE(List(system, kParticleTriggerInside).empty()) << "the lists are emptied after delivery";
}

TEST_F(ParticleTriggerTest, EnterIsReportedOnceAndEnterKillTakesEveryInsideParticle)
{
    ParticleSystem& system = MakeTriggerSystem("enter");
    TriggerModule& trigger = system.GetTriggerModule();
    // Left at its default, the inside action would kill particle 0 on the first pass.
    trigger.m_Inside = kParticleOverlapIgnore;
    trigger.m_Enter = kParticleOverlapCallback;
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    Test(system);
    EXPECT_EQ(List(system, kParticleTriggerEnter), (std::vector<uint32_t>{0}));
    // Cleared by hand, because the delivery at the end of the frame, which empties the lists, does
    // not run here.
    system.GetParticles().triggerEvents[kParticleTriggerEnter].clear();
    Test(system);
    EXPECT_TRUE(List(system, kParticleTriggerEnter).empty()) << "still inside";

    // The kill action does not ask whether the particle has just entered: particle 0 has been
    // inside since the first pass and still dies.
    trigger.m_Enter = kParticleOverlapKill;
    Test(system);
    EXPECT_EQ(system.GetParticles().agePercent[0], 100.0f) << "already inside, killed anyway";
    EXPECT_EQ(system.GetParticles().agePercent[1], 0.0f);
}

TEST_F(ParticleTriggerTest, ExitKillWithTheSlotsEmptiedKillsThoseThatWereInsideOnce)
{
    ParticleSystem& system = MakeTriggerSystem("exit");
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_Inside = kParticleOverlapIgnore;
    trigger.m_Exit = kParticleOverlapKill;
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    Test(system);
    // The first pass only records that particle 0 is inside; nothing has left yet.
    EXPECT_EQ(system.GetParticles().agePercent[0], 0.0f);
    // With no collider left nothing can be inside, so particle 0 counts as having left, while
    // particle 1 never was inside and has nothing to leave.
    for (PPtr<Object>& slot : trigger.m_CollisionShapes)
        slot = PPtr<Object>();
    Test(system);
    EXPECT_EQ(system.GetParticles().agePercent[0], 100.0f);
    EXPECT_EQ(system.GetParticles().agePercent[1], 0.0f);
    // Revived by hand: if its inside bit were still set, the next pass would take it for leaving
    // again and kill it.
    system.GetParticles().agePercent[0] = 0.0f;
    Test(system);
    EXPECT_EQ(system.GetParticles().agePercent[0], 0.0f) << "the bits were cleared";
}

TEST_F(ParticleTriggerTest, OutsideKillWithoutCollidersKillsNothing)
{
    ParticleSystem& system = MakeTriggerSystem("outside");
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_Inside = kParticleOverlapIgnore;
    trigger.m_Outside = kParticleOverlapKill;
    // Empties the slot that MakeTriggerSystem filled. With no collider at all, being outside has
    // no meaning and the kill must not apply.
    trigger.m_CollisionShapes[3] = PPtr<Object>();
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    Test(system);
    EXPECT_EQ(system.GetParticles().agePercent[0], 0.0f);
    trigger.m_CollisionShapes[3] = PPtr<Object>(m_Box->GetInstanceID());
    Test(system);
    EXPECT_EQ(system.GetParticles().agePercent[0], 100.0f) << "with the collider it is outside";
}

TEST_F(ParticleTriggerTest, AThinColliderCrossedInOneStepCountsAsInside)
{
    // The box now spans only y -0.01 to 0.01, so neither end of the particle's path lies in it and
    // a test of the end point alone would miss the crossing.
    m_Box->SetSize(Vector3f(1.0f, 0.02f, 1.0f));
    ParticleSystem& system = MakeTriggerSystem("thin");
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_Inside = kParticleOverlapCallback;
    trigger.m_Outside = kParticleOverlapCallback;
    // Moved from y 0.3 to -0.3 in the step; the other stays above.
    AddParticle(system, Vector3f(0.0f, -0.3f, 0.0f), Vector3f(0.0f, -30.0f, 0.0f));
    AddParticle(system, Vector3f(0.0f, 0.5f, 0.0f), kAtRest);
    Test(system);
    EXPECT_EQ(List(system, kParticleTriggerInside), (std::vector<uint32_t>{0}));
    EXPECT_EQ(List(system, kParticleTriggerOutside), (std::vector<uint32_t>{1}));
}

TEST_F(ParticleTriggerTest, AParticleMovedIntoAFreedSlotKeepsItsOwnInsideState)
{
    ParticleSystem& system = MakeTriggerSystem("moved");
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_Inside = kParticleOverlapIgnore;
    trigger.m_Enter = kParticleOverlapCallback;
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(0.0f, 0.0f, 0.0f), kAtRest);
    Test(system);
    EXPECT_EQ(List(system, kParticleTriggerEnter), (std::vector<uint32_t>{1}));
    system.GetParticles().triggerEvents[kParticleTriggerEnter].clear();
    size_t count = system.GetParticles().GetParticleCount();
    // The last particle moves into slot 0 and the count drops from 2 to 1. If its inside bit did
    // not move along, the next pass would report it as entering a second time.
    KillParticle(system.GetSettings(), system.GetState(), system.GetParticles(), 0, count);
    system.GetParticles().Resize(count);
    Test(system);
    EXPECT_TRUE(List(system, kParticleTriggerEnter).empty()) << "the inside particle moved with its bit";
}

TEST_F(ParticleTriggerTest, A2DColliderHoldsParticles)
{
    GameObject& flat = Make("flat");
    Add<BoxCollider2D>(flat).SetSize(Vector2f(1.0f, 1.0f));
    GetPhysics2DManagerInstance()->FixedUpdate(0.02f);
    ParticleSystem& system = MakeTriggerSystem("flat");
    TriggerModule& trigger = system.GetTriggerModule();
    // The 3D box must go, since it would hold the particle at (0.1, 0.1, 0) as well and hide a 2D
    // query that finds nothing.
    trigger.m_CollisionShapes[3] = PPtr<Object>();
    // The slot names the object's transform rather than the collider, so the module has to find
    // the 2D collider through it.
    trigger.m_CollisionShapes[0] = PPtr<Object>(flat.GetTransform<Transform>()->GetInstanceID());
    trigger.m_Inside = kParticleOverlapCallback;
    AddParticle(system, Vector3f(0.1f, 0.1f, 0.0f), kAtRest);
    AddParticle(system, Vector3f(3.0f, 0.0f, 0.0f), kAtRest);
    Test(system);
    EXPECT_EQ(List(system, kParticleTriggerInside), (std::vector<uint32_t>{0}));
}
