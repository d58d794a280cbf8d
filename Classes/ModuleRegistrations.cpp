/*
 * Registers the physics, 2D physics and audio modules, in that fixed order.
 */
#include "Classes/ModuleRegistrations.h"

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"

void InvokeModuleRegistrations()
{
    RegisterPhysicsModule();
    RegisterPhysics2DModule();
    RegisterAudioModule();
}
