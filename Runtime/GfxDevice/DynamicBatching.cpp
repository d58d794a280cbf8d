/*
 * Turns mesh vertices into the packed stream of a batch. WriteVertices works out from the source
 * layout where each wanted channel lies relative to the position, then offers the job to the
 * vector kernels and runs the scalar loop if they decline. Both paths write the same order of
 * channels, with 12 bytes each for position and normal and 16 for the tangent, so these must be
 * float channels. Nothing here checks the size of the output, so the caller provides room for
 * count vertices.
 */
#include "Runtime/GfxDevice/DynamicBatching.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/VertexKernels.h"

namespace dynamicbatching
{
constexpr uint32_t kFloatSize = 4;

// The size is per component: a half-float channel of dimension 2 takes 2 * 2 = 4 bytes.
uint32_t ComponentSize(uint8_t format)
{
    // Float32 and raw 32-bit words are 4 bytes, half floats 2, the byte formats 1.
    switch (format)
    {
        case 1: return 2;
        case 2:
        case 3: return 1;
        default: return 4;
    }
}

uint32_t ChannelBytes(const ChannelInfo& channel)
{
    return channel.dimension == 0 ? 0 : ComponentSize(channel.format) * channel.dimension;
}

// Copying through memcpy lets the bytes lie at any alignment in the stream.
Vector3f Read3(const uint8_t* p)
{
    float v[3];
    std::memcpy(v, p, sizeof(v));
    return Vector3f(v[0], v[1], v[2]);
}

void Write3(uint8_t* p, const Vector3f& v)
{
    const float f[3] = {v.x, v.y, v.z};
    std::memcpy(p, f, sizeof(f));
}

// A zero vector is left as it is, which avoids a division by zero. Only 12 bytes are touched, so a
// tangent's w survives.
void Normalize3(uint8_t* p)
{
    const Vector3f v = Read3(p);
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length > 0.0f)
        Write3(p, Vector3f(v.x / length, v.y / length, v.z / length));
}

// Renormalises the normals and tangents of packed output vertices.
void RenormalizeOutput(uint8_t* out, uint32_t count, bool normals, bool tangents, uint32_t extraBytes)
{
    // With normals, 8 extra bytes and tangents this is 12 + 12 + 8 + 16 = 48, which puts the
    // tangent at byte 32.
    const uint32_t stride = 12 + (normals ? 12 : 0) + extraBytes + (tangents ? 16 : 0);
    for (uint32_t i = 0; i < count; ++i, out += stride)
    {
        if (normals)
            Normalize3(out + 12);
        // The tangent is the last item of a vertex, so it is found from the end whatever the extra
        // bytes are.
        if (tangents)
            Normalize3(out + stride - 16);
    }
}
} // namespace dynamicbatching

uint32_t DynamicBatching::GetOutputStride(const VertexChannelLayout& layout, uint32_t channels)
{
    uint32_t stride = 0;
    // A requested channel that the layout lacks adds nothing. Float position, normal and a
    // two-component texture coordinate give 12 + 12 + 8 = 32.
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
        if ((channels & (1u << c)) != 0)
            stride += dynamicbatching::ChannelBytes(layout.channels[c]);
    return stride;
}

// The source advances by its own stride while out advances only by what was written, so the result
// has no gaps.
void DynamicBatching::TransformVertices(uint8_t* out, const Matrix4x4f& matrix, uint32_t count, const uint8_t* source,
                                        int32_t normalOffset, int32_t tangentOffset, uint32_t stride, uint32_t extraBytes,
                                        uint32_t extraOffset, uint32_t flags)
{
    using namespace dynamicbatching;
    const bool renormalize = (flags & kRenormalize) != 0;
    for (uint32_t i = 0; i < count; ++i, source += stride)
    {
        Write3(out, matrix.MultiplyPoint3(Read3(source)));
        out += 12;
        if (normalOffset >= 0)
        {
            Write3(out, matrix.MultiplyVector3(Read3(source + normalOffset)));
            if (renormalize)
                Normalize3(out);
            out += 12;
        }
        // The extra channels go between normal and tangent, the order that RenormalizeOutput also
        // assumes.
        std::memcpy(out, source + extraOffset, extraBytes);
        out += extraBytes;
        if (tangentOffset >= 0)
        {
            Write3(out, matrix.MultiplyVector3(Read3(source + tangentOffset)));
            if (renormalize)
                Normalize3(out);
            // The fourth tangent component bypasses the matrix and the normalisation.
            std::memcpy(out + 12, source + tangentOffset + 12, kFloatSize);
            out += 16;
        }
    }
}

bool DynamicBatching::TransformVerticesVector(uint8_t* out, const Matrix4x4f& matrix, uint32_t count, const uint8_t* source,
                                              int32_t normalOffset, int32_t tangentOffset, uint32_t stride,
                                              uint32_t extraBytes, uint32_t extraOffset, uint32_t flags)
{
    const bool normals = normalOffset >= 0;
    const bool tangents = tangentOffset >= 0;
    // The kernels receive no normal offset, so the normal has to follow the 12 position bytes. The
    // size test also keeps the table index below in range. Refusing before anything is written
    // lets the caller start over with the scalar loop.
    if ((tangents && !normals) || (normals && normalOffset != 12) || extraBytes % 4 != 0 ||
        extraBytes / 4 >= BatchVertexKernels::kExtraCopySizes)
        return false;
    // An empty range counts as served, so no kernel is entered with source equal to end.
    if (count == 0)
        return true;
    const BatchVertexKernels& kernels = GetBatchVertexKernels();
    const uint8_t* end = source + size_t(count) * stride;
    const uint8_t* extra = source + extraOffset;
    // Kernels are picked by the number of copied 4-byte words: 8 extra bytes select entry 2.
    const int32_t column = int32_t(extraBytes / 4);
    // Tangents are tested first because the check above guarantees that normals come with them.
    if (tangents)
        kernels.positionsNormalsTangents[column](source, end, extra, matrix.GetPtr(), out, int32_t(stride), source + tangentOffset);
    else if (normals)
        kernels.positionsNormals[column](source, end, extra, matrix.GetPtr(), out, int32_t(stride));
    else
        kernels.positions[column](source, end, extra, matrix.GetPtr(), out, int32_t(stride));
    // The kernels are not told about the flag, so the finished output gets a second pass.
    if ((flags & kRenormalize) != 0)
        dynamicbatching::RenormalizeOutput(out, count, normals, tangents, extraBytes);
    return true;
}

void DynamicBatching::WriteVertices(uint8_t* out, const Matrix4x4f& matrix, const BatchVertexSource& source,
                                    uint32_t firstVertex, uint32_t count, uint32_t channels, uint32_t flags)
{
    using namespace dynamicbatching;
    const VertexChannelLayout& layout = source.layout;
    // A channel counts only when it is both requested and present in the mesh.
    auto has = [&](int32_t c) { return (channels & (1u << c)) != 0 && layout.channels[c].dimension != 0; };
    const int32_t normalOffset = has(kVertexChannelNormal) ? int32_t(layout.channels[kVertexChannelNormal].offset) : -1;
    const int32_t tangentOffset = has(kVertexChannelTangent) ? int32_t(layout.channels[kVertexChannelTangent].offset) : -1;
    // The copied channels lie next to each other in the stream, in channel order.
    uint32_t extraOffset = 0;
    uint32_t extraBytes = 0;
    // The whole run is later copied as one block, so an unrequested channel lying between two
    // requested ones would shift the data.
    for (int32_t c = kVertexChannelColor; c <= kVertexChannelTexCoord3; ++c)
    {
        if (!has(c))
            continue;
        // A channel that passes has() adds at least one byte, so zero here marks the first one,
        // whose offset starts the run.
        if (extraBytes == 0)
            extraOffset = layout.channels[c].offset;
        extraBytes += ChannelBytes(layout.channels[c]);
    }
    // Offsets below are taken from the position, where the kernels start.
    const int32_t base = int32_t(layout.channels[kVertexChannelPosition].offset);
    // Widening to size_t before multiplying keeps large vertex numbers from overflowing 32 bits.
    const uint8_t* start = source.data + size_t(firstVertex) * source.stride + base;
    // Without extra channels the offset stays 0, since subtracting the base from 0 would wrap
    // around.
    extraOffset = extraBytes != 0 ? extraOffset - uint32_t(base) : 0;
    // With the position at byte 4 and the normal at 16 this gives 12, which the kernels accept.
    // Absent channels keep -1, the mark both paths test for.
    const int32_t normal = normalOffset >= 0 ? normalOffset - base : -1;
    const int32_t tangent = tangentOffset >= 0 ? tangentOffset - base : -1;
    if (!TransformVerticesVector(out, matrix, count, start, normal, tangent, source.stride, extraBytes, extraOffset, flags))
        TransformVertices(out, matrix, count, start, normal, tangent, source.stride, extraBytes, extraOffset, flags);
}
