/*
 * Hands out scratch memory for a chunk while the client serialises and forwards to the real
 * device's VBO otherwise. GetChunkVirtual sizes the scratch, ReleaseChunkVirtual sends the used
 * part and frees it, and DrawChunk falls back on the stride and counts those two left behind. One
 * set of members serves every chunk, so a chunk must be released and drawn before the next is
 * requested.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedResources.h"

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client) : DynamicVBO(false), m_Client(client) {}

bool ThreadedDynamicVBO::GetChunkVirtual(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int32_t topology,
                                         DynamicVBOChunkHandle* handle)
{
    if (!m_Client.IsSerializing())
        return m_Client.GetRealDevice()->GetDynamicVBO().GetChunk(stride, vertexCount, indexCount, topology, handle);
    m_Stride = stride;
    m_Topology = topology;
    m_IndicesRequested = indexCount > 0;
    *handle = AllocateChunkHandle();
    bool ok = true;
    if (vertexCount > 0)
    {
        // Widened before multiplying: a stride of 64 and 67108864 vertices would wrap to 0 in 32
        // bits.
        m_Vertices.resize_uninitialized(size_t(stride) * vertexCount);
        handle->vertexPointer = m_Vertices.data();
        ok = handle->vertexPointer != nullptr;
    }
    if (indexCount > 0)
    {
        m_Indices.resize_uninitialized(indexCount);
        handle->indexPointer = m_Indices.data();
        ok = ok && handle->indexPointer != nullptr;
    }
    m_ChunkValid = ok;
    return ok;
}

void ThreadedDynamicVBO::ReleaseChunkVirtual(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    if (!m_Client.IsSerializing())
    {
        m_Client.GetRealDevice()->GetDynamicVBO().ReleaseChunk(handle, vertices, indices);
        return;
    }
    m_LastVertexCount = vertices;
    m_LastIndexCount = indices;
    // Nothing is sent for an unused chunk, nor for one that asked for indices and used none; 100
    // vertices of a chunk requested without indices do go.
    if (m_ChunkValid && vertices > 0 && (indices > 0 || !m_IndicesRequested))
    {
        GfxCommandPayload_DynamicVBOChunk::Arguments chunk{m_Stride, vertices, indices, m_Topology, handle,
                                                           m_Vertices.data(), m_Indices.data()};
        m_Client.SendDynamicChunk(chunk);
    }
    // The payload points into the scratch, so the scratch may go only after the send; clearing the
    // flag keeps a second release from sending again.
    m_ChunkValid = false;
    m_Vertices.clear();
    m_Vertices.shrink_to_fit();
    m_Indices.clear();
    m_Indices.shrink_to_fit();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const VertexInputBindings& bindings,
                                   uint32_t availableChannels, VertexDeclaration* declaration,
                                   const DynamicVBODrawParams* params, int32_t paramCount)
{
    if (!m_Client.IsSerializing())
    {
        GfxDevice& real = *m_Client.GetRealDevice();
        // The caller holds the client's declaration, so its real counterpart is passed on instead;
        // null stays null.
        VertexDeclaration* realDeclaration =
            declaration != nullptr ? static_cast<ThreadedVertexDeclaration*>(declaration)->GetReal(real) : nullptr;
        real.GetDynamicVBO().DrawChunk(handle, bindings, availableChannels, realDeclaration, params, paramCount);
        return;
    }
    DynamicVBODrawParams whole = {m_Stride, 0, m_LastVertexCount, 0, m_LastIndexCount};
    if (params == nullptr || paramCount == 0)
    {
        // The counts are those of the latest release, so a chunk released empty draws nothing.
        if (m_LastVertexCount == 0)
            return;
        m_Client.DrawDynamicChunk(handle, bindings, availableChannels, declaration, whole, 0);
        return;
    }
    if (params[0].vertexCount == 0)
        return;
    m_Client.DrawDynamicChunk(handle, bindings, availableChannels, declaration, params[0], 1);
}
