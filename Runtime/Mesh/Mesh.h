// The engine's geometry asset: vertex channels, 16-bit indices grouped in sub-meshes, blend
// shapes, skin and bounds, and the GPU buffers made from them. The bulk data lives in a
// reference-counted SharedMeshData that jobs may hold while the main thread edits: every
// writer first makes it private (copy-on-write). Users (renderers, particle systems) link
// themselves into the user list and receive the mesh's built-in messages.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Mesh/VertexFormat.h"

struct BuiltinMessage;
struct ColorRGBA32;
struct ColorRGBAf;
struct MeshCombineInstance;

// One bone's box in min/max form, empty as (+inf, -inf).
struct BoneBounds
{
    Vector3f min;
    Vector3f max;
    void Encapsulate(const Vector3f& point);
};

// A sub-mesh as a draw sees it (the device's range record): topology, first index byte, index
// count, 0, first vertex, vertex count, 0, 0.
using SubMeshDrawRange = DrawBuffersRange;

// The sub-mesh's range, switched to its triangle-list copy for quads without the strip-copy flag
// and for strips with it.
SubMeshDrawRange BuildSubMeshDrawRange(const SubMesh& subMesh, bool stripCopy);

// Told directly (not through messages) when a mesh it draws is deleted or changes bounds.
class MeshIntermediateUser
{
public:
    virtual void OnMeshDeleted() = 0;
    virtual void OnMeshBoundsChanged() = 0;

protected:
    ~MeshIntermediateUser() = default;
};

class Mesh : public NamedObject
{
    DECLARE_OBJECT_CLASS(Mesh, NamedObject, 43)
public:
    static constexpr int32_t kSerializedVersion = 8;
    static constexpr uint32_t kMaxVertexCount = 65535;

    // State flag bits.
    enum : uint8_t
    {
        kVerticesChanged = 1,
        kIndicesChanged = 2,
        kDynamic = 4,
        kTextUsageHint = 8,
        kColorsInDeviceOrder = 16,
    };
    // Usage flags of colliders.
    enum : int32_t
    {
        kUsedByConvexCollider = 2,
        kUsedByTriangleCollider = 4,
    };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeMeshClass();
    static void CleanupMeshClass();

    // --- Data model ---
    uint32_t GetSubMeshCount() const { return uint32_t(m_SharedData->m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SharedData->m_SubMeshes[index]; }
    uint32_t GetVertexCount() const { return m_SharedData->m_VertexData.GetVertexCount(); }
    uint32_t GetChannelMask() const { return m_SharedData->m_VertexData.GetChannelMask(); }
    bool HasChannel(int32_t channel) const { return m_SharedData->m_VertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_SharedData->m_VertexData; }
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_SharedData->m_IndexBuffer; }
    bool CanAccess() const { return m_IsReadable; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    bool GetKeepIndices() const { return m_KeepIndices; }
    uint8_t GetStateFlags() const { return m_StateFlags; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& box) { m_LocalAABB = box; }
    // 0 stores the plain form; 1 to 3 store the compressed form with that level's bit sizes.
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    uint32_t GetMeshHandle() const { return m_MeshHandle; }
    int32_t GetOwnerInstanceID() const { return m_OwnerInstanceID; }
    // First index of the sub-mesh, null when the index buffer does not hold it.
    const uint16_t* GetSubMeshIndexData(uint32_t subMesh) const;

    // What a collider reads: positions (vertex count entries) and the triangle indices of every
    // triangle, strip and quad sub-mesh (GetTriangles over all sub-meshes).
    void GetVertices(Vector3f* positions) const;
    void GetTriangles(dynamic_array<int32_t>& triangles) const;
    void GetTriangles(dynamic_array<int32_t>& triangles, uint32_t subMesh) const;
    void GetIndices(dynamic_array<int32_t>& indices, uint32_t subMesh) const;
    int32_t GetPrimitiveCount() const;

    SharedMeshData* RetainSharedMeshData() const;
    SharedMeshRenderingData* RetainSharedMeshRenderingData() const;
    const SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    const SharedMeshRenderingData& GetRenderingData() const { return *m_RenderingData; }
    void UnshareMeshData();

    // Users receive "OnDidModifyMesh", "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
    void AddUser(ListNode<Object>& node);
    void AddIntermediateUser(ListNode<MeshIntermediateUser>& node);
    void SendMessageToUsers(const BuiltinMessage& message);

    // 1, 2 or 4 bones per vertex; null without a skin or for another count.
    const void* GetBoneWeights(int32_t bonesPerVertex);
    const dynamic_array<Matrix4x4f>& GetBindPose() const { return m_SharedData->m_BindPose; }
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_SharedData->m_Skin; }
    void SetBindPose(const Matrix4x4f* poses, uint32_t count);
    // Refused unless empty or one record per vertex.
    bool SetBoneWeights(const BoneInfluence* influences, uint32_t count);
    const dynamic_array<BoneBounds>& GetBonesBounds();
    // The largest bone index of the skin (0 without one); -2 when some index is negative.
    int32_t GetMaxBoneIndex()
    {
        ValidateBoneIndices();
        return m_MaxBoneIndex;
    }
    uint32_t GetBoneNameHashCount() const { return uint32_t(m_BoneNameHashes.size()); }
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    // One path hash per bind pose: the skeleton nodes an optimized hierarchy skins this mesh by.
    void SetBoneNameHashes(const uint32_t* hashes, uint32_t count) { m_BoneNameHashes.assign(hashes, hashes + count); }
    // The path hash of the skeleton node an optimized hierarchy shows this mesh's pose of.
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    uint32_t GetBlendShapeChannelCount() const { return uint32_t(m_Shapes.channels.size()); }
    void ClearSkinCaches();
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    void SetBlendShapeData(const BlendShapeData& shapes);

    // The mesh that belongs to the owner alone (copied from the mesh the first time).
    static Mesh* InstantiateForOwner(Mesh* mesh, Object& owner);
    // The source's vertex channels, index data and sub-meshes into the destination, positions
    // through the matrix (normals and tangents through its linear part, renormalised) and its
    // bounds transformed (centre through the matrix, extents through the absolute matrix).
    static void CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix);
    // The instances' meshes merged into the target (through their transforms when asked, into
    // one sub-mesh or one per instance). Unusable instances are skipped with a warning; an
    // unreadable target or one among the inputs is refused with an error and left unchanged.
    static void CombineMeshes(const MeshCombineInstance* instances, uint32_t count, Mesh& target, bool mergeSubMeshes,
                              bool useMatrices);

    // --- Editing ---
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const float* tangents, uint32_t count);
    void SetUVs(int32_t set, const float* values, int32_t dimension, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    void GetNormals(Vector3f* normals) const;
    void GetTangents(float* tangents) const;
    void GetUVs(int32_t set, float* values, int32_t dimension) const;
    void GetColors32(ColorRGBA32* colors) const;
    void GetColors(ColorRGBAf* colors) const;
    // Where a channel's values lie: the first requested vertex's value and the stream stride.
    // A channel in another format or with fewer components gives (null, 0); channel -1, no
    // data or an absent channel (null, 1).
    struct ChannelIterator
    {
        uint8_t* pointer;
        uint32_t stride;
    };
    ChannelIterator GetChannelIterator(int32_t channel, uint8_t format, uint8_t minimumDimension, uint32_t firstVertex = 0);
    // Any channel converted to `dimension` floats per vertex (zeros for a missing channel).
    void GetChannelAsFloats(int32_t channel, float* values, uint8_t dimension) const;

    void SetSubMeshCount(uint32_t count);
    bool SetTrianglesChecked(const int32_t* indices, uint32_t count, uint32_t subMesh, int32_t topology,
                             bool recomputeBounds);
    enum : uint32_t
    {
        kIndices16Bit = 1,
        kMarkCollisionChanged = 2,
        kSkipBounds = 4,
    };
    bool SetIndicesImpl(const void* indices, uint32_t count, uint32_t subMesh, int32_t topology, uint32_t options);
    void RecalculateBounds();
    void RecalculateNormals();
    void MarkDynamic() { m_StateFlags |= kDynamic; }
    // Always leaves one empty sub-mesh; bind poses, bone hashes, bounds and usage flags stay.
    void Clear(bool keepVertexLayout);
    // The source's vertices under the matrix (normals by its inverse transpose), its indices,
    // sub-meshes and skin, and its bounds untransformed.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    void ComputeBounds();
    void SetChangedFlags(uint32_t channels, bool indices);
    // Count and channels in the default formats and the mesh's stream layout.
    void ResizeVertices(uint32_t count, uint32_t channels);
    void AddChannel(int32_t channel, uint8_t format, uint8_t dimension);
    void RemoveChannel(int32_t channel);
    bool IsCollisionDataChanged() const { return m_CollisionDataChanged; }
    // The physics meshes stored cooked bytes describe, then those the usage flags ask for and
    // still lack: bit 2 a triangle mesh, bit 1 a convex mesh.
    void BakeCollisionMeshes();

    // --- GPU buffers ---
    void UpdateDeviceBuffers();
    // Vertex or index data changed since the last upload.
    bool HasPendingUploads() const { return (m_StateFlags & (kVerticesChanged | kIndicesChanged)) != 0; }
    // What node writers and immediate draws call: uploads only when something changed, so a
    // mesh whose rendering data a node still holds is not copied for every node.
    void PrepareMeshForRendering()
    {
        if (HasPendingUploads())
            UpdateDeviceBuffers();
    }
    // Fills the record for a draw; false with no vertices or no upload yet.
    bool PrepareForRendering(MeshBuffers& buffers, uint32_t requiredChannels, const Mesh* additionalStreams = nullptr);
    SubMeshDrawRange GetSubMeshDrawRange(uint32_t subMesh, bool stripCopy) const;
    GfxBuffer* GetSkinBuffer(int32_t bonesPerVertex);
    void UploadToDevice();
    void ReleaseDeviceResources();
    void UnshareRenderingData();
    // Counts of stream and index writes since the mesh was made (the upload tests read them).
    uint32_t GetVertexUploadCount() const { return m_VertexUploads; }
    uint32_t GetIndexUploadCount() const { return m_IndexUploads; }

private:
    // Decoding writes the shared data and layout directly.
    friend struct CompressedMesh;
    // Combining writes the layout, skin and bone hashes of the target directly.
    friend class StaticBatching;

    void RepairAfterRead();
    void ReadSeparateVertexArrays(ConvertingReadTransfer& transfer);
    void ReleaseSharedData();
    void SendBoundsChanged();
    // The layout used whenever the vertex data is rebuilt.
    VertexStreamMasks GetStreamLayout() const;
    void ResizeVertices(uint32_t count, uint32_t channels, uint32_t recreate, const VertexChannelFormats& formats);
    bool CheckChannelCount(uint32_t count, const char* name) const;
    // Channel c (re)created in the format and filled from a caller array of that format.
    void SetChannelData(int32_t channel, VertexChannelFormat2 format, const void* values);
    // A setter's channel: removed for no values, else filled (unshared first); false, changing
    // nothing, for a count other than the vertex count (logged).
    bool ReplaceChannel(int32_t channel, VertexChannelFormat2 format, const void* values, uint32_t count);
    void ReadChannel(int32_t channel, VertexChannelFormat2 format, void* values) const;
    void RecalculateSubMeshVertexRange(SubMesh& subMesh) const;
    void RecalculateSubMeshBounds(SubMesh& subMesh) const;
    void AppendTriangles(uint32_t subMesh, dynamic_array<int32_t>& triangles) const;
    void ValidateBoneIndices();
    void UploadVertexStreams(GfxDevice& device);
    void UploadIndices(GfxDevice& device);
    void FreeSkinBuffers();
    void ConvertUnsupportedChannelFormats();
    void ApplyDeviceColorOrder();

    SharedMeshData* m_SharedData;
    SharedMeshRenderingData* m_RenderingData;
    uint8_t m_MeshCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint8_t m_StateFlags = kVerticesChanged | kIndicesChanged;
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    dynamic_array<BoneBounds> m_BonesBounds;
    uint32_t m_RootBoneNameHash = 0;
    int32_t m_MaxBoneIndex = -1;
    GfxBuffer* m_SkinBuffers[3] = {nullptr, nullptr, nullptr};
    bool m_CollisionDataChanged = false;
    int32_t m_MeshUsageFlags = 0;
    // Cooked physics meshes a file stored, made into physics meshes by AwakeFromLoad.
    dynamic_array<uint8_t> m_StoredCookedConvex{kMemTempAlloc};
    dynamic_array<uint8_t> m_StoredCookedTriangles{kMemTempAlloc};
    uint32_t m_MeshHandle = 0;
    ListElement m_Users;
    ListElement m_IntermediateUsers;
    int32_t m_OwnerInstanceID = 0;
    uint32_t m_VertexUploads = 0;
    uint32_t m_IndexUploads = 0;
};
