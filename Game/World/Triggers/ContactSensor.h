// ContactSensor: a trigger that reports being in contact from the step after a collider on a
// non-zero layer stays in it until one step passes without one.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class ContactSensor : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ContactSensor, VornaEngine::GameBehaviour)
public:
    void OnTriggerStay(VornaEngine::Collider* other);
    void FixedUpdate();

    bool idle = false;
    bool inContact = false;
    int32_t contactLayer = 0;
};
