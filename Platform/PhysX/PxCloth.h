// A cloth actor: a Bullet soft body whose nodes are the fabric's particles, in the frame of the
// cloth's pose, its links the fabric's phases (a Bullet material per phase, so that a phase's
// stiffness is the material's linear stiffness). Each step of its scene predicts the motion
// under gravity (in the cloth's frame), solves the links at the solver frequency's iteration
// count, then limits the positions itself: tethers, collision spheres and capsules (with
// friction), separation constraints and, last, motion constraints; the target pose becomes the
// pose. Virtual particles, swept contact, the inertia scale and the sleep velocity are kept and
// read back; Bullet's soft bodies have nothing they would change.
#pragma once

#include <vector>

#include "Platform/PhysX/PxClothFabric.h"
#include "Platform/PhysX/PxRigidActor.h"

class btSoftBody;
struct btSoftBodyWorldInfo;

namespace physx
{
struct PxClothParticle
{
    PxVec3 pos;
    // 0 is a fixed particle.
    float invWeight = 1.0f;
};

// Motion constraint: the particle stays within radius of pos. Separation: outside radius of pos.
struct PxClothParticleMotionConstraint
{
    PxVec3 pos;
    float radius = 0.0f;
};
using PxClothParticleSeparationConstraint = PxClothParticleMotionConstraint;

struct PxClothCollisionSphere
{
    PxVec3 pos;
    float radius = 0.0f;
};

struct PxClothStretchConfig
{
    float stiffness = 1.0f;
    float stiffnessMultiplier = 1.0f;
    float compressionLimit = 1.0f;
    float stretchLimit = 1.0f;
};

// A tether pulls its particle back (by stiffness of the excess each step) once it is farther
// from its anchor than the tether's length times stretchLimit.
struct PxClothTetherConfig
{
    float stiffness = 1.0f;
    float stretchLimit = 1.0f;
};

enum PxClothFlag : PxU32
{
    kPxClothSweptContact = 0x2,
};

enum PxDataAccessFlag : PxU32
{
    kPxDataAccessReadable = 0x1,
    kPxDataAccessWritable = 0x2,
};

class PxCloth;

// The particles copied out at lock time; unlock writes writable data back.
struct PxClothParticleData
{
    PxClothParticle* particles = nullptr;
    PxClothParticle* previousParticles = nullptr;
    void unlock();

    // --- The layer's own use ---
    PxCloth* m_Cloth = nullptr;
    PxU32 m_Flags = 0;
};

class PxCloth : public PxActor
{
public:
    using ParticleList = std::vector<PxClothParticle, PxAllocator<PxClothParticle>>;
    using ConstraintList = std::vector<PxClothParticleMotionConstraint, PxAllocator<PxClothParticleMotionConstraint>>;
    using SphereList = std::vector<PxClothCollisionSphere, PxAllocator<PxClothCollisionSphere>>;
    using IndexList = std::vector<PxU32, PxAllocator<PxU32>>;
    using WeightList = std::vector<PxVec3, PxAllocator<PxVec3>>;

    PxCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxU32 flags);
    ~PxCloth() override;
    PxConcreteType getConcreteType() const override { return kPxConcreteCloth; }
    // Leaves its scene (refused while the scene steps), drops the fabric's reference, frees itself.
    void release() override;

    PxClothFabric& getFabric() const { return m_Fabric; }
    PxU32 getNbParticles() const;
    // Positions and inverse weights; previous ones (or none) give the velocity over the last step.
    void setParticles(const PxClothParticle* current, const PxClothParticle* previous);
    // Null while locked already.
    PxClothParticleData* lockParticleData(PxU32 accessFlags);

    void setGlobalPose(const PxTransform& pose);
    PxTransform getGlobalPose() const { return m_Pose; }
    // The pose the next step ends at.
    void setTargetPose(const PxTransform& pose);

    // As many as particles, or null to clear; radii below 0 count as 0.
    void setMotionConstraints(const PxClothParticleMotionConstraint* constraints);
    PxU32 getNbMotionConstraints() const { return PxU32(m_MotionConstraints.size()); }
    bool getMotionConstraints(PxClothParticleMotionConstraint* constraints) const;
    void setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints);
    PxU32 getNbSeparationConstraints() const { return PxU32(m_SeparationConstraints.size()); }
    bool getSeparationConstraints(PxClothParticleSeparationConstraint* constraints) const;
    // The constraints apply whole at the end of each step, so there is never an interpolation
    // between the previous and the current ones to clear.
    void clearInterpolation() {}

    // Spheres in the cloth's frame; a capsule joins two of them (the radius interpolated).
    void setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count);
    PxU32 getNbCollisionSpheres() const { return PxU32(m_Spheres.size()); }
    void getCollisionSpheres(PxClothCollisionSphere* spheres) const;
    // Refused with a report for an index beyond the spheres.
    void addCollisionCapsule(PxU32 first, PxU32 second);
    PxU32 getNbCollisionCapsules() const { return PxU32(m_Capsules.size() / 2); }

    // Refused (with a report) for the invalid phase type; phases the fabric lacks keep the value.
    void setStretchConfig(PxClothFabricPhaseType type, const PxClothStretchConfig& config);
    PxClothStretchConfig getStretchConfig(PxClothFabricPhaseType type) const;
    void setTetherConfig(const PxClothTetherConfig& config) { m_TetherConfig = config; }
    PxClothTetherConfig getTetherConfig() const { return m_TetherConfig; }
    // Per axis in the cloth's frame; Bullet damps the velocity uniformly, by the mean.
    void setDampingCoefficient(const PxVec3& damping);
    PxVec3 getDampingCoefficient() const { return m_Damping; }
    void setFrictionCoefficient(float friction) { m_Friction = friction; }
    float getFrictionCoefficient() const { return m_Friction; }
    void setCollisionMassScale(float scale) { m_CollisionMassScale = scale; }
    float getCollisionMassScale() const { return m_CollisionMassScale; }
    void setInertiaScale(float scale) { m_InertiaScale = scale; }
    float getInertiaScale() const { return m_InertiaScale; }
    // Iterations a second: a step of dt solves ceil(frequency * dt) times (at least once).
    void setSolverFrequency(float frequency) { m_SolverFrequency = frequency; }
    float getSolverFrequency() const { return m_SolverFrequency; }
    void setSleepLinearVelocity(float velocity) { m_SleepLinearVelocity = velocity; }
    float getSleepLinearVelocity() const { return m_SleepLinearVelocity; }
    void setClothFlag(PxClothFlag flag, bool value);
    PxU32 getClothFlags() const { return m_ClothFlags; }
    // kPxActorDisableGravity.
    void setActorFlag(PxActorFlag flag, bool value);
    PxU32 getActorFlags() const { return m_ActorFlags; }
    // Each virtual particle: three particle indices and the index of its weight triple.
    void setVirtualParticles(PxU32 count, const PxU32* indices, PxU32 weightCount, const PxVec3* weights);
    PxU32 getNbVirtualParticles() const { return PxU32(m_VirtualParticles.size() / 4); }
    PxU32 getNbVirtualParticleWeights() const { return PxU32(m_VirtualWeights.size()); }

    // The particles' box in world space, its extents multiplied by inflation.
    PxBounds3 getWorldBounds(float inflation = 1.01f) const;

    // --- The layer's own use: the scene's step ---
    void step(float dt, const PxVec3& sceneGravity);
    btSoftBody& getSoftBody() const { return *m_Body; }

private:
    void ApplyPositionLimits();
    bool PushOutOfSphere(PxU32 node, const PxVec3& centre, float radius);
    PxVec3 NodePosition(PxU32 node) const;

    PxClothFabric& m_Fabric;
    btSoftBodyWorldInfo* m_WorldInfo;
    btSoftBody* m_Body;
    // The Bullet material of each of the fabric's phases, in phase order.
    std::vector<void*, PxAllocator<void*>> m_PhaseMaterials;
    PxTransform m_Pose;
    PxTransform m_TargetPose;
    bool m_HasTargetPose = false;
    float m_LastStep = 1.0f / 60.0f;
    ConstraintList m_MotionConstraints;
    ConstraintList m_SeparationConstraints;
    SphereList m_Spheres;
    IndexList m_Capsules;
    // One stretch configuration per phase type, by type index.
    PxClothStretchConfig m_StretchConfigs[5];
    PxClothTetherConfig m_TetherConfig;
    PxVec3 m_Damping;
    float m_Friction = 0.0f;
    float m_CollisionMassScale = 0.0f;
    float m_InertiaScale = 1.0f;
    float m_SolverFrequency = 60.0f;
    float m_SleepLinearVelocity = 0.0f;
    PxU32 m_ClothFlags;
    PxU32 m_ActorFlags = 0;
    IndexList m_VirtualParticles;
    WeightList m_VirtualWeights;
    ParticleList m_Locked;
    ParticleList m_LockedPrevious;
    PxClothParticleData m_LockData;
    bool m_IsLocked = false;

    friend struct PxClothParticleData;
};
}
