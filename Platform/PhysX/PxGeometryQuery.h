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
    // The triangle of a triangle mesh that was hit, with the hit's barycentric coordinates on
    // it; primitives and convex meshes have no faces.
    PxU32 faceIndex = 0xFFFFFFFFu;
    float u = 0.0f;
    float v = 0.0f;
};

namespace PxGeometryQuery
{
// The bounds grow about their centre by the inflation factor.
PxBounds3 getWorldBounds(const PxGeometry& geometry, const PxTransform& pose, float inflation = 1.0f);
// The first hit along the unit direction within maxDistance: 1 with the hit, else 0. A ray that
// starts inside hits at distance 0 with the normal against the direction.
PxU32 raycast(const PxVec3& origin, const PxVec3& unitDirection, const PxGeometry& geometry, const PxTransform& pose, float maxDistance,
              PxRaycastHit& hit);
// Meshes are tested as Bullet tests their shapes.
// A sphere (the only moving geometry supported; others answer 0 after a report) swept from
// pose0 along the unit direction against the geometry at pose1: 1 with the first contact, the
// hit position on the geometry's surface and the normal against the sweep. A sphere that starts
// overlapping hits at distance 0, at the point of the geometry nearest to its centre.
PxU32 sweep(const PxVec3& unitDirection, float maxDistance, const PxGeometry& geometry0, const PxTransform& pose0, const PxGeometry& geometry1,
            const PxTransform& pose1, PxRaycastHit& hit);
// The point of the geometry (surface or inside) nearest to the point; meshes answer the point.
PxVec3 closestPoint(const PxVec3& point, const PxGeometry& geometry, const PxTransform& pose);
}
}
