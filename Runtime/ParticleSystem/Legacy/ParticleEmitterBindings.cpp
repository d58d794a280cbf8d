/*
 * Lets a script step a particle emitter: registration binds the script method's name to Simulate,
 * which resolves the native emitter and updates it.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleEmitterBindings.h"

#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace ParticleEmitterBindings
{
void Simulate(ScriptingObjectPtr self, float dt)
{
    GetNativeObjectOrThrow<ParticleEmitter>(self)->UpdateEmitter(dt);
}
}

void RegisterParticleEmitterBindings()
{
    RegisterInternalCall("VornaEngine.ParticleEmitter::Simulate", reinterpret_cast<const void*>(&ParticleEmitterBindings::Simulate));
}
