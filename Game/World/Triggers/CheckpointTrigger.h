// CheckpointTrigger: a trigger volume of a level. When an object on layer 12, 13 or 18 (or on
// layer 9 unless that is blocked, on the component or by a preference) enters it during a ride,
// it tells its own object and records its zone in the rider's state: the code from its own name
// and, for zones B to H, its world position.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;
namespace VornaEngine
{
class Collider;
}

class CheckpointTrigger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CheckpointTrigger, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTriggerEnter(VornaEngine::Collider* other);
    void RecordZone();
    void SetLayer9Flag(int32_t layer);

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    bool blockedByPreference;
    bool blockLayer9;
};
