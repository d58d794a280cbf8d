// A sample audio filter beside the start scene's tone source: it halves every sample it is
// handed, so the tone plays at half its stored amplitude.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Audio/SingleArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class ToneFilter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToneFilter, VornaEngine::GameBehaviour)
public:
    void OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t channels);
};
}
