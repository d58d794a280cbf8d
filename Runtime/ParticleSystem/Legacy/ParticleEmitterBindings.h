// Engine side of VornaEngine.ParticleEmitter's internal call: a script advances one emitter by
// any time step.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

namespace ParticleEmitterBindings
{
// One emitter step of dt seconds, without the frame update's minimum; a null or destroyed
// emitter raises NullReferenceException with an empty text.
void Simulate(ScriptingObjectPtr self, float dt);
}

// The VornaEngine.ParticleEmitter group of the build's internal-call list.
void RegisterParticleEmitterBindings();
