/*
 * Keeps the last sampleCount speeds in a fixed array, overwriting the oldest, and sums the whole
 * array on each Add.
 */
#include "Game/World/Triggers/SpeedRing.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"

Managed::Ref<SpeedRing> SpeedRing::Make(int32_t count)
{
    Managed::Ref<SpeedRing> ring = Managed::New<SpeedRing>();
    ring->nextSample = 1;
    ring->sampleCount = count;
    // Clear sizes the array from sampleCount, so the count must be set first.
    ring->Clear();
    return ring;
}

void SpeedRing::Clear()
{
    samples = System::Array::NewOf<float>(sampleCount);
}

float SpeedRing::Add(float sample)
{
    samples->At<float>(nextSample - 1) = sample;
    // nextSample counts from 1: with four slots it runs 1, 2, 3, 4, 1.
    nextSample = nextSample % sampleCount == 0 ? 1 : nextSample + 1;
    float sum = 0.0f;
    for (int32_t i = 0; i < samples->GetLength(); ++i)
        sum += std::trunc(samples->At<float>(i));
    // Until the ring is full the mean is low: 2.9 and 3.9 in four slots give (2 + 3) / 4 = 1.25.
    return sum / static_cast<float>(sampleCount);
}

VORNA_CLASS_BEGIN(SpeedRing, "", "SpeedRing", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(nextSample);
    VORNA_FIELD(sampleCount);
    VORNA_FIELD(samples);
    VORNA_METHOD(Add);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
