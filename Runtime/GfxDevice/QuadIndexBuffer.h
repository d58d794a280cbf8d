// The shared index pattern that draws quads as triangles on devices without a quad topology.
#pragma once

#include <cstdint>

class GfxBuffer;
class GfxDevice;

enum : uint32_t
{
    kQuadIndexBufferQuads = 192,
    kQuadIndexBufferIndices = kQuadIndexBufferQuads * 6,
};

namespace QuadIndexBuffer
{
// Quad q of vertices v = 4q..4q+3 as (v+1, v+2, v, v+2, v+3, v).
void Fill(uint16_t* indices);
// A static index buffer of the 1152 indices; null when the device gives no buffer.
GfxBuffer* Create(GfxDevice& device);
}
