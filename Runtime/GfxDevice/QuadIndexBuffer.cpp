/*
 * Builds the index data on the stack and uploads it once into a static index buffer that the
 * caller receives.
 */
#include "Runtime/GfxDevice/QuadIndexBuffer.h"

#include "Runtime/GfxDevice/GfxDevice.h"

void QuadIndexBuffer::Fill(uint16_t* indices)
{
    for (uint32_t q = 0; q < kQuadIndexBufferQuads; ++q)
    {
        const uint16_t v = uint16_t(q * 4);
        uint16_t* out = indices + q * 6;
        // Both triangles share the edge from v to v+2; quad 1 has v = 4 and gives 5, 6, 4, 6, 7,
        // 4.
        out[0] = uint16_t(v + 1);
        out[1] = uint16_t(v + 2);
        out[2] = v;
        out[3] = uint16_t(v + 2);
        out[4] = uint16_t(v + 3);
        out[5] = v;
    }
}

GfxBuffer* QuadIndexBuffer::Create(GfxDevice& device)
{
    GfxBuffer* buffer = device.NewIndexBuffer();
    if (buffer == nullptr)
        return nullptr;
    uint16_t indices[kQuadIndexBufferIndices];
    Fill(indices);
    device.WriteBufferData(buffer, GfxBufferMode::Static, 0, sizeof(indices), indices);
    return buffer;
}
