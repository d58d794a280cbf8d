// The stored form of a mesh (version 8, sub-meshes version 2), plain or compressed, and the
// older layouts the converting read takes (strip flags on sub-meshes, one array per vertex
// channel). Stored data that breaks the mesh's invariants is repaired after reading: a
// sub-mesh outside the index buffer or with an index past the vertex count is emptied, a skin
// that is neither empty nor one record per vertex is cleared, blend shapes indexing past their
// lists are dropped; each kind of break is logged once.
#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace meshtransfer
{
IMPLEMENT_OBJECT_SERIALIZE(Mesh, s_MeshTransfer);

template<class TransferFunction>
void TransferBakedCollisionMesh(TransferFunction& transfer, dynamic_array<uint8_t>& baked, const char* name)
{
    transfer.Transfer(baked, name);
    transfer.Align();
}

// Whether the field just transferred was in the stored data (only the converting read can miss one).
template<class TransferFunction>
bool DidReadField(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
        return transfer.DidReadLastField();
    else
        return true;
}

// Applying shapes indexes the vertices by shape-vertex index, the shape vertices by shape and
// the shapes and full weights by channel: every stored index must stay inside its list.
bool BlendShapesFitVertices(const BlendShapeData& shapes, uint32_t vertexCount)
{
    for (const BlendShapeVertex& vertex : shapes.vertices)
        if (vertex.index >= vertexCount)
            return false;
    for (const MeshBlendShape& shape : shapes.shapes)
        if (uint64_t(shape.firstVertex) + shape.vertexCount > shapes.vertices.size())
            return false;
    for (const MeshBlendShapeChannel& channel : shapes.channels)
    {
        const int64_t end = int64_t(channel.frameIndex) + channel.frameCount;
        if (channel.frameIndex < 0 || channel.frameCount < 0 || end > int64_t(shapes.shapes.size()) ||
            end > int64_t(shapes.fullWeights.size()))
            return false;
    }
    return true;
}

void SwapIndexBytes(dynamic_array<uint8_t>& indices)
{
    for (size_t i = 0; i + 1 < indices.size(); i += 2)
        std::swap(indices[i], indices[i + 1]);
}
} // namespace meshtransfer

template<class TransferFunction>
void SubMesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(firstByte, "firstByte");
    transfer.Transfer(indexCount, "indexCount");
    transfer.Transfer(topology, "topology");
    // Version 1 said only whether the indices form a strip.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsOldVersion(1))
        {
            uint32_t isTriStrip = 0;
            transfer.Transfer(isTriStrip, "isTriStrip");
            if (transfer.DidReadLastField())
                topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
        }
    }
    transfer.Transfer(firstVertex, "firstVertex");
    transfer.Transfer(vertexCount, "vertexCount");
    transfer.Transfer(localAABB, "localAABB");
}

template<class TransferFunction>
void BoneInfluence::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(weight[0], "weight[0]");
    transfer.Transfer(weight[1], "weight[1]");
    transfer.Transfer(weight[2], "weight[2]");
    transfer.Transfer(weight[3], "weight[3]");
    transfer.Transfer(boneIndex[0], "boneIndex[0]");
    transfer.Transfer(boneIndex[1], "boneIndex[1]");
    transfer.Transfer(boneIndex[2], "boneIndex[2]");
    transfer.Transfer(boneIndex[3], "boneIndex[3]");
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    UnshareMeshData();
    SharedMeshData& data = *m_SharedData;
    transfer.Transfer(data.m_SubMeshes, "m_SubMeshes");
    transfer.Transfer(m_Shapes, "m_Shapes");
    transfer.Transfer(data.m_BindPose, "m_BindPose");
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes");
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash");
    transfer.Transfer(m_MeshCompression, "m_MeshCompression");
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_KeepVertices, "m_KeepVertices");
    transfer.Transfer(m_KeepIndices, "m_KeepIndices");
    transfer.Align();
    // With a compression level the plain fields are stored empty (read into temporaries that
    // are dropped) and the compressed record carries the data; copies in memory stay plain.
    const bool compressedForm = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferSkipOwnerReference) == 0;
    SharedMeshData unused(kMemTempAlloc);
    SharedMeshData& plain = compressedForm ? unused : data;
    transfer.Transfer(plain.m_IndexBuffer, "m_IndexBuffer");
    transfer.Align();
    if (transfer.IsReading() && transfer.ConvertEndianess())
        meshtransfer::SwapIndexBytes(plain.m_IndexBuffer);
    transfer.Transfer(plain.m_Skin, "m_Skin");
    transfer.Transfer(plain.m_VertexData, "m_VertexData");
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (!compressedForm && !transfer.DidReadLastField() && transfer.IsVersionSmallerOrEqual(5))
            ReadSeparateVertexArrays(transfer);
    }
    transfer.Align();
    CompressedMesh compressed;
    if (compressedForm && transfer.IsWriting())
        compressed.Compress(*this, m_MeshCompression);
    transfer.Transfer(compressed, "m_CompressedMesh");
    const bool compressedRead = compressedForm && transfer.IsReading() && meshtransfer::DidReadField(transfer);
    transfer.Transfer(m_LocalAABB, "m_LocalAABB");
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags");
    // Written empty; read ones wait for AwakeFromLoad, on the main thread that owns the physics
    // meshes (reads may run on the loading thread).
    dynamic_array<uint8_t> writtenEmpty(kMemTempAlloc);
    meshtransfer::TransferBakedCollisionMesh(transfer, transfer.IsReading() ? m_StoredCookedConvex : writtenEmpty,
                                             "m_BakedConvexCollisionMesh");
    meshtransfer::TransferBakedCollisionMesh(transfer, transfer.IsReading() ? m_StoredCookedTriangles : writtenEmpty,
                                             "m_BakedTriangleCollisionMesh");
    if (!transfer.IsReading())
        return;
    if (compressedRead)
        compressed.Decompress(*this);
    RepairAfterRead();
}

// Files of version 5 and lower keep one array per channel instead of the vertex data.
void Mesh::ReadSeparateVertexArrays(ConvertingReadTransfer& transfer)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc), normals(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc), uv1(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    transfer.Transfer(positions, "m_Vertices");
    transfer.Transfer(uv0, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");

    struct SeparateArray
    {
        int32_t channel;
        VertexChannelFormat2 format;
        const void* data;
        size_t count;
    };
    const SeparateArray arrays[] = {
        {kVertexChannelPosition, {kFormatFloat32, 3}, positions.data(), positions.size()},
        {kVertexChannelNormal, {kFormatFloat32, 3}, normals.data(), normals.size()},
        {kVertexChannelColor, {kFormatUNorm8, 4}, colors.data(), colors.size()},
        {kVertexChannelTexCoord0, {kFormatFloat32, 2}, uv0.data(), uv0.size()},
        {kVertexChannelTexCoord1, {kFormatFloat32, 2}, uv1.data(), uv1.size()},
        {kVertexChannelTangent, {kFormatFloat32, 4}, tangents.data(), tangents.size()},
    };
    const uint32_t count = uint32_t(std::min<size_t>(positions.size(), kMaxVertexCount));
    uint32_t channels = 0;
    for (const SeparateArray& array : arrays)
        if (array.count != 0 && (count != 0 || array.channel != kVertexChannelPosition))
            channels |= 1u << array.channel;
    if (count != GetVertexCount() || channels != GetChannelMask())
        ResizeVertices(count, channels);
    VertexData& vertices = m_SharedData->m_VertexData;
    for (const SeparateArray& array : arrays)
    {
        const uint32_t copied = uint32_t(std::min<size_t>(count, array.count));
        if (copied == 0)
            continue;
        VertexData source;
        source.InitExternalChannel(const_cast<void*>(array.data), copied, array.channel, array.format);
        source.ConvertChannels(copied, 1u << array.channel, vertices);
    }
}

void Mesh::RepairAfterRead()
{
    SharedMeshData& data = *m_SharedData;
    data.m_IndexBuffer.resize(data.m_IndexBuffer.size() & ~size_t(1));
    const uint32_t vertexCount = GetVertexCount();
    dynamic_array<uint8_t> kept(kMemVertexData);
    bool brokenSubMesh = false;
    for (SubMesh& subMesh : data.m_SubMeshes)
    {
        const uint64_t end = uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2;
        bool valid = (subMesh.firstByte & 1) == 0 && end <= data.m_IndexBuffer.size();
        const uint16_t* indices = valid ? reinterpret_cast<const uint16_t*>(data.m_IndexBuffer.data() + subMesh.firstByte) : nullptr;
        for (uint32_t i = 0; valid && i < subMesh.indexCount; ++i)
            valid = indices[i] < vertexCount;
        const uint32_t first = uint32_t(kept.size());
        if (valid)
            kept.insert(kept.end(), data.m_IndexBuffer.data() + subMesh.firstByte, data.m_IndexBuffer.data() + end);
        else
        {
            brokenSubMesh = true;
            subMesh.indexCount = 0;
            subMesh.firstVertex = 0;
            subMesh.vertexCount = 0;
            subMesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        }
        subMesh.firstByte = first;
        subMesh.triangleListFirstByte = 0;
        subMesh.triangleListIndexCount = 0;
    }
    data.m_IndexBuffer.swap(kept);
    if (brokenSubMesh)
        ErrorStringObject(FormatString("Mesh '%s' has stored sub-meshes outside its index buffer or indices past its %u "
                                       "vertices; those sub-meshes are emptied",
                                       GetName(), vertexCount)
                              .c_str(),
                          GetInstanceID());
    if (!data.m_Skin.empty() && data.m_Skin.size() != vertexCount)
    {
        ErrorStringObject(FormatString("Mesh '%s' has a stored skin of %u records for %u vertices; the skin is cleared",
                                       GetName(), uint32_t(data.m_Skin.size()), vertexCount)
                              .c_str(),
                          GetInstanceID());
        data.m_Skin.clear();
    }
    if (!meshtransfer::BlendShapesFitVertices(m_Shapes, vertexCount))
    {
        ErrorStringObject(FormatString("Mesh '%s' has stored blend shapes that reach past its vertices or shape lists; the "
                                       "blend shapes are dropped",
                                       GetName())
                              .c_str(),
                          GetInstanceID());
        m_Shapes.Clear();
    }
    ClearSkinCaches();
    // What was read replaces what the GPU holds.
    m_StateFlags |= kVerticesChanged | kIndicesChanged;
}

template void Mesh::Transfer(BinaryWriteTransfer&);
template void Mesh::Transfer(BinaryReadTransfer&);
template void Mesh::Transfer(ReferenceRemapTransfer&);
template void Mesh::Transfer(TypeTreeBuildTransfer&);
template void Mesh::Transfer(SwappedBinaryReadTransfer&);
template void Mesh::Transfer(ConvertingReadTransfer&);

void Mesh::InitializeMeshClass()
{
    RegisterObjectTransferFunctions(kClassID, &meshtransfer::s_MeshTransfer);
}

void Mesh::CleanupMeshClass()
{
    RegisterObjectTransferFunctions(kClassID, nullptr);
}
