// The effect objects' small particle scripts: ParticleAutoDestruct removes (or, for a pooled copy,
// deactivates) its object once its particles have died out, checking twice a second;
// DestroyWhenChildless removes an object whose last child is gone; TimedParticleStop stops its
// looping particles after a delay and stills the object's light flicker with them;
// ParticleEmissionStarter switches emission on at start and plays its systems a frame later.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}

class ParticleAutoDestruct : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ParticleAutoDestruct, VornaEngine::GameBehaviour)
public:
    void Start();
    Managed::Enumerator WatchParticles();

    bool deactivateOnly;
};

class DestroyWhenChildless : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DestroyWhenChildless, VornaEngine::GameBehaviour)
public:
    void Update();
};

class TimedParticleStop : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TimedParticleStop, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    float stopDelay;
    float stopTimer;
};

class ParticleEmissionStarter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ParticleEmissionStarter, VornaEngine::GameBehaviour)
public:
    void Start();
    Managed::Enumerator PlayNextFrame();

    Managed::Ref<System::Array> systems;

private:
    void EnableEmission();
};
