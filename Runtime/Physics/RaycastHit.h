// The hit record of 3D ray casts made from the physics kit's hits.
#pragma once

#include "Runtime/Misc/RaycastHit.h"

namespace physx
{
class PxShape;
struct PxRaycastHit;
}

// The record of a kit hit on the shape (whose user data is its collider).
RaycastHit RaycastHitFromKit(const physx::PxRaycastHit& hit, const physx::PxShape& shape);
