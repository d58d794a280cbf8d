/*
 * Keeps cooked points and triangles alive by reference count and wraps a triangle mesh's data in
 * one Bullet shape for its users to share. Bounds are computed once, from the stored points, at
 * construction. The last release takes the mesh off the physics object's list and then deletes it,
 * which for a triangle mesh frees the Bullet objects too.
 */
#include "Platform/PhysX/PxMesh.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
namespace
{
PxBounds3 MeshBounds(const PxVec3* points, size_t count)
{
    // Inverted infinite bounds let the first point set both corners; with no points they stay
    // inverted.
    PxBounds3 bounds{PxVec3(INFINITY, INFINITY, INFINITY), PxVec3(-INFINITY, -INFINITY, -INFINITY)};
    for (size_t i = 0; i < count; ++i)
    {
        const PxVec3& p = points[i];
        bounds.minimum = PxVec3(std::min(bounds.minimum.x, p.x), std::min(bounds.minimum.y, p.y), std::min(bounds.minimum.z, p.z));
        bounds.maximum = PxVec3(std::max(bounds.maximum.x, p.x), std::max(bounds.maximum.y, p.y), std::max(bounds.maximum.z, p.z));
    }
    return bounds;
}
}

void PxRefCounted::release()
{
    if (--m_References != 0)
        return;
    m_Physics.forgetMesh(*this);
    PxDelete(this);
}

PxConvexMesh::PxConvexMesh(PxPhysics& physics, PointList points)
    : PxRefCounted(physics), m_Points(std::move(points)), m_Bounds(MeshBounds(m_Points.data(), m_Points.size()))
{
}

PxTriangleMesh::PxTriangleMesh(PxPhysics& physics, PointList points, IndexList triangles, RemapList remap)
    : PxRefCounted(physics), m_Points(std::move(points)), m_Triangles(std::move(triangles)), m_Remap(std::move(remap)),
      m_Bounds(MeshBounds(m_Points.data(), m_Points.size())), m_Arrays(PxNew<btTriangleIndexVertexArray>("btTriangleIndexVertexArray"))
{
    // Bullet keeps these pointers instead of copying the data, so m_Points and m_Triangles must
    // not change or reallocate while the shape lives.
    btIndexedMesh part;
    part.m_numTriangles = int(getNbTriangles());
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m_Triangles.data());
    part.m_triangleIndexStride = 3 * sizeof(PxU16);
    part.m_numVertices = int(m_Points.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(m_Points.data());
    part.m_vertexStride = sizeof(PxVec3);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    m_Arrays->addIndexedMesh(part, PHY_SHORT);
    m_Shape = PxNew<btBvhTriangleMeshShape>("btBvhTriangleMeshShape", m_Arrays, true, true);
}

PxTriangleMesh::~PxTriangleMesh()
{
    // The shape refers to the arrays, so it is destroyed before them.
    PxDelete(m_Shape);
    PxDelete(m_Arrays);
}
}
