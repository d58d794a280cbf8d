#include "Classes/ModuleRegistrations.h"

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Physics/PhysicsModule.h"

void InvokeModuleRegistrations()
{
    RegisterPhysicsModule();
    RegisterAudioModule();
}
