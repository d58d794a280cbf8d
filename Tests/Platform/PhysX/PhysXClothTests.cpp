// Cloth over Bullet soft bodies: fabrics made from a grid's triangles, the step's gravity, links
// and position limits (motion and separation constraints, collision spheres and capsules,
// tethers), particle locking, bounds and the cloth's place among a scene's actors.
#include <cmath>

#include "Platform/PhysX/PxCloth.h"
#include "Platform/PhysX/PxClothFabric.h"
#include "Tests/Platform/PhysX/PhysXTestWorld.h"

namespace physx_test
{
namespace
{
// A side x side grid in the XY plane hanging down from y = 0, spacing apart, its top row fixed
// when asked; two triangles per quad.
struct ClothGrid
{
    ClothGrid(PxU32 side, float spacing, bool fixTop)
    {
        for (PxU32 row = 0; row < side; ++row)
            for (PxU32 column = 0; column < side; ++column)
                particles.push_back(PxClothParticle{PxVec3(float(column) * spacing, -float(row) * spacing, 0.0f),
                                                    fixTop && row == 0 ? 0.0f : 1.0f});
        for (PxU32 row = 0; row + 1 < side; ++row)
            for (PxU32 column = 0; column + 1 < side; ++column)
            {
                const PxU16 a = PxU16(row * side + column);
                const PxU16 b = PxU16(a + 1);
                const PxU16 c = PxU16(a + side);
                const PxU16 d = PxU16(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
    PxClothMeshDesc Desc() const
    {
        PxClothMeshDesc desc;
        desc.points = PxBoundedData{&particles[0].pos, sizeof(PxClothParticle), PxU32(particles.size())};
        desc.invMasses = PxBoundedData{&particles[0].invWeight, sizeof(PxClothParticle), PxU32(particles.size())};
        desc.triangles = PxBoundedData{triangles.data(), 3 * sizeof(PxU16), PxU32(triangles.size() / 3)};
        desc.flags = kPxMesh16BitIndices;
        return desc;
    }
    std::vector<PxClothParticle> particles;
    std::vector<PxU16> triangles;
};

class PhysXClothTest : public PhysXWorldTest
{
protected:
    PxCloth* MakeCloth(const ClothGrid& grid, PxScene* target, const PxTransform& pose = PxTransform())
    {
        PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0.0f, -1.0f, 0.0f));
        EXPECT_NE(nullptr, fabric);
        if (fabric == nullptr)
            return nullptr;
        PxCloth* cloth = physics->createCloth(pose, *fabric, grid.particles.data(), 0);
        fabric->release();
        if (target != nullptr && cloth != nullptr)
            target->addActor(*cloth);
        return cloth;
    }
    PxScene* GravityScene() { return CreateScene(&TestFilterShader, dispatcher, PxVec3(0.0f, -9.81f, 0.0f)); }
    static std::vector<PxClothParticle> Particles(PxCloth& cloth)
    {
        PxClothParticleData* data = cloth.lockParticleData(kPxDataAccessReadable);
        std::vector<PxClothParticle> particles(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return particles;
    }
};

TEST_F(PhysXClothTest, FabricOfAGridHasItsPhasesAndATetherPerFreeParticle)
{
    const ClothGrid grid(3, 1.0f, true);
    PxClothFabric* fabric = PxClothFabricCreate(*physics, grid.Desc(), PxVec3(0.0f, -9.81f, 0.0f));
    ASSERT_NE(nullptr, fabric);
    EXPECT_EQ(9u, fabric->getNbParticles());
    ASSERT_EQ(4u, fabric->getNbPhases());
    std::vector<PxClothFabricPhaseType> types;
    for (PxU32 i = 0; i < fabric->getNbPhases(); ++i)
        types.push_back(fabric->getPhaseType(i));
    EXPECT_EQ((std::vector<PxClothFabricPhaseType>{PxClothFabricPhaseType::kVertical, PxClothFabricPhaseType::kHorizontal,
                                                   PxClothFabricPhaseType::kShearing, PxClothFabricPhaseType::kBending}),
              types);
    // A 3 x 3 grid: 6 vertical and 6 horizontal edges, 4 diagonals, and a bending pair across
    // each of the 4 + 4 inner edges (the inner vertical, horizontal and diagonal ones).
    EXPECT_EQ(6u, fabric->getPhases()[0].constraints.size());
    EXPECT_EQ(6u, fabric->getPhases()[1].constraints.size());
    EXPECT_EQ(4u, fabric->getPhases()[2].constraints.size());
    EXPECT_EQ(8u, fabric->getPhases()[3].constraints.size());
    // Every free particle is tied to a particle of the fixed top row, measured along the edges.
    ASSERT_EQ(6u, fabric->getNbTethers());
    for (const PxClothFabric::Tether& tether : fabric->getTethers())
    {
        EXPECT_LT(tether.anchor, 3);
        EXPECT_NEAR(float(tether.particle / 3), tether.length, 1e-5f);
    }
    fabric->release();

    PxClothMeshDesc bad = grid.Desc();
    std::vector<PxU16> outside = grid.triangles;
    outside[4] = 9;
    bad.triangles.data = outside.data();
    errors.errors.clear();
    EXPECT_EQ(nullptr, PxClothFabricCreate(*physics, bad, PxVec3(0.0f, -1.0f, 0.0f)));
    EXPECT_EQ(1u, errors.errors.size());
}

TEST_F(PhysXClothTest, FixedTopRowGridSinksWithinEachParticlesMaximumDistance)
{
    PxScene* clothScene = GravityScene();
    // Lying flat, held along one edge.
    ClothGrid grid(4, 0.25f, true);
    for (PxClothParticle& particle : grid.particles)
        particle.pos = PxVec3(particle.pos.x, 0.0f, particle.pos.y);
    PxCloth* cloth = MakeCloth(grid, clothScene);
    ASSERT_NE(nullptr, cloth);
    // The skinned pose is the rest pose; free particles may leave it by 0.2.
    std::vector<PxClothParticleMotionConstraint> constraints;
    for (const PxClothParticle& particle : grid.particles)
        constraints.push_back(PxClothParticleMotionConstraint{particle.pos, particle.invWeight > 0.0f ? 0.2f : 0.0f});
    cloth->setMotionConstraints(constraints.data());
    for (int i = 0; i < 60; ++i)
        Step(*clothScene);
    const std::vector<PxClothParticle> particles = Particles(*cloth);
    for (size_t i = 0; i < particles.size(); ++i)
    {
        const float distance = (particles[i].pos - grid.particles[i].pos).magnitude();
        EXPECT_LE(distance, constraints[i].radius + 1e-5f) << i;
        EXPECT_TRUE(particles[i].pos.isFinite());
    }
    // The far row sank; the held row stayed.
    for (PxU32 column = 0; column < 4; ++column)
    {
        EXPECT_LT(particles[12 + column].pos.y, grid.particles[12 + column].pos.y - 0.05f) << column;
        EXPECT_EQ(grid.particles[column].pos.y, particles[column].pos.y);
    }
}

TEST_F(PhysXClothTest, GravityActsInTheClothsFrameAndCanBeSwitchedOff)
{
    PxScene* clothScene = GravityScene();
    const ClothGrid grid(2, 0.5f, false);
    // Turned a quarter about z, the world's down is the cloth's -x... (x, y) -> (-y, x) so down
    // (0, -1) in world is (-1, 0) in the cloth's frame.
    const float half = 0.70710678f;
    PxCloth* turned = MakeCloth(grid, clothScene, PxTransform(PxVec3(), PxQuat(0.0f, 0.0f, half, half)));
    PxCloth* weightless = MakeCloth(grid, clothScene);
    weightless->setActorFlag(kPxActorDisableGravity, true);
    for (int i = 0; i < 10; ++i)
        Step(*clothScene);
    const std::vector<PxClothParticle> moved = Particles(*turned);
    const std::vector<PxClothParticle> still = Particles(*weightless);
    for (size_t i = 0; i < moved.size(); ++i)
    {
        EXPECT_LT(moved[i].pos.x, grid.particles[i].pos.x - 0.01f) << i;
        EXPECT_NEAR(grid.particles[i].pos.y, moved[i].pos.y, 1e-4f) << i;
        EXPECT_NEAR(0.0f, (still[i].pos - grid.particles[i].pos).magnitude(), 1e-5f) << i;
    }
    // In the world it fell down.
    const PxBounds3 bounds = turned->getWorldBounds(1.0f);
    EXPECT_LT(bounds.minimum.y, -0.1f);
}

TEST_F(PhysXClothTest, CollisionSpheresAndCapsulesKeepParticlesOut)
{
    PxScene* clothScene = GravityScene();
    // A flat sheet dropped onto a sphere (first) and onto a capsule (second).
    ClothGrid grid(5, 0.25f, false);
    for (PxClothParticle& particle : grid.particles)
        particle.pos = PxVec3(particle.pos.x - 0.5f, 0.6f, particle.pos.y + 0.5f);
    PxCloth* onSphere = MakeCloth(grid, clothScene);
    PxCloth* onCapsule = MakeCloth(grid, clothScene);
    const PxClothCollisionSphere sphere{PxVec3(0.0f, 0.0f, 0.0f), 0.5f};
    onSphere->setCollisionSpheres(&sphere, 1);
    onSphere->setFrictionCoefficient(0.5f);
    const PxClothCollisionSphere ends[2] = {{PxVec3(-1.0f, 0.0f, 0.0f), 0.3f}, {PxVec3(1.0f, 0.0f, 0.0f), 0.3f}};
    onCapsule->setCollisionSpheres(ends, 2);
    onCapsule->addCollisionCapsule(0, 1);
    EXPECT_EQ(1u, onCapsule->getNbCollisionCapsules());
    for (int i = 0; i < 60; ++i)
        Step(*clothScene);
    for (const PxClothParticle& particle : Particles(*onSphere))
        EXPECT_GE(particle.pos.magnitude(), 0.5f - 1e-4f);
    bool draped = false;
    for (const PxClothParticle& particle : Particles(*onCapsule))
    {
        EXPECT_GE(std::sqrt(particle.pos.y * particle.pos.y + particle.pos.z * particle.pos.z), 0.3f - 1e-4f);
        draped |= particle.pos.y < 0.0f;
    }
    // It fell past the capsule's top rather than stopping in the air.
    EXPECT_TRUE(draped);

    errors.errors.clear();
    onCapsule->addCollisionCapsule(0, 2);
    EXPECT_EQ(1u, errors.errors.size());
    EXPECT_EQ(1u, onCapsule->getNbCollisionCapsules());
}

TEST_F(PhysXClothTest, SeparationConstraintsAndTethersLimitPositions)
{
    PxScene* clothScene = GravityScene();
    const ClothGrid grid(3, 0.5f, true);
    PxCloth* cloth = MakeCloth(grid, clothScene);
    // No link holds the cloth: only the tethers keep each particle within its rest distance of
    // the top row.
    for (PxClothFabricPhaseType type : {PxClothFabricPhaseType::kVertical, PxClothFabricPhaseType::kHorizontal,
                                        PxClothFabricPhaseType::kShearing, PxClothFabricPhaseType::kBending})
        cloth->setStretchConfig(type, PxClothStretchConfig{0.0f, 1.0f, 1.0f, 1.0f});
    EXPECT_EQ(0.0f, cloth->getStretchConfig(PxClothFabricPhaseType::kVertical).stiffness);
    cloth->setTetherConfig(PxClothTetherConfig{1.0f, 1.0f});
    // Each particle must stay 0.1 away from a point 0.05 in front of it.
    std::vector<PxClothParticleSeparationConstraint> separation;
    for (const PxClothParticle& particle : grid.particles)
        separation.push_back(PxClothParticleSeparationConstraint{particle.pos + PxVec3(0.0f, 0.0f, 0.05f), 0.1f});
    cloth->setSeparationConstraints(separation.data());
    for (int i = 0; i < 30; ++i)
        Step(*clothScene);
    const std::vector<PxClothParticle> particles = Particles(*cloth);
    for (size_t i = 3; i < particles.size(); ++i)
    {
        ASSERT_TRUE(particles[i].pos.isFinite()) << i;
        const float toTop = (particles[i].pos - particles[i % 3].pos).magnitude();
        EXPECT_LE(toTop, grid.particles[i].pos.magnitude() + 1e-3f) << i;
    }
    EXPECT_EQ(9u, cloth->getNbSeparationConstraints());
}

TEST_F(PhysXClothTest, LockedParticlesWriteBackAndTheSceneListsCloth)
{
    PxScene* clothScene = GravityScene();
    const ClothGrid grid(2, 1.0f, false);
    PxCloth* cloth = MakeCloth(grid, clothScene);
    AddBox(*clothScene, PxVec3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(1u, clothScene->getNbActors(kPxActorSelectCloth));
    EXPECT_EQ(2u, clothScene->getNbActors(kPxActorSelectCloth | kPxActorSelectDynamic));
    PxActor* listed[2] = {};
    ASSERT_EQ(2u, clothScene->getActors(kPxActorSelectCloth | kPxActorSelectDynamic, listed, 2));
    EXPECT_EQ(cloth, listed[1]);

    PxClothParticleData* data = cloth->lockParticleData(kPxDataAccessReadable | kPxDataAccessWritable);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(nullptr, cloth->lockParticleData(kPxDataAccessReadable));
    data->particles[0].pos = PxVec3(3.0f, 0.0f, 0.0f);
    data->previousParticles[0].pos = PxVec3(3.0f, 0.0f, 0.0f);
    data->particles[1].invWeight = 0.0f;
    data->unlock();
    const std::vector<PxClothParticle> particles = Particles(*cloth);
    EXPECT_EQ(3.0f, particles[0].pos.x);
    EXPECT_EQ(0.0f, particles[1].invWeight);
    EXPECT_NEAR(3.0f, cloth->getWorldBounds(1.0f).maximum.x, 1e-6f);
    EXPECT_NEAR(4.5f, cloth->getWorldBounds(2.0f).maximum.x, 1e-6f);

    cloth->setTargetPose(PxTransform(PxVec3(0.0f, 10.0f, 0.0f)));
    EXPECT_EQ(0.0f, cloth->getGlobalPose().p.y);
    Step(*clothScene);
    EXPECT_EQ(10.0f, cloth->getGlobalPose().p.y);
    EXPECT_GT(cloth->getWorldBounds(1.0f).minimum.y, 8.0f);

    cloth->release();
    EXPECT_EQ(0u, clothScene->getNbActors(kPxActorSelectCloth));
    // A cloth still in its scene goes with the scene (the allocator's count is checked after).
    MakeCloth(grid, clothScene);
}
}
}
