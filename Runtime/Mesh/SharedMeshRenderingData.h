// The GPU side of a mesh as render nodes and draws hold it: the index buffer, up to four vertex
// streams and the shared vertex format. The mesh creates, writes and frees the buffers; a
// snapshot only refers to them, and the mesh switches to a fresh snapshot before changing one
// that someone else holds.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Threads/ThreadSharedObject.h"

class VertexFormat;

struct MeshStreamBuffer
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    SharedMeshRenderingData() = default;
    // Refers to the same buffers and format.
    SharedMeshRenderingData(const SharedMeshRenderingData& other)
        : ThreadSharedObject(), m_IndexBuffer(other.m_IndexBuffer), m_VertexFormat(other.m_VertexFormat)
    {
        for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
            m_Streams[s] = other.m_Streams[s];
    }

    GfxBuffer* m_IndexBuffer = nullptr;
    MeshStreamBuffer m_Streams[kMaxVertexStreams];
    VertexFormat* m_VertexFormat = nullptr;
};
