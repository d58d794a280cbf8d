/*
 * Sets the controls' lock on each frame until the rider has halted, then prints the result once
 * and does nothing on later frames.
 */
#include "Tools/ContentBuilder/SampleScripts/RideCheck.h"

#include "Game/Controls/PlayerControls.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace BmxSamples
{
void RideCheck::Update()
{
    if (m_Reported)
        return;
    // Set before the halt test and again on each frame of the run, so a lock cleared in between is
    // restored.
    GetComponent<PlayerControls>()->set_IsLocked(true);
    const RiderController& rider = *GetComponent<RiderController>();
    if (!rider.IsHalted)
        return;
    m_Reported = true;
    const core::string own = System::String::ToUTF8(GetGameObject()->GetName().Get());
    // The limit itself counts as reached: with wallReachedX at 12, an x of 12 prints 1 and 11.9
    // prints 0.
    const bool reached = GetTransform()->GetPosition().x >= wallReachedX;
    PrintConsole("RideCheck '%s': RunCounter=%d IsHalted=%d reached the wall=%d\n", own.c_str(), rider.RunCounter, rider.IsHalted ? 1 : 0,
                 reached ? 1 : 0);
}
}

VORNA_CLASS_BEGIN(BmxSamples::RideCheck, "BmxSamples", "RideCheck", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(wallReachedX).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END
