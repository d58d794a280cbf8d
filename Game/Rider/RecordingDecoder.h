// A demo recording's bytes decoded: a header of three 32-bit values (tracked objects, sample
// rate, samples per object), then each object's samples in turn, a packed position and a packed
// rotation each (14 bytes; every value little-endian).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Game/Rider/RecordingTrack.h"
#include "Runtime/Utilities/dynamic_array.h"

struct DecodedRecording
{
    int32_t objects = 0;
    int32_t rate = 0;
    int32_t samples = 0;
    // Object by object, samples entries each.
    dynamic_array<PackedPosition> positions{kMemTempAlloc};
    dynamic_array<PackedRotation> rotations{kMemTempAlloc};
};

// False, leaving out as it was, unless the header names targetCount objects and its counts
// account for every byte; nothing is allocated before that check.
bool DecodeRecording(const uint8_t* bytes, size_t size, int32_t targetCount, DecodedRecording& out);
