// The classes the particle benchmarks make (the time manager among them, for fixed steps) and
// the main job system, brought up once per process.
#pragma once

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/ParticleSystem/ParticleSystemClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/EngineClassesForTests.h"

inline void BringUpParticleBench()
{
    static const bool s_Ready = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeMiscClassRegistrations();
        InvokeParticleSystemClassRegistrations();
        StartRegisteredClassesForTests();
        if (!IsMainJobSystemCreated())
            CreateMainJobSystem();
        return true;
    }();
    (void)s_Ready;
}
