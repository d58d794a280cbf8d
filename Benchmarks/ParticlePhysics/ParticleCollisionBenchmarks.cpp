// Particle collision at Medium quality, 5,000 particles falling onto 100 static boxes, against
// raw btCollisionWorld::convexSweepTest of the same spheres over the same casts; the trigger test
// of 5,000 particles against six boxes against the same sweeps issued directly. "speedup" is
// baseline time over the engine's time.
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Both scenes take their particle count, step, radius and fall from these constants, which keeps
// the engine's work and the raw sweeps comparable.
constexpr int kParticles = 5000;
constexpr float kDt = 0.02f;
constexpr float kRadius = 0.1f;
// Medium casts reach four voxels ahead.
constexpr float kCastLength = 4.0f * 0.5f;

// The function-local static runs the setup on the first call only, since each scene calls this and
// a benchmark function may be entered several times. Classes are registered before they are
// started, and the physics manager is created last, once its class is ready.
void BringUpParticlePhysicsBench()
{
    static const bool s_Ready = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokePhysicsClassRegistrations();
        InvokeParticleSystemClassRegistrations();
        StartRegisteredClassesForTests();
        SetManagerInContext(kPhysicsManagerSlot, new PhysicsManager(kMemManager, kCreateObjectDefault));
        return true;
    }();
    (void)s_Ready;
}

// Lays the boxes out row by row on a grid with centres 2 apart. With side 10, box 23 is in column
// 3 of row 2, at (6, 0, 4).
Vector3f BoxCentre(int i, int side)
{
    return Vector3f(float(i % side) * 2.0f, 0.0f, float(i / side) * 2.0f);
}

// Particles spread over the boxes, 0.5 above their tops, falling.
Vector3f ParticleStart(int i, int side)
{
    // A grid of 71 columns, enough for 5,000 particles in 71 rows, the last one partly filled. It
    // is scaled to the width of the boxes' grid: with side 10 the spacing is 20 / 71, about 0.28,
    // so particle 72 starts near (0.28, 1, 0.28). Some particles are above boxes and others above
    // the gaps.
    return Vector3f(float(i % 71) * 2.0f * float(side) / 71.0f, 1.0f, float(i / 71) * 2.0f * float(side) / 71.0f);
}

// At 5 units a second a step of 0.02 covers 0.1.
const Vector3f kFall(0.0f, -5.0f, 0.0f);

// The boxes as game objects with colliders, and a world-space system holding the particles.
class EngineScene
{
public:
    // The first call brings up the classes and the manager, without which no object could be
    // created. The same side must be given to Reset() later, or the particles would no longer be
    // spread over these boxes.
    EngineScene(int boxes, int side)
    {
        BringUpParticlePhysicsBench();
        for (int i = 0; i < boxes; ++i)
        {
            GameObject* box = CreateGameObject("box");
            box->GetTransform<Transform>()->SetPosition(BoxCentre(i, side));
            m_Colliders.push_back(static_cast<BoxCollider*>(AddComponentByClassID(*box, BoxCollider::kClassID)));
            m_Objects.push_back(box);
        }
        GameObject* owner = CreateGameObject("particles");
        m_Objects.push_back(owner);
        m_System = static_cast<ParticleSystem*>(AddComponentByClassID(*owner, ParticleSystem::kClassID));
        // With the system in world space and both matrices set to identity, the particle positions
        // written by Reset() are world positions, directly comparable with the raw scene's.
        m_System->GetSettings().moveWithTransform = false;
        // The particles are placed by hand, so emission is off and the count stays at 5,000.
        m_System->GetEmissionModule().m_Enabled = false;
        m_System->GetState().localToWorld.SetIdentity();
        m_System->GetState().worldToLocal.SetIdentity();
        ParticleArrays& particles = m_System->GetParticles();
        // The arrays must have their full length before the loop below and Reset() write to them
        // by index.
        particles.Reserve(kParticles);
        particles.Resize(kParticles);
        for (int i = 0; i < kParticles; ++i)
        {
            // Size is a diameter: 0.2 here matches the raw scene's sphere of radius 0.1. Size, age
            // and lifetime are written only once, as Reset() restores just position and velocity.
            particles.size[0][i] = 2.0f * kRadius;
            particles.agePercent[i] = 0.0f;
            particles.invStartLifetime[i] = 0.5f;
        }
        Reset(side);
    }
    ~EngineScene()
    {
        // Destroyed in reverse order, so the particle system, added last, goes before the
        // colliders it may refer to.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectHighLevel(*it);
    }
    // Puts every particle back at its start. A collision update changes positions and velocities,
    // so without this the second pass would measure a different scene.
    void Reset(int side)
    {
        ParticleArrays& particles = m_System->GetParticles();
        for (int i = 0; i < kParticles; ++i)
        {
            const Vector3f p = ParticleStart(i, side);
            for (int axis = 0; axis < 3; ++axis)
            {
                // The arrays are split by axis, while the vector is read as three floats side by
                // side: axis 0, 1 and 2 give x, y and z.
                particles.position[axis][i] = (&p.x)[axis];
                particles.velocity[axis][i] = (&kFall.x)[axis];
                particles.animatedVelocity[axis][i] = 0.0f;
            }
        }
    }
    ParticleSystem& System() { return *m_System; }
    const std::vector<BoxCollider*>& Colliders() const { return m_Colliders; }

private:
    std::vector<GameObject*> m_Objects;
    std::vector<BoxCollider*> m_Colliders;
    ParticleSystem* m_System = nullptr;
};

// The same boxes in a plain Bullet collision world.
class RawScene
{
public:
    // The world is given pointers to the dispatcher, broadphase and configuration, which are
    // declared before it and therefore constructed first and destroyed last. The half extents of
    // 0.5 make boxes one unit wide, with their tops at y = 0.5.
    RawScene(int boxes, int side) : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Configuration), m_Box(btVector3(0.5f, 0.5f, 0.5f))
    {
        // Sized once before the loop because the world keeps the address of each object; growing
        // the vector afterwards would move them.
        m_Objects.resize(size_t(boxes));
        for (int i = 0; i < boxes; ++i)
        {
            const Vector3f c = BoxCentre(i, side);
            m_Objects[size_t(i)].setCollisionShape(&m_Box);
            m_Objects[size_t(i)].setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
            m_World.addCollisionObject(&m_Objects[size_t(i)]);
        }
        m_World.updateAabbs();
    }
    ~RawScene()
    {
        // The objects are declared last and so destroyed first, which is why they must leave the
        // world while both still exist.
        for (btCollisionObject& object : m_Objects)
            m_World.removeCollisionObject(&object);
    }
    // One sphere cast per particle over the length given; the number of hits.
    int Sweep(int side, float length)
    {
        int hits = 0;
        for (int i = 0; i < kParticles; ++i)
        {
            const Vector3f p = ParticleStart(i, side);
            // The cast starts one step behind the particle, at y = 1 + 5 * 0.02 = 1.1. Over a
            // length of 2 it ends at -0.9, and a sphere above a box touches it when its centre
            // reaches 0.5 + 0.1 = 0.6.
            const btVector3 from(p.x - kFall.x * kDt, p.y - kFall.y * kDt, p.z - kFall.z * kDt);
            const btVector3 to = from + btVector3(0.0f, -1.0f, 0.0f) * length;
            // A new result for each cast, because it keeps the closest hit so far and would cut
            // the next cast short.
            btCollisionWorld::ClosestConvexResultCallback result(from, to);
            m_World.convexSweepTest(&m_Sphere, btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                    result);
            // The count gives the caller a value to hold on to, so the sweeps cannot be optimized
            // away.
            hits += result.hasHit() ? 1 : 0;
        }
        return hits;
    }

private:
    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btCollisionWorld m_World;
    btBoxShape m_Box;
    btSphereShape m_Sphere{kRadius};
    std::vector<btCollisionObject> m_Objects;
};

void BM_ParticleCollisionMediumAgainstRawSweeps(benchmark::State& state)
{
    const int side = 10;
    EngineScene engine(side * side, side);
    RawScene raw(side * side, side);
    ParticleSystem& system = engine.System();
    CollisionModule& collision = system.GetCollisionModule();
    collision.m_Enabled = true;
    collision.m_Type = kParticleCollisionWorld;
    // Medium quality, the setting that kCastLength is matched to.
    collision.m_Quality = 1;
    // A speed is never negative, so no particle falls below this limit and is killed for being
    // slow.
    collision.m_MinKillSpeed = -1.0f;
    const auto measured = [&] {
        // The reset is inside the timed code, so the engine's time includes writing the particles
        // back.
        engine.Reset(side);
        // Set again before each update so that every pass starts at the first particle with a
        // budget of one query per particle, whatever the last pass used.
        system.GetState().collisionQueryStart = 0;
        system.GetState().collisionQueryBudget = kParticles;
        collision.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, kDt);
    };
    const auto baseline = [&] { benchmark::DoNotOptimize(raw.Sweep(side, kCastLength)); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 5);
}
BENCHMARK(BM_ParticleCollisionMediumAgainstRawSweeps)->Unit(benchmark::kMillisecond);

void BM_ParticleTriggerAgainstRawSweeps(benchmark::State& state)
{
    // Six boxes on a side of 3 make two rows; the last one is at (4, 0, 2).
    const int side = 3;
    EngineScene engine(6, side);
    RawScene raw(6, side);
    ParticleSystem& system = engine.System();
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.m_Enabled = true;
    trigger.m_Inside = kParticleOverlapCallback;
    // Shapes are referred to by instance ID, one slot per collider, so slots 0 to 5 are filled in
    // the order in which the boxes were created.
    for (size_t i = 0; i < engine.Colliders().size(); ++i)
        trigger.m_CollisionShapes[i] = PPtr<Object>(engine.Colliders()[i]->GetInstanceID());
    // There is no reset here, unlike in the collision benchmark: each pass works on the particles
    // as the constructor or the previous pass left them.
    const auto measured = [&] { trigger.Update(system.GetSettings(), system.GetState(), system.GetParticles(), 0, kDt); };
    // The sweep covers one step of the fall, 0.02 * 5 = 0.1, from y = 1.1 to the particle's
    // position at 1.
    const auto baseline = [&] { benchmark::DoNotOptimize(raw.Sweep(side, kDt * 5.0f)); };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 5);
}
BENCHMARK(BM_ParticleTriggerAgainstRawSweeps)->Unit(benchmark::kMillisecond);
}
