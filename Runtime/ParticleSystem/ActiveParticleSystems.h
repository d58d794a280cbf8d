// The particle module's one global record: the systems being updated and the generator that
// draws new seeds for systems with automatic seeds. Lives from the class initialisation of the
// particle system to its clean-up; main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Jobs/JobFence.h"
#include "Runtime/ParticleSystem/XorShift128.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;

struct ActiveParticleSystems
{
    static constexpr size_t kInitialCapacity = 32;

    // Empty list of 32 slots; the generator seeded with 0, then with the wall clock in seconds.
    ActiveParticleSystems();

    dynamic_array<ParticleSystem*> systems;
    // Graphics-device fence left by the geometry jobs; 0 = none.
    uint32_t pendingGpuFence = 0;
    bool jobsInFlight = false;
    // The group of update jobs that the next SyncAll completes.
    JobFence deferredJobs;
    XorShift128 random;
};

void CreateActiveParticleSystems();
void DestroyActiveParticleSystems();
// Null outside the class's lifetime.
ActiveParticleSystems* GetActiveParticleSystems();
