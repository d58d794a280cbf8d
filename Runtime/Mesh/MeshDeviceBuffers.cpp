// A mesh's GPU buffers: one index buffer and one vertex buffer per stream, written only for what
// changed since the last upload and published through the rendering snapshot; the triangle-list
// copies of strip and quad sub-meshes; what a draw asks of the mesh; the post-load upload that
// drops the CPU copy of a mesh nobody may read.
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshVertexStreams.h"

namespace meshdevicebuffers
{
// Appends the triangle-list copies of strip and quad sub-meshes after the mesh's own indices
// and records where each copy starts.
void AppendTriangleListCopies(dynamic_array<SubMesh>& subMeshes, dynamic_array<uint16_t>& indices)
{
    for (SubMesh& subMesh : subMeshes)
    {
        // Fewer than three strip indices or four quad indices form no face, so such a sub-mesh
        // gets no copy.
        const bool strip = subMesh.topology == kPrimitiveTriangleStrip && subMesh.indexCount > 2;
        const bool quads = subMesh.topology == kPrimitiveQuads && subMesh.indexCount > 3;
        if (!strip && !quads)
            continue;
        const uint32_t first = subMesh.firstByte / 2;
        if (first + subMesh.indexCount > indices.size())
            continue;
        const size_t start = indices.size();
        // Each strip index from the third on closes a triangle with the two before it, and odd
        // triangles swap their first two corners to keep the winding: 5 6 7 8 gives 5 6 7 and 7 6
        // 8. Triangles with a repeated corner are dropped, but j still advances, so the winding of
        // later ones is unaffected.
        for (uint32_t j = 0; strip && j + 2 < subMesh.indexCount; ++j)
        {
            const uint16_t a = indices[first + j], b = indices[first + j + 1], c = indices[first + j + 2];
            if (a == b || b == c || a == c)
                continue;
            const uint16_t triangle[3] = {(j & 1) != 0 ? b : a, (j & 1) != 0 ? a : b, c};
            indices.insert(indices.end(), triangle, triangle + 3);
        }
        for (uint32_t q = 0; quads && q + 3 < subMesh.indexCount; q += 4)
        {
            // The pointer is taken anew for each quad and its corners are copied to a local array,
            // because the insert below can move the storage. Corners 4 5 6 7 give 4 5 6 and 4 6 7.
            const uint16_t* s = indices.data() + first + q;
            const uint16_t quad[6] = {s[0], s[1], s[2], s[0], s[2], s[3]};
            indices.insert(indices.end(), quad, quad + 6);
        }
        // Offsets are in bytes of 16-bit indices: with 10 indices ahead of it, the copy of a
        // four-index strip without repeats starts at byte 20 and holds 6 indices.
        subMesh.triangleListFirstByte = uint32_t(start * 2);
        subMesh.triangleListIndexCount = uint32_t(indices.size() - start);
    }
}

GfxBufferMode BufferMode(uint8_t flags)
{
    return (flags & Mesh::kDynamic) != 0 ? GfxBufferMode::Dynamic : GfxBufferMode::Static;
}

uint32_t BufferHint(uint8_t flags)
{
    return (flags & Mesh::kTextUsageHint) != 0 ? 1 : 0;
}
} // namespace meshdevicebuffers

// Makes this mesh the sole holder of its rendering data before a write, so that other holders keep
// the object they have unchanged. The copy is made before the release, since it reads the old
// object.
void Mesh::UnshareRenderingData()
{
    if (m_RenderingData->GetRefCount() == 1)
        return;
    SharedMeshRenderingData* copy = VORNA_NEW(SharedMeshRenderingData, kMemVertexData)(*m_RenderingData);
    m_RenderingData->Release(kMemVertexData);
    m_RenderingData = copy;
}

// Gives each vertex stream its own buffer, reusing the one it has, and writes stride times vertex
// count bytes from the stream's offset: stride 32 and 100 vertices make 3200 bytes. It writes to
// m_RenderingData, so UpdateDeviceBuffers unshares that first.
void Mesh::UploadVertexStreams(GfxDevice& device)
{
    const VertexData& vertices = m_SharedData->m_VertexData;
    FreeSkinBuffers();
    for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
    {
        MeshStreamBuffer& target = m_RenderingData->m_Streams[s];
        const VertexStreamInfo& stream = vertices.GetStream(int32_t(s));
        if (stream.channelMask != 0 && vertices.GetVertexCount() >= 1 && vertices.GetData() != nullptr)
        {
            if (target.buffer == nullptr)
                target.buffer = device.NewVertexBuffer();
            device.WriteBufferData(target.buffer, meshdevicebuffers::BufferMode(m_StateFlags),
                                   meshdevicebuffers::BufferHint(m_StateFlags),
                                   uint32_t(stream.stride) * vertices.GetVertexCount(), vertices.GetData() + stream.offset);
            device.SetBufferDebugLabel(target.buffer, GetName());
            target.stride = stream.stride;
            ++m_VertexUploads;
        }
        else
        {
            // A stream without channels, vertices or CPU data loses its buffer. This is why a mesh
            // whose CPU vertices were dropped must not come through here again.
            if (target.buffer != nullptr)
                device.FreeBuffer(target.buffer);
            target = MeshStreamBuffer();
        }
    }
    if (MeshVertexFormatManager* manager = GetMeshVertexFormatManager())
        m_RenderingData->m_VertexFormat = manager->GetVertexFormat(vertices.GetLayout());
}

void Mesh::UploadIndices(GfxDevice& device)
{
    const dynamic_array<uint8_t>& indices = m_SharedData->m_IndexBuffer;
    GfxBuffer*& target = m_RenderingData->m_IndexBuffer;
    // Less than two bytes hold no whole index. The null pointer left here is what the draw calls
    // test to skip the mesh.
    if (indices.size() < 2)
    {
        if (target != nullptr)
            device.FreeBuffer(target);
        target = nullptr;
        return;
    }
    if (target == nullptr)
        target = device.NewIndexBuffer();
    const GfxBufferMode mode = meshdevicebuffers::BufferMode(m_StateFlags);
    const uint32_t hint = meshdevicebuffers::BufferHint(m_StateFlags);
    bool needsCopies = false;
    for (const SubMesh& subMesh : m_SharedData->m_SubMeshes)
        needsCopies |= subMesh.topology == kPrimitiveTriangleStrip || subMesh.topology == kPrimitiveQuads;
    if (needsCopies)
    {
        // The copies are appended to a temporary array, so the CPU index buffer keeps just the
        // mesh's own indices, while the sub-mesh records learn where their copies lie in the
        // device buffer.
        dynamic_array<uint16_t> expanded(indices.size() / 2, kMemTempAlloc);
        std::memcpy(expanded.data(), indices.data(), expanded.size() * 2);
        meshdevicebuffers::AppendTriangleListCopies(m_SharedData->m_SubMeshes, expanded);
        device.WriteBufferData(target, mode, hint, uint32_t(expanded.size() * 2), expanded.data());
    }
    else
        device.WriteBufferData(target, mode, hint, uint32_t(indices.size() & ~size_t(1)), indices.data());
    device.SetBufferDebugLabel(target, GetName());
    ++m_IndexUploads;
}

// Uploads what the changed flags name, then clears them. Without a device it returns with the
// flags still set, so a later call does the work. The skin buffers go too, and GetSkinBuffer
// builds them again on demand.
void Mesh::UpdateDeviceBuffers()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    // Held until the device's release, so a threaded device reads data no edit changes.
    SharedMeshData* held = RetainSharedMeshData();
    UnshareRenderingData();
    if ((m_StateFlags & kVerticesChanged) != 0)
        UploadVertexStreams(*device);
    if ((m_StateFlags & kIndicesChanged) != 0)
        UploadIndices(*device);
    device->ReleaseSharedMeshData(held);
    m_StateFlags &= ~(kVerticesChanged | kIndicesChanged);
    FreeSkinBuffers();
}

// Brings the buffers up to date, then collects them for the channels asked for; false means there
// is nothing to draw with. A mesh that is neither readable nor keeps its vertices skips the
// update, as its CPU copy may be gone. The sources are read after the update, which can replace
// m_RenderingData. The additional mesh is taken with the buffers it has.
bool Mesh::PrepareForRendering(MeshBuffers& buffers, uint32_t requiredChannels, const Mesh* additionalStreams)
{
    if (m_IsReadable || m_KeepVertices)
        PrepareMeshForRendering();
    MeshStreamSources sources;
    sources.meshData = m_SharedData;
    sources.renderingData = m_RenderingData;
    if (additionalStreams != nullptr)
    {
        sources.additionalMeshData = additionalStreams->m_SharedData;
        sources.additionalRenderingData = additionalStreams->m_RenderingData;
    }
    return GetMeshVertexStreams(sources, requiredChannels, buffers, false, false);
}

// Picks between a sub-mesh's own indices and its triangle-list copy. With stripCopy false, quads
// use the copy and strips draw as they are; with true it is the reverse. The vertex range stays
// the same in both cases, since the copy refers to the same vertices.
SubMeshDrawRange BuildSubMeshDrawRange(const SubMesh& record, bool stripCopy)
{
    SubMeshDrawRange range = {};
    range.topology = record.topology;
    range.firstIndexByte = record.firstByte;
    range.indexCount = record.indexCount;
    range.firstVertex = record.firstVertex;
    range.vertexCount = record.vertexCount;
    if ((!stripCopy && record.topology == kPrimitiveQuads) || (stripCopy && record.topology == kPrimitiveTriangleStrip))
    {
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = record.triangleListFirstByte;
        range.indexCount = record.triangleListIndexCount;
    }
    return range;
}

// The index must be below the sub-mesh count; DrawMeshBuffersSubset clamps it before calling.
SubMeshDrawRange Mesh::GetSubMeshDrawRange(uint32_t subMesh, bool stripCopy) const
{
    return BuildSubMeshDrawRange(m_SharedData->m_SubMeshes[subMesh], stripCopy);
}

GfxBuffer* Mesh::GetSkinBuffer(int32_t bonesPerVertex)
{
    const void* weights = GetBoneWeights(bonesPerVertex);
    if (weights == nullptr)
        return nullptr;
    MeshBuffers buffers;
    // This must come before the slot is looked at, because an upload frees the skin buffers.
    if (!PrepareForRendering(buffers, GetChannelMask()) || buffers.indexBuffer == nullptr)
        return nullptr;
    // Bone counts 1, 2 and 4 map to slots 0, 1 and 2, with elements of 4, 16 and 32 bytes: 100
    // vertices with 2 bones take 1600 bytes. A filled slot is reused until FreeSkinBuffers empties
    // it.
    const int32_t slot = bonesPerVertex == 4 ? 2 : bonesPerVertex - 1;
    if (m_SkinBuffers[slot] != nullptr)
        return m_SkinBuffers[slot];
    GfxDevice* device = CurrentGfxDevice();
    const uint32_t elementSize = bonesPerVertex == 4 ? 32 : bonesPerVertex == 2 ? 16 : 4;
    m_SkinBuffers[slot] = device->NewVertexBuffer();
    device->WriteBufferData(m_SkinBuffers[slot], GfxBufferMode::Static, 0, elementSize * GetVertexCount(), weights);
    return m_SkinBuffers[slot];
}

void Mesh::FreeSkinBuffers()
{
    GfxDevice* device = CurrentGfxDevice();
    for (GfxBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr && device != nullptr)
            device->FreeBuffer(buffer);
        buffer = nullptr;
    }
}

void Mesh::ApplyDeviceColorOrder()
{
    const VertexData& vertices = m_SharedData->m_VertexData;
    // The flag concerns 8-bit colours alone; float colours or no colours clear it.
    if (!vertices.HasChannel(kVertexChannelColor) || vertices.GetChannel(kVertexChannelColor).format != kFormatUNorm8)
    {
        m_StateFlags &= ~kColorsInDeviceOrder;
        return;
    }
    // The device's byte order is the canonical one here: the bytes stay, the flag records it.
    m_StateFlags |= kColorsInDeviceOrder;
}

// Channels in a component format the device cannot read become 32-bit floats.
void Mesh::ConvertUnsupportedChannelFormats()
{
    GfxDevice* device = CurrentGfxDevice();
    if (device == nullptr)
        return;
    const DeviceCapabilities& caps = device->GetCapabilities();
    const VertexData& vertices = m_SharedData->m_VertexData;
    for (int32_t c = 0; c < kVertexChannelCount; ++c)
    {
        if (!vertices.HasChannel(c))
            continue;
        const uint8_t format = vertices.GetChannel(c).format;
        if ((format != kFormatFloat16 || caps.supportsHalfVertexFormat) && (format != kFormatSNorm8 || caps.supportsSNorm8VertexFormat))
            continue;
        // A normal comes out with three components even if it was stored with four; other channels
        // keep their count. AddChannel marks the vertices changed, so the upload that follows in
        // UploadToDevice picks up the new layout.
        const uint8_t dimension = c == kVertexChannelNormal ? 3 : vertices.GetChannel(c).dimension;
        AddChannel(c, kFormatFloat32, dimension);
    }
}

// Formats are converted before the flags are tested, because a conversion itself marks the
// vertices changed. Dropping the CPU copy comes last, as the upload reads from it; readable and
// skinned meshes keep theirs.
void Mesh::UploadToDevice()
{
    ClearSkinCaches();
    ConvertUnsupportedChannelFormats();
    ApplyDeviceColorOrder();
    if ((m_StateFlags & (kVerticesChanged | kIndicesChanged)) != 0)
        UpdateDeviceBuffers();
    if (m_IsReadable || !m_SharedData->m_Skin.empty())
        return;
    // Other holders of the shared data must not see it emptied, so this mesh takes its own copy
    // first.
    UnshareMeshData();
    if (!m_KeepVertices)
        m_SharedData->m_VertexData.FreeData();
    if (!m_KeepIndices)
    {
        m_SharedData->m_IndexBuffer.clear();
        m_SharedData->m_IndexBuffer.shrink_to_fit();
    }
}

// Frees the device buffers and clears the pointers to them, also when no device is left to free
// them on.
void Mesh::ReleaseDeviceResources()
{
    if (m_RenderingData == nullptr)
        return;
    UnshareRenderingData();
    GfxDevice* device = CurrentGfxDevice();
    if (device != nullptr)
    {
        if (m_RenderingData->m_IndexBuffer != nullptr)
            device->FreeBuffer(m_RenderingData->m_IndexBuffer);
        for (MeshStreamBuffer& stream : m_RenderingData->m_Streams)
            if (stream.buffer != nullptr)
                device->FreeBuffer(stream.buffer);
    }
    m_RenderingData->m_IndexBuffer = nullptr;
    for (MeshStreamBuffer& stream : m_RenderingData->m_Streams)
        stream = MeshStreamBuffer();
    m_RenderingData->m_VertexFormat = nullptr;
    FreeSkinBuffers();
    // With both flags set, the next UpdateDeviceBuffers rebuilds everything from the CPU data.
    m_StateFlags |= kVerticesChanged | kIndicesChanged;
}
