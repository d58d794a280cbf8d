// One cloth step of a 32 x 32 grid held along one edge through the kit layer (scene simulate and
// fetch, the soft body's step and the layer's position limits, which find nothing to limit here:
// no constraints, spheres or tethers) against the same Bullet soft body, with the same nodes,
// links, stiffness and iteration count, stepped directly. "speedup" is the baseline's time over
// the layer's.
#include <benchmark/benchmark.h>

#include <vector>

#include <BulletSoftBody/btSoftBody.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxClothFabric.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Physics/ErrorStream.h"
#include "Runtime/Physics/NovodexAllocator.h"
#include "Runtime/Physics/PhysxJobDispatcher.h"

namespace
{
constexpr physx::PxU32 kClothSide = 32;
constexpr float kClothStep = 1.0f / 60.0f;
// Ten iterations a step (590 a second rounds up to ten at 60 steps a second).
constexpr float kClothFrequency = 590.0f;
constexpr int kClothIterations = 10;

physx::PxFilterFlags ClothBenchShader(physx::PxFilterObjectAttributes, physx::PxFilterData, physx::PxFilterObjectAttributes,
                                      physx::PxFilterData, physx::PxPairFlags& flags, const void*, physx::PxU32)
{
    flags = 0;
    return physx::kPxFilterSuppress;
}

void BM_ClothStep32x32Grid(benchmark::State& state)
{
    NovodexAllocator allocator;
    ErrorStream errors;
    PhysxJobDispatcher dispatcher;
    physx::PxFoundation* foundation = physx::PxCreateFoundation(physx::kPxPhysicsVersion, allocator, errors);
    physx::PxPhysics* physics = physx::PxCreateBasePhysics(physx::kPxPhysicsVersion, *foundation, physx::PxTolerancesScale());
    physx::PxSceneDesc desc(physics->getTolerancesScale());
    desc.gravity = physx::PxVec3(0.0f, -9.81f, 0.0f);
    desc.filterShader = &ClothBenchShader;
    desc.cpuDispatcher = &dispatcher;
    physx::PxScene* scene = physics->createScene(desc);

    // The grid lies flat, held along its first row.
    std::vector<physx::PxClothParticle> particles;
    for (physx::PxU32 row = 0; row < kClothSide; ++row)
        for (physx::PxU32 column = 0; column < kClothSide; ++column)
            particles.push_back(physx::PxClothParticle{physx::PxVec3(float(column) * 0.05f, 0.0f, float(row) * 0.05f), row == 0 ? 0.0f : 1.0f});
    std::vector<physx::PxU16> triangles;
    for (physx::PxU32 row = 0; row + 1 < kClothSide; ++row)
        for (physx::PxU32 column = 0; column + 1 < kClothSide; ++column)
        {
            const physx::PxU16 a = physx::PxU16(row * kClothSide + column), b = physx::PxU16(a + 1), c = physx::PxU16(a + kClothSide),
                               d = physx::PxU16(c + 1);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    physx::PxClothMeshDesc meshDesc;
    meshDesc.points = {&particles[0].pos, physx::PxU32(sizeof(physx::PxClothParticle)), physx::PxU32(particles.size())};
    meshDesc.invMasses = {&particles[0].invWeight, physx::PxU32(sizeof(physx::PxClothParticle)), physx::PxU32(particles.size())};
    meshDesc.triangles = {triangles.data(), 6, physx::PxU32(triangles.size() / 3)};
    meshDesc.flags = physx::kPxMesh16BitIndices;
    physx::PxClothFabric* fabric = physx::PxClothFabricCreate(*physics, meshDesc, physx::PxVec3(0.0f, -1.0f, 0.0f));
    physx::PxCloth* cloth = physics->createCloth(physx::PxTransform(), *fabric, particles.data(), 0);
    cloth->setSolverFrequency(kClothFrequency);
    cloth->setTetherConfig(physx::PxClothTetherConfig{0.0f, 1.0f});
    scene->addActor(*cloth);

    // The baseline: the same nodes and links in a soft body of its own.
    btSoftBodyWorldInfo worldInfo;
    worldInfo.m_gravity = btVector3(0.0f, -9.81f, 0.0f);
    std::vector<btVector3> positions;
    std::vector<btScalar> masses;
    for (const physx::PxClothParticle& particle : particles)
    {
        positions.push_back(btVector3(particle.pos.x, particle.pos.y, particle.pos.z));
        masses.push_back(particle.invWeight > 0.0f ? 1.0f : 0.0f);
    }
    btSoftBody* raw = new btSoftBody(&worldInfo, int(positions.size()), positions.data(), masses.data());
    raw->m_cfg.collisions = 0;
    raw->m_cfg.kDP = 0.0f;
    raw->m_cfg.piterations = kClothIterations;
    for (const physx::PxClothFabric::Phase& phase : fabric->getPhases())
    {
        btSoftBody::Material* material = raw->appendMaterial();
        material->m_kLST = 1.0f;
        for (const physx::PxClothFabric::Constraint& constraint : phase.constraints)
            raw->appendLink(int(constraint.particles[0]), int(constraint.particles[1]), material, false);
    }
    raw->updateConstants();
    fabric->release();

    auto layerStep = [&] {
        scene->simulate(kClothStep);
        scene->fetchResults(true);
    };
    auto rawStep = [&] {
        raw->predictMotion(kClothStep);
        raw->solveConstraints();
        raw->integrateMotion();
    };
    // The same steps leave the particles in the same places.
    for (int i = 0; i < 5; ++i)
    {
        layerStep();
        rawStep();
    }
    physx::PxClothParticleData* data = cloth->lockParticleData(physx::kPxDataAccessReadable);
    bool same = true;
    for (size_t i = 0; i < particles.size(); ++i)
        same &= (btVector3(data->particles[i].pos.x, data->particles[i].pos.y, data->particles[i].pos.z) - raw->m_nodes[int(i)].m_x).length() < 1e-5f;
    data->unlock();
    if (!same)
        state.SkipWithError("the layer's particles differ from the soft body stepped directly");
    for (auto _ : state)
        layerStep();
    ReportSpeedup(state, layerStep, rawStep, 200);
    benchmark::DoNotOptimize(raw->m_nodes[int(particles.size()) - 1].m_x);
    delete raw;
    physics->release();
    foundation->release();
}
BENCHMARK(BM_ClothStep32x32Grid)->Unit(benchmark::kMicrosecond);
}
