// ZoneFlagTrigger: marks the rider as inside zone C while something is in the trigger; leaving
// also sets the rider's flag 49 and clears flag 48.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;
namespace VornaEngine
{
class Collider;
}

class ZoneFlagTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ZoneFlagTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    // The trigger messages.
    void Enter(VornaEngine::Collider* other);
    void Exit(VornaEngine::Collider* other);

    Managed::Ref<RiderController> rider;
};
