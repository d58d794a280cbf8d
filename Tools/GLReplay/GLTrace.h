// What the GL capture writes and the replay reads: a header, then one record per GL call (its
// function's id and its parameters, scalars as eight bytes, data as a length and the bytes) and
// two kinds of record of the trace's own: the end of a frame, and bytes the player wrote through
// a mapped buffer range, recorded where it unmaps or flushes them.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

constexpr uint32_t kGLTraceMagic = 0x52544c47; // "GLTR"
constexpr uint32_t kGLTraceVersion = 1;
// A blob's length for a null pointer.
constexpr uint32_t kGLTraceNullBlob = 0xffffffffu;

struct GLTraceHeader
{
    uint32_t magic;
    uint32_t version;
    uint32_t width;
    uint32_t height;
};

// The value a call returned, as the record keeps it: a pointer's value means nothing to the
// replay, so it keeps none.
template<class Value>
uint64_t vornaResultBits(Value value)
{
    if constexpr (std::is_pointer_v<Value>)
        return 0;
    else if constexpr (std::is_floating_point_v<Value>)
    {
        float f = float(value);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof(bits));
        return bits;
    }
    else
        return uint64_t(value);
}
