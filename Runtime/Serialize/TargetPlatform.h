// Target-platform values of serialized data.
#pragma once

#include <cstdint>

enum : int32_t
{
    kTargetPlatformThisPlayer = -2,
};

// True for the targets whose relocatable blobs use 8-byte self-relative pointers.
inline bool TargetUsesEightBytePointers(int32_t targetPlatform)
{
    return targetPlatform == kTargetPlatformThisPlayer || targetPlatform == 19 || targetPlatform == 20 || targetPlatform == 25;
}
