// A sample behaviour script beside the start scene's Animator: in Start it plays the state
// "Slide" by its hash, updates the animator by hand to half a second into it and prints one
// console line with the playing state's hash and the animated child's position:
//   AnimatorSample: state -1288781466 at 0.50, marker (0.00, 0.50, 0.00)
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class AnimatorSample : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AnimatorSample, VornaEngine::GameBehaviour)
public:
    void Start();
};
}
