// A sample behaviour script on the ball dropped onto the builder ramp: once its body has been
// still for 25 physics steps it prints one console line with its height and what it landed on,
// "RampBall '<name>': at rest at height <y> on '<other>'" (y with two decimals).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class RampBall : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RampBall, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kStillSteps = 25;

    void OnCollisionEnter(VornaEngine::Collision* collision);
    void FixedUpdate();

    Managed::Ref<System::String> m_LandedOn;
    int32_t m_StillSteps;
    bool m_Reported;
};
}
