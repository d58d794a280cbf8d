// What this platform answers about itself.
#pragma once

#include <cstdint>

enum : int32_t
{
    kRuntimePlatformThisDevice = 8,
};

// The Application.platform value; analytics reports it too.
int32_t GetRuntimePlatform();
// Two sensor capabilities analytics puts in bits 1 and 2 of its sensor word.
bool SensorCapabilityBit1();
bool SensorCapabilityBit2();
