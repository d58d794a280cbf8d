// A sample behaviour script on the start scene's rider rig: once the bike's body has been still
// for 25 physics steps it prints the rider's four sensor flags in one console line,
// "RiderFlags '<name>': settled with Contact1=<0|1> Contact2=<0|1> Contact3=<0|1> Contact4=<0|1>".
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class RiderFlags : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderFlags, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kStillSteps = 25;

    void FixedUpdate();

    int32_t m_StillSteps;
    bool m_Reported;
};
}
