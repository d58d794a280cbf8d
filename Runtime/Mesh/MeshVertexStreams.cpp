/*
 * Gathers the vertex streams, index buffer and vertex declaration for drawing a mesh into a
 * MeshBuffers. The mesh's own streams go in first, then those of an additional mesh, then the
 * previous deformed buffer; a current deformed buffer takes over stream 0. The masks of required
 * and available channels can widen on the way and feed the declaration at the end. A successful
 * append call only touches the streams and leaves index buffer and declaration as they were.
 */
#include "Runtime/Mesh/MeshVertexStreams.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Mesh/VertexFormat.h"

namespace meshvertexstreams
{
constexpr uint32_t kNormalChannelMask = 1u << 1;

// Up to the first stream without a buffer; true when one was added.
bool AppendRenderingStreams(const SharedMeshRenderingData& data, MeshBuffers& buffers)
{
    // Stops at the first gap: with buffers in streams 0 and 2 only, just stream 0 goes in.
    bool added = false;
    for (const MeshStreamBuffer& stream : data.m_Streams)
    {
        if (stream.buffer == nullptr || buffers.streamCount >= kMaxVertexStreams)
            break;
        buffers.streams[buffers.streamCount++] = VertexStreamSource{stream.buffer, stream.stride, 0};
        added = true;
    }
    return added;
}
} // namespace meshvertexstreams

bool GetMeshVertexStreams(const MeshStreamSources& sources, uint32_t requiredChannels, MeshBuffers& buffers, bool append,
                          bool usePreviousBuffer)
{
    GfxDevice* device = CurrentGfxDevice();
    VertexFormat* format = sources.renderingData != nullptr ? sources.renderingData->m_VertexFormat : nullptr;
    if (device == nullptr || format == nullptr || sources.meshData == nullptr || sources.meshData->m_VertexData.GetVertexCount() == 0)
    {
        // Clears even when appending, so streams from earlier calls are dropped too.
        buffers.Clear();
        return false;
    }
    uint32_t available = sources.meshData->m_VertexData.GetChannelMask();
    if (!append)
    {
        buffers.Clear();
        buffers.indexBuffer = sources.renderingData->m_IndexBuffer;
    }
    meshvertexstreams::AppendRenderingStreams(*sources.renderingData, buffers);
    if (sources.deformedBuffer != nullptr)
    {
        // Only the buffer changes; the stride stays, so deformed vertices must keep stream 0's
        // layout.
        buffers.streams[0].buffer = sources.deformedBuffer;
        if (buffers.streamCount < 1)
            buffers.streamCount = 1;
    }
    const VertexFormat* second = nullptr;
    if (sources.additionalRenderingData != nullptr &&
        meshvertexstreams::AppendRenderingStreams(*sources.additionalRenderingData, buffers))
    {
        // These channels count as available only once at least one additional stream is in.
        if (sources.additionalMeshData != nullptr)
            available |= sources.additionalMeshData->m_VertexData.GetChannelMask();
        second = sources.additionalRenderingData->m_VertexFormat;
    }
    if (usePreviousBuffer && sources.previousDeformedBuffer != nullptr && buffers.streamCount <= 3)
    {
        // Reads with stream 0's stride too; with three streams in use it lands at index 3, the
        // highest this branch fills.
        buffers.streams[buffers.streamCount] = VertexStreamSource{sources.previousDeformedBuffer, buffers.streams[0].stride, 0};
        ++buffers.streamCount;
        requiredChannels |= meshvertexstreams::kNormalChannelMask;
        available |= meshvertexstreams::kNormalChannelMask;
        second = GetPreviousPositionVertexFormat().GetVertexFormat();
    }
    if (!append)
    {
        format->BuildStreamDeclarations(*device, buffers, sources.meshData->m_VertexData.GetVertexCount(), requiredChannels, available);
        buffers.vertexDecl = format->LookupVertexDeclaration(requiredChannels, second);
    }
    return buffers.indexBuffer != nullptr || buffers.streamCount != 0;
}
