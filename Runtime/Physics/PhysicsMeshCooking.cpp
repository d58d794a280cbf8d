/*
 * Turns collision mesh data into the physics kit's cooked form, either as a live mesh object or as
 * bytes to keep. Both routes share one cooking step, which extracts the vertices and 16-bit
 * indices, transforms them if asked, and writes a convex hull or triangle mesh to a stream. A
 * missing kit object, a failed extraction or a failed cook ends the work with false or null.
 */
#include "Runtime/Physics/PhysicsMeshCooking.h"

#include "Platform/PhysX/PxCooking.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsSetup.h"

namespace
{
constexpr physx::PxU16 kCookingHullVertexLimit = 256;
constexpr float kCookingConvexEdgeThreshold = 0.001f;
}

bool CookPhysicsMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags,
                     physx::PxOutputStream& stream)
{
    physx::PxCooking* cooking = GetPxCooking();
    if (cooking == nullptr)
        return false;
    dynamic_array<Vector3f> vertices(kMemTempAlloc);
    dynamic_array<uint16_t> triangles(kMemTempAlloc);
    dynamic_array<uint16_t> remap(kMemTempAlloc);
    if (!ExtractCollisionMesh(mesh, vertices, triangles, remap))
        return false;
    // With flags of zero the matrix is never read and the vertices stay in mesh space.
    if (transformFlags != 0)
        for (Vector3f& vertex : vertices)
            vertex = matrix.MultiplyPoint3(vertex);
    // Only points at the vertex array, so the array must not be resized or freed before the cook
    // returns.
    const physx::PxBoundedData points{vertices.data(), physx::PxU32(sizeof(Vector3f)), physx::PxU32(vertices.size())};
    if (convex)
    {
        physx::PxConvexMeshDesc desc;
        desc.points = points;
        desc.flags = physx::kPxConvexComputeHull;
        desc.vertexLimit = kCookingHullVertexLimit;
        return cooking->cookConvexMesh(desc, stream);
    }
    physx::PxTriangleMeshDesc desc;
    desc.points = points;
    // The stride spans one triangle of three indices (6 bytes) and the count is in triangles: 36
    // indices give 12.
    desc.triangles = {triangles.data(), physx::PxU32(3 * sizeof(uint16_t)), physx::PxU32(triangles.size() / 3)};
    // An odd number of negative scale axes mirrors the mesh and reverses its winding, so the
    // normals are flipped to face outward again.
    desc.flags = physx::kPxMesh16BitIndices | ((transformFlags & kCookOddNegativeScale) != 0 ? physx::kPxMeshFlipNormals : 0u);
    desc.convexEdgeThreshold = kCookingConvexEdgeThreshold;
    return cooking->cookTriangleMesh(desc, stream);
}

physx::PxRefCounted* CookAndCreatePhysicsMesh(const CollisionMeshSource& mesh, bool convex, const Matrix4x4f& matrix, uint32_t transformFlags)
{
    physx::PxPhysics* physics = GetPxPhysics();
    if (physics == nullptr)
        return nullptr;
    MemoryStream stream;
    if (!CookPhysicsMesh(mesh, convex, matrix, transformFlags, stream))
        return nullptr;
    // Must follow the same flag as the cook, since convex and triangle streams are different
    // formats.
    if (convex)
        return physics->createConvexMesh(stream);
    return physics->createTriangleMesh(stream);
}

bool BakePhysicsMesh(const CollisionMeshSource& mesh, bool convex, float firstCookingParameter, dynamic_array<uint8_t>& bytes)
{
    bytes.clear();
    physx::PxCooking* cooking = GetPxCooking();
    if (cooking == nullptr)
        return false;
    // The cooking object is shared, so its parameters are put back after the cook, whether or not
    // it succeeded.
    const physx::PxCookingParams saved = cooking->getParams();
    physx::PxCookingParams params = saved;
    params.areaTestEpsilon = firstCookingParameter;
    cooking->setParams(params);
    MemoryStream stream;
    Matrix4x4f identity;
    identity.SetIdentity();
    const bool cooked = CookPhysicsMesh(mesh, convex, identity, 0, stream);
    if (cooked)
        bytes.assign(stream.GetData(), stream.GetData() + stream.GetLength());
    cooking->setParams(saved);
    return cooked;
}
