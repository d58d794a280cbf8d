/*
 * Waits until the rider's body has kept a speed below 0.01 for kStillSteps physics steps in a row,
 * then prints the four contact flags once.
 */
#include "Tools/ContentBuilder/SampleScripts/RiderFlags.h"

#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

namespace BmxSamples
{
void RiderFlags::FixedUpdate()
{
    if (m_Reported)
        return;
    const bool still = GetComponent<VornaEngine::Rigidbody>()->GetVelocity().GetMagnitude() < 0.01f;
    // A faster step resets the count, so a brief stop, as at the top of a hop, does not pass for
    // settling.
    m_StillSteps = still ? m_StillSteps + 1 : 0;
    if (m_StillSteps < kStillSteps)
        return;
    m_Reported = true;
    // The flags are read in the step that completes the count; later changes are not reported.
    const RiderController& rider = *GetComponent<RiderController>();
    const core::string own = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("RiderFlags '%s': settled with Contact1=%d Contact2=%d Contact3=%d Contact4=%d\n", own.c_str(), rider.Contact1 ? 1 : 0,
                 rider.Contact2 ? 1 : 0, rider.Contact3 ? 1 : 0, rider.Contact4 ? 1 : 0);
}
}

VORNA_CLASS_BEGIN(BmxSamples::RiderFlags, "BmxSamples", "RiderFlags", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(FixedUpdate);
VORNA_CLASS_END
