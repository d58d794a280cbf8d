/*
 * Forwards the script-facing Simulate to an engine internal call named by its full managed
 * signature, passing the emitter and the time step unchanged, and registers the class for scripts.
 */
#include "ScriptingAPI/ParticleSystem/ParticleEmitter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void ParticleEmitter::Simulate(float deltaTime)
{
    static Managed::InternalCall<void(ParticleEmitter*, float)> s_Call("VornaEngine.ParticleEmitter::Simulate(System.Single)");
    s_Call(this, deltaTime);
}
}

VORNA_CLASS_BEGIN(VornaEngine::ParticleEmitter, "VornaEngine", "ParticleEmitter", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD("Simulate", Simulate);
VORNA_CLASS_END
