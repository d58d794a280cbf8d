/*
 * Simulates a cloth as a Bullet soft body whose links come from a reference-counted fabric, with
 * the remaining limits applied by hand. createCloth checks the input and the constructor builds
 * the body; afterwards the setters store limits and poses for step to read. A step lets Bullet
 * predict the motion and solve the links, then corrects positions in ApplyPositionLimits and
 * derives velocities from the result. Particles live in the cloth's local frame: m_Pose takes them
 * to the world, and gravity is turned into that frame. Velocities and previous positions convert
 * into each other through m_LastStep.
 */
#include "Platform/PhysX/PxCloth.h"

#include <algorithm>
#include <cmath>

#include <BulletSoftBody/btSoftBody.h>

#include "Platform/PhysX/PxBulletConversions.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxScene.h"

namespace physx
{
namespace
{
// A long step at a high frequency must not solve without end.
constexpr int kClothMaxIterations = 64;

// The cast holds because m_PhaseMaterials receives nothing but the pointers appendMaterial
// returned in the constructor. The body owns them, so they are valid as long as m_Body is.
btSoftBody::Material& ClothMaterial(void* material)
{
    return *static_cast<btSoftBody::Material*>(material);
}

bool ClothParticlesFinite(const PxClothParticle* particles, PxU32 count)
{
    for (PxU32 i = 0; i < count; ++i)
        if (!particles[i].pos.isFinite() || !std::isfinite(particles[i].invWeight))
            return false;
    return true;
}
}

// No count is passed: particles must hold fabric.getNbParticles() entries. Invalid input is
// reported and gives null.
PxCloth* PxPhysics::createCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxU32 flags)
{
    if (!pose.isValid() || particles == nullptr || fabric.getNbParticles() == 0 ||
        !ClothParticlesFinite(particles, fabric.getNbParticles()))
    {
        m_Foundation.error(kPxErrorInvalidParameter, __FILE__, __LINE__,
                           "PxPhysics::createCloth: the pose must be valid and the particles present and finite");
        return nullptr;
    }
    return PxNew<PxCloth>("PxCloth", pose, fabric, particles, flags);
}

PxCloth::PxCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxU32 flags)
    : m_Fabric(fabric), m_WorldInfo(PxNew<btSoftBodyWorldInfo>("btSoftBodyWorldInfo")), m_Body(nullptr), m_Pose(pose),
      m_ClothFlags(flags)
{
    // Held until the destructor, because later calls still read the fabric's phases and tethers.
    m_Fabric.acquireReference();
    const PxU32 count = fabric.getNbParticles();
    std::vector<btVector3, PxAllocator<btVector3>> positions(count);
    std::vector<btScalar, PxAllocator<btScalar>> masses(count);
    for (PxU32 i = 0; i < count; ++i)
    {
        positions[i] = ToBullet(particles[i].pos);
        // Bullet takes masses and inverts them itself: an inverse weight of 4 goes in as mass
        // 0.25. Zero or negative goes in as mass 0, which Bullet treats as fixed.
        masses[i] = particles[i].invWeight > 0.0f ? 1.0f / particles[i].invWeight : 0.0f;
    }
    m_Body = PxNew<btSoftBody>("btSoftBody", m_WorldInfo, int(count), positions.data(), masses.data());
    btSoftBody& body = *m_Body;
    // Only the layer's limits touch the particles besides the links: no collisions of Bullet's.
    body.m_cfg.collisions = 0;
    body.m_cfg.kDP = 0.0f;
    for (const PxClothFabric::Phase& phase : fabric.getPhases())
    {
        // One material per phase, pushed in phase order, lets setStretchConfig change a phase's
        // stiffness without touching the others.
        btSoftBody::Material* material = body.appendMaterial();
        material->m_kLST = 1.0f;
        material->m_kAST = 1.0f;
        material->m_kVST = 1.0f;
        m_PhaseMaterials.push_back(material);
        // The last argument turns off Bullet's search for an existing link. Duplicates are kept,
        // so links stay in the same order as the constraints, which the rest length loop below
        // depends on.
        for (const PxClothFabric::Constraint& constraint : phase.constraints)
            body.appendLink(int(constraint.particles[0]), int(constraint.particles[1]), material, false);
    }
    // Has to run before the rest lengths are written, since it resets them from the current
    // particle distances.
    body.updateConstants();
    // The rest lengths are the fabric's, not the particles' distances.
    PxU32 link = 0;
    for (const PxClothFabric::Phase& phase : fabric.getPhases())
        for (const PxClothFabric::Constraint& constraint : phase.constraints)
        {
            // m_c1 is the squared rest length the link solver compares with, so both must change
            // together. With phases of 3 and 2 constraints, links 0 to 2 belong to the first and 3
            // to 4 to the second.
            body.m_links[int(link)].m_rl = constraint.restLength;
            body.m_links[int(link)].m_c1 = constraint.restLength * constraint.restLength;
            ++link;
        }
    // Appending links raised this flag; left set, the next predictMotion would call
    // updateConstants again and overwrite the fabric's rest lengths.
    body.m_bUpdateRtCst = false;
}

PxCloth::~PxCloth()
{
    // The body keeps a pointer to the world info, so it is destroyed first.
    PxDelete(m_Body);
    PxDelete(m_WorldInfo);
    m_Fabric.release();
}

void PxCloth::release()
{
    if (m_Scene != nullptr)
    {
        // During a simulation the call returns with the cloth still alive and in its scene; the
        // caller has to release it again later.
        if (m_Scene->IsSimulating("PxCloth::release"))
            return;
        m_Scene->removeActor(*this);
    }
    PxDelete(this);
}

PxU32 PxCloth::getNbParticles() const
{
    return PxU32(m_Body->m_nodes.size());
}

PxVec3 PxCloth::NodePosition(PxU32 node) const
{
    return FromBullet(m_Body->m_nodes[int(node)].m_x);
}

// Replaces positions, inverse weights and velocities; null current changes nothing, null previous
// leaves the particles at rest. Both arrays are checked before the first write, so rejected input
// leaves the cloth as it was.
void PxCloth::setParticles(const PxClothParticle* current, const PxClothParticle* previous)
{
    if (current == nullptr)
        return;
    const PxU32 count = getNbParticles();
    if (!ClothParticlesFinite(current, count) || (previous != nullptr && !ClothParticlesFinite(previous, count)))
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCloth::setParticles: the particles must be finite");
        return;
    }
    for (PxU32 i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        node.m_x = ToBullet(current[i].pos);
        node.m_q = node.m_x;
        node.m_im = current[i].invWeight > 0.0f ? current[i].invWeight : 0.0f;
        // A particle that moved 0.1 over a last step of 0.02 gets speed 5. Fixed particles get
        // none.
        node.m_v = previous != nullptr && node.m_im > 0.0f ? (node.m_x - ToBullet(previous[i].pos)) / m_LastStep : btVector3(0, 0, 0);
    }
    // The link constants contain the inverse masses just changed. Unlike updateConstants, this
    // call leaves the rest lengths alone.
    m_Body->updateLinkConstants();
}

// Hands out copies, one lock at a time. Writes reach the body only through a writable unlock,
// which also overwrites whatever a step changed in between.
PxClothParticleData* PxCloth::lockParticleData(PxU32 accessFlags)
{
    if (m_IsLocked)
    {
        PxGetFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__, "PxCloth::lockParticleData: the data is locked already");
        return nullptr;
    }
    const PxU32 count = getNbParticles();
    m_Locked.resize(count);
    m_LockedPrevious.resize(count);
    for (PxU32 i = 0; i < count; ++i)
    {
        const btSoftBody::Node& node = m_Body->m_nodes[int(i)];
        m_Locked[i] = PxClothParticle{FromBullet(node.m_x), node.m_im};
        // The inverse of the velocity formula in setParticles, so an unmodified lock and unlock
        // restores the same velocities up to rounding.
        m_LockedPrevious[i] = PxClothParticle{FromBullet(node.m_x - node.m_v * m_LastStep), node.m_im};
    }
    m_IsLocked = true;
    m_LockData.particles = m_Locked.data();
    m_LockData.previousParticles = m_LockedPrevious.data();
    m_LockData.m_Cloth = this;
    m_LockData.m_Flags = accessFlags;
    return &m_LockData;
}

// Writes back from the cloth's own buffers, so pointing particles at another array has no effect.
// A second unlock does nothing.
void PxClothParticleData::unlock()
{
    if (m_Cloth == nullptr || !m_Cloth->m_IsLocked)
        return;
    PxCloth& cloth = *m_Cloth;
    cloth.m_IsLocked = false;
    if ((m_Flags & kPxDataAccessWritable) != 0)
        cloth.setParticles(cloth.m_Locked.data(), cloth.m_LockedPrevious.data());
    particles = previousParticles = nullptr;
}

// Takes effect at once and drops a pending target pose. The local particle positions stay, so the
// whole cloth jumps rigidly and gains no velocity.
void PxCloth::setGlobalPose(const PxTransform& pose)
{
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCloth::setGlobalPose: pose is not valid");
        return;
    }
    m_Pose = pose;
    m_HasTargetPose = false;
}

// Stored until the end of the next step; a later call before then replaces it.
void PxCloth::setTargetPose(const PxTransform& pose)
{
    if (!pose.isValid())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCloth::setTargetPose: pose is not valid");
        return;
    }
    m_TargetPose = pose;
    m_HasTargetPose = true;
}

// Copies one entry per particle, so the array must be that long; null removes the constraints.
void PxCloth::setMotionConstraints(const PxClothParticleMotionConstraint* constraints)
{
    if (constraints == nullptr)
        m_MotionConstraints.clear();
    else
        m_MotionConstraints.assign(constraints, constraints + getNbParticles());
}

// The output needs room for one entry per particle and is left untouched when false is returned.
bool PxCloth::getMotionConstraints(PxClothParticleMotionConstraint* constraints) const
{
    if (m_MotionConstraints.empty())
        return false;
    std::copy(m_MotionConstraints.begin(), m_MotionConstraints.end(), constraints);
    return true;
}

void PxCloth::setSeparationConstraints(const PxClothParticleSeparationConstraint* constraints)
{
    if (constraints == nullptr)
        m_SeparationConstraints.clear();
    else
        m_SeparationConstraints.assign(constraints, constraints + getNbParticles());
}

bool PxCloth::getSeparationConstraints(PxClothParticleSeparationConstraint* constraints) const
{
    if (m_SeparationConstraints.empty())
        return false;
    std::copy(m_SeparationConstraints.begin(), m_SeparationConstraints.end(), constraints);
    return true;
}

void PxCloth::setCollisionSpheres(const PxClothCollisionSphere* spheres, PxU32 count)
{
    m_Spheres.assign(spheres, spheres + (spheres != nullptr ? count : 0));
    // Capsules naming spheres that are gone go with them.
    IndexList kept;
    // Capsules are flat pairs of sphere indices. With two spheres left, the pair 0,1 stays and 1,2
    // goes; surviving pairs refer to the new spheres at those indices.
    for (size_t i = 0; i + 1 < m_Capsules.size(); i += 2)
        if (m_Capsules[i] < m_Spheres.size() && m_Capsules[i + 1] < m_Spheres.size())
        {
            kept.push_back(m_Capsules[i]);
            kept.push_back(m_Capsules[i + 1]);
        }
    m_Capsules.swap(kept);
}

void PxCloth::getCollisionSpheres(PxClothCollisionSphere* spheres) const
{
    std::copy(m_Spheres.begin(), m_Spheres.end(), spheres);
}

void PxCloth::addCollisionCapsule(PxU32 first, PxU32 second)
{
    // ApplyPositionLimits indexes m_Spheres by these values without a check, so they must be in
    // range here.
    if (first >= m_Spheres.size() || second >= m_Spheres.size())
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCloth::addCollisionCapsule: sphere index out of range");
        return;
    }
    m_Capsules.push_back(first);
    m_Capsules.push_back(second);
}

void PxCloth::setStretchConfig(PxClothFabricPhaseType type, const PxClothStretchConfig& config)
{
    const PxU32 index = PxU32(type);
    if (index == 0 || index > 4)
    {
        PxGetFoundation().error(kPxErrorInvalidParameter, __FILE__, __LINE__, "PxCloth::setStretchConfig: invalid phase type");
        return;
    }
    // The configuration is kept as given for getStretchConfig; the solver gets the clamped
    // stiffness, so 1.5 acts as 1.
    m_StretchConfigs[index] = config;
    const float stiffness = std::clamp(config.stiffness, 0.0f, 1.0f);
    for (PxU32 phase = 0; phase < m_PhaseMaterials.size(); ++phase)
        if (m_Fabric.getPhaseType(phase) == type)
            ClothMaterial(m_PhaseMaterials[phase]).m_kLST = stiffness;
    m_Body->updateLinkConstants();
}

PxClothStretchConfig PxCloth::getStretchConfig(PxClothFabricPhaseType type) const
{
    const PxU32 index = PxU32(type);
    return index >= 1 && index <= 4 ? m_StretchConfigs[index] : PxClothStretchConfig();
}

void PxCloth::setDampingCoefficient(const PxVec3& damping)
{
    m_Damping = damping;
    // Bullet has a single damping coefficient, so the axes are averaged: 0.3, 0.3, 0 gives 0.2.
    m_Body->m_cfg.kDP = std::clamp((damping.x + damping.y + damping.z) / 3.0f, 0.0f, 1.0f);
}

void PxCloth::setClothFlag(PxClothFlag flag, bool value)
{
    m_ClothFlags = value ? (m_ClothFlags | flag) : (m_ClothFlags & ~PxU32(flag));
}

void PxCloth::setActorFlag(PxActorFlag flag, bool value)
{
    m_ActorFlags = value ? (m_ActorFlags | flag) : (m_ActorFlags & ~PxU32(flag));
}

void PxCloth::setVirtualParticles(PxU32 count, const PxU32* indices, PxU32 weightCount, const PxVec3* weights)
{
    // Each virtual particle takes four indices, so a count of 10 copies 40 values.
    m_VirtualParticles.assign(indices, indices + (indices != nullptr ? size_t(count) * 4 : 0));
    m_VirtualWeights.assign(weights, weights + (weights != nullptr ? weightCount : 0));
}

PxBounds3 PxCloth::getWorldBounds(float inflation) const
{
    PxBounds3 bounds{PxVec3(INFINITY, INFINITY, INFINITY), PxVec3(-INFINITY, -INFINITY, -INFINITY)};
    for (PxU32 i = 0; i < getNbParticles(); ++i)
    {
        const PxVec3 p = m_Pose.transform(NodePosition(i));
        bounds.minimum = PxVec3(std::min(bounds.minimum.x, p.x), std::min(bounds.minimum.y, p.y), std::min(bounds.minimum.z, p.z));
        bounds.maximum = PxVec3(std::max(bounds.maximum.x, p.x), std::max(bounds.maximum.y, p.y), std::max(bounds.maximum.z, p.z));
    }
    // Without particles the bounds are still infinite and inverted, and the centre would come out
    // as NaN.
    if (bounds.isEmpty())
        return bounds;
    const PxVec3 centre = (bounds.minimum + bounds.maximum) * 0.5f;
    // inflation scales about the centre, it is not a margin: 0 to 2 with 1.5 becomes -0.5 to 2.5.
    const PxVec3 extents = (bounds.maximum - bounds.minimum) * (0.5f * inflation);
    return PxBounds3{centre - extents, centre + extents};
}

bool PxCloth::PushOutOfSphere(PxU32 index, const PxVec3& centre, float radius)
{
    btSoftBody::Node& node = m_Body->m_nodes[int(index)];
    const PxVec3 offset = FromBullet(node.m_x) - centre;
    const float distance = offset.magnitude();
    // A particle exactly at the centre has no direction to leave by and stays; the negated
    // comparison also turns away NaN.
    if (!(distance < radius) || distance <= 0.0f)
        return false;
    const PxVec3 normal = offset * (1.0f / distance);
    node.m_x = ToBullet(centre + normal * radius);
    return true;
}

// The order sets the priority, as later limits may undo earlier ones: tethers, spheres and
// capsules with friction, separation, and motion constraints last.
void PxCloth::ApplyPositionLimits()
{
    btSoftBody& body = *m_Body;
    const PxU32 count = getNbParticles();
    if (m_TetherConfig.stiffness > 0.0f)
        for (const PxClothFabric::Tether& tether : m_Fabric.getTethers())
        {
            btSoftBody::Node& node = body.m_nodes[tether.particle];
            if (!(node.m_im > 0.0f))
                continue;
            const btVector3 offset = node.m_x - body.m_nodes[tether.anchor].m_x;
            const float length = offset.length();
            const float limit = tether.length * m_TetherConfig.stretchLimit;
            // With tether length 2 and stretch limit 1.1 the limit is 2.2. A particle at distance
            // 3 with stiffness 0.5 moves 0.4 towards the anchor, to 2.6; the anchor itself is not
            // moved.
            if (length > limit && length > 0.0f)
                node.m_x -= offset * ((length - limit) / length * std::min(m_TetherConfig.stiffness, 1.0f));
        }
    for (PxU32 i = 0; i < count; ++i)
    {
        btSoftBody::Node& node = body.m_nodes[int(i)];
        if (!(node.m_im > 0.0f))
            continue;
        const btVector3 before = node.m_x;
        bool touched = false;
        for (const PxClothCollisionSphere& sphere : m_Spheres)
            touched |= PushOutOfSphere(i, sphere.pos, sphere.radius);
        for (size_t c = 0; c + 1 < m_Capsules.size(); c += 2)
        {
            const PxClothCollisionSphere& a = m_Spheres[m_Capsules[c]];
            const PxClothCollisionSphere& b = m_Spheres[m_Capsules[c + 1]];
            const PxVec3 axis = b.pos - a.pos;
            const float axisLength2 = axis.dot(axis);
            // The nearest point on the axis, measured from the position after earlier pushes. The
            // radius is interpolated with it: radii 1 and 3 at t 0.25 give 1.5. Coinciding centres
            // use the first sphere.
            const float t = axisLength2 > 0.0f ? std::clamp((NodePosition(i) - a.pos).dot(axis) / axisLength2, 0.0f, 1.0f) : 0.0f;
            touched |= PushOutOfSphere(i, a.pos + axis * t, a.radius + (b.radius - a.radius) * t);
        }
        if (touched && m_Friction > 0.0f)
        {
            // Friction takes away the share of the step's sliding along the surface.
            const btVector3 push = node.m_x - before;
            const btScalar pushLength = push.length();
            // Pushes from several shapes can cancel out, leaving no direction to normalise.
            if (pushLength > 0.0f)
            {
                const btVector3 normal = push / pushLength;
                const btVector3 moved = node.m_x - node.m_q;
                // m_q is the position at the start of the step. A move of 0.3 along the surface
                // with friction 0.5 is pulled back by 0.15.
                const btVector3 sliding = moved - normal * moved.dot(normal);
                node.m_x -= sliding * std::min(m_Friction, 1.0f);
            }
        }
        if (!m_SeparationConstraints.empty())
            PushOutOfSphere(i, m_SeparationConstraints[i].pos, m_SeparationConstraints[i].radius);
    }
    if (!m_MotionConstraints.empty())
        for (PxU32 i = 0; i < count; ++i)
        {
            btSoftBody::Node& node = body.m_nodes[int(i)];
            const PxClothParticleMotionConstraint& constraint = m_MotionConstraints[i];
            const float radius = std::max(constraint.radius, 0.0f);
            const PxVec3 offset = FromBullet(node.m_x) - constraint.pos;
            const float distance = offset.magnitude();
            // The radius is not negative here, so a greater distance cannot be zero and the
            // division is defined. Radius 0 holds the particle at the constraint's position.
            if (distance > radius)
                node.m_x = ToBullet(constraint.pos + offset * (radius / distance));
        }
}

// dt must be above zero: it divides here and, as m_LastStep, in setParticles.
void PxCloth::step(float dt, const PxVec3& sceneGravity)
{
    btSoftBody& body = *m_Body;
    const PxVec3 gravity = (m_ActorFlags & kPxActorDisableGravity) != 0 ? PxVec3() : m_Pose.q.rotateInv(sceneGravity);
    m_WorldInfo->m_gravity = ToBullet(gravity);
    // Frequency 100 with dt 0.025 gives 2.5, rounded up to 3 iterations; dt 1 would give 100 and
    // is cut to 64.
    body.m_cfg.piterations = std::clamp(int(std::ceil(m_SolverFrequency * dt)), 1, kClothMaxIterations);
    body.predictMotion(dt);
    body.solveConstraints();
    ApplyPositionLimits();
    // The velocities follow the limited positions, damped as Bullet damps them.
    const btScalar keep = (1.0f - body.m_cfg.kDP) / dt;
    for (int i = 0; i < body.m_nodes.size(); ++i)
    {
        btSoftBody::Node& node = body.m_nodes[i];
        node.m_v = node.m_im > 0.0f ? (node.m_x - node.m_q) * keep : btVector3(0, 0, 0);
    }
    body.integrateMotion();
    // The pose changes after the solve, so this step's gravity used the old orientation and the
    // particles get no velocity from the move.
    if (m_HasTargetPose)
        m_Pose = m_TargetPose;
    m_HasTargetPose = false;
    m_LastStep = dt;
}
}
