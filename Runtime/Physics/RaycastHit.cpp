/*
 * Copies a kit ray hit into the engine's hit record, translating the triangle index and taking the
 * collider from the shape's user data.
 */
#include "Runtime/Physics/RaycastHit.h"

#include "Platform/PhysX/PxGeometryQuery.h"
#include "Platform/PhysX/PxMesh.h"
#include "Platform/PhysX/PxShape.h"
#include "Runtime/Physics/PhysicsConversions.h"

RaycastHit RaycastHitFromKit(const physx::PxRaycastHit& hit, const physx::PxShape& shape)
{
    RaycastHit result;
    result.point = FromPx(hit.position);
    result.normal = FromPx(hit.normal);
    result.distance = hit.distance;
    result.uv = Vector2f(hit.u, hit.v);
    // A triangle mesh's hit names the source triangle its cooked triangle came from.
    physx::PxTriangleMeshGeometry triangles;
    // A shape of another geometry, or an index past the mesh's triangles, leaves faceID as
    // RaycastHit's constructor set it.
    if (shape.getTriangleMeshGeometry(triangles) && hit.faceIndex < triangles.triangleMesh->getNbTriangles())
        result.faceID = int32_t(triangles.triangleMesh->getTrianglesRemap()[hit.faceIndex]);
    result.collider = static_cast<Collider*>(shape.userData);
    return result;
}
