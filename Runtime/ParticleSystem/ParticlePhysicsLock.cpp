/*
 * Hands out one function-local mutex, constructed on the first call.
 */
#include "Runtime/ParticleSystem/ParticlePhysicsLock.h"

Mutex& GetParticle2DQueryLock()
{
    static Mutex s_Lock;
    return s_Lock;
}
