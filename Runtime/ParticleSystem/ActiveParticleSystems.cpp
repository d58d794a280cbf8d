/*
 * Keeps the module's record behind one file-local pointer: creating it twice leaves the first in
 * place, and destroying it clears the pointer so that a later creation builds a new one.
 */
#include "Runtime/ParticleSystem/ActiveParticleSystems.h"

#include <ctime>

#include "Runtime/Memory/Allocation.h"

namespace
{
ActiveParticleSystems* s_ActiveParticleSystems = nullptr;
}

ActiveParticleSystems::ActiveParticleSystems() : systems(kMemDynamicArray), random(0)
{
    systems.reserve(kInitialCapacity);
    // The clock counts whole seconds, so records created within the same second start from the
    // same seed.
    random.Seed(static_cast<uint32_t>(std::time(nullptr)));
}

void CreateActiveParticleSystems()
{
    if (s_ActiveParticleSystems == nullptr)
        s_ActiveParticleSystems = VORNA_NEW(ActiveParticleSystems, kMemParticles)();
}

void DestroyActiveParticleSystems()
{
    VORNA_DELETE(s_ActiveParticleSystems, kMemParticles);
    s_ActiveParticleSystems = nullptr;
}

ActiveParticleSystems* GetActiveParticleSystems()
{
    return s_ActiveParticleSystems;
}
