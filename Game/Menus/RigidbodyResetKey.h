// RigidbodyResetKey: a debug key that stops the rigid body on its object and puts it back where
// it started.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

class RigidbodyResetKey : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RigidbodyResetKey, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    VornaEngine::Vector3 startPosition{};
    VornaEngine::Vector3 startRotation{};
};
