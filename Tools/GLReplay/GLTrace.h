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

// The query of the buffer bound to a target: a mapping belongs to the buffer that was bound when
// it was made, which another buffer may replace on the target before it is flushed or unmapped.
inline unsigned GLBufferBindingQuery(unsigned target)
{
    switch (target)
    {
        case 0x8892: return 0x8894; // GL_ARRAY_BUFFER
        case 0x8893: return 0x8895; // GL_ELEMENT_ARRAY_BUFFER
        case 0x8A11: return 0x8A28; // GL_UNIFORM_BUFFER
        case 0x8F36: return 0x8F36; // GL_COPY_READ_BUFFER (its binding query has its name)
        case 0x8F37: return 0x8F37; // GL_COPY_WRITE_BUFFER
        case 0x88EB: return 0x88ED; // GL_PIXEL_PACK_BUFFER
        case 0x88EC: return 0x88EF; // GL_PIXEL_UNPACK_BUFFER
        case 0x8C8E: return 0x8C8F; // GL_TRANSFORM_FEEDBACK_BUFFER
        case 0x90D2: return 0x90D3; // GL_SHADER_STORAGE_BUFFER
        case 0x8F3F: return 0x8F43; // GL_DRAW_INDIRECT_BUFFER
        case 0x90EE: return 0x90EF; // GL_DISPATCH_INDIRECT_BUFFER
        default: return 0;
    }
}
