// The Bullet shape of a geometry (the layer's own use): shapes build theirs with it, and the
// geometry queries build one for a mesh they test.
#pragma once

#include "Platform/PhysX/PxGeometry.h"

class btCollisionShape;

namespace physx
{
// Freed with PxDelete; the caller checks that the geometry is valid.
btCollisionShape* PxCreateBulletShape(const PxGeometry& geometry);

// The mesh geometries' parts of PxGeometryQuery.
PxBounds3 PxMeshWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation);
PxU32 PxMeshRaycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry, const PxTransform& pose, float maxDistance,
                    struct PxRaycastHit& hit);
PxU32 PxMeshSweepSphere(float radius, const PxVec3& start, const PxVec3& unitDirection, float maxDistance, const PxGeometry& geometry,
                        const PxTransform& pose, struct PxRaycastHit& hit);
}
