// A sample behaviour script on the ride fixture's rider: it holds the drive input every frame, as a
// finger on the screen would, and once the run has ended prints one console line,
// "RideCheck '<name>': RunCounter=<n> IsHalted=<0|1> reached the wall=<0|1>".
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class RideCheck : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RideCheck, VornaEngine::GameBehaviour)
public:
    void Update();

    // The x the bike's centre passes when it rides up to the wall.
    float wallReachedX;
    bool m_Reported;
};
}
