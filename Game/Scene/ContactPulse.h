// ContactPulse: turns trigger contacts into one-update pulses by the layer touched. A contact on
// layer 9 raises the layer-9 pulse (and ends the entered state); the first contact on any other
// layer but 0 raises the entered pulse and, on layer 18, the layer-18 pulse. Every pulse lasts
// one update; layer 0 is ignored.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Collider;
}

class ContactPulse : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ContactPulse, VornaEngine::GameBehaviour)
public:
    void OnTriggerEnter(VornaEngine::Collider* other);
    void Update();

    // --- Fields, in declaration order ---
    bool handled;
    bool entered;
    bool layer9Pulse;
    bool layer18Pulse;
    int32_t lastLayer;
};
