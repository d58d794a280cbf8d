// SpeedRing: a camera's ring of speed samples whose mean drives the pull-back. Every call stores
// one sample (wrapping after sampleCount) and returns the sum of all samples, each first truncated
// toward zero, divided by sampleCount; empty slots count as 0.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class Array;
}

class SpeedRing : public System::Object
{
    VORNA_CLASS(SpeedRing, System::Object)
public:
    static Managed::Ref<SpeedRing> Make(int32_t count);
    // IndexOutOfRangeException when nextSample - 1 is outside samples.
    float Add(float sample);
    // A new array of sampleCount zeros; nextSample keeps its value.
    void Clear();

    int32_t nextSample;
    int32_t sampleCount;
    Managed::Ref<System::Array> samples;
};
