// TriggerZone: a level object that hands the rider a new zone state. Once the rider has been
// halted for 0.7 s every zone is armed (the flags are shared by all zones); the first collision
// with a zone of one of the two zone names, by something not on the rider's layer while the bike
// body moves faster than 7, gives the rider state 7 with flag 59 at 0, the zone's position and
// the switch's dust, and disarms them all. A rider that stops riding while arming disarms too.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class DeviceObjectSwitch;
class RiderController;
namespace VornaEngine
{
class Collision;
class Rigidbody;
}

class TriggerZone : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TriggerZone, VornaEngine::GameBehaviour)
public:
    static constexpr float kArmDelay = 0.7f;
    static constexpr float kMinSpeed = 7.0f;
    static constexpr int32_t kIgnoredLayer = 9;
    static constexpr int32_t kZoneState = 7;

    void Start();
    void Update();
    void OnCollisionEnter(VornaEngine::Collision* collision);
    Managed::Enumerator ArmAfterDelay();

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<DeviceObjectSwitch> objectSwitch;
    Managed::Ref<VornaEngine::Rigidbody> body;
    // Shared by every zone of the scene.
    static bool s_Armed;
    static bool s_Arming;
};
