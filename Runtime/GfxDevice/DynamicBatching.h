// The vertex work of dynamic batching: a mesh's vertices transformed into a batch's packed
// layout (position, [normal], the copied channels, [tangent]) in world space. The vector
// kernels serve the layouts they were written for; the reference loop serves every float
// layout and is what the kernels are checked against.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/VertexInputBindings.h"

class Matrix4x4f;

// A mesh's vertices as a batch reads them: the start of the one interleaved stream that holds
// every channel the batch copies, its stride and where each channel lies in it.
struct BatchVertexSource
{
    const uint8_t* data = nullptr;
    uint32_t stride = 0;
    VertexChannelLayout layout = {};
};

namespace DynamicBatching
{
enum TransformFlags : uint32_t
{
    // Normal, colour, texture coordinate 0 and tangent the pass reads and the meshes lack;
    // default streams supply them, so the transform writes nothing for them.
    kMissingChannelMask = 0xF,
    // Normals and tangents are renormalised after the transform (non-uniform scale).
    kRenormalize = 1u << 4,
};

// Output bytes per vertex of the channels of `channels` the layout has.
uint32_t GetOutputStride(const VertexChannelLayout& layout, uint32_t channels);

// The reference loop. Positions (at offset 0) are transformed as points, normals
// (normalOffset ≥ 0) and tangents (tangentOffset ≥ 0, w copied) as directions, and extraBytes
// from extraOffset are copied unchanged; output per vertex: position, [normal], extra, [tangent].
void TransformVertices(uint8_t* out, const Matrix4x4f& matrix, uint32_t count, const uint8_t* source, int32_t normalOffset,
                       int32_t tangentOffset, uint32_t stride, uint32_t extraBytes, uint32_t extraOffset, uint32_t flags);
// The same output through the vector kernels; false, writing nothing, for a layout they do not
// serve (tangents without normals, a normal not right after the position, extra bytes that
// are not 0 to 20 in steps of 4).
bool TransformVerticesVector(uint8_t* out, const Matrix4x4f& matrix, uint32_t count, const uint8_t* source,
                             int32_t normalOffset, int32_t tangentOffset, uint32_t stride, uint32_t extraBytes,
                             uint32_t extraOffset, uint32_t flags);

// Writes `count` vertices of the source from `firstVertex` on, restricted to `channels`, at
// out: the kernels when they serve the layout, else the reference loop.
void WriteVertices(uint8_t* out, const Matrix4x4f& matrix, const BatchVertexSource& source, uint32_t firstVertex,
                   uint32_t count, uint32_t channels, uint32_t flags);
} // namespace DynamicBatching
