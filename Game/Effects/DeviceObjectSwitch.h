// DeviceObjectSwitch: the riding scene's contact effects. Every frame the first trail emits while
// the rider is fully in the air and the second while its back wheel touches; on the two oldest
// device generations the second trail is off and the first shorter. Refresh places and plays one
// of two dusts with the switch sound (a crash or a trigger zone); ResetTrails restarts the second
// trail when the bike is reset.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class BikeAudio;
class RiderController;
class TrailEffect;
namespace VornaEngine
{
class ParticleSystem;
}

class DeviceObjectSwitch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DeviceObjectSwitch, VornaEngine::GameBehaviour)
public:
    void Start();
    void UpdateTrails();
    void Update() { UpdateTrails(); }
    void ResetTrails();
    void Refresh();

    Managed::Ref<TrailEffect> firstTrail;
    Managed::Ref<TrailEffect> secondTrail;
    bool capableDevice;
    Managed::Ref<VornaEngine::ParticleSystem> dustA;
    Managed::Ref<VornaEngine::ParticleSystem> dustB;
    Managed::Ref<RiderController> riderState;
    Managed::Ref<BikeAudio> bikeAudio;
};
