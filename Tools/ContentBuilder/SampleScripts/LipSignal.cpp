/*
 * Receives an animation event and prints what its record says about the sender.
 */
#include "Tools/ContentBuilder/SampleScripts/LipSignal.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void LipSignal::OnLipRaised(VornaEngine::AnimationEvent* event)
{
    // A call without an event record is ignored, since each value printed comes from it.
    if (event == nullptr)
        return;
    const bool byAnimation = event->IsFiredByAnimationComponent();
    Managed::Ref<VornaEngine::AnimationState> state = event->GetAnimationState();
    // An event may carry no animation state; "none" then stands in for the name.
    const core::string name = state ? System::String::ToUTF8(state->GetName().Get()) : core::string("none");
    PrintConsole("LipSignal: the lip rose (%d), fired by the Animation component %s, state '%s'\n", event->GetIntParameter(),
                 byAnimation ? "true" : "false", name.c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::LipSignal, "BmxSamples", "LipSignal", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnLipRaised);
VORNA_CLASS_END
