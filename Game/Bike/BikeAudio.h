// BikeAudio, as far as the trick controller calls it: the trick sound. The bike-sound issue plays
// the variant; until then the requests are kept so they can be followed.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class BikeAudio : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikeAudio, VornaEngine::GameBehaviour)
public:
    // Variant 0 is no sound.
    void PlayTrickSound(int32_t variant)
    {
        lastTrickSound = variant;
        ++trickSoundRequests;
    }

    int32_t lastTrickSound = 0;
    int32_t trickSoundRequests = 0;
};
