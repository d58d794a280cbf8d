// The dynamic VBO of a device client. While the client serialises, the caller fills scratch memory
// sized for the chunk it asked for; only the used part travels, always chunked, and the real chunk
// is taken on the render thread when the data arrive. Otherwise the real device's VBO answers.
#pragma once

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Utilities/dynamic_array.h"

class GfxDeviceClient;

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);

    void DrawChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings, uint32_t availableChannels,
                   VertexDeclaration* declaration, const DynamicVBODrawParams* params, int32_t paramCount) override;
    // The real VBO resets on the render thread (ResetDynamicVBOForFrame).
    void ResetForFrame(uint32_t) override {}

protected:
    bool GetChunkVirtual(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                         DynamicVBOChunkHandle* handle) override;
    void ReleaseChunkVirtual(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices) override;
    void* AcquireVertexMemory(uint32_t, DynamicVBOChunkRecord*) override { return nullptr; }
    void* AcquireIndexMemory(uint32_t, DynamicVBOChunkRecord*) override { return nullptr; }
    void DrawChunkBackend(const DynamicVBOChunkHandle&, const VertexInputBindings&, uint32_t, VertexDeclaration*,
                          DrawBuffersRange*, int32_t, uint32_t) override
    {
    }
    void ReleaseChunkBackend(DynamicVBOChunkRecord*, uint32_t, uint32_t) override {}

private:
    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t> m_Vertices{kMemGfxThread};
    dynamic_array<uint16_t> m_Indices{kMemGfxThread};
    uint32_t m_LastVertexCount = 0;
    uint32_t m_LastIndexCount = 0;
    uint32_t m_Stride = 0;
    int32_t m_Topology = 0;
    bool m_IndicesRequested = false;
    bool m_ChunkValid = false;
};
