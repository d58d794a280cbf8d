// VornaEngine.ParticleEmitter: the legacy emitter component; scripts advance it by any time.
#pragma once

#include "ScriptingAPI/Core/Component.h"

namespace VornaEngine
{
class ParticleEmitter : public Component
{
    VORNA_CLASS(ParticleEmitter, Component)
public:
    // One emitter step of deltaTime seconds; a destroyed emitter raises NullReferenceException.
    void Simulate(float deltaTime);
};
}
