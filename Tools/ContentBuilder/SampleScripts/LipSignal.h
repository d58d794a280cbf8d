// A sample behaviour script beside the ramp's Animation: the ride clip's event calls its
// OnLipRaised with the event record, and it prints one console line with the event's number,
// whether an Animation component fired it and the firing state's name:
//   LipSignal: the lip rose (1), fired by the Animation component true, state 'Lip Wobble'
#pragma once

#include "ScriptingAPI/Animation/AnimationEvent.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class LipSignal : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LipSignal, VornaEngine::GameBehaviour)
public:
    void OnLipRaised(VornaEngine::AnimationEvent* event);
};
}
