/*
 * Picks one of three kernels from the channel mask, runs it over the sprite's vertices, then
 * copies or rebases the indices. The kernel choice and the stride function test the same two bits,
 * so the vertex cursor moves by the size of the layout chosen. The caller must have room for the
 * vertices and indices behind both cursors.
 */
#include "Runtime/Mesh/SpriteVertexTransform.h"

#include <cstddef>
#include <cstring>

#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexKernels.h"

namespace spritevertextransform
{
constexpr uint32_t kNormalBit = 1u << kVertexChannelNormal;
constexpr uint32_t kTangentBit = 1u << kVertexChannelTangent;
// Position and two texture coordinates.
constexpr size_t kSpriteInputStride = 20;
} // namespace spritevertextransform

uint32_t GetSpriteOutputStride(uint32_t channelMask)
{
    using namespace spritevertextransform;
    // Position 12, colour 4 and uv 8 bytes make 24; a normal adds 12 and a tangent 16. A tangent
    // bit without the normal bit still gives 24.
    if ((channelMask & kNormalBit) == 0)
        return 24;
    return (channelMask & kTangentBit) != 0 ? 52 : 36;
}

void TransformSpriteVertices(void* destination, const void* vertices, uint32_t vertexCount, const Matrix4x4f& matrix,
                             uint32_t color, uint32_t channelMask)
{
    using namespace spritevertextransform;
    if (vertexCount == 0)
        return;
    const SpriteVertexKernels& kernels = GetSpriteVertexKernels();
    SpriteVerticesKernel kernel = kernels.positions;
    if ((channelMask & kNormalBit) != 0)
        kernel = (channelMask & kTangentBit) != 0 ? kernels.positionsNormalsTangents : kernels.positionsNormals;
    // The kernel takes an end pointer, not a count: 4 vertices end 80 bytes after the start.
    kernel(vertices, static_cast<const uint8_t*>(vertices) + size_t(vertexCount) * kSpriteInputStride, matrix.GetPtr(), destination, color);
}

void AppendSpriteVertices(uint8_t*& vertexCursor, uint16_t*& indexCursor, uint32_t channelMask, const Matrix4x4f& matrix,
                          const void* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                          uint32_t color, uint32_t indexBase)
{
    TransformSpriteVertices(vertexCursor, vertices, vertexCount, matrix, color, channelMask);
    vertexCursor += size_t(vertexCount) * GetSpriteOutputStride(channelMask);
    // With a base of 4, indices 0, 1, 2 become 4, 5, 6; sums past 65535 wrap in the 16-bit cast.
    if (indexBase == 0)
        std::memcpy(indexCursor, indices, size_t(indexCount) * sizeof(uint16_t));
    else
        for (uint32_t i = 0; i < indexCount; ++i)
            indexCursor[i] = uint16_t(indices[i] + indexBase);
    indexCursor += indexCount;
}
