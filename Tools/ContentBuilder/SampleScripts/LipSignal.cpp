#include "Tools/ContentBuilder/SampleScripts/LipSignal.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void LipSignal::OnLipRaised(int32_t count)
{
    PrintConsole("LipSignal: the lip rose (%d)\n", count);
}
}

VORNA_CLASS_BEGIN(BmxSamples::LipSignal, "BmxSamples", "LipSignal", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnLipRaised);
VORNA_CLASS_END
