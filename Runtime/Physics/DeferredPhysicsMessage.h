// A message a collider queues for the physics manager to print at the start of its next fixed
// step (once per text, mode and object), so that a warning raised while shapes are built
// reaches the log once per step instead of once per rebuild. The record belongs to the
// collider; the manager only links it.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"

struct DeferredPhysicsMessage : ListElement
{
    const char* message = nullptr;
    int32_t contextInstanceID = 0;
    // Printed as a warning (mode 512), else as an error of mode 256.
    bool warning = true;
    // A mesh collider's mesh, whose description follows the text; 0 for other colliders.
    int32_t meshInstanceID = 0;
};
