/*
 * Deforms meshes by bones and blend shapes and hands the result to render nodes. Visible renderers
 * sit in a shared list that UpdateAllSkinnedMeshes walks once per pass: PrepareSkinInfo builds a
 * skin record, then SubmitSkinning queues it on the device or as a geometry job, while cloth
 * renderers are skinned to memory and passed to physics. Bone matrices come from the bone
 * transforms or, for a boneless mesh, from an animator's job bound on demand. WriteRenderNode
 * skins late if the pass missed the renderer, and snapshots the current and previous buffers.
 * Fences must be settled before the buffers or indices they guard change.
 */
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Camera/Renderers/BlendShapePropertyBinding.h"
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobBatch.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Math/BoundsGeometry.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/SkinningSettings.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"

namespace skinnedmeshrenderer
{
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer, s_SkinnedMeshRendererTransfer);

constexpr uint32_t kQualityMetaFlags = 0x800;
// The Animator's class: renderers find their animator without linking the animation module.
constexpr int32_t kAnimatorClassID = 95;
// Geometry job entries of up to this many bytes live on the stack.
constexpr size_t kStackJobBytes = 1984;

// Made empty on first use; only the main thread touches it.
ListElement& VisibleList()
{
    static ListElement s_List;
    if (!s_List.IsInList())
        MakeEmptyList(s_List);
    return s_List;
}

// 1, 2 or 4: 3 counts as 2, anything above 4 as 4, anything below 1 as 1.
int32_t ClampBonesPerVertex(int32_t value)
{
    return value <= 1 ? 1 : value >= 4 ? 4 : 2;
}

// The buffer usage of a skinned destination: 3 for GPU skinning; else 2 for the null renderer
// and 1 (dynamic) for every device here, whose dynamic vertex buffers all map per chunk.
GfxBufferMode SkinnedBufferUsage(const GfxDevice& device, bool gpu)
{
    if (gpu)
        return GfxBufferMode::GpuWritten;
    return int32_t(device.GetRenderer()) == 0 ? GfxBufferMode::Stream : GfxBufferMode::Dynamic;
}

// Works on a copy, so neither operand changes and the result may be stored over one of them.
// FillSkinMatrices relies on this when it works in place.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f product = a;
    product.Multiply(b);
    return product;
}

constexpr uint32_t kSkinnedChannels = 1u << kVertexChannelPosition | 1u << kVertexChannelNormal | 1u << kVertexChannelTangent;

// The device writes positions, normals and tangents and nothing else: a first stream that
// carries other channels too (a mesh laid out before it had a skin) is skinned on the CPU.
bool FirstStreamIsSkinnedOnly(const VertexData& vertices)
{
    // Masks out the three skinned channels and looks for a remainder. Positions with normals leave
    // 0 and pass; adding a colour channel to the same stream leaves its bit set and fails.
    return (vertices.GetStream(0).channelMask & ~kSkinnedChannels) == 0;
}

// Normals and tangents are skinned only where the first stream carries them.
void FillSkinnedChannels(SkinMeshInfo& info, const VertexData& vertices)
{
    const ChannelInfo& normal = vertices.GetChannel(kVertexChannelNormal);
    const ChannelInfo& tangent = vertices.GetChannel(kVertexChannelTangent);
    // A channel kept in another stream is outside the source buffer that is skinned, so it counts
    // as absent even if the mesh has it.
    info.hasNormals = normal.dimension != 0 && normal.stream == 0;
    info.normalOffset = int32_t(normal.offset);
    info.hasTangents = tangent.dimension != 0 && tangent.stream == 0;
    info.tangentOffset = int32_t(tangent.offset);
    // Skinning replaces the whole first stream, so other channels interleaved in it have to be
    // copied across or the drawn vertices would lack them.
    info.copyUnskinnedChannels = !FirstStreamIsSkinnedOnly(vertices);
}

// The source is the first vertex stream; both strides are its stride.
void FillSkinSource(SkinMeshInfo& info, const VertexData& vertices)
{
    info.source = vertices.GetData() + vertices.GetStream(0).offset;
    info.sourceStride = info.destinationStride = int32_t(vertices.GetStream(0).stride);
}

void FillBlendWeights(SkinMeshInfo& info, const dynamic_array<float>& weights, const Mesh& mesh)
{
    // The record must have been allocated for blendWeightCount weights, and that count must not
    // exceed the array. GetActiveBlendWeightCount keeps to both. The shape data is borrowed from
    // the mesh, not copied.
    std::memcpy(info.blendWeights, weights.data(), size_t(info.blendWeightCount) * sizeof(float));
    info.blendShapes = &mesh.GetBlendShapeData();
}

void UpdateSkinnedMeshesStep()
{
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinnedMeshRenderer::kSkinPassRender);
}

void DrawSkinnedNodePreviousPose(const RenderNodeQueue& queue, uint32_t nodeIndex, const VertexInputBindings& pass, int32_t subMesh)
{
    DrawMeshSnapshotNode(queue, nodeIndex, pass, subMesh, true);
}

// A skin record sized for the mesh's bones and blend shapes, with its counts filled in.
SkinMeshInfo* AllocateSkinInfoFor(const Mesh& mesh, int32_t boneCount, int32_t blendCount, bool needOneMatrix = false)
{
    // needOneMatrix asks for room for a matrix even with no bones; PrepareSkinInfo uses it to
    // carry the root's scale for cloth.
    SkinMeshInfo* info = AllocateSkinMeshInfo(boneCount, blendCount, needOneMatrix);
    if (info == nullptr)
        return nullptr;
    info->boneCount = boneCount;
    info->blendWeightCount = blendCount;
    info->vertexCount = int32_t(mesh.GetVertexCount());
    return info;
}
// The cloth pass's CPU skinning; the renderer frees the record after the hand-over.
void ClothSkinJob(void* userData)
{
    DeformSkinnedMesh(*static_cast<SkinMeshInfo*>(userData));
}
} // namespace skinnedmeshrenderer

IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeSkinnedMeshRendererClass, nullptr,
                       &SkinnedMeshRenderer::CleanupSkinnedMeshRendererClass)

void SkinnedMeshRenderer::InitializeSkinnedMeshRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &skinnedmeshrenderer::s_SkinnedMeshRendererTransfer);
    RegisterMessageHandler(kClassID, kOnBecameVisible, &MessageThunkNoData<SkinnedMeshRenderer, &SkinnedMeshRenderer::BecameVisible>,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, kOnBecameInvisible,
                           &MessageThunkNoData<SkinnedMeshRenderer, &SkinnedMeshRenderer::BecameInvisible>, kMessageParamNone);
    RegisterMessageHandler(
        kClassID, kOnDidModifyMeshDelete,
        [](Object& receiver, int32_t, MessageData&) {
            auto& renderer = static_cast<SkinnedMeshRenderer&>(receiver);
            // Dropping the pointer stops skinning and node writing. With the channel count at 0,
            // weights read as 0 and writes are refused, although the stored weights remain.
            renderer.m_CachedMesh = nullptr;
            renderer.m_BlendShapeChannelCount = 0;
        },
        Mesh::kClassID);
    RegisterMessageHandler(kClassID, kOnDidModifyMesh, [](Object&, int32_t, MessageData&) {}, kMessageParamNone);
    // The player loop reaches the render pass through this pointer, which
    // CleanupSkinnedMeshRendererClass clears again.
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes = &skinnedmeshrenderer::UpdateSkinnedMeshesStep;
    BlendShapePropertyBinding::Register();
}

void SkinnedMeshRenderer::CleanupSkinnedMeshRendererClass()
{
    GetPlayerLoopRenderSteps().UpdateSkinnedMeshes = nullptr;
    BlendShapePropertyBinding::Unregister();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeSkinnedMesh), m_Bones(label), m_BlendShapeWeights(label), m_SkeletonIndices(label),
      m_CpuSkinnedVertices(label), m_KeptBoneWorldMatrices(label)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // A bone job reads m_SkeletonIndices by raw pointer, so it has to finish before the members
    // are destroyed.
    JobFence::Sync(m_BoneJobFence);
    m_MeshUserNode.RemoveFromList();
    m_VisibleNode.RemoveFromList();
    ReleaseDeviceResources();
}

// The geometry fence goes first because a fill may still be writing to m_SkinnedBuffer. The
// buffers are reference counted, so a snapshot in a render node keeps its own alive after this.
// Pointers are nulled, which lets the destructor repeat the call after CleanupBeforeDestroy.
void SkinnedMeshRenderer::ReleaseDeviceResources()
{
    ReleaseGeometryFence();
    if (m_GpuPoseBuffer != nullptr)
        if (GfxDevice* device = CurrentGfxDeviceUnchecked())
            device->DeleteGPUSkinPoseBuffer(m_GpuPoseBuffer);
    m_GpuPoseBuffer = nullptr;
    if (m_SkinnedBuffer != nullptr)
        m_SkinnedBuffer->Release(kMemGeometry);
    if (m_PreviousSkinnedBuffer != nullptr)
        m_PreviousSkinnedBuffer->Release(kMemGeometry);
    m_SkinnedBuffer = m_PreviousSkinnedBuffer = nullptr;
}

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    using namespace skinnedmeshrenderer;
    // A read or a remap may change the bones.
    ForgetBoneWorldMatrices();
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_Quality, "m_Quality", kQualityMetaFlags);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", kQualityMetaFlags);
    transfer.Transfer(m_SkinnedMotionVectors, "m_SkinnedMotionVectors", kQualityMetaFlags);
    // Alignment is part of the stored layout, as is the order of the fields; moving either would
    // make existing data read wrongly from there on.
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
    transfer.Align();
}

template void SkinnedMeshRenderer::Transfer(BinaryWriteTransfer&);
template void SkinnedMeshRenderer::Transfer(BinaryReadTransfer&);
template void SkinnedMeshRenderer::Transfer(ReferenceRemapTransfer&);
template void SkinnedMeshRenderer::Transfer(TypeTreeBuildTransfer&);
template void SkinnedMeshRenderer::Transfer(SwappedBinaryReadTransfer&);
template void SkinnedMeshRenderer::Transfer(ConvertingReadTransfer&);

// --- Life cycle ---

void SkinnedMeshRenderer::CleanupBeforeDestroy()
{
    m_MeshUserNode.RemoveFromList();
    m_VisibleNode.RemoveFromList();
    ReleaseDeviceResources();
    Renderer::CleanupBeforeDestroy();
}

void SkinnedMeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    // Created once and kept over later loads. Without a device it stays null, and
    // CanUseGpuSkinning then sends the renderer to the CPU path.
    if (m_GpuPoseBuffer == nullptr)
        if (GfxDevice* device = CurrentGfxDeviceUnchecked())
            m_GpuPoseBuffer = device->CreateGPUSkinPoseBuffer();
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
    // The old vertices may belong to another mesh or pose, so they must not serve as the previous
    // position of the next frame.
    if (m_PreviousSkinnedBuffer != nullptr)
        m_PreviousSkinnedBuffer->Release(kMemGeometry);
    m_PreviousSkinnedBuffer = nullptr;
    UpdateVisibleListMembership();
    m_TransformDirty = 1;
    SetDirty();
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_SkinnedMotionVectors = true;
    m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

// m_Visible is left as it is, so SyncSceneMembership can put a still visible renderer back in the
// list after activation. The animator binding is dropped and made again when skinning next needs
// it.
void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Renderer::Deactivate(operation);
    m_VisibleNode.RemoveFromList();
    DropAnimatorBinding();
}

// --- Mesh, bones and weights ---

void SkinnedMeshRenderer::SetSharedMesh(Mesh* mesh)
{
    m_Mesh.SetInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0);
    UpdateCachedMesh();
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh.Get();
}

// Resolves the mesh and resets what was derived from the old one: bounds, user list entry, channel
// count and animator binding. Weights already stored are kept, but those past the new channel
// count no longer take part.
void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    if (mesh != m_CachedMesh)
    {
        m_CachedMesh = mesh;
        SetDirty();
        m_TransformDirty = 1;
        m_DirtyAABB = true;
        m_MeshUserNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddUser(m_MeshUserNode);
        m_BlendShapeChannelCount = mesh != nullptr ? mesh->GetBlendShapeChannelCount() : 0;
        // The cloth follows the new mesh at once (its update re-initialises it).
        if (m_Cloth != nullptr)
            if (SkinMeshInfo* info = PrepareSkinInfo(kSkipDeviceBuffer | kKeepCpuCopy, nullptr))
            {
                // Skinned right here rather than in a job, because the cloth needs the new
                // vertices before this call returns. The device buffer is skipped, as just the CPU
                // copy is handed over.
                DeformSkinnedMesh(*info);
                HandToCloth(*info, true);
            }
    }
    m_BlendShapeChannelCount = mesh != nullptr ? mesh->GetBlendShapeChannelCount() : 0;
    // Done even for an unchanged mesh. The skeleton indices were looked up from the mesh's bone
    // names, and the binding is rebuilt lazily, so dropping it costs one lookup.
    DropAnimatorBinding();
}

// A cloth moves the renderer to the other skinning pass, rules out GPU skinning and changes which
// matrix RefreshTransformData picks, so the bounds and transform data are recomputed.
void SkinnedMeshRenderer::SetCloth(Cloth* cloth)
{
    m_Cloth = cloth;
    m_TransformDirty = 1;
    m_DirtyAABB = true;
    SetDirty();
}

// Takes ownership of the record and frees it whether or not a cloth received the vertices.
void SkinnedMeshRenderer::HandToCloth(SkinMeshInfo& info, bool readBack)
{
    IPhysics* physics = GetPhysicsModule();
    // The destination test makes sure the record was skinned into this renderer's own CPU copy; a
    // record prepared without kKeepCpuCopy does not pass.
    if (physics != nullptr && m_Cloth != nullptr && !m_CpuSkinnedVertices.empty() && info.destination == m_CpuSkinnedVertices.data())
    {
        uint8_t* vertices = m_CpuSkinnedVertices.data();
        // Positions are taken from the start of each vertex and normals at their offset, both
        // stepping by the same stride. A null pointer tells physics that the stream has no
        // normals.
        float* normals = info.hasNormals ? reinterpret_cast<float*>(vertices + info.normalOffset) : nullptr;
        physics->UpdateClothFromSkin(*m_Cloth, reinterpret_cast<float*>(vertices), normals, uint32_t(info.destinationStride), readBack);
    }
    FreeSkinMeshInfo(&info);
}

void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // The kept matrices are keyed by bone count and transform changes. Replacing the list with as
    // many other bones alters neither, so the key has to be broken by hand.
    ForgetBoneWorldMatrices();
    m_DirtyAABB = true;
    m_TransformDirty = 1;
    SetDirty();
}

void SkinnedMeshRenderer::SetRootBone(Transform* bone)
{
    m_RootBone.SetInstanceID(bone != nullptr ? bone->GetInstanceID() : 0);
    m_DirtyAABB = true;
    m_TransformDirty = 1;
    SetDirty();
}

// Falls back to the renderer's own transform when no root bone is set, when it no longer exists or
// when the ID names an object that is not a transform.
Transform* SkinnedMeshRenderer::GetActualRootBone() const
{
    if (!m_RootBone.IsNull())
        if (Object* bone = Object::IDToPointer(m_RootBone.GetInstanceID()); bone != nullptr && bone->IsDerivedFromClassID(Transform::kClassID))
            return static_cast<Transform*>(bone);
    return GetTransform();
}

// The weight array may be shorter than the mesh's channel count, since it grows on the first
// write; the missing weights read as 0.
float SkinnedMeshRenderer::GetBlendShapeWeight(int32_t index) const
{
    // A negative index reads as 0 like any other index outside the weights.
    if (index < 0 || uint32_t(index) >= m_BlendShapeChannelCount || size_t(index) >= m_BlendShapeWeights.size())
        return 0.0f;
    return m_BlendShapeWeights[size_t(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int32_t index, float weight)
{
    // A negative index would write before the array: refused like one past the channels.
    if (index < 0 || uint32_t(index) >= m_BlendShapeChannelCount)
    {
        ErrorStringObject(FormatString("Array index (%d) is out of bounds (size=%d)", index, int32_t(m_BlendShapeChannelCount)).c_str(),
                          GetInstanceID());
        return;
    }
    // Grows to the full channel count at once. With 5 channels and an empty array, setting index 3
    // leaves 0, 0, 0, weight, 0.
    if (size_t(index) >= m_BlendShapeWeights.size())
        m_BlendShapeWeights.resize(m_BlendShapeChannelCount, 0.0f);
    m_BlendShapeWeights[size_t(index)] = weight;
}

void SkinnedMeshRenderer::SetQuality(int32_t quality)
{
    m_Quality = quality;
    m_TransformDirty = 1;
    SetDirty();
}

// A quality of 0 on the renderer means that the project's current quality level decides, or a
// default setting when no settings object exists.
int32_t SkinnedMeshRenderer::GetEffectiveBonesPerVertex() const
{
    if (m_Quality != 0)
        return skinnedmeshrenderer::ClampBonesPerVertex(m_Quality);
    QualitySettings* settings = GetQualitySettingsUnchecked();
    return skinnedmeshrenderer::ClampBonesPerVertex(settings != nullptr ? settings->GetCurrent().blendWeights : QualitySetting().blendWeights);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    m_TransformDirty = 1;
    SetDirty();
}

// Clearing m_DirtyAABB makes the given box stick: RefreshTransformData would otherwise replace it
// with one computed from the mesh or bones. A later change of mesh, bones, root bone or cloth
// marks it dirty again.
void SkinnedMeshRenderer::SetStoredAABB(const AABB& box)
{
    m_AABB = box;
    m_DirtyAABB = false;
    m_TransformDirty = 1;
    SetDirty();
}

// --- Visibility and lists ---

ListElement& SkinnedMeshRenderer::GetVisibleList()
{
    return skinnedmeshrenderer::VisibleList();
}

// Walks the ring until it is back at the head, so an empty list, whose head points to itself,
// gives 0.
uint32_t SkinnedMeshRenderer::CountVisible()
{
    ListElement& list = GetVisibleList();
    uint32_t count = 0;
    for (ListElement* element = list.next; element != &list; element = element->next)
        ++count;
    return count;
}

// The visible pass for this frame may have run already. m_NeedsSkinning makes WriteRenderNode skin
// the mesh itself, so the first visible frame does not show an outdated pose.
void SkinnedMeshRenderer::BecameVisible()
{
    m_Visible = true;
    if (m_UpdateWhenOffscreen || !m_RootBone.IsNull())
        m_TransformDirty = 1;
    UpdateVisibleListMembership();
    m_NeedsSkinning = true;
}

void SkinnedMeshRenderer::BecameInvisible()
{
    m_Visible = false;
    UpdateVisibleListMembership();
}

void SkinnedMeshRenderer::UpdateVisibleListMembership()
{
    // Visible, enabled and active are needed together. Each place that changes one of them calls
    // this method, or removes the node directly as Deactivate does.
    const bool belongs = m_Visible && GetEnabled() && IsActive();
    if (!belongs)
    {
        m_VisibleNode.RemoveFromList();
        return;
    }
    // Inserting before the first element puts the renderer at the front. In an empty list that
    // element is the head itself. A node already linked stays where it is.
    if (!m_VisibleNode.IsInList())
        m_VisibleNode.InsertBefore(*GetVisibleList().next);
}

void SkinnedMeshRenderer::SyncSceneMembership()
{
    UpdateVisibleListMembership();
    // Bounds that follow bones move although the renderer's own transform may not.
    if (GetEnabled() && IsActive() && (m_UpdateWhenOffscreen || !m_RootBone.IsNull()))
    {
        // Joins the update list and marks the data dirty before the base class syncs, so that the
        // scene entry does not start from outdated bounds.
        SetInUpdateList(true);
        m_TransformDirty = 1;
        SetDirty();
    }
    Renderer::SyncSceneMembership();
}

// Leaves the renderer unbound, with empty m_SkeletonIndices as the sign for PrepareSkinInfo to
// bind again. The order matters: the fence is synced before the indices are freed, because a
// running job reads them.
void SkinnedMeshRenderer::DropAnimatorBinding()
{
    if (m_BoundAnimator != nullptr)
        GetEventManager().RemoveEvent(*m_BoundAnimator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
    JobFence::Sync(m_BoneJobFence);
    m_SkeletonIndices.clear();
    m_SkeletonIndices.shrink_to_fit();
    m_BoundAnimator = nullptr;
}

// Both events end the life of the indices or of the animator itself, so the raw m_BoundAnimator
// pointer must go at once.
void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, ObjectEventKind kind)
{
    if (kind == kObjectEventAnimatorBindingsCleared || kind == kObjectEventWillDestroy)
        static_cast<SkinnedMeshRenderer*>(userData)->DropAnimatorBinding();
}

// Finds the animator that drives a mesh without bone transforms and looks up where each mesh bone
// sits in its skeleton. Returns true with the indices filled and the event registered, or false
// with the renderer unbound. It starts from a clean state by dropping an earlier binding.
bool SkinnedMeshRenderer::BindToAnimator()
{
    DropAnimatorBinding();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetBindPose().empty() || mesh->GetSkin().empty())
        return false;
    // Skeleton indices and bind poses are later read side by side, one per bone, so their counts
    // have to agree.
    if (mesh->GetBoneNameHashCount() != mesh->GetBindPose().size())
    {
        ErrorStringObject("Bones do not match bindpose.", mesh->GetInstanceID());
        return false;
    }
    Transform* own = GetGameObject().QueryComponent<Transform>();
    Vorna::Component* animator = nullptr;
    // Starts at the renderer's own object and climbs to the root, so the nearest animator wins.
    for (Transform* transform = own; transform != nullptr && animator == nullptr; transform = transform->GetParent())
        animator = transform->GetGameObject().QueryComponentDerivedFrom(skinnedmeshrenderer::kAnimatorClassID);
    IAnimation* animation = GetKinetraAnimationModule();
    if (animator == nullptr || animation == nullptr)
        return false;
    m_BoundAnimator = animator;
    JobFence::Sync(m_BoneJobFence);
    // An animator on the same object has the renderer at the root of its skeleton, index 0.
    // Otherwise the root bone is looked up by name hash.
    if (&animator->GetGameObject() == &GetGameObject())
        m_RootSkeletonIndex = 0;
    else
    {
        uint32_t hash = mesh->GetRootBoneNameHash();
        if (hash == 0)
        {
            // A mesh without a stored root hash uses the renderer's own path below the animator. A
            // hash of 0 after this step means no root could be named.
            const core::string path = own->GetPath(animator->GetGameObject().QueryComponent<Transform>());
            hash = ComputeCRC32(path.data(), path.size());
        }
        uint16_t root = 0;
        if (hash == 0 || !animation->GetSkeletonBoneIndices(*animator, &hash, 1, &root))
        {
            // The event is not registered yet, so resetting the pointer is enough here;
            // DropAnimatorBinding would try to remove an event that was not added.
            m_BoundAnimator = nullptr;
            return false;
        }
        m_RootSkeletonIndex = root;
    }
    m_SkeletonIndices.resize_uninitialized(mesh->GetBoneNameHashCount());
    if (!animation->GetSkeletonBoneIndices(*animator, mesh->GetBoneNameHashes().data(), int32_t(m_SkeletonIndices.size()), m_SkeletonIndices.data()))
    {
        m_SkeletonIndices.clear();
        m_SkeletonIndices.shrink_to_fit();
        m_BoundAnimator = nullptr;
        return false;
    }
    // Registered last, so that a failed lookup above has nothing to undo.
    GetEventManager().AddEvent(*animator, &SkinnedMeshRenderer::OnAnimatorEvent, this);
    return true;
}

// Lets a job turn the animator's pose into this record's skin matrices, so info.skinMatrices is
// not ready on return; readers wait on info.skinMatrixFence. Returns false before allocating
// anything when the job function, the animation module, the animator or its fence is absent, and
// the caller still owns the record.
bool SkinnedMeshRenderer::ScheduleAnimatorSkinning(SkinMeshInfo& info, JobBatch* batch)
{
    IAnimation* animation = GetKinetraAnimationModule();
    AnimatorSkinningJobFunction job = GetAnimatorSkinningJob();
    JobFence* pose = animation != nullptr && m_BoundAnimator != nullptr ? animation->GetPoseFence(*m_BoundAnimator) : nullptr;
    if (job == nullptr || pose == nullptr)
        return false;
    auto* data = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
    // The reference keeps the bind poses alive while the job reads them, even if the mesh is
    // changed in the meantime.
    SharedMeshData* shared = m_CachedMesh->RetainSharedMeshData();
    *data = AnimatorSkinningJobData{m_BoundAnimator, m_SkeletonIndices.data(), int32_t(m_RootSkeletonIndex), info.boneCount,
                                    shared->m_BindPose.data(), shared, false, info.skinMatrices};
    // The fence member is about to be overwritten, so the previous job is waited for first or it
    // could no longer be tracked.
    JobFence::Sync(m_BoneJobFence);
    // Without a job system the work is done inline, and the fence, already synced, has nothing
    // left to wait for.
    if (!IsMainJobSystemCreated())
        job(data);
    else if (batch != nullptr)
        batch->ScheduleJob(m_BoneJobFence, job, data, *pose);
    else
        ScheduleJobDepends(m_BoneJobFence, job, data, *pose);
    // The animator's next pose change waits for this job.
    *pose = m_BoneJobFence;
    info.skinMatrixFence = m_BoneJobFence;
    return true;
}

// --- Bones and bounds ---

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* matrices, int32_t count) const
{
    // A boneless mesh an animator drives has no bone transforms: its bounds are the mesh's.
    if (m_Bones.empty() || count < 1 || size_t(count) > m_Bones.size())
        return false;
    // A missing bone gets the identity matrix so that the others keep their places. With one of 4
    // bones deleted the result is still true; it is false when none of them exists, as there is
    // then no pose to show.
    bool any = false;
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* bone = m_Bones[size_t(i)].Get();
        matrices[i] = bone != nullptr ? bone->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        any = any || bone != nullptr;
    }
    return any;
}

// Keeps the matrices until some transform changes, so bounds and skinning in one frame read the
// bones once. The pointer is good until the next call that refreshes the array; null means that
// there is no usable pose.
const Matrix4x4f* SkinnedMeshRenderer::KeptBoneWorldMatrices(int32_t count)
{
    const uint64_t changes = TransformHierarchy::GetChangeCount();
    if (m_KeptBoneCount == count && m_KeptBoneChangeCount == changes)
        return m_KeptBoneWorldMatrices.data();
    // Invalidated before the refill, so a failure below cannot leave half-filled matrices that
    // look current.
    m_KeptBoneCount = 0;
    if (count < 1)
        return nullptr;
    m_KeptBoneWorldMatrices.resize_uninitialized(size_t(count));
    if (!GetBoneWorldMatrices(m_KeptBoneWorldMatrices.data(), count))
        return nullptr;
    m_KeptBoneCount = count;
    m_KeptBoneChangeCount = changes;
    return m_KeptBoneWorldMatrices.data();
}

// Moves each bone's own box by that bone's matrix and encloses the results, which avoids skinning
// vertices to get the bounds. With no premultiply the box is in world space; the root's inverse
// gives one in root space. On false the out value is not to be used.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f* premultiply, MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const int32_t boneCount = int32_t(m_CachedMesh->GetBindPose().size());
    const int32_t maxIndex = m_CachedMesh->GetMaxBoneIndex();
    // The mesh's bone indices must fit its bind poses, the same condition PrepareSkinInfo sets
    // before skinning.
    if (boneCount == 0 || maxIndex < 0 || maxIndex >= boneCount)
        return false;
    const dynamic_array<BoneBounds>& boxes = m_CachedMesh->GetBonesBounds();
    if (boxes.size() < size_t(boneCount))
        return false;
    const Matrix4x4f* bones = KeptBoneWorldMatrices(boneCount);
    if (bones == nullptr)
        return false;
    out = MinMaxAABB();
    for (int32_t i = 0; i < boneCount; ++i)
    {
        const BoneBounds& box = boxes[size_t(i)];
        // An inverted, infinite box marks a bone that has no bounds. Transforming it could give
        // infinities or NaN that would spoil the joined box.
        if (box.min.x == std::numeric_limits<float>::infinity() || box.max.x == -std::numeric_limits<float>::infinity())
            continue;
        Matrix4x4f matrix = bones[i];
        if (premultiply != nullptr)
            matrix = skinnedmeshrenderer::Product(*premultiply, bones[i]);
        const MinMaxAABB moved = TransformAABBToMinMax(MinMaxAABB(box.min, box.max), matrix);
        out.Encapsulate(moved.min);
        out.Encapsulate(moved.max);
    }
    return true;
}

// Derives the matrix, transform type and both bounding boxes from the root bone instead of the
// renderer's own transform. Offscreen-updating skinned meshes get fresh bone bounds on each
// refresh; others keep m_AABB in root space and move it along.
void SkinnedMeshRenderer::RefreshTransformData()
{
    Transform* root = GetActualRootBone();
    Vector3f position(0, 0, 0);
    Quaternionf rotation = Quaternionf::identity;
    uint32_t rootType = 0;
    Matrix4x4f rootLocalToWorld = Matrix4x4f::identity;
    if (root != nullptr)
    {
        root->GetPositionAndRotation(position, rotation);
        rootType = root->GetTransformType();
        rootLocalToWorld = root->GetLocalToWorldMatrix();
    }
    const bool skinned = m_CachedMesh == nullptr || !m_CachedMesh->GetSkin().empty();
    // Bone matrices already bring the scale into skinned vertices, and the cloth path applies it
    // as well. The full matrix is therefore for an unskinned, cloth-free mesh under a root of
    // non-zero type; elsewhere scale would count twice.
    const bool fullMatrix = !skinned && rootType != 0 && m_Cloth == nullptr;
    Matrix4x4f positionRotation;
    positionRotation.SetTR(position, rotation);
    m_RenderData.localToWorld = fullMatrix ? rootLocalToWorld : positionRotation;
    // Without the full matrix just the mirroring flag is kept from the root's type, since the
    // matrix in use holds no scale.
    uint32_t type = fullMatrix ? rootType : (rootType & kOddNegativeScaleTransform);
    if (GetEffectiveBonesPerVertex() != 1)
        type |= kNonUniformScaleTransform;
    m_RenderData.transformType = type;

    MinMaxAABB box;
    if (m_UpdateWhenOffscreen && skinned && CalculateBoneBounds(nullptr, box))
    {
        m_RenderData.worldAABB = box.ToAABB();
        // Worked back from the world box by position and rotation, to match a localToWorld that
        // has no scale in this case.
        m_RenderData.localAABB = InverseTransformAABBByPositionRotation(m_RenderData.worldAABB, position, rotation);
        return;
    }
    if (m_DirtyAABB)
    {
        if (m_CachedMesh != nullptr && m_CachedMesh->GetSkin().empty())
        {
            // Without skin weights no bone can move a vertex, so the mesh's own box is exact and
            // needs no matrices.
            m_AABB = m_CachedMesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else
        {
            const Matrix4x4f rootWorldToLocal = root != nullptr ? root->GetWorldToLocalMatrix() : Matrix4x4f::identity;
            if (CalculateBoneBounds(&rootWorldToLocal, box))
            {
                m_AABB = box.ToAABB();
                m_DirtyAABB = false;
            }
            else
            {
                // The flag stays set, so the bounds are tried again on the next refresh, when
                // bones or mesh may have become available.
                m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
            }
        }
    }
    m_RenderData.localAABB = m_AABB;
    if (rootType != 0)
    {
        m_RenderData.worldAABB = TransformAABB(m_AABB, rootLocalToWorld);
        if (!fullMatrix)
        {
            Matrix4x4f inverse;
            inverse.SetTRInverse(position, rotation);
            // m_AABB is in the root's scaled space while localToWorld has no scale, so the box
            // takes the scale here. The inverse cancels position and rotation: under a root scaled
            // by 2, an extent of 1 becomes 2.
            m_RenderData.localAABB = TransformAABB(m_AABB, skinnedmeshrenderer::Product(inverse, rootLocalToWorld));
        }
    }
    else
    {
        m_RenderData.worldAABB = TransformAABBByPositionRotation(m_AABB, position, rotation);
    }
}

// --- Skinning ---

int32_t SkinnedMeshRenderer::GetActiveBlendWeightCount() const
{
    // Trailing relaxed channels cost nothing.
    int32_t count = int32_t(std::min<size_t>(m_BlendShapeWeights.size(), m_BlendShapeChannelCount));
    // Weights 50, 0, 20, 0, 0 give 3: the zero in the middle must stay, because weights are
    // matched to channels by index. The negated test also drops a trailing NaN. A result of 0
    // leaves GPU skinning possible.
    while (count > 0 && !(m_BlendShapeWeights[size_t(count - 1)] > 1e-4f))
        --count;
    return count;
}

// Read from right to left: the bind pose takes a vertex into bone space, the bone takes it to the
// world, and the root's inverse takes it into the space the node is drawn in. The input and output
// arrays may be the same, as element i depends on input i alone.
void SkinnedMeshRenderer::FillSkinMatrices(Matrix4x4f* matrices, const Matrix4x4f* boneWorld, int32_t count, const Matrix4x4f& rootWorldToLocal) const
{
    const dynamic_array<Matrix4x4f>& bindPoses = m_CachedMesh->GetBindPose();
    for (int32_t i = 0; i < count; ++i)
        matrices[i] = skinnedmeshrenderer::Product(skinnedmeshrenderer::Product(rootWorldToLocal, boneWorld[i]), bindPoses[size_t(i)]);
}

// Builds the record for one skinning of this renderer, choosing GPU or CPU and preparing the
// destination. The caller owns the result and must submit it, hand it to the cloth or free it.
// Null means that nothing can be skinned; a record allocated before the failure has been freed.
// Passing a batch lets the animator jobs of many renderers start together.
SkinMeshInfo* SkinnedMeshRenderer::PrepareSkinInfo(uint32_t options, JobBatch* batch)
{
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetVertexCount() == 0)
        return nullptr;
    int32_t boneCount = int32_t(mesh->GetBindPose().size());
    const int32_t blendCount = GetActiveBlendWeightCount();
    if (boneCount > 0)
    {
        const int32_t maxIndex = mesh->GetMaxBoneIndex();
        // Checked before any matrix is used: an index equal to or above the bone count would read
        // past the record's matrices.
        if (maxIndex < 0 || maxIndex >= boneCount)
        {
            ErrorStringObject("Bone influences do not match bones.", GetInstanceID());
            return nullptr;
        }
        if (mesh->GetSkin().empty())
            boneCount = 0;
        else if (m_Bones.empty() && m_SkeletonIndices.empty() && !BindToAnimator())
            // Boneless without an optimized animator to drive it: the bind pose is drawn.
            boneCount = 0;
    }
    m_SkinChannelMask = mesh->GetChannelMask();
    // Without bones a cloth still takes the vertices through the root's scale.
    const bool clothScale = boneCount == 0 && m_Cloth != nullptr;
    SkinMeshInfo* info = skinnedmeshrenderer::AllocateSkinInfoFor(*mesh, boneCount, blendCount, clothScale);
    if (info == nullptr)
        return nullptr;
    if (clothScale)
    {
        Transform* root = GetActualRootBone();
        // Bones would have put the root's scale into the vertices. With none, this single matrix
        // does it, so the cloth works at the size seen in the world.
        info->skinMatrices[0] = root != nullptr ? Matrix4x4f(root->GetWorldScaleMatrix()) : Matrix4x4f::identity;
    }
    // Blend shapes, a cloth or extra channels in the first stream force the CPU path; the device
    // step handles bone weights alone.
    info->gpuSkinning = boneCount > 0 && (options & kAllowGpuSkinning) != 0 && blendCount == 0 && CanUseGpuSkinning() &&
                        skinnedmeshrenderer::FirstStreamIsSkinnedOnly(mesh->GetVertexData());
    if (boneCount > 0)
    {
        info->bonesPerVertex = GetEffectiveBonesPerVertex();
        info->skinData = mesh->GetBoneWeights(info->bonesPerVertex);
        Transform* root = GetActualRootBone();
        // Taken without scale because localToWorld of a skinned renderer has none either. Removing
        // the scale here would shrink a mesh under an enlarged root.
        const Matrix4x4f rootWorldToLocal = root != nullptr ? root->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
        const bool animated = m_Bones.empty() && !m_SkeletonIndices.empty();
        const Matrix4x4f* boneWorld = info->skinData == nullptr || animated ? nullptr : KeptBoneWorldMatrices(boneCount);
        // Covers both sources: an animated mesh has to get its job scheduled, a bone-driven one
        // has to have its matrices. Failure of either ends the attempt, since undefined matrices
        // would scatter the vertices.
        if (info->skinData == nullptr || (animated ? !ScheduleAnimatorSkinning(*info, batch) : boneWorld == nullptr))
        {
            FreeSkinMeshInfo(info);
            return nullptr;
        }
        if (!animated)
            FillSkinMatrices(info->skinMatrices, boneWorld, boneCount, rootWorldToLocal);
    }
    if (blendCount > 0)
        skinnedmeshrenderer::FillBlendWeights(*info, m_BlendShapeWeights, *mesh);
    const VertexData& vertices = mesh->GetVertexData();
    skinnedmeshrenderer::FillSkinSource(*info, vertices);
    if (info->gpuSkinning)
        info->gpuSkinBuffer = mesh->GetSkinBuffer(info->bonesPerVertex);
    if ((options & kSkipDeviceBuffer) == 0)
    {
        GfxDevice* device = CurrentGfxDeviceUnchecked();
        // A render node's snapshot may still hold the current buffer, so a unique one is asked for
        // before anything is written to it.
        m_SkinnedBuffer = m_SkinnedBuffer != nullptr ? SharedGfxBuffer::MakeUnique(m_SkinnedBuffer) : SharedGfxBuffer::CreateVertexBuffer();
        GfxBuffer* buffer = m_SkinnedBuffer != nullptr ? m_SkinnedBuffer->GetBuffer() : nullptr;
        if (device == nullptr || buffer == nullptr)
        {
            FreeSkinMeshInfo(info);
            return nullptr;
        }
        const GfxBufferMode usage = skinnedmeshrenderer::SkinnedBufferUsage(*device, info->gpuSkinning);
        const uint32_t size = uint32_t(info->destinationStride) * uint32_t(info->vertexCount);
        // Passing null reserves space without contents; the fill comes later from the device or a
        // geometry job. A stride of 40 bytes and 1000 vertices need 40000 bytes. A buffer that
        // already has this size and usage is reused.
        if (buffer->usageMode != ToBits(usage) || buffer->size != size)
            device->WriteBufferData(buffer, usage, 0, size, nullptr);
    }
    // The device works from its own buffers, so channel offsets and a CPU destination would go
    // unused.
    if (info->gpuSkinning)
        return info;
    skinnedmeshrenderer::FillSkinnedChannels(*info, vertices);
    if ((options & kKeepCpuCopy) != 0)
    {
        // The copy stays in the renderer after the record is gone, because UploadClothVertices
        // reads it later. Records without this option get their destination from the device.
        m_CpuSkinnedVertices.resize_uninitialized(size_t(info->vertexCount) * size_t(info->destinationStride));
        info->destination = m_CpuSkinnedVertices.data();
    }
    return info;
}

// Gives other code a CPU skin record under a root matrix of its choice, without touching the
// render buffers, the fences or m_NeedsSkinning. The caller owns the record and supplies the
// destination. Meshes driven by an animator without bone transforms return null, as there are no
// bones to read.
SkinMeshInfo* SkinnedMeshRenderer::GetSkinnedVertices(const Matrix4x4f& rootMatrix)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetBindPose().empty() || mesh->GetSkin().empty() || mesh->GetVertexCount() == 0)
        return nullptr;
    const int32_t boneCount = int32_t(mesh->GetBindPose().size());
    const int32_t maxIndex = mesh->GetMaxBoneIndex();
    if (maxIndex < 0 || maxIndex >= boneCount)
        return nullptr;
    const int32_t blendCount = GetActiveBlendWeightCount();
    SkinMeshInfo* info = skinnedmeshrenderer::AllocateSkinInfoFor(*mesh, boneCount, blendCount);
    if (info == nullptr)
        return nullptr;
    info->bonesPerVertex = GetEffectiveBonesPerVertex();
    info->skinData = mesh->GetBoneWeights(info->bonesPerVertex);
    // Other modules ask for these vertices from their own jobs: the kept matrices are left to
    // the frame's bounds and skinning, which run on the main thread.
    if (info->skinData == nullptr || !GetBoneWorldMatrices(info->skinMatrices, boneCount))
    {
        FreeSkinMeshInfo(info);
        return nullptr;
    }
    // The world matrices were read straight into the record and are converted in place, which
    // saves a second array.
    FillSkinMatrices(info->skinMatrices, info->skinMatrices, boneCount, rootMatrix);
    if (blendCount > 0)
        skinnedmeshrenderer::FillBlendWeights(*info, m_BlendShapeWeights, *mesh);
    const VertexData& vertices = mesh->GetVertexData();
    skinnedmeshrenderer::FillSkinSource(*info, vertices);
    skinnedmeshrenderer::FillSkinnedChannels(*info, vertices);
    return info;
}

// A handle of 0 means that no fill is outstanding, so calling this again does nothing. The handle
// is cleared even without a device, as no one is left to take it back.
void SkinnedMeshRenderer::ReleaseGeometryFence()
{
    if (m_GeometryFenceHandle == 0)
        return;
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
        device->PutGeometryJobFence(m_GeometryFenceHandle);
    m_GeometryFenceHandle = 0;
}

bool SkinnedMeshRenderer::CanUseGpuSkinning() const
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    return m_Cloth == nullptr && m_GpuPoseBuffer != nullptr && IsGpuSkinningEnabled() && device != nullptr && device->GetCapabilities().supportsGPUSkinning;
}

// Routes a prepared record. On the GPU path the work is queued and the record freed before
// returning. On the CPU path one entry is appended to the array, which needs room for it, and the
// record must live until the geometry job has used it.
void SkinnedMeshRenderer::SubmitSkinning(SkinMeshInfo& info, GeometryJobInstruction* entries, uint32_t& entryCount, bool lastGpuRecord)
{
    ReleaseGeometryFence();
    GfxDevice& device = *CurrentGfxDevice();
    if (info.gpuSkinning)
    {
        // The poses are copied to the device on the next line, so a job that is still filling the
        // matrices has to be waited for here. The CPU path passes the fence on as a dependency
        // instead.
        JobFence::Sync(info.skinMatrixFence);
        device.SetGpuSkinPoses(m_GpuPoseBuffer, info.skinMatrices, info.boneCount);
        const SharedMeshRenderingData& rendering = m_CachedMesh->GetRenderingData();
        const VertexStreamSource source{rendering.m_Streams[0].buffer, rendering.m_Streams[0].stride, 0};
        const uint32_t channels = m_CachedMesh->GetVertexData().GetStream(0).channelMask;
        device.QueueGpuSkinning(source, info.gpuSkinBuffer, m_GpuPoseBuffer, m_SkinnedBuffer->GetBuffer(), info.vertexCount,
                                info.bonesPerVertex, channels, lastGpuRecord);
        GfxDeviceStatsCounters& counters = device.GetStats().Counters();
        ++counters.skinningCalls;
        counters.skinnedVertices += info.vertexCount;
        FreeSkinMeshInfo(&info);
        return;
    }
    // The source pointer in the record leads into the mesh's vertex data, and this reference keeps
    // that data in place until the job is done.
    info.retainedMeshData = m_CachedMesh->RetainSharedMeshData();
    m_GeometryFenceHandle = device.GetGeometryJobFences().Allocate();
    GeometryJobInstruction& entry = entries[entryCount++];
    entry = GeometryJobInstruction{};
    entry.fence = m_GeometryFenceHandle;
    entry.vertexBuffer = m_SkinnedBuffer->GetBuffer();
    entry.vertexOffset = 0;
    entry.vertexSize = uint32_t(info.destinationStride) * uint32_t(info.vertexCount);
    entry.vertexStride = uint32_t(info.destinationStride);
    entry.vertexCount = uint32_t(info.vertexCount);
    // The device stores the write address in the record through this pointer, which is another
    // reason the record may not move or be freed early.
    entry.output = &info.deviceOutput;
    entry.dependsOn = info.skinMatrixFence;
}

// Runs one pass over the visible renderers, either those with a cloth or those without.
// Preparation comes first for the whole set, so the animator jobs can run while later records are
// built; submission follows. The processed array receives the cloth renderers, whose vertices are
// uploaded afterwards.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(SkinPass pass, dynamic_array<SkinnedMeshRenderer*>* processed)
{
    using namespace skinnedmeshrenderer;
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    const uint32_t count = CountVisible();
    if (device == nullptr || count == 0)
        return;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinMeshInfo*> infos(kMemTempAlloc);
    renderers.reserve(count);
    infos.reserve(count);
    {
        JobBatch batch;
        ListElement& list = GetVisibleList();
        for (ListElement* element = list.next; element != &list; element = element->next)
        {
            SkinnedMeshRenderer* renderer = static_cast<ListNode<SkinnedMeshRenderer>*>(element)->owner;
            // Equal when the renderer belongs to this pass: a cloth renderer in the cloth pass, or
            // a plain one in the render pass. The others wait for their own pass.
            if ((renderer->m_Cloth != nullptr) != (pass == kSkinPassCloth))
                continue;
            SkinMeshInfo* info = renderer->PrepareSkinInfo(pass == kSkinPassCloth ? uint32_t(kKeepCpuCopy) : uint32_t(kAllowGpuSkinning), &batch);
            if (info == nullptr)
                continue;
            // Render records are freed by the skinning job, cloth records by HandToCloth. Setting
            // this for cloth would free them twice.
            info->freeAfterSkinning = pass == kSkinPassRender;
            renderers.push_back(renderer);
            infos.push_back(info);
        }
        batch.Kick();
    }
    if (infos.empty())
        return;
    if (pass == kSkinPassCloth)
    {
        dynamic_array<JobFence> fences(kMemTempAlloc);
        // Sized before scheduling, because the batch is given references to the elements and they
        // must not move.
        fences.resize(infos.size());
        {
            JobBatch batch;
            for (size_t i = 0; i < infos.size(); ++i)
                batch.ScheduleJob(fences[i], &ClothSkinJob, infos[i], infos[i]->skinMatrixFence);
            batch.Kick();
        }
        for (size_t i = 0; i < infos.size(); ++i)
        {
            // The vertices are handed over in list order on this thread, each after its own job
            // has finished.
            JobFence::Sync(fences[i]);
            renderers[i]->HandToCloth(*infos[i], false);
            if (processed != nullptr)
                processed->push_back(renderers[i]);
        }
        return;
    }
    // Small sets avoid the heap. If an entry took 64 bytes, 1984 / 64 = 31 renderers would fit;
    // one more would switch to the allocation.
    constexpr size_t kStackEntries = kStackJobBytes / sizeof(GeometryJobInstruction);
    GeometryJobInstruction stackEntries[kStackEntries];
    GeometryJobInstruction* entries =
        infos.size() <= kStackEntries
            ? stackEntries
            : static_cast<GeometryJobInstruction*>(VORNA_MALLOC(kMemTempAlloc, infos.size() * sizeof(GeometryJobInstruction)));
    // Starts one past the end, which no index equals, so a set without GPU records flags none as
    // last. For GPU, CPU, GPU, CPU the result is 2.
    size_t lastGpu = infos.size();
    for (size_t i = 0; i < infos.size(); ++i)
        if (infos[i]->gpuSkinning)
            lastGpu = i;
    uint32_t entryCount = 0;
    for (size_t i = 0; i < infos.size(); ++i)
        renderers[i]->SubmitSkinning(*infos[i], entries, entryCount, i == lastGpu);
    // CPU entries go out as one set. The array is freed or leaves the stack right after, so the
    // device must be done with it when this call returns.
    if (entryCount != 0)
        device->ScheduleGeometryJobs(&SkinMeshJob, entries, entryCount);
    if (entries != stackEntries)
        VORNA_FREE(kMemTempAlloc, entries);
}

// Copies the vertices the cloth has worked on to the device and takes over its bounds. It has to
// follow the cloth pass, which sizes both m_CpuSkinnedVertices and the device buffer.
void SkinnedMeshRenderer::UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_CpuSkinnedVertices.empty())
            continue;
        if (device != nullptr && renderer->m_SkinnedBuffer != nullptr)
        {
            renderer->m_SkinnedBuffer = SharedGfxBuffer::MakeUnique(renderer->m_SkinnedBuffer);
            GfxBuffer* buffer = renderer->m_SkinnedBuffer->GetBuffer();
            const uint32_t size = uint32_t(renderer->m_CpuSkinnedVertices.size());
            // Grows the buffer when it is too small and leaves a larger one alone, as just the
            // first size bytes are written.
            if (buffer != nullptr && buffer->size < size)
                device->WriteBufferData(buffer, skinnedmeshrenderer::SkinnedBufferUsage(*device, false), 0, size, nullptr);
            if (void* mapped = buffer != nullptr ? device->BeginBufferWrite(buffer, 0, size) : nullptr)
            {
                std::memcpy(mapped, renderer->m_CpuSkinnedVertices.data(), size);
                device->EndBufferWrite(buffer, size);
            }
        }
        Transform* root = renderer->GetActualRootBone();
        const Matrix4x4f worldToLocal = root != nullptr ? root->GetWorldToLocalMatrixNoScale() : Matrix4x4f::identity;
        renderer->m_AABB = TransformAABB(renderer->m_ClothWorldBounds, worldToLocal);
        // The cloth can hang far from the bones, so its own bounds must stand; a dirty flag would
        // have them recomputed from the bone boxes.
        renderer->m_DirtyAABB = false;
        renderer->m_TransformDirty = 1;
        renderer->SetDirty();
    }
}

// --- Render nodes ---

void SkinnedMeshRenderer::StorePreviousTransform()
{
    Renderer::StorePreviousTransform();
    if (!m_SkinnedMotionVectors)
        return;
    SharedGfxBuffer* drawn = m_SkinnedBuffer;
    m_SkinnedBuffer = m_PreviousSkinnedBuffer;
    m_PreviousSkinnedBuffer = drawn;
}

// Returns the node's index, or -1 when there is no mesh or it had to be skinned now and could not
// be. A node that got no snapshot memory still counts and is returned without draw callbacks.
int32_t SkinnedMeshRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    if (m_CachedMesh == nullptr)
        return -1;
    m_CachedMesh->PrepareMeshForRendering();
    // Catches a renderer that the visible pass did not reach since it was last marked, or whose
    // buffer was swapped away or not yet made.
    if (m_NeedsSkinning || m_SkinnedBuffer == nullptr || m_SkinnedBuffer->GetBuffer() == nullptr)
    {
        SkinMeshInfo* info = PrepareSkinInfo(kAllowGpuSkinning, nullptr);
        if (info == nullptr)
            return -1;
        GeometryJobInstruction entry;
        uint32_t entryCount = 0;
        // One entry is enough, because a submission adds at most one. The record is also the only
        // one in its set, so it is flagged as the last GPU record.
        SubmitSkinning(*info, &entry, entryCount, true);
        if (entryCount != 0)
            CurrentGfxDevice()->ScheduleGeometryJobs(&SkinMeshJob, &entry, entryCount);
    }
    // The draw waits for the fill.
    ReleaseGeometryFence();
    const int32_t index = AddAsRenderNode(nodes, request);
    RenderNode& node = nodes[index];
    node.meshHandle = m_CachedMesh->GetMeshHandle();
    node.drawBatch = nullptr;
    auto* snapshot = static_cast<MeshRenderingSnapshot*>(AllocateFromNodePages(*request.allocator, sizeof(MeshRenderingSnapshot)));
    if (snapshot == nullptr)
    {
        node.rendererData = nullptr;
        node.draw = node.drawWithPreviousPose = nullptr;
        node.cleanup = nullptr;
        return index;
    }
    // The snapshot takes its own references to both buffers, so a later swap or release in the
    // renderer does not affect this node. The previous buffer may be null.
    snapshot->Init(*m_CachedMesh, nullptr, GetInstanceID(), m_SkinnedBuffer, m_PreviousSkinnedBuffer);
    node.rendererData = snapshot;
    node.draw = &DrawMeshRendererNode;
    node.drawWithPreviousPose = &skinnedmeshrenderer::DrawSkinnedNodePreviousPose;
    node.cleanup = &ReleaseMeshRendererNode;
    // Clears the bit copied from the renderer's data before setting it again, so that it reflects
    // m_SkinnedMotionVectors alone; the other flags pass through.
    node.SetFlags((node.GetFlags() & ~uint32_t(kRendererPerTypeBit)) | (m_SkinnedMotionVectors ? uint32_t(kRendererPerTypeBit) : 0u));
    return index;
}
