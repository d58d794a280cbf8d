// Resting boxes on a ground stepped through the physics kit layer (simulate, fetch, the pair
// comparison and contact reports) against a raw Bullet world stepping the same boxes and
// making the same reports in plain form (pairs found, persisting and lost against the last
// step's sorted pairs, each pair's points copied out; it once only stepped), in the same run. The "speedup"
// counter is the raw time over the layer's time for one step.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Physics/RawBulletBoxes.h"
#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"

namespace
{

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

void BM_RestingBoxesStep(benchmark::State& state)
{
    const int count = int(state.range(0));
    LayerBoxes layer(count);
    RawBoxes raw(count);
    for (int i = 0; i < kBenchSettleSteps; ++i)
    {
        layer.Step();
        raw.StepAndReport();
    }
    // Both report the same contact points over the settling steps.
    if (layer.Points() != raw.Reports().points)
        state.SkipWithError("the layer and the raw world report different contact points");
    for (auto _ : state)
        layer.Step();
    ReportSpeedup(state, [&] { layer.Step(); }, [&] { raw.StepAndReport(); }, 200);
    benchmark::DoNotOptimize(layer.Points());
    benchmark::DoNotOptimize(raw.Reports().points);
}
BENCHMARK(BM_RestingBoxesStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
}
