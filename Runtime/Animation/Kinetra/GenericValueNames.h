// The built-in value names of the Kinetra runtime: 103 fixed names whose CRC-32 is the ID of
// the value they name in value arrays (the clip builder's position, rotation and scale
// channels among them). Built once, on first use from any thread.
#pragma once

#include <cstdint>

namespace Kinetra
{
enum GenericValueIndex : int32_t
{
    kGenericValueGravityWeight = 43,
    kGenericValuePositionX = 92,
    kGenericValuePositionY = 93,
    kGenericValuePositionZ = 94,
    kGenericValueQuaternionX = 95,
    kGenericValueQuaternionW = 98,
    kGenericValueScaleX = 99,
    kGenericValueScaleZ = 101,
    kGenericValueCount = 103,
};

// The ID of entry index (0 to 102).
uint32_t GetGenericValueID(int32_t index);
const char* GetGenericValueName(int32_t index);
}
