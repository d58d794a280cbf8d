// Cooked meshes, made from cooked bytes by the physics object and shared by the shapes that use
// them: a convex hull's points, or a triangle mesh's points, 16-bit triangles and the remap from
// each cooked triangle to the source triangle it came from. A mesh lives while the creator's
// reference or a shape holds it.
#pragma once

#include <vector>

#include "Platform/PhysX/PxFoundation.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace physx
{
class PxPhysics;

class PxRefCounted
{
public:
    PxRefCounted(const PxRefCounted&) = delete;
    PxRefCounted& operator=(const PxRefCounted&) = delete;
    // Drops the caller's reference; the last one frees the object.
    void release();
    void acquireReference() { ++m_References; }
    PxU32 getReferenceCount() const { return m_References; }

    // Only release() and the physics object's release free a mesh.
    virtual ~PxRefCounted() = default;

protected:
    explicit PxRefCounted(PxPhysics& physics) : m_Physics(physics) {}

    PxPhysics& m_Physics;

private:
    PxU32 m_References = 1;
};

class PxConvexMesh : public PxRefCounted
{
public:
    using PointList = std::vector<PxVec3, PxAllocator<PxVec3>>;

    PxConvexMesh(PxPhysics& physics, PointList points);
    PxU32 getNbVertices() const { return PxU32(m_Points.size()); }
    const PxVec3* getVertices() const { return m_Points.data(); }
    const PxBounds3& getLocalBounds() const { return m_Bounds; }

private:
    PointList m_Points;
    PxBounds3 m_Bounds;
};

enum PxTriangleMeshFlag : PxU32
{
    kPxTriangleMesh16BitIndices = 0x2,
};

class PxTriangleMesh : public PxRefCounted
{
public:
    using PointList = std::vector<PxVec3, PxAllocator<PxVec3>>;
    using IndexList = std::vector<PxU16, PxAllocator<PxU16>>;
    using RemapList = std::vector<PxU32, PxAllocator<PxU32>>;

    // At least one triangle, every index below the point count.
    PxTriangleMesh(PxPhysics& physics, PointList points, IndexList triangles, RemapList remap);
    ~PxTriangleMesh() override;

    PxU32 getNbVertices() const { return PxU32(m_Points.size()); }
    const PxVec3* getVertices() const { return m_Points.data(); }
    PxU32 getNbTriangles() const { return PxU32(m_Triangles.size() / 3); }
    // Three 16-bit indices per triangle.
    const void* getTriangles() const { return m_Triangles.data(); }
    PxU32 getTriangleMeshFlags() const { return kPxTriangleMesh16BitIndices; }
    // For each cooked triangle, the index of the source triangle it was cooked from.
    const PxU32* getTrianglesRemap() const { return m_Remap.data(); }
    const PxBounds3& getLocalBounds() const { return m_Bounds; }

    // --- The layer's own use: the unscaled Bullet shape every user shares ---
    btBvhTriangleMeshShape& getBulletShape() const { return *m_Shape; }

private:
    PointList m_Points;
    IndexList m_Triangles;
    RemapList m_Remap;
    PxBounds3 m_Bounds;
    btTriangleIndexVertexArray* m_Arrays;
    btBvhTriangleMeshShape* m_Shape;
};
}
