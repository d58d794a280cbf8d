// The particle module's interface object, installed for the engine at initialisation and removed
// at clean-up, and the registration that does so.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class ParticlesModule : public IParticleSystem
{
public:
    void SyncAll() override { SyncAll(true); }

    // Completes the particle update jobs of the frame; with waitForGpu also the graphics fence
    // the geometry jobs left. Jobs are scheduled only by the frame update, so until it runs
    // there is nothing to complete.
    static void SyncAll(bool waitForGpu);
};

// Adds the module's three callbacks to the engine-module lists once: nothing before
// initialisation, installing the interface object, freeing it at clean-up.
void RegisterParticleSystemModule();
