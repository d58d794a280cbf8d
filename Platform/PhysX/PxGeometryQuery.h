// Questions about one geometry at a pose: its world bounds and where a ray meets it.
#pragma once

#include "Platform/PhysX/PxGeometry.h"

namespace physx
{
struct PxRaycastHit
{
    PxVec3 position;
    PxVec3 normal;
    float distance = 0.0f;
};

namespace PxGeometryQuery
{
// The bounds grow about their centre by the inflation factor.
PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation = 1.0f);
// The first hit along the unit direction within maxDistance: 1 with the hit, else 0. A ray that
// starts inside hits at distance 0 with the normal against the direction.
PxU32 raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry, const PxTransform& pose, float maxDistance,
              PxRaycastHit& hit);
}
}
