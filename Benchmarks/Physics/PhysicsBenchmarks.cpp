// Resting boxes on a ground stepped through the physics kit layer (simulate, fetch, the pair
// comparison and contact reports) against a raw Bullet world stepping the same boxes, in the
// same run. The "speedup" counter is the raw time over the layer's time for one step.
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"

namespace
{
constexpr float kBenchStep = 1.0f / 60.0f;
constexpr int kBenchSettleSteps = 240;

// Boxes in a square grid, a box's width apart, resting on the ground.
physx::PxVec3 BenchBoxPosition(int index, int count)
{
    int side = 1;
    while (side * side < count)
        ++side;
    return physx::PxVec3(float(index % side) * 2.0f, 0.5f, float(index / side) * 2.0f);
}

physx::PxFilterFlags BenchReportingShader(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes,
                                          physx::PxFilterData, physx::PxPairFlags& flags, const void*, physx::PxU32)
{
    flags = physx::kPxPairSolveContact | physx::kPxPairDetectDiscreteContact | physx::kPxPairTouchEvents |
            physx::kPxPairNotifyContactPoints;
    return physx::kPxFilterDefault;
}

class BenchCountingReports : public physx::PxSimulationEventCallback
{
public:
    void onContact(const physx::PxContactPairHeader&, const physx::PxContactPair* pairs, physx::PxU32 count) override
    {
        for (physx::PxU32 i = 0; i < count; ++i)
            points += pairs[i].extractContacts(buffer, physx::PxContactPair::kMaxPoints);
    }
    physx::PxContactPairPoint buffer[physx::PxContactPair::kMaxPoints];
    uint64_t points = 0;
};

class LayerBoxes
{
public:
    explicit LayerBoxes(int count)
    {
        m_Foundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, m_Allocator, m_Errors);
        m_Physics = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *m_Foundation, physx::PxTolerancesScale());
        physx::PxMaterial* material = m_Physics->createMaterial(0.6f, 0.6f, 0.0f);
        physx::PxSceneDesc desc(m_Physics->getTolerancesScale());
        desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
        desc.filterShader = &BenchReportingShader;
        desc.cpuDispatcher = &m_Dispatcher;
        desc.simulationEventCallback = &m_Reports;
        m_Scene = m_Physics->createScene(desc);
        physx::PxRigidStatic* ground = m_Physics->createRigidStatic(physx::PxTransform(physx::PxVec3(0.0f, -0.5f, 0.0f)));
        ground->createShape(physx::PxBoxGeometry(physx::PxVec3(500.0f, 0.5f, 500.0f)), *material);
        m_Scene->addActor(*ground);
        for (int i = 0; i < count; ++i)
        {
            physx::PxRigidDynamic* box = m_Physics->createRigidDynamic(physx::PxTransform(BenchBoxPosition(i, count)));
            box->createShape(physx::PxBoxGeometry(physx::PxVec3(0.5f, 0.5f, 0.5f)), *material);
            m_Scene->addActor(*box);
        }
    }
    ~LayerBoxes()
    {
        m_Physics->release();
        m_Foundation->release();
    }
    void Step()
    {
        m_Scene->simulate(kBenchStep);
        m_Scene->fetchResults(true);
    }
    uint64_t Points() const { return m_Reports.points; }

private:
    NovodexAllocator m_Allocator;
    ErrorStream m_Errors;
    PhysxJobDispatcher m_Dispatcher;
    BenchCountingReports m_Reports;
    physx::PxFoundation* m_Foundation;
    physx::PxPhysics* m_Physics;
    physx::PxScene* m_Scene;
};

// The same boxes in a plain Bullet world.
class RawBoxes
{
public:
    explicit RawBoxes(int count)
        : m_Dispatcher(&m_Configuration), m_World(&m_Dispatcher, &m_Broadphase, &m_Solver, &m_Configuration), m_Ground(btVector3(500.0f, 0.5f, 500.0f)),
          m_Box(btVector3(0.5f, 0.5f, 0.5f))
    {
        m_World.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        m_Bodies.reserve(size_t(count) + 1);
        Add(m_Ground, 0.0f, btVector3(0.0f, -0.5f, 0.0f));
        for (int i = 0; i < count; ++i)
        {
            const physx::PxVec3 p = BenchBoxPosition(i, count);
            Add(m_Box, 1.0f, btVector3(p.x, p.y, p.z));
        }
    }
    ~RawBoxes()
    {
        for (btRigidBody* body : m_Bodies)
        {
            m_World.removeRigidBody(body);
            delete body;
        }
    }
    void Step() { m_World.stepSimulation(kBenchStep, 0, kBenchStep); }

private:
    void Add(btCollisionShape& shape, float mass, const btVector3& position)
    {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, btVector3(1.0f, 1.0f, 1.0f));
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), position);
        info.m_friction = 0.6f;
        m_Bodies.push_back(new btRigidBody(info));
        m_World.addRigidBody(m_Bodies.back());
    }

    btDefaultCollisionConfiguration m_Configuration;
    btCollisionDispatcher m_Dispatcher;
    btDbvtBroadphase m_Broadphase;
    btSequentialImpulseConstraintSolver m_Solver;
    btDiscreteDynamicsWorld m_World;
    btBoxShape m_Ground;
    btBoxShape m_Box;
    std::vector<btRigidBody*> m_Bodies;
};

void BM_RestingBoxesStep(benchmark::State& state)
{
    const int count = int(state.range(0));
    LayerBoxes layer(count);
    RawBoxes raw(count);
    for (int i = 0; i < kBenchSettleSteps; ++i)
    {
        layer.Step();
        raw.Step();
    }
    for (auto _ : state)
        layer.Step();
    ReportSpeedup(state, [&] { layer.Step(); }, [&] { raw.Step(); }, 200);
    benchmark::DoNotOptimize(layer.Points());
}
BENCHMARK(BM_RestingBoxesStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
}
