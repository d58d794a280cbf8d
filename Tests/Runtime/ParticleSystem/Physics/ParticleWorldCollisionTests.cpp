#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleMessages.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/ParticleSystem/Physics/ParticlePhysicsTestSupport.h"

namespace
{

// A step of the system's collision module with the budget the frame would give it.
void Collide(ParticleSystem& system, int64_t budget)
{
    system.GetState().collisionQueryBudget = budget;
    system.GetCollisionModule().Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, kParticlePhysicsStep);
}
}

TEST_F(ParticlePhysicsTest, FallingParticlesBounceOffABoxAtEveryQuality)
{
    struct Row
    {
        const char* name;
        int32_t quality;
        float y;
        float velocityY;
        float velocityYAfter;
    };
    // The unit box's top is at 0.5; the particle moves 0.1 per step with radius 0.1. At Medium
    // and Low the cast reaches 2 ahead: a top met beyond this step's path is left alone. An
    // exact (High) answer applies whichever way the particle moves, so one rising inside the
    // box is turned back; a cached answer (Medium) only applies to a particle moving into it.
    const Row rows[] = {
        {"High, reaching the top", 0, 0.55f, -5.0f, 5.0f},
        {"Medium, reaching the top", 1, 0.55f, -5.0f, 5.0f},
        {"Low, reaching the top", 2, 0.55f, -5.0f, 5.0f},
        {"Medium, top beyond the path", 1, 1.5f, -5.0f, -5.0f},
        {"High, top beyond the path", 0, 1.5f, -5.0f, -5.0f},
        {"High, rising inside", 0, 0.4f, 5.0f, -5.0f},
        {"Medium, rising inside", 1, 0.4f, 5.0f, 5.0f},
    };
    Add<BoxCollider>(Make("box"));
    for (const Row& row : rows)
    {
        ParticleSystem& system = MakeSystem(row.name);
        system.GetCollisionModule().m_Quality = row.quality;
        AddParticle(system, Vector3f(0.0f, row.y, 0.0f), Vector3f(0.0f, row.velocityY, 0.0f));
        Collide(system, 1);
        const Vector3f velocity = Velocity(system, 0);
        EXPECT_NEAR(velocity.y, row.velocityYAfter, 1e-4f) << row.name;
        EXPECT_NEAR(velocity.x, 0.0f, 1e-4f) << row.name;
    }
}

TEST_F(ParticlePhysicsTest, TheBudgetWindowQueriesAndTheCacheAnswersTheRest)
{
    Add<BoxCollider>(Make("box"));
    ParticleSystem& system = MakeSystem("cached");
    system.GetCollisionModule().m_Quality = 1;
    // Two particles in one cell falling alike: only the first is queried, the second is
    // answered by the plane the first put into the cache.
    AddParticle(system, Vector3f(0.0f, 0.55f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
    AddParticle(system, Vector3f(0.05f, 0.55f, 0.05f), Vector3f(0.0f, -5.0f, 0.0f));
    Collide(system, 1);
    EXPECT_NEAR(Velocity(system, 0).y, 5.0f, 1e-4f);
    EXPECT_NEAR(Velocity(system, 1).y, 5.0f, 1e-4f);
    EXPECT_EQ(system.GetState().collisionQueryStart, 1u);
    EXPECT_EQ(system.GetState().collisionQueryBudget, 0);
    EXPECT_EQ(system.GetCollisionModule().m_WorldCache.GetCount(), 1u);
}

TEST_F(ParticlePhysicsTest, ABounceMakesTheCollisionSubEmitterBurstWhereTheParticleLeaves)
{
    Add<BoxCollider>(Make("box"));
    ParticleSystem& system = MakeSystem("bouncing");
    ParticleSystem& sparks = MakeSubEmitter(system, 3, 3);
    sparks.GetInitialModule().m_StartSpeed.SetScalar(1.0f);
    system.Play(false);
    // Integrated from 0.55 to 0.45, it meets the top at 0.6 and is mirrored back up to 0.65.
    AddParticle(system, Vector3f(0.0f, 0.55f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
    system.SimulateNow(false, false, kParticlePhysicsStep);
    ASSERT_EQ(system.GetParticles().GetParticleCount(), 1u);
    EXPECT_NEAR(Velocity(system, 0).y, 5.0f, 1e-4f);
    const ParticleArrays& particles = sparks.GetParticles();
    ASSERT_EQ(particles.GetParticleCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(particles.position[1][i], 0.65f, 1e-4f) << i;
        EXPECT_NEAR(particles.velocity[1][i], 1.0f, 1e-4f) << "sent along the bounce";
    }
}

TEST_F(ParticlePhysicsTest, ParticlesBounceOffA2DBox)
{
    BoxCollider2D& box = Add<BoxCollider2D>(Make("box2d"));
    box.SetSize(Vector2f(1.0f, 1.0f));
    GetPhysics2DManagerInstance()->FixedUpdate(0.02f);
    ParticleSystem& system = MakeSystem("flat");
    system.GetCollisionModule().m_CollisionMode = kParticleCollision2D;
    system.GetCollisionModule().m_CollisionMessages = true;
    AddParticle(system, Vector3f(0.0f, 0.58f, 0.0f), Vector3f(1.0f, -5.0f, 0.0f));
    Collide(system, 1);
    const Vector3f velocity = Velocity(system, 0);
    EXPECT_NEAR(velocity.x, 1.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 5.0f, 1e-4f);
    ASSERT_EQ(system.GetParticles().collisionEvents.size(), 1u);
    EXPECT_EQ(system.GetParticles().collisionEvents[0].colliderID, box.GetInstanceID());
}

TEST_F(ParticlePhysicsTest, ThreeHitsOnOneColliderGiveOneMessageEachSide)
{
    GameObject& boxObject = Make("box");
    Add<BoxCollider>(boxObject);
    ParticleMessageProbe& boxProbe = Add<ParticleMessageProbe>(boxObject);
    ParticleSystem& system = MakeSystem("messages");
    ParticleMessageProbe& systemProbe = Add<ParticleMessageProbe>(system.GetGameObject());
    system.GetCollisionModule().m_CollisionMessages = true;
    for (float x : {-0.2f, 0.0f, 0.2f})
        AddParticle(system, Vector3f(x, 0.55f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
    Collide(system, 3);
    ASSERT_EQ(system.GetParticles().collisionEvents.size(), 3u);
    system.FinishUpdate();
    EXPECT_EQ(systemProbe.m_Collisions, (std::vector<GameObject*>{&boxObject}));
    EXPECT_EQ(boxProbe.m_Collisions, (std::vector<GameObject*>{&system.GetGameObject()}));
}

TEST_F(ParticlePhysicsTest, MessagesFollowTheSortedOtherIDsAndSkipDeadOnes)
{
    ParticleSystem& system = MakeSystem("sorted");
    ParticleMessageProbe& probe = Add<ParticleMessageProbe>(system.GetGameObject());
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    Transform& a = *first.GetTransform<Transform>();
    Transform& b = *second.GetTransform<Transform>();
    const bool firstIsLower = a.GetInstanceID() < b.GetInstanceID();
    dynamic_array<ParticleCollisionEvent>& events = system.GetParticles().collisionEvents;
    const int32_t high = firstIsLower ? b.GetInstanceID() : a.GetInstanceID();
    const int32_t low = firstIsLower ? a.GetInstanceID() : b.GetInstanceID();
    // (high, low, high) and an ID of no live object, as the job leaves them sorted.
    for (int32_t id : {high, 987654321, low, high})
        events.push_back(ParticleCollisionEvent{Vector3f(), Vector3f(), Vector3f(), 1, id});
    SortCollisionEvents(events);
    system.GetParticles().SetUsesCollisionEvents(true);
    system.GetCollisionModule().m_CollisionMessages = true;
    system.FinishUpdate();
    GameObject* lowObject = firstIsLower ? &first : &second;
    GameObject* highObject = firstIsLower ? &second : &first;
    EXPECT_EQ(probe.m_Collisions, (std::vector<GameObject*>{lowObject, highObject}));
}

TEST_F(ParticlePhysicsTest, TwoSystemsQueryOneWorldFromConcurrentJobs)
{
    MainJobSystemForTests jobs;
    jobs.Acquire();
    Add<BoxCollider>(Make("box"));
    Add<BoxCollider2D>(Make("box2d")).SetSize(Vector2f(1.0f, 1.0f));
    GetPhysics2DManagerInstance()->FixedUpdate(0.02f);
    // The 3D world takes concurrent readers; the 2D queries take turns.
    for (int32_t mode : {kParticleCollision3D, kParticleCollision2D})
    {
        ParticleSystem* systems[] = {&MakeSystem("left"), &MakeSystem("right")};
        for (ParticleSystem* system : systems)
        {
            system->GetCollisionModule().m_CollisionMode = mode;
            system->Play(false);
            for (int i = 0; i < 64; ++i)
                AddParticle(*system, Vector3f(-0.4f + 0.0125f * float(i), 0.65f, 0.0f), Vector3f(0.0f, -5.0f, 0.0f));
        }
        ParticleSystem::BeginUpdateAllWithDelta(kParticlePhysicsStep);
        ParticleSystem::EndUpdateAll();
        for (ParticleSystem* system : systems)
        {
            ASSERT_EQ(system->GetParticles().GetParticleCount(), 64u) << mode;
            for (size_t i = 0; i < 64; ++i)
                EXPECT_GT(Velocity(*system, i).y, 0.0f) << mode << " " << i;
            system->GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
        }
    }
    jobs.Release();
}


// A script may DestroyImmediate a particle system from the messages of the frame's end: the
// frame's finish must then touch nothing of it (the sanitizer tree proves it), and the systems
// after it in the update list still finish.
TEST_F(ParticlePhysicsTest, ASystemDestroyedFromItsOwnMessagesIsNotTouchedAgainAndTheOthersFinish)
{
    MainJobSystemForTests jobs;
    jobs.Acquire();
    struct Case
    {
        const char* name;
        bool trigger;
        // Destroyed by the probe on the box rather than the one on the system's object.
        bool fromTheBox;
        // The first system destroys the second one instead of itself.
        bool destroysTheOther;
    };
    const Case cases[] = {
        {"collision, own object", false, false, false},
        {"collision, the box", false, true, false},
        {"collision, the other system", false, false, true},
        {"trigger, own object", true, false, false},
    };
    for (const Case& c : cases)
    {
        GameObject& boxObject = Make("box");
        BoxCollider& box = Add<BoxCollider>(boxObject);
        ParticleMessageProbe& boxProbe = Add<ParticleMessageProbe>(boxObject);
        ParticleSystem* systems[] = {&MakeSystem("first"), &MakeSystem("second")};
        ParticleMessageProbe* probes[2] = {};
        int32_t ids[2] = {};
        for (int i = 0; i < 2; ++i)
        {
            ParticleSystem& system = *systems[i];
            ids[i] = system.GetInstanceID();
            probes[i] = &Add<ParticleMessageProbe>(system.GetGameObject());
            system.GetCollisionModule().m_CollisionMessages = true;
            if (c.trigger)
            {
                system.GetCollisionModule().m_Enabled = false;
                system.GetTriggerModule().m_Enabled = true;
                system.GetTriggerModule().m_CollisionShapes[3] = PPtr<Object>(box.GetInstanceID());
            }
            system.Play(false);
            // Many particles, so that the frame runs them in jobs and finishes them together.
            for (int p = 0; p < 400; ++p)
                AddParticle(system, Vector3f(-0.4f + 0.002f * float(p), c.trigger ? 0.0f : 0.65f, 0.0f),
                            Vector3f(0.0f, c.trigger ? 0.0f : -5.0f, 0.0f));
        }
        const int32_t doomed = c.destroysTheOther ? ids[1] : ids[0];
        (c.fromTheBox ? boxProbe : *probes[0]).m_DestroyOnMessage = doomed;
        ParticleSystem::BeginUpdateAllWithDelta(kParticlePhysicsStep);
        ParticleSystem::EndUpdateAll();

        EXPECT_EQ(Object::IDToPointer(doomed), nullptr) << c.name;
        const int survivor = doomed == ids[0] ? 1 : 0;
        ParticleSystem& kept = *systems[survivor];
        ASSERT_EQ(Object::IDToPointer(ids[survivor]), &kept) << c.name;
        if (c.trigger)
        {
            EXPECT_EQ(probes[survivor]->m_Triggers, 1) << c.name;
            EXPECT_EQ(kept.GetParticles().GetParticleCount(), 0u) << c.name << ": the trigger's kills were removed";
        }
        else
            EXPECT_EQ(probes[survivor]->m_Collisions, (std::vector<GameObject*>{&boxObject})) << c.name;
        kept.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
        ParticlesModule::SyncAll(true);
        m_Objects.DestroyLiving();
    }
    jobs.Release();
}
