/*
 * Decodes in two stages: the header and the total size are checked first, and only then is out
 * resized and filled. One pointer walks the samples, moved on by each ReadInt16, so the reads must
 * stay in the order of the data.
 */
#include "Game/Rider/RecordingDecoder.h"

namespace
{
constexpr size_t kHeaderBytes = 12;
constexpr size_t kSampleBytes = 14;

int32_t ReadInt32(const uint8_t* at)
{
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more is not
    // shifted into a sign bit.
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

int16_t ReadInt16(const uint8_t*& at)
{
    const int16_t value = int16_t(uint16_t(at[0] | at[1] << 8));
    at += 2;
    return value;
}
}

bool DecodeRecording(const uint8_t* bytes, size_t size, int32_t targetCount, DecodedRecording& out)
{
    if (size < kHeaderBytes)
        return false;
    const int32_t objects = ReadInt32(bytes);
    const int32_t rate = ReadInt32(bytes + 4);
    const int32_t samples = ReadInt32(bytes + 8);
    if (objects < 0 || samples < 0 || objects != targetCount)
        return false;
    // Both counts are below 2^31, so their product fits; the body is compared by division.
    const size_t entries = size_t(objects) * size_t(samples);
    // Cannot wrap, as size is at least 12 here. With 2 objects of 3 samples there are 6 entries,
    // so the body must be 84 bytes and the whole recording 96.
    const size_t body = size - kHeaderBytes;
    if (body % kSampleBytes != 0 || body / kSampleBytes != entries)
        return false;
    out.objects = objects;
    out.rate = rate;
    out.samples = samples;
    out.positions.resize_uninitialized(entries);
    out.rotations.resize_uninitialized(entries);
    const uint8_t* at = bytes + kHeaderBytes;
    for (size_t i = 0; i < entries; ++i)
    {
        PackedPosition& position = out.positions[i];
        position.x = ReadInt16(at);
        position.y = ReadInt16(at);
        position.z = ReadInt16(at);
        PackedRotation& rotation = out.rotations[i];
        rotation.w = ReadInt16(at);
        rotation.x = ReadInt16(at);
        rotation.y = ReadInt16(at);
        rotation.z = ReadInt16(at);
    }
    return true;
}
