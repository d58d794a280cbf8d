// A particle system's stored form (its playback settings and every module's curves and
// gradients), read as a loaded object (StoredObjectFuzzing.h).
#include "Runtime/Transform/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/Serialize/CoreTransferRegistrations.h"
#include "Tests/Fuzz/FuzzHarness.h"
#include "Tests/Fuzz/StoredObjectFuzzing.h"

namespace
{
void InvokeParticleRegistrations()
{
    InvokeTransformClassRegistrations();
    InvokeParticleSystemClassRegistrations();
    RegisterParticleSystemModule();
}

bool Read(const uint8_t* data, size_t size, std::string& digest)
{
    static const bool s_Classes = (BringUpStoredObjectClasses(&InvokeParticleRegistrations), RegisterCoreTransferFunctions(), true);
    (void)s_Classes;
    return ReadFuzzedStoredObject(ParticleSystem::kClassID, data, size, digest);
}
} // namespace

VORNA_FUZZ_READ(Read)
