// A sample behaviour script beside the ramp's Animation: the ride clip's event calls its
// OnLipRaised with the event's number, and it prints one console line:
//   LipSignal: the lip rose (1)
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class LipSignal : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LipSignal, VornaEngine::GameBehaviour)
public:
    void OnLipRaised(int32_t count);
};
}
