// KnockOverProp: a level prop (a cone, a sign) the rider can knock over once per run. The first
// trigger entry while riding pushes the prop's body, tells the challenge manager a target was
// hit and plays the hit sound; later entries do nothing until the bike's reset calls ResetProp,
// which puts the body to sleep upright where it lies.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class AudioSource;
class Collider;
class Rigidbody;
}
class ChallengeManager;
class RiderController;

class KnockOverProp : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(KnockOverProp, VornaEngine::GameBehaviour)
public:
    static constexpr float kPushForce = 30.0f;

    // The rider and challenge manager from the rider object, the body from the parent, the
    // sound from the own object.
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void ResetProp();

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Rigidbody> body;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<VornaEngine::AudioSource> hitSound;
    bool triggered;
};
