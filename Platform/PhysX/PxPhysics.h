// The physics object: makes scenes, materials and actors. One exists at a time, over the
// foundation; while it does, Bullet's process-wide shape-pair and contact callbacks are the
// layer's (they leave objects of other Bullet worlds alone).
#pragma once

#include <vector>

#include "Platform/PhysX/PxFoundation.h"

namespace physx
{
class PxCloth;
class PxClothFabric;
struct PxClothParticle;
class PxConvexMesh;
class PxInputStream;
class PxJoint;
class PxMaterial;
class PxRefCounted;
class PxTriangleMesh;
class PxRigidDynamic;
class PxRigidStatic;
class PxScene;
struct PxSceneDesc;

class PxPhysics
{
public:
    PxPhysics(PxFoundation& foundation, const PxTolerancesScale& scale);
    ~PxPhysics();
    PxPhysics(const PxPhysics&) = delete;
    PxPhysics& operator=(const PxPhysics&) = delete;

    // Releases the joints, scenes, materials and meshes still alive, then itself.
    void release();
    PxFoundation& getFoundation() const { return m_Foundation; }
    const PxTolerancesScale& getTolerancesScale() const { return m_Scale; }

    // Null, after a report, for a description without filter shader or dispatcher.
    PxScene* createScene(const PxSceneDesc& desc);
    PxU32 getNbScenes() const { return static_cast<PxU32>(m_Scenes.size()); }

    // Null, after a report, for negative or non-finite values.
    PxMaterial* createMaterial(float staticFriction, float dynamicFriction, float restitution);
    PxU32 getNbMaterials() const { return static_cast<PxU32>(m_Materials.size()); }
    // In creation order from start.
    PxU32 getMaterials(PxMaterial** buffer, PxU32 size, PxU32 start = 0) const;

    // Meshes from cooked bytes (PxCooking); null, after a report, for bytes that are not a whole
    // cooked mesh of the kind.
    PxConvexMesh* createConvexMesh(PxInputStream& stream);
    PxTriangleMesh* createTriangleMesh(PxInputStream& stream);
    PxU32 getNbMeshes() const { return static_cast<PxU32>(m_Meshes.size()); }

    // Null, after a report, for a pose that is not valid.
    PxRigidStatic* createRigidStatic(const PxTransform& pose);
    PxRigidDynamic* createRigidDynamic(const PxTransform& pose);
    // A cloth of the fabric's particles (as many as the fabric has), simulated in the frame of
    // the pose; it holds a reference on the fabric. Null, after a report, for an invalid pose,
    // no particles or a non-finite particle.
    PxCloth* createCloth(const PxTransform& pose, PxClothFabric& fabric, const PxClothParticle* particles, PxU32 flags);

    // --- The layer's own use ---
    void forgetMaterial(PxMaterial& material);
    void forgetScene(PxScene& scene);
    void addJoint(PxJoint& joint);
    void forgetJoint(PxJoint& joint);
    // Meshes and fabrics: released with the physics object when their creators did not.
    void addRefCounted(PxRefCounted& object) { m_Meshes.push_back(&object); }
    void forgetMesh(PxRefCounted& mesh);

private:
    PxFoundation& m_Foundation;
    PxTolerancesScale m_Scale;
    std::vector<PxScene*, PxAllocator<PxScene*>> m_Scenes;
    std::vector<PxMaterial*, PxAllocator<PxMaterial*>> m_Materials;
    std::vector<PxJoint*, PxAllocator<PxJoint*>> m_Joints;
    std::vector<PxRefCounted*, PxAllocator<PxRefCounted*>> m_Meshes;
};

// Null, after a report, for another version or while a physics object exists.
PxPhysics* PxCreateBasePhysics(PxU32 version, PxFoundation& foundation, const PxTolerancesScale& scale);
bool PxIsPhysicsCreated();
}
