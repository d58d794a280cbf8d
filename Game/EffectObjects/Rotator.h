// Spins its object about its own forward axis at a fixed rate; a switch stops and restarts it.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Transform;
}

class Rotator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Rotator, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();
    void ToggleSpin();

    float degreesPerSecond;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
    bool spinning;
};
