// RiderFollower: keeps its object at the rider's world position every frame (rotation untouched),
// for effects and markers that travel with the rider.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderFollower : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderFollower, VornaEngine::GameBehaviour)
public:
    void Start();
    void Follow();
    void Update() { Follow(); }

    Managed::Ref<VornaEngine::Transform> target;
};
