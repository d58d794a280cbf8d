#include "Runtime/Physics/RaycastHit.h"

#include "Platform/PhysX/PxGeometryQuery.h"
#include "Platform/PhysX/PxShape.h"
#include "Runtime/Physics/PhysicsConversions.h"

RaycastHit RaycastHitFromKit(const physx::PxRaycastHit& hit, const physx::PxShape& shape)
{
    RaycastHit result;
    result.point = FromPx(hit.position);
    result.normal = FromPx(hit.normal);
    result.distance = hit.distance;
    result.collider = static_cast<Collider*>(shape.userData);
    return result;
}
