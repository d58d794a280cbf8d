// ImpactSoundRelay: after a crash (the rider halted), the collisions of its object play the bike's
// impact sound at a volume growing with the squared relative speed, capped at 0.25.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class BikeAudio;
class RiderController;
namespace VornaEngine
{
class Collision;
}

class ImpactSoundRelay : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ImpactSoundRelay, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnCollision(VornaEngine::Collision* collision);
    void OnCollisionEnter(VornaEngine::Collision* collision) { OnCollision(collision); }

    Managed::Ref<BikeAudio> bikeAudio;
    Managed::Ref<RiderController> riderController;
};
