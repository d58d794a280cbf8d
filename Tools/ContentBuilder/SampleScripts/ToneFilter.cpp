/*
 * Halves an audio buffer in place, so the caller finds the result in the array it passed; a null
 * array raises a null reference exception.
 */
#include "Tools/ContentBuilder/SampleScripts/ToneFilter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void ToneFilter::OnAudioFilterRead(VornaEngine::SingleArray* data, int32_t)
{
    if (data == nullptr)
        Managed::ThrowNullReference();
    float* samples = VornaEngine::SingleArray::Samples(data);
    // The channel count is left unnamed because each sample gets the same gain, whichever channel
    // it belongs to: 0.8 becomes 0.4.
    for (int32_t i = 0; i < data->GetLength(); ++i)
        samples[i] *= 0.5f;
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToneFilter, "BmxSamples", "ToneFilter", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnAudioFilterRead);
VORNA_CLASS_END
