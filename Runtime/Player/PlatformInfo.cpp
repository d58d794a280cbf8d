/*
 * Answers every platform query with a fixed constant, reading no state.
 */
#include "Runtime/Player/PlatformInfo.h"

int32_t GetRuntimePlatform()
{
    return kRuntimePlatformThisDevice;
}

bool SensorCapabilityBit1()
{
    return true;
}

bool SensorCapabilityBit2()
{
    return true;
}
