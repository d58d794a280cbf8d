/*
 * Installs the particle module's interface object through engine callbacks and waits for
 * outstanding particle work when asked to sync. Registration only stores the callbacks; the object
 * exists from the create callback until clean-up frees it.
 */
#include "Runtime/ParticleSystem/ParticlesModule.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
void ParticlesModuleBeforeInitialize()
{
}

void ParticlesModuleCreateInterface()
{
    SetParticlesModule(VORNA_NEW(ParticlesModule, kMemParticles)());
}

void ParticlesModuleCleanup()
{
    // The global pointer is cleared before the delete, so it never refers to a freed object.
    IParticleSystem* module = GetParticlesModule();
    SetParticlesModule(nullptr);
    VORNA_DELETE(module, kMemParticles);
}
}

void ParticlesModule::SyncAll(bool waitForGpu)
{
    ParticleSystem::CompleteUpdateJobs();
    if (waitForGpu)
        ParticleSystem::ReleaseGpuFence();
}

void RegisterParticleSystemModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // One callback stands for all three, since they are added together.
    if (registry.moduleCreateInterface.IsRegistered(&ParticlesModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&ParticlesModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&ParticlesModuleCreateInterface);
    registry.moduleCleanup.Register(&ParticlesModuleCleanup);
}
