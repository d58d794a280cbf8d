// The kit's extensions (joints and rigid-body helpers) are opened once for the physics object
// and closed at shut-down. They stay open until closed, whatever physics object they were opened
// for, so a second opening without a close is refused.
#pragma once

#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
// False, after a report to the physics object's foundation, while the extensions are open.
bool PxInitExtensions(PxPhysics& physics);
// Does nothing when they are not open.
void PxCloseExtensions();
bool PxAreExtensionsOpen();
}
