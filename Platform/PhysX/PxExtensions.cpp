/*
 * Tracks with one process-wide flag whether the extensions are open; opening and closing change
 * nothing else, and the physics object serves only to report a refused second opening.
 */
#include "Platform/PhysX/PxExtensions.h"

namespace physx
{
namespace
{
bool s_ExtensionsOpen = false;
}

bool PxInitExtensions(PxPhysics& physics)
{
    if (s_ExtensionsOpen)
    {
        physics.getFoundation().error(kPxErrorInvalidOperation, __FILE__, __LINE__,
                                      "PxInitExtensions: the extensions are already open");
        return false;
    }
    s_ExtensionsOpen = true;
    return true;
}

void PxCloseExtensions()
{
    s_ExtensionsOpen = false;
}

bool PxAreExtensionsOpen()
{
    return s_ExtensionsOpen;
}
}
