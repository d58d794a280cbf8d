// EffectTrigger: plays the particle effect its object's name selects (one of two named effect
// objects), with the effect's child systems. An object of neither name has nothing to play.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class ParticleSystem;
}

class EffectTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(EffectTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void Fire();

    Managed::Ref<VornaEngine::ParticleSystem> effect;
};

// ObjectRemover: destroys the object it is given, at the end of the frame. SceneObjectRemover is
// the second type scenes carry for the same job.
class ObjectRemover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ObjectRemover, VornaEngine::GameBehaviour)
public:
    void Remove(VornaEngine::Object* target);
};

class SceneObjectRemover : public ObjectRemover
{
    VORNA_CLASS(SceneObjectRemover, ObjectRemover)
};
