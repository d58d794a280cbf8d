/*
 * Implements what renderer components share: stored settings, membership in the renderer scene,
 * visibility messages, the material list with its subset remap, and sorting. A renderer leaves the
 * scene at once but enters it late: a change links it into the sync list, and SyncSceneMembership
 * later inserts it and fills its scene node. m_SceneHandle is -1 while it is outside. Transform
 * and bounds changes set dirty flags, which RefreshTransformData turns into a matrix and boxes.
 * Shadow, probe and visibility settings share one flags word in m_RenderData, so a setter must
 * keep the other bits.
 */
#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"

#include <algorithm>

#include "Runtime/Camera/Cameras/RendererScene/RendererAnimationBindings.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/Core/EventManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

namespace rendererclass
{
IMPLEMENT_OBJECT_SERIALIZE(Renderer, s_RendererTransfer);

constexpr uint32_t kLightmapMetaFlags = 0x800001;
// The tiling-offset fields' own node also carries 0x200000.
constexpr uint32_t kLightmapTilingMetaFlags = 0x800001 | 0x200000;
constexpr uint32_t kSwitchMetaFlags = 0x100;

// A flag field of the flags word as the one byte it is stored as; read back masked to its width.
template<class TransferFunction>
void TransferFlagBits(TransferFunction& transfer, RendererRenderData& data, uint32_t shift, uint32_t widthMask,
                      const char* name, uint32_t metaFlags)
{
    // A stored 0xFF for a two-bit field is read as 3 and cannot spill into its neighbours. When
    // writing, flags of 0x400 with shift 10 and mask 1 give the byte 1, and the flags stay as they
    // are.
    uint8_t value = uint8_t((data.GetFlags() >> shift) & widthMask);
    transfer.Transfer(value, name, metaFlags);
    if (transfer.IsReading())
        data.SetFlags((data.GetFlags() & ~(widthMask << shift)) | (uint32_t(value) & widthMask) << shift);
}

constexpr uint32_t kWillRenderMessageBit = kChangeNotificationWillRenderObject;
} // namespace rendererclass

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Renderer, &Renderer::InitializeRendererClass, nullptr, &Renderer::CleanupRendererClass)

void Renderer::InitializeRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &rendererclass::s_RendererTransfer);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &MessageThunkNoData<Renderer, &Renderer::OnTransformChanged>,
                           kMessageParamInt);
    RegisterMessageHandler(kClassID, kOnLayersChanged, &MessageThunkNoData<Renderer, &Renderer::OnLayersChanged>,
                           kMessageParamNone);
    CreateRendererAnimationBindings();
}

void Renderer::CleanupRendererClass()
{
    DestroyRendererAnimationBindings();
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode, uint32_t rendererType)
    : Vorna::Component(label, mode), BaseRenderer(rendererType), m_Materials(label), m_SubsetIndices(label)
{
    // Both usage fields are cleared before 1 is put in, because a plain OR over a 2 left by the
    // base class would give 3.
    uint32_t flags = m_RenderData.GetFlags();
    flags |= kRendererMotionVectors;
    flags = (flags & ~uint32_t(kRendererReflectionProbeUsageMask)) | 1u << kRendererReflectionProbeUsageShift;
    flags = (flags & ~uint32_t(kRendererLightProbeUsageMask)) | 1u << kRendererLightProbeUsageShift;
    flags &= ~uint32_t(kRendererVisible | kRendererProbeDataFromHint);
    m_RenderData.SetFlags(flags);
}

Renderer::~Renderer()
{
    // The list node is a member, so an object destroyed while still linked would leave the sync
    // list pointing into freed memory.
    m_SceneSyncNode.RemoveFromList();
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    using namespace rendererclass;
    // The order of these calls is the layout of the binary data, so moving, adding or dropping one
    // changes how stored renderers are read.
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", 1);
    TransferFlagBits(transfer, m_RenderData, kRendererShadowCastingShift, 3, "m_CastShadows", 0);
    TransferFlagBits(transfer, m_RenderData, 8, 1, "m_ReceiveShadows", kSwitchMetaFlags);
    TransferFlagBits(transfer, m_RenderData, 10, 1, "m_MotionVectors", kSwitchMetaFlags);
    TransferFlagBits(transfer, m_RenderData, kRendererLightProbeUsageShift, 3, "m_LightProbeUsage", 0);
    TransferFlagBits(transfer, m_RenderData, kRendererReflectionProbeUsageShift, 3, "m_ReflectionProbeUsage", 0);
    transfer.Align();
    transfer.Transfer(m_RenderData.lightmapIndex, "m_LightmapIndex", kLightmapMetaFlags);
    transfer.Transfer(m_RenderData.realtimeLightmapIndex, "m_LightmapIndexDynamic", kLightmapMetaFlags);
    transfer.Transfer(m_RenderData.lightmapScaleOffset, "m_LightmapTilingOffset", kLightmapTilingMetaFlags);
    transfer.Transfer(m_RenderData.realtimeLightmapScaleOffset, "m_LightmapTilingOffsetDynamic", kLightmapTilingMetaFlags);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", 1);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", 1);
    // The member is a bare instance ID. Going through a PPtr makes the transfer treat it as an
    // object reference, and copying the ID back keeps what a read or remap has put there.
    PPtr<Transform> probeAnchor(m_ProbeAnchor);
    transfer.Transfer(probeAnchor, "m_ProbeAnchor");
    m_ProbeAnchor = probeAnchor.GetInstanceID();
    PPtr<GameObject> volumeOverride(m_LightProbeVolumeOverride);
    transfer.Transfer(volumeOverride, "m_LightProbeVolumeOverride");
    m_LightProbeVolumeOverride = volumeOverride.GetInstanceID();
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", 1);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", 1);
    transfer.Align();
}

template void Renderer::Transfer(BinaryWriteTransfer&);
template void Renderer::Transfer(BinaryReadTransfer&);
template void Renderer::Transfer(ReferenceRemapTransfer&);
template void Renderer::Transfer(TypeTreeBuildTransfer&);
template void Renderer::Transfer(SwappedBinaryReadTransfer&);
template void Renderer::Transfer(ConvertingReadTransfer&);

// --- Component operations ---

void Renderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Vorna::Component::AwakeFromLoad(mode);
    // The instance ID is given after construction.
    m_RendererInstanceID = GetInstanceID();
    // Mode 1 skips the scene update but refreshes the sorting layer value, mode 2 does the
    // reverse, and mode 4 does both. The sort key is rebuilt last because it is made from that
    // layer value.
    if ((mode & 1) == 0)
        SetVisibleInScene(m_HasContent != 0);
    if ((mode & 0xD) != 0)
        UpdateSortingLayerValue();
    SetInUpdateList(IsActive());
    RebuildSortKey();
}

void Renderer::CheckConsistency()
{
    Vorna::Component::CheckConsistency();
    RepairSubsetIndices();
}

void Renderer::SmartReset()
{
    Vorna::Component::SmartReset();
    SetMaterialCount(1);
}

void Renderer::CleanupBeforeDestroy()
{
    // EraseFromScene can send the became-invisible message, so it runs before the base class
    // clean-up.
    m_SceneSyncNode.RemoveFromList();
    EraseFromScene();
    Vorna::Component::CleanupBeforeDestroy();
}

void Renderer::SetChangeNotificationMask(uint32_t mask)
{
    // Outside the scene there is no node to update and the mask is dropped; RefreshSceneNode reads
    // it from the game object after insertion.
    if (IsInScene() && TryGetRendererScene() != nullptr)
        GetRendererScene().GetNode(m_SceneHandle).willRenderReceiver = (mask & rendererclass::kWillRenderMessageBit) != 0 ? 1 : 0;
}

void Renderer::Deactivate(DeactivateOperation operation)
{
    Vorna::Component::Deactivate(operation);
    EraseFromScene();
    m_SceneSyncNode.RemoveFromList();
}

// --- BaseRenderer operations ---

uint32_t Renderer::GetLayer() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetLayer() : 0;
}

int32_t Renderer::GetSubsetIndex(int32_t materialIndex) const
{
    // An empty remap stands for the identity. Otherwise materialIndex must lie inside the table,
    // as it is not checked.
    if (m_SubsetIndices.empty())
        return materialIndex;
    return int32_t(m_SubsetIndices[size_t(materialIndex)]);
}

// --- Visibility ---

void Renderer::SendBecameVisible()
{
    // The flag changes before anyone is told, so listeners that read it see the new state. Here
    // the event goes before the message; SendBecameInvisible sends the message first.
    m_RenderData.SetFlags(m_RenderData.GetFlags() | kRendererVisible);
    GetEventManager().InvokeEvent(*this, kObjectEventBecameVisible);
    MessageData data;
    SendMessage(kOnBecameVisible, data);
}

void Renderer::SendBecameInvisible()
{
    m_RenderData.SetFlags(m_RenderData.GetFlags() & ~uint32_t(kRendererVisible));
    MessageData data;
    SendMessage(kOnBecameInvisible, data);
    GetEventManager().InvokeEvent(*this, kObjectEventBecameInvisible);
}

void Renderer::RefreshTransformData()
{
    // The matrix and the local box are rebuilt only when flagged. The world box is rebuilt on
    // every call and after both, because it combines them.
    if (m_TransformDirty != 0)
    {
        Transform* transform = GetTransform();
        if (transform != nullptr)
        {
            m_RenderData.transformType = transform->GetTransformType();
            m_RenderData.localToWorld = transform->GetLocalToWorldMatrix();
        }
        else
        {
            m_RenderData.transformType = 0;
            m_RenderData.localToWorld = Matrix4x4f::identity;
        }
    }
    if (m_BoundsDirty != 0)
        RefreshLocalBounds();
    m_RenderData.worldAABB = TransformAABB(m_RenderData.localAABB, m_RenderData.localToWorld);
}

// --- Scene membership ---

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_HasContent != 0 && IsActive();
}

void Renderer::SyncSceneMembership()
{
    if (ShouldBeInScene())
    {
        // This does nothing for a renderer that already has a handle, so a repeated sync just
        // refreshes its node.
        InsertIntoScene();
        if (IsInScene())
            RefreshSceneNode();
        else
            RendererScene::LinkForSync(*this); // refused while locked: tried again at a later sync
    }
    else
    {
        EraseFromScene();
    }
}

void Renderer::InsertIntoScene()
{
    if (m_SceneHandle == -1 && TryGetRendererScene() != nullptr)
        m_SceneHandle = GetRendererScene().AddRendererChecked(*this);
}

void Renderer::EraseFromScene()
{
    if (m_SceneHandle == -1)
        return;
    if (RendererScene* scene = TryGetRendererScene())
        scene->RemoveRenderer(m_SceneHandle);
    // The handle is cleared before the message goes out, so a handler finds the renderer already
    // outside the scene and a nested call returns at the first test.
    m_SceneHandle = -1;
    if ((m_RenderData.GetFlags() & kRendererVisible) != 0)
        SendBecameInvisible();
}

void Renderer::RefreshSceneNode()
{
    // The handle must be valid, which is why the caller tests IsInScene first. The node's dirty
    // mark is cleared because the box stored here is fresh.
    RendererScene& scene = GetRendererScene();
    AABB bounds;
    GetWorldAABB(bounds);
    scene.GetBounds(m_SceneHandle) = bounds;
    RendererSceneNode& node = scene.GetNode(m_SceneHandle);
    node.boundsDirty = 0;
    GameObject* gameObject = GetGameObjectPtr();
    const uint32_t mask = gameObject != nullptr ? gameObject->GetChangeNotificationMask() : 0;
    node.willRenderReceiver = (mask & rendererclass::kWillRenderMessageBit) != 0 ? 1 : 0;
    node.layer = GetLayer();
    // No LOD groups in this system: every renderer stands alone.
    node.lodManager = 0;
    node.lodGroupIndex = 0;
    // A zero mask makes RenderNodeQueueChunk::GetLODFade return 0 for this renderer without
    // looking at a selection.
    node.lodMask = 0;
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // The content flag is passed back unchanged; the call is made so that ShouldBeInScene is
    // evaluated with the new m_Enabled.
    SetVisibleInScene(m_HasContent != 0);
}

void Renderer::SetVisibleInScene(bool hasContent)
{
    m_HasContent = hasContent ? 1 : 0;
    const bool target = ShouldBeInScene();
    // A renderer waiting in the sync list can be switched off and return here while still linked.
    // SyncSceneMembership asks ShouldBeInScene again later and then does not insert it.
    if (target == IsInScene())
        return;
    if (!target)
    {
        EraseFromScene();
        m_SceneSyncNode.RemoveFromList();
        GetEventManager().InvokeEvent(*this, kObjectEventBecameInvisible);
    }
    else if (!m_SceneSyncNode.IsInList())
    {
        RendererScene::LinkForSync(*this);
    }
}

void Renderer::SetInUpdateList(bool active)
{
    if (!active)
        m_SceneSyncNode.RemoveFromList();
    else if (!m_SceneSyncNode.IsInList())
        RendererScene::LinkForSync(*this);
}

void Renderer::SetDirty()
{
    // This flag makes RefreshTransformData rebuild the local box, while the mark below concerns
    // the bounds the scene keeps for the renderer.
    m_BoundsDirty = 1;
    if (IsInScene() && TryGetRendererScene() != nullptr)
        GetRendererScene().MarkBoundsDirty(m_SceneHandle);
}

void Renderer::OnTransformChanged()
{
    m_TransformDirty = 1;
    SetDirty();
}

void Renderer::OnLayersChanged()
{
    if (IsInScene() && TryGetRendererScene() != nullptr)
        GetRendererScene().GetNode(m_SceneHandle).layer = GetLayer();
}

// --- Materials and the remap ---

void Renderer::SetMaterialCount(int32_t count)
{
    // A negative count becomes 0. The remap is repaired after the resize because a non-empty one
    // must be as long as the material list.
    count = std::max(count, 0);
    if (size_t(count) == m_Materials.size())
        return;
    m_Materials.resize(size_t(count));
    RepairSubsetIndices();
    SetDirty();
}

void Renderer::SetMaterial(int32_t index, int32_t materialInstanceID)
{
    // The index must be below the material count, so a caller that may be past the end grows the
    // list first, as GetMaterialAt does.
    m_Materials[size_t(index)].SetInstanceID(materialInstanceID);
}

Material* Renderer::GetMaterialAt(int32_t index)
{
    if (index < 0)
        return nullptr;
    // An index past the end starts from the default material. With one material, a new instance
    // for index 3 grows the list to 4 slots and goes into the last one.
    Material* shared = size_t(index) < m_Materials.size() ? m_Materials[size_t(index)].Get() : Material::GetDefaultStandardMaterial();
    Material* instance = Material::InstantiateForRenderer(shared, GetInstanceID(), false);
    if (instance != nullptr && instance != shared)
    {
        if (m_Materials.size() <= size_t(index))
            SetMaterialCount(index + 1);
        SetMaterial(index, instance->GetInstanceID());
    }
    return instance;
}

void Renderer::RepairSubsetIndices()
{
    // An empty table stays empty because it means the identity. New entries get their own index,
    // so {2, 0} becomes {2, 0, 2, 3} for four materials and {2} for one. The fill is needed
    // because resize_uninitialized gives the added entries no value.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    SetDirty();
}

void Renderer::SetSubsetIndex(int32_t materialIndex, int32_t subMesh)
{
    // The first change writes out the identity so that the other materials keep their subsets. A
    // non-empty table also makes GetTransform return the static batch root instead of the game
    // object's transform.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (materialIndex >= 0 && size_t(materialIndex) < m_SubsetIndices.size())
        m_SubsetIndices[size_t(materialIndex)] = uint32_t(subMesh);
    SetDirty();
}

void Renderer::SetSubsetIndices(const uint32_t* indices, size_t count)
{
    // The table may have a different length than the material list; the repair cuts or extends it.
    // A count of 0 leaves it empty, which means the identity again.
    m_SubsetIndices.assign(indices, indices + count);
    RepairSubsetIndices();
    SetDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    m_SubsetIndices.shrink_to_fit();
    SetDirty();
}

Transform* Renderer::GetTransform() const
{
    // A non-empty remap is the switch to the batch root. Either path can give null, so callers
    // test the result.
    if (!m_SubsetIndices.empty())
        return m_StaticBatchRoot.Get();
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
}

Matrix4x4f Renderer::GetWorldToLocalMatrix() const
{
    Transform* transform = GetTransform();
    return transform != nullptr ? transform->GetWorldToLocalMatrix() : Matrix4x4f::identity;
}

// --- Shadows, lightmaps ---

uint32_t Renderer::GetShadowCastingMode() const
{
    return (m_RenderData.GetFlags() & kRendererShadowCastingMask) >> kRendererShadowCastingShift;
}

void Renderer::SetShadowCastingMode(uint32_t mode)
{
    // The mask keeps a larger mode out of the neighbouring bits: 5 is stored as 1.
    m_RenderData.SetFlags((m_RenderData.GetFlags() & ~uint32_t(kRendererShadowCastingMask)) | (mode & 3u) << kRendererShadowCastingShift);
}

void Renderer::SetReceiveShadows(bool receive)
{
    const uint32_t flags = m_RenderData.GetFlags() & ~uint32_t(kRendererReceiveShadows);
    m_RenderData.SetFlags(receive ? flags | kRendererReceiveShadows : flags);
}

// Zero selects lightmapIndex, and any other value of which selects realtimeLightmapIndex.
void Renderer::SetLightmapIndex(int32_t which, uint16_t index)
{
    (which == 0 ? m_RenderData.lightmapIndex : m_RenderData.realtimeLightmapIndex) = index;
}

// --- Property block ---

void Renderer::SetPropertyBlock(const ShaderPropertySheet& block)
{
    ShaderPropertySheet* sheet = m_RenderData.customProperties;
    // Equal hashes are taken as equal contents and skip the copy. Otherwise the block is copied
    // into a sheet this renderer alone holds, so render nodes that still reference the old one
    // keep their values.
    if (sheet != nullptr && sheet->GetHash() == block.GetHash())
        return;
    GetUniquePropertySheet().CopyFrom(block);
}

void Renderer::ClearPropertyBlock()
{
    SetCustomProperties(nullptr);
}

ShaderPropertySheet& Renderer::GetUniquePropertySheet()
{
    ShaderPropertySheet* sheet = m_RenderData.customProperties;
    // A count of 1 means this renderer is the sole holder and may write in place. A shared sheet
    // is cloned with its contents, since writing to it would change what the other holders see.
    if (sheet != nullptr && sheet->GetRefCount() == 1)
        return *sheet;
    ShaderPropertySheet* unique = sheet != nullptr ? VORNA_NEW(ShaderPropertySheet, kMemShader)(GetMemoryLabel(), *sheet)
                                                   : VORNA_NEW(ShaderPropertySheet, kMemShader)(GetMemoryLabel());
    SetCustomProperties(unique);
    // SetCustomProperties took its own reference; the creation reference goes.
    unique->Release(kMemShader);
    return *unique;
}

// --- Sorting ---

void Renderer::UpdateSortingLayerValue()
{
    TagManager* tags = GetTagManager();
    // The layer's index is cached in 16 bits, with 0 when there is no tag manager. The sort key is
    // not touched, so callers have to rebuild it afterwards.
    m_SortingLayerValue = int16_t(tags != nullptr ? tags->GetSortingLayerIndexFromUniqueID(uint32_t(m_SortingLayerID)) : 0);
}

void Renderer::RebuildSortKey()
{
    m_RenderData.sortKey = MakeRendererSortKey(m_SortingLayerValue, m_SortingOrder);
}

void Renderer::SetSortingLayerID(int32_t uniqueID)
{
    if (uniqueID == m_SortingLayerID)
        return;
    TagManager* tags = GetTagManager();
    // A rejected ID leaves the old layer and sort key in place. Having no tag manager counts as a
    // rejection too.
    if (tags == nullptr || !tags->IsValidSortingLayerID(uint32_t(uniqueID)))
    {
        ErrorStringObject("Invalid layer id. Please use the unique id of the layer (which is not the same as its index in the list).",
                          GetInstanceID());
        return;
    }
    m_SortingLayerID = uniqueID;
    UpdateSortingLayerValue();
    RebuildSortKey();
}

core::string Renderer::GetSortingLayerName() const
{
    TagManager* tags = GetTagManager();
    return tags != nullptr ? tags->SortingLayerIDToName(uint32_t(m_SortingLayerID)) : core::string();
}

void Renderer::SetSortingLayerName(const core::string& name)
{
    TagManager* tags = GetTagManager();
    // Without a tag manager 0 is passed on: nothing happens if the stored ID is already 0,
    // otherwise SetSortingLayerID reports an error.
    SetSortingLayerID(tags != nullptr ? int32_t(tags->SortingLayerNameToUniqueID(name)) : 0);
}

void Renderer::SetSortingOrder(int32_t order)
{
    // The comparison uses the narrowed value: 40000 is stored as -25536, and 65541 counts as
    // unchanged when 5 is stored.
    const int16_t stored = int16_t(order);
    if (stored == m_SortingOrder)
        return;
    m_SortingOrder = stored;
    RebuildSortKey();
}

bool CalculateRendererLocalBounds(const GameObject& gameObject, AABB& outBounds)
{
    outBounds = AABB::zero;
    Renderer* renderer = gameObject.QueryComponent<Renderer>();
    if (renderer == nullptr)
        return false;
    AABB local;
    renderer->GetLocalAABB(local);
    // A box is refused only when all three extents are zero, so a flat one passes. outBounds is
    // already zero on the failing paths.
    if (local.m_Extent.x == 0.0f && local.m_Extent.y == 0.0f && local.m_Extent.z == 0.0f)
        return false;
    // The product leads from the space the renderer draws in, through the world, to its
    // transform's space. Where localToWorld equals the transform's own matrix it is the identity,
    // and the box keeps its values apart from rounding.
    Matrix4x4f toRenderingSpace = renderer->GetWorldToLocalMatrix();
    toRenderingSpace.Multiply(renderer->m_RenderData.localToWorld);
    outBounds = TransformAABB(local, toRenderingSpace);
    return true;
}
