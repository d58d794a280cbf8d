// A shape: one geometry at a local pose on its actor, with a material, filter data and flags;
// a mesh geometry's mesh is held by the shape while it uses it. A simulation shape is a child of its actor's compound; a trigger shape is a
// collision object of its own, without contact response, that follows its actor.
#pragma once

#include "Platform/PhysX/PxGeometry.h"

class btCollisionObject;
class btCollisionShape;

namespace physx
{
class PxMaterial;
class PxRigidActor;

class PxShape
{
public:
    // Made by PxRigidActor::createShape with valid geometry.
    PxShape(PxRigidActor& actor, const PxGeometry& geometry, PxMaterial& material, const PxTransform& localPose, PxU32 flags);
    ~PxShape();
    PxShape(const PxShape&) = delete;
    PxShape& operator=(const PxShape&) = delete;

    // Detaches the shape from its actor (a scene reports its touching pairs as lost) and frees it;
    // refused while the actor's scene runs a step, like every change of geometry, pose or flags.
    void release();

    PxRigidActor* getActor() const { return &m_Actor; }

    PxGeometryType getGeometryType() const { return m_Type; }
    bool getBoxGeometry(PxBoxGeometry& geometry) const;
    bool getSphereGeometry(PxSphereGeometry& geometry) const;
    bool getCapsuleGeometry(PxCapsuleGeometry& geometry) const;
    bool getConvexMeshGeometry(PxConvexMeshGeometry& geometry) const;
    bool getTriangleMeshGeometry(PxTriangleMeshGeometry& geometry) const;
    PxGeometryHolder getGeometry() const;
    // Invalid geometry is refused with a report.
    void setGeometry(const PxGeometry& geometry);

    // A non-finite pose is refused with a report.
    void setLocalPose(const PxTransform& pose);
    const PxTransform& getLocalPose() const { return m_LocalPose; }

    // New filter data takes effect for pairs formed later, or after PxScene::resetFiltering.
    void setSimulationFilterData(const PxFilterData& data) { m_SimulationFilterData = data; }
    const PxFilterData& getSimulationFilterData() const { return m_SimulationFilterData; }
    void setQueryFilterData(const PxFilterData& data) { m_QueryFilterData = data; }
    const PxFilterData& getQueryFilterData() const { return m_QueryFilterData; }

    // A shape cannot be a simulation shape and a trigger at once; such flags are refused.
    void setFlag(PxShapeFlag flag, bool value);
    void setFlags(PxU32 flags);
    PxU32 getFlags() const { return m_Flags; }

    void setContactOffset(float offset);
    float getContactOffset() const { return m_ContactOffset; }
    void setRestOffset(float offset);
    float getRestOffset() const { return m_RestOffset; }

    // The first material is the one contacts use.
    void setMaterials(PxMaterial* const* materials, PxU16 count);
    PxU16 getNbMaterials() const { return 1; }
    PxU32 getMaterials(PxMaterial** buffer, PxU32 size) const;
    const PxMaterial& getMaterial() const { return *m_Material; }

    void* userData = nullptr;

    // --- The layer's own use ---
    bool isTrigger() const { return (m_Flags & kPxShapeTrigger) != 0; }
    bool isSimulation() const { return (m_Flags & kPxShapeSimulation) != 0; }
    btCollisionShape* getBulletShape() const { return m_BulletShape; }
    // Shapes made later have higher serials: pairs are ordered by these, never by addresses,
    // which move with other threads' allocations from run to run.
    PxU64 getSerial() const { return m_Serial; }
    // The trigger's collision object while its actor is in a scene.
    btCollisionObject* m_TriggerObject = nullptr;

private:
    bool StoreGeometry(const PxGeometry& geometry);
    void BuildBulletShape();
    // Drops the shape's hold on its mesh, if it has one.
    void ReleaseMesh();

    PxRigidActor& m_Actor;
    PxGeometryType m_Type = PxGeometryType::kSphere;
    PxVec3 m_HalfExtents;
    float m_Radius = 0.0f;
    float m_HalfHeight = 0.0f;
    PxConvexMeshGeometry m_ConvexMesh;
    PxTriangleMeshGeometry m_TriangleMesh;
    btCollisionShape* m_BulletShape = nullptr;
    PxTransform m_LocalPose;
    PxFilterData m_SimulationFilterData;
    PxFilterData m_QueryFilterData;
    PxU32 m_Flags;
    float m_ContactOffset = 0.02f;
    float m_RestOffset = 0.0f;
    PxMaterial* m_Material;
    const PxU64 m_Serial;
};
}
