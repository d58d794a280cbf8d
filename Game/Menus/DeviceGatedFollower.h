// DeviceGatedFollower: follows one of two targets (the second while the rider is halted) at a
// height offset, with the light it carries; on the weakest devices (generations 8 and 9) it stays
// put and its light stays off.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;

namespace VornaEngine
{
class Light;
}

class DeviceGatedFollower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DeviceGatedFollower, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();

    Managed::Ref<VornaEngine::GameObject> targetA;
    Managed::Ref<VornaEngine::GameObject> targetB;
    float heightOffset = 0.0f;
    bool alternateTargets = false;
    Managed::Ref<VornaEngine::Light> gatedLight;
    bool active = false;
    Managed::Ref<RiderController> rider;
};
