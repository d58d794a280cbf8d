// The renderer that draws a shared mesh deformed by bone transforms and blend-shape weights.
// It owns no geometry: it points at the mesh, one transform per bind pose and the weights, and
// keeps a vertex buffer of its own that receives the deformed vertices once per frame in
// which it is visible (UpdateAllSkinnedMeshes, on job threads), plus last frame's for motion
// vectors. Its bounds follow the bones; its world matrix is its root bone's position and
// rotation (the scale rides in the skin matrices).
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Cloth;
class JobBatch;
class Mesh;
class SharedGfxBuffer;
struct GeometryJobInstruction;
struct MinMaxAABB;
struct SkinMeshInfo;

class SkinnedMeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137)
public:
    static constexpr int32_t kSerializedVersion = 2;

    // PrepareSkinInfo options.
    enum : uint32_t
    {
        kSkipDeviceBuffer = 1,
        kKeepCpuCopy = 2,
        kAllowGpuSkinning = 8,
    };
    enum SkinPass : int32_t
    {
        kSkinPassRender = 0,
        kSkinPassCloth = 1,
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    static void InitializeSkinnedMeshRendererClass();
    static void CleanupSkinnedMeshRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void RefreshTransformData() override;
    void SyncSceneMembership() override;
    void StorePreviousTransform() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;

    void BecameVisible();
    void BecameInvisible();

    // --- Mesh, bones and weights ---
    void SetSharedMesh(Mesh* mesh);
    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    void SetRootBone(Transform* bone);
    // The root bone when it is loaded, else the rendering transform.
    Transform* GetActualRootBone() const;
    // 0 outside the channels and the stored weights.
    float GetBlendShapeWeight(int32_t index) const;
    // Refused (with the error) outside 0 ... channel count - 1; grows the weights with zeros.
    void SetBlendShapeWeight(int32_t index, float weight);
    uint32_t GetBlendShapeChannelCount() const { return m_BlendShapeChannelCount; }
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }

    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality);
    // m_Quality, or the current quality level's bones per vertex when it is 0.
    int32_t GetEffectiveBonesPerVertex() const;
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetSkinnedMotionVectors() const { return m_SkinnedMotionVectors; }
    void SetSkinnedMotionVectors(bool on) { m_SkinnedMotionVectors = on; }
    const AABB& GetStoredAABB() const { return m_AABB; }
    void SetStoredAABB(const AABB& box);
    bool IsAABBDirty() const { return m_DirtyAABB; }
    bool IsVisibleSkinned() const { return m_Visible; }
    bool IsInVisibleList() const { return m_VisibleNode.IsInList(); }
    bool GetNeedsSkinning() const { return m_NeedsSkinning; }
    SharedGfxBuffer* GetSkinnedBuffer() const { return m_SkinnedBuffer; }
    SharedGfxBuffer* GetPreviousSkinnedBuffer() const { return m_PreviousSkinnedBuffer; }
    const dynamic_array<uint8_t>& GetCpuSkinnedVertices() const { return m_CpuSkinnedVertices; }
    void* GetGpuPoseBuffer() const { return m_GpuPoseBuffer; }

    // --- Skinning ---
    // The frame's record, or null (no mesh, no vertices, bad bone influences, matrices failed).
    SkinMeshInfo* PrepareSkinInfo(uint32_t options, JobBatch* batch);
    // Once per frame: every visible, enabled renderer of the pass prepared. The render pass
    // takes renderers without cloth and hands all CPU records to the device in one call; the
    // cloth pass takes those with cloth, skins them into their CPU copies, gives the vertices to
    // their cloth (through the physics module) and appends the renderers to processed.
    static void UpdateAllSkinnedMeshes(SkinPass pass, dynamic_array<SkinnedMeshRenderer*>* processed = nullptr);
    // After the cloth step: each renderer's CPU copy (the cloth's output) into its skinned
    // buffer, and its bounds from the cloth's world bounds.
    static void UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers);

    // --- Cloth ---
    // Set by the cloth's initialisation, cleared by its release.
    void SetCloth(Cloth* cloth);
    Cloth* GetCloth() const { return m_Cloth; }
    // The cloth's last world bounds, which the upload turns into the renderer's bounds.
    void SetClothWorldBounds(const AABB& bounds) { m_ClothWorldBounds = bounds; }
    // A CPU-only record for the given root matrix (the caller frees it); null without bind
    // poses, skin or bones.
    SkinMeshInfo* GetSkinnedVertices(const Matrix4x4f& rootMatrix);
    // Bone world matrices (a missing bone as identity); false without bind poses or bones.
    bool GetBoneWorldMatrices(Matrix4x4f* matrices, int32_t count) const;

    // The weights up to the last one above 1e-4, within the channels.
    int32_t GetActiveBlendWeightCount() const;

    // The head of the process-wide list of visible skinned renderers (front insertion).
    static ListElement& GetVisibleList();
    static uint32_t CountVisible();

private:
    void UpdateVisibleListMembership();
    // The nearest animator (on this game object or an ancestor's) whose optimized hierarchy
    // drives a boneless mesh: the skeleton node of each bone and of the root; false without one.
    bool BindToAnimator();
    void DropAnimatorBinding();
    static void OnAnimatorEvent(void* userData, Object* sender, ObjectEventKind kind);
    // The bone matrices from the bound animator's pose, by a job on its pose fence.
    bool ScheduleAnimatorSkinning(SkinMeshInfo& info, JobBatch* batch);
    bool CalculateBoneBounds(const Matrix4x4f* premultiply, MinMaxAABB& out);
    // The first count bone world matrices, kept from their last computation while no transform
    // has changed since (the transform change count is the one they were read at); null where
    // GetBoneWorldMatrices fails.
    const Matrix4x4f* KeptBoneWorldMatrices(int32_t count);
    void ForgetBoneWorldMatrices() { m_KeptBoneCount = 0; }
    // matrices[i] = rootWorldToLocal * boneWorld[i] * bind pose i (boneWorld may be matrices).
    void FillSkinMatrices(Matrix4x4f* matrices, const Matrix4x4f* boneWorld, int32_t count, const Matrix4x4f& rootWorldToLocal) const;
    // Hands the skinned CPU copy to the cloth (read back at once when asked) and frees the record.
    void HandToCloth(SkinMeshInfo& info, bool readBack);
    // Hands a prepared record over: CPU records into the next geometry job entry.
    void SubmitSkinning(SkinMeshInfo& info, GeometryJobInstruction* entries, uint32_t& entryCount, bool lastGpuRecord);
    // The device skins: no cloth, it reports support, the player allows it and the pose buffer exists.
    bool CanUseGpuSkinning() const;
    void ReleaseGeometryFence();
    // The pending fill finished, the pose buffer deleted, both skinned buffers released.
    void ReleaseDeviceResources();

    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_SkinnedMotionVectors = true;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    bool m_NeedsSkinning = false;
    PPtr<Mesh> m_Mesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    dynamic_array<float> m_BlendShapeWeights;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    JobFence m_BoneJobFence;
    uint32_t m_GeometryFenceHandle = 0;
    Mesh* m_CachedMesh = nullptr;
    dynamic_array<uint16_t> m_SkeletonIndices;
    uint32_t m_RootSkeletonIndex = 0;
    Object* m_BoundAnimator = nullptr;
    uint32_t m_BlendShapeChannelCount = 0;
    SharedGfxBuffer* m_SkinnedBuffer = nullptr;
    SharedGfxBuffer* m_PreviousSkinnedBuffer = nullptr;
    dynamic_array<uint8_t> m_CpuSkinnedVertices;
    uint32_t m_SkinChannelMask = 0;
    void* m_GpuPoseBuffer = nullptr;
    Cloth* m_Cloth = nullptr;
    AABB m_ClothWorldBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    // The bounds and the skinning of a frame read the same bone matrices: computed once.
    dynamic_array<Matrix4x4f> m_KeptBoneWorldMatrices;
    uint64_t m_KeptBoneChangeCount = 0;
    int32_t m_KeptBoneCount = 0;
    ListNode<Object> m_MeshUserNode{this};
    ListNode<SkinnedMeshRenderer> m_VisibleNode{this};
};
