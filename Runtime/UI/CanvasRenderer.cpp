/*
 * Collects what one UI element draws and passes the changes on to its records in a canvas. Setting
 * content stores the new state and queues the renderer through MarkDirty; SyncToCanvas later
 * copies the parts named by the dirty bits into the main record and, when attached, the pop
 * record, then clears the mask. m_Canvas names the canvas the renderer queues with, while each
 * slot names the canvas holding its record, and the two can differ between a reparenting and the
 * next attach. Transform messages either queue bits or mark canvases for a hierarchy rebuild.
 */
#include "Runtime/UI/CanvasRenderer.h"

#include <algorithm>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/Utilities/Logging.h"

namespace canvasrenderer
{
IMPLEMENT_OBJECT_SERIALIZE(UI::CanvasRenderer, s_CanvasRendererTransfer);

// Bits whose copy always re-batches; the others (matrix, bounds, clip) only with the rebatch bit.
constexpr uint16_t kAlwaysRebatchBits = kCanvasDirtyOrder | kCanvasDirtyCull | kCanvasDirtyMesh | kCanvasDirtyLocalBounds |
                                        kCanvasDirtyColor | kCanvasDirtyGroupAlpha | kCanvasDirtyMaterials;
// These bits need kCanvasDirtyRebatch beside them to re-batch: kMovedBits (0x813) has it,
// kMovedWithCanvasBits (0x013) does not.
constexpr uint16_t kRebatchOnRequestBits = kCanvasDirtyMatrix | kCanvasDirtyBounds | kCanvasDirtyClip;
constexpr uint16_t kSetMeshBits = kCanvasDirtyRebatch | kCanvasDirtyMesh | kCanvasDirtyLocalBounds | kCanvasDirtyBounds;
constexpr uint16_t kMaterialBits = kCanvasDirtyRebatch | kCanvasDirtyMaterials;
// 0x800 + 0x400 + 0x040 + 0x020 + 0x008 + 0x004 + 0x001: rebatch, cleared, colour, mesh,
// materials, local bounds and bounds. Matrix, clip, group alpha, order and cull are left out
// because Clear does not change them.
constexpr uint16_t kClearBits = 0xc6d;
// 0xfff without kCanvasDirtyCleared (0x400): a newly attached record needs the full state, but an
// inactive element still waits until it is active.
constexpr uint16_t kAttachBits = 0xbff;
constexpr uint16_t kMovedWithCanvasBits = kCanvasDirtyClip | kCanvasDirtyMatrix | kCanvasDirtyBounds;
constexpr uint16_t kMovedBits = kCanvasDirtyRebatch | kMovedWithCanvasBits;
constexpr int32_t kTexture2DClassID = 28;

// The cast is unchecked and relies on the handlers being registered for this class ID.
UI::CanvasRenderer& Self(Object& receiver)
{
    return static_cast<UI::CanvasRenderer&>(receiver);
}

void OnTransformChangedMessage(Object& receiver, int32_t, MessageData& data)
{
    Self(receiver).OnTransformChanged(data.data.intValue);
}

void OnCanvasGroupChangedMessage(Object& receiver, int32_t, MessageData&)
{
    Self(receiver).OnCanvasGroupChanged();
}

void OnCanvasHierarchyChangedMessage(Object& receiver, int32_t, MessageData&)
{
    Self(receiver).OnCanvasHierarchyChanged();
}

void InitializeCanvasRendererClass()
{
    RegisterObjectTransferFunctions(UI::CanvasRenderer::kClassID, &s_CanvasRendererTransfer);
    RegisterMessageHandler(UI::CanvasRenderer::kClassID, kOnTransformChanged, &OnTransformChangedMessage, kMessageParamInt);
    RegisterMessageHandler(UI::CanvasRenderer::kClassID, kOnCanvasGroupChanged, &OnCanvasGroupChangedMessage, kMessageParamNone);
    RegisterMessageHandler(UI::CanvasRenderer::kClassID, kOnCanvasHierarchyChanged, &OnCanvasHierarchyChangedMessage, kMessageParamNone);
}

void CleanupCanvasRendererClass()
{
    RegisterObjectTransferFunctions(UI::CanvasRenderer::kClassID, nullptr);
}

// A sub-mesh needs a material to be drawn: 3 sub-meshes with 2 materials give 2, if the cap allows
// it. Without materials the count is 0 and FillCanvasRenderInstruction treats each sub-mesh index
// as unused.
int32_t UsedSubMeshCount(size_t subMeshes, size_t materials)
{
    return static_cast<int32_t>(std::min<size_t>(std::min(subMeshes, materials), kCanvasMaxSubMeshes));
}
}

namespace UI
{
IMPLEMENT_OBJECT_CLASS(CanvasRenderer, &canvasrenderer::InitializeCanvasRendererClass, nullptr, &canvasrenderer::CleanupCanvasRendererClass)

Canvas* FindNearestCanvas(GameObject* gameObject)
{
    // The search starts at the object itself, so its own canvas wins over one above it. A null
    // start, a missing transform or passing the root ends in nullptr.
    while (gameObject != nullptr)
    {
        if (Vorna::Component* canvas = gameObject->QueryComponentByClassID(Canvas::kClassID))
            return static_cast<Canvas*>(canvas);
        Transform* transform = gameObject->GetTransform();
        Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}

CanvasRenderer::CanvasRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_Color(1, 1, 1, 1), m_MeshData(nullptr), m_SubMeshes(label), m_Materials(label), m_PopMaterials(label),
      m_TextureID(0), m_AlphaTextureID(0), m_TexelParams{0, 0, 0, 0}, m_IsAlpha8Texture(0), m_Dirty(0), m_Cull(0), m_RectClipping(0),
      m_HasPopInstruction(0), m_Canvas(nullptr), m_VertexContribution(0), m_IndexContribution(0), m_CanvasMoved(0)
{
}

CanvasRenderer::~CanvasRenderer()
{
    ReleaseMeshData();
}

// Bits accumulate until a sync clears them, so several changes between two syncs cost one copy.
// The queue entry goes under m_Canvas, so code that changes the canvas must set it before calling
// this, as AttachToCanvas does.
void CanvasRenderer::MarkDirty(uint16_t bits)
{
    m_Dirty = static_cast<uint16_t>(m_Dirty | bits);
    if (CanvasManager* manager = GetCanvasManager())
        manager->AddDirtyRenderer(m_Canvas, *this);
}

void CanvasRenderer::ReleaseMeshData()
{
    if (m_MeshData != nullptr)
        m_MeshData->Release(kMemVertexData);
    m_MeshData = nullptr;
}

// Replaces the renderer's own mesh reference, sub-mesh list and bounds; null leaves all three
// empty. The records are not touched here and follow at the next sync.
void CanvasRenderer::SetMesh(Mesh* mesh)
{
    ReleaseMeshData();
    m_SubMeshes.clear();
    m_LocalBounds = MinMaxAABB();
    if (mesh != nullptr)
    {
        m_MeshData = mesh->RetainSharedMeshData();
        m_LocalBounds = MinMaxAABB(mesh->GetLocalAABB().GetMin(), mesh->GetLocalAABB().GetMax());
        // The full list is kept, but UpdateContributions and SyncRecord use at most
        // kCanvasMaxSubMeshes entries of it.
        for (uint32_t i = 0; i < mesh->GetSubMeshCount(); ++i)
            m_SubMeshes.push_back(mesh->GetSubMesh(i));
        if (mesh->GetSubMeshCount() > uint32_t(kCanvasMaxSubMeshes))
            WarningStringObject(FormatString("Mesh '%s' has more than the %d submeshes. Extra submeshes will be ignored.", mesh->GetName(),
                                             int(kCanvasMaxSubMeshes))
                                    .c_str(),
                                mesh->GetInstanceID());
    }
    MarkDirty(canvasrenderer::kSetMeshBits);
}

void CanvasRenderer::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    MarkDirty(kCanvasDirtyRebatch | kCanvasDirtyColor);
}

void CanvasRenderer::ResizeMaterials(dynamic_array<int32_t>& materials, int32_t count)
{
    // A negative count becomes 0. Growing from 1 to 3 keeps the first ID and adds two zeros, which
    // IsMaterialAlive rejects until real materials are set.
    materials.resize(static_cast<size_t>(std::max(count, 0)), 0);
    MarkDirty(canvasrenderer::kMaterialBits);
}

void CanvasRenderer::SetMaterialCount(int32_t count)
{
    ResizeMaterials(m_Materials, count);
}

void CanvasRenderer::SetPopMaterialCount(int32_t count)
{
    ResizeMaterials(m_PopMaterials, count);
}

// The list must be sized first: with 2 entries, index 2 is reported and ignored. A null material
// is stored as ID 0, and setting the same ID again queues nothing.
void CanvasRenderer::SetMaterialAt(dynamic_array<int32_t>& materials, Material* material, int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= materials.size())
    {
        ErrorStringObject("Failed setting material. Index is out of bounds.", GetInstanceID());
        return;
    }
    const int32_t id = material != nullptr ? material->GetInstanceID() : 0;
    if (materials[index] == id)
        return;
    materials[index] = id;
    MarkDirty(canvasrenderer::kMaterialBits);
}

void CanvasRenderer::SetMaterial(Material* material, int32_t index)
{
    SetMaterialAt(m_Materials, material, index);
}

void CanvasRenderer::SetPopMaterial(Material* material, int32_t index)
{
    SetMaterialAt(m_PopMaterials, material, index);
}

void CanvasRenderer::SetTexture(Texture* texture)
{
    const int32_t id = texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0;
    // The class test must come before the cast, since only a Texture2D may be asked for its format
    // this way.
    const uint8_t alpha8 = texture != nullptr && texture->GetClassID() == canvasrenderer::kTexture2DClassID &&
                                   static_cast<Texture2D*>(texture)->GetTextureFormat() == kTexFormatAlpha8
                               ? 1
                               : 0;
    const bool changed = id != m_TextureID || alpha8 != m_IsAlpha8Texture;
    m_TextureID = id;
    m_IsAlpha8Texture = alpha8;
    // The first two values hold the texel size and the last two the GPU width and height; without
    // a texture all four are 0.
    m_TexelParams[0] = texture != nullptr ? texture->GetTexelSize().x : 0.0f;
    m_TexelParams[1] = texture != nullptr ? texture->GetTexelSize().y : 0.0f;
    m_TexelParams[2] = texture != nullptr ? static_cast<float>(texture->GetGPUWidth()) : 0.0f;
    m_TexelParams[3] = texture != nullptr ? static_cast<float>(texture->GetGPUHeight()) : 0.0f;
    if (changed)
        MarkDirty(canvasrenderer::kMaterialBits);
}

void CanvasRenderer::SetAlphaTexture(Texture* texture)
{
    const int32_t id = texture != nullptr ? static_cast<int32_t>(texture->GetTextureID()) : 0;
    if (id == m_AlphaTextureID)
        return;
    m_AlphaTextureID = id;
    MarkDirty(canvasrenderer::kMaterialBits);
}

void CanvasRenderer::SetCull(bool cull)
{
    if ((m_Cull != 0) == cull)
        return;
    m_Cull = cull ? 1 : 0;
    // The cull bit also makes the sync recount the canvas totals, because a culled element adds
    // nothing to them.
    MarkDirty(kCanvasDirtyRebatch | kCanvasDirtyCull);
}

void CanvasRenderer::EnableRectClipping(const Rectf& rect)
{
    // The stored rectangle counts only while clipping is on. After DisableRectClipping it keeps
    // its old value, so enabling the same rectangle again must still go through.
    if (m_RectClipping != 0 && m_ClipRect == rect)
        return;
    m_RectClipping = 1;
    m_ClipRect = rect;
    MarkDirty(kCanvasDirtyRebatch | kCanvasDirtyClip);
}

void CanvasRenderer::DisableRectClipping()
{
    if (m_RectClipping == 0)
        return;
    m_RectClipping = 0;
    MarkDirty(kCanvasDirtyRebatch | kCanvasDirtyClip);
}

void CanvasRenderer::SetHasPopInstruction(bool pop)
{
    if ((m_HasPopInstruction != 0) == pop)
        return;
    m_HasPopInstruction = pop ? 1 : 0;
    // The flag sets no dirty bits of its own. The pop record comes or goes with the hierarchy, and
    // AttachToCanvas then queues the full state.
    if (m_Canvas != nullptr)
        m_Canvas->MarkHierarchyDirty();
}

// The cull flag, clip rectangle and pop flag survive a clear. The cleared bit lets the emptied
// state reach the records even while the game object is inactive; without it they would keep the
// old mesh until reactivation.
void CanvasRenderer::Clear()
{
    SetMesh(nullptr);
    m_Color = ColorRGBAf(1, 1, 1, 1);
    m_Materials.clear();
    m_PopMaterials.clear();
    m_TextureID = 0;
    m_AlphaTextureID = 0;
    m_IsAlpha8Texture = 0;
    for (float& value : m_TexelParams)
        value = 0.0f;
    MarkDirty(canvasrenderer::kClearBits);
}

void CanvasRenderer::SetCanvas(Canvas* canvas)
{
    if (canvas == m_Canvas)
        return;
    // The dirty queue is addressed by canvas, so the entry has to be removed while m_Canvas still
    // names the old one. Pending bits stay in m_Dirty, and the slots stay with the canvas that
    // holds their records.
    if (CanvasManager* manager = GetCanvasManager(); manager != nullptr && m_Canvas != nullptr)
        manager->RemoveDirtyRenderer(m_Canvas, *this);
    m_Canvas = canvas;
}

void CanvasRenderer::AttachToCanvas(Canvas& canvas, CanvasElementSlot& slot)
{
    // A slot still held by the canvas the element left goes first: that canvas's next rebuild
    // would otherwise reset the slot under its new canvas.
    ReleaseSlot(slot);
    SetCanvas(&canvas);
    slot.canvas = &canvas;
    // Both sizes are read before the append, so they are the indices of the entries about to be
    // added: with 5 records the new one gets index 5.
    slot.recordIndex = static_cast<int32_t>(canvas.GetRecords().size());
    slot.slotIndex = static_cast<int32_t>(canvas.GetSlotList().size());
    canvas.AppendRecord(&slot);
    canvas.MarkHierarchyAndBatchingDirty();
    // From zero, the next UpdateContributions adds this element's full counts instead of a
    // difference from what it last reported.
    m_VertexContribution = 0;
    m_IndexContribution = 0;
    MarkDirty(canvasrenderer::kAttachBits);
}

// Works on the slot's own canvas rather than m_Canvas, which may already be null or name another
// canvas. A slot without a canvas is left alone.
void CanvasRenderer::ReleaseSlot(CanvasElementSlot& slot)
{
    Canvas* canvas = slot.canvas;
    if (canvas == nullptr)
        return;
    // The batch jobs read the record's mesh until their fence.
    canvas->GetBatchData().Sync();
    canvas->GetRecords()[slot.recordIndex].ReleaseMeshData();
    canvas->ClearSlotListEntry(slot.slotIndex);
    // The canvas was copied to a local above, because it must still be marked after the slot is
    // reset.
    slot.Reset();
    canvas->MarkHierarchyAndBatchingDirty();
}

// Needs an attached main slot, which SyncToCanvas has checked. Counts depend on the sub-meshes
// alone, not on how many of them have a material.
void CanvasRenderer::UpdateContributions()
{
    int32_t vertices = 0;
    int32_t indices = 0;
    if (m_Cull == 0)
    {
        const size_t used = std::min<size_t>(m_SubMeshes.size(), kCanvasMaxSubMeshes);
        for (size_t i = 0; i < used; ++i)
        {
            vertices += static_cast<int32_t>(m_SubMeshes[i].vertexCount);
            indices += static_cast<int32_t>(m_SubMeshes[i].indexCount);
        }
        // The pop record draws the same mesh a second time, so both counts double.
        if (m_HasPopInstruction != 0)
        {
            vertices *= 2;
            indices *= 2;
        }
    }
    // Only the difference is sent. Going from 4 vertices and 6 indices to 8 and 12 adds 4 and 6;
    // culling the element afterwards adds -8 and -12.
    m_MainSlot.canvas->AddToTotals(vertices - m_VertexContribution, indices - m_IndexContribution);
    m_VertexContribution = vertices;
    m_IndexContribution = indices;
}

// Handles the parts both records share; order and matrix are written by the caller beforehand. The
// materials argument is the main or the pop list, so the two records can end up with different
// sub-mesh counts.
bool CanvasRenderer::SyncRecord(CanvasElementRecord& record, const dynamic_array<int32_t>& materials, uint16_t dirty, bool rebatch)
{
    if (dirty & kCanvasDirtyCull)
        record.cull = m_Cull;
    if (dirty & kCanvasDirtyMesh)
    {
        record.SetMeshData(m_MeshData);
        const size_t copied = std::min<size_t>(m_SubMeshes.size(), kCanvasMaxSubMeshes);
        for (size_t i = 0; i < copied; ++i)
            record.subMeshes[i] = m_SubMeshes[i];
        record.subMeshCount = canvasrenderer::UsedSubMeshCount(copied, materials.size());
    }
    if (dirty & kCanvasDirtyLocalBounds)
        record.localBounds = m_LocalBounds;
    // Comes after the local bounds copy, and after the caller's matrix write, so that the canvas
    // bounds are not computed from stale input.
    if (dirty & kCanvasDirtyBounds)
        record.UpdateCanvasBounds();
    if (dirty & kCanvasDirtyClip)
    {
        record.rectClipping = m_RectClipping;
        record.clipRect = m_ClipRect;
    }
    if (dirty & kCanvasDirtyColor)
        record.color = m_Color;
    if (dirty & kCanvasDirtyGroupAlpha)
    {
        // The limit for the group alpha is the canvas holding the main slot, not m_Canvas, which
        // may already differ.
        const Transform* stop = m_MainSlot.canvas->GetGameObjectPtr() != nullptr ? m_MainSlot.canvas->GetGameObject().GetTransform() : nullptr;
        const GameObject* gameObject = GetGameObjectPtr();
        record.inheritedAlpha = ComputeCanvasGroupAlpha(gameObject != nullptr ? gameObject->GetTransform() : nullptr, stop, 1.0f);
    }
    if (dirty & kCanvasDirtyMaterials)
    {
        const size_t count = std::min<size_t>(materials.size(), kCanvasMaxSubMeshes);
        // Entries past the count are zeroed: shrinking from 3 materials to 1 must not leave two
        // old IDs in the record.
        for (size_t i = 0; i < kCanvasMaxSubMeshes; ++i)
            record.materialIDs[i] = i < count ? materials[i] : 0;
        // The count is worked out here as well as in the mesh branch, because either list can
        // change without the other.
        record.subMeshCount = canvasrenderer::UsedSubMeshCount(m_SubMeshes.size(), materials.size());
        record.textureID = m_TextureID;
        record.alphaTextureID = m_AlphaTextureID;
        for (int i = 0; i < 4; ++i)
            record.texelParams[i] = m_TexelParams[i];
        record.isAlpha8Texture = m_IsAlpha8Texture;
    }
    return (dirty & canvasrenderer::kAlwaysRebatchBits) != 0 || (rebatch && (dirty & canvasrenderer::kRebatchOnRequestBits) != 0);
}

void CanvasRenderer::PrefetchForSync() const
{
    // One hint for each 64 bytes of the object. A prefetch does not fault, so a hint near the end
    // is harmless.
    const char* self = reinterpret_cast<const char*>(this);
    for (size_t offset = 0; offset < sizeof(CanvasRenderer); offset += 64)
        __builtin_prefetch(self + offset);
}

void CanvasRenderer::PrefetchLinkedForSync() const
{
    if (const GameObject* gameObject = GetGameObjectIfResolved(); gameObject != nullptr)
    {
        __builtin_prefetch(gameObject);
        __builtin_prefetch(reinterpret_cast<const char*>(gameObject) + 64);
        __builtin_prefetch(gameObject->GetComponentContainer().data());
    }
    __builtin_prefetch(m_SubMeshes.data());
    __builtin_prefetch(m_Materials.data());
}

void CanvasRenderer::SyncToCanvas()
{
    if (!m_MainSlot.IsAttached() || m_Dirty == 0)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    // Returning here keeps m_Dirty, so changes made while inactive are still pending for a later
    // sync. Only a clear goes through without an active game object.
    if ((gameObject == nullptr || !gameObject->IsActive()) && (m_Dirty & kCanvasDirtyCleared) == 0)
        return;
    Canvas& canvas = *m_MainSlot.canvas;
    const uint16_t dirty = m_Dirty;
    const bool rebatch = (dirty & kCanvasDirtyRebatch) != 0;
    CanvasElementSlot* slots[2] = {&m_MainSlot, m_PopSlot.IsAttached() ? &m_PopSlot : nullptr};
    const dynamic_array<int32_t>* materials[2] = {&m_Materials, &m_PopMaterials};

    Matrix4x4f matrix;
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // Computed once for both records, relative to the root canvas space. Without a transform the
    // records keep their old matrix.
    if ((dirty & kCanvasDirtyMatrix) && transform != nullptr)
        MultiplyMatrices3x4(canvas.GetRootWorldToLocal(), transform->GetLocalToWorldMatrix(), matrix);
    if (dirty & (kCanvasDirtyCull | kCanvasDirtyMesh))
        UpdateContributions();

    bool markBatching = false;
    for (int i = 0; i < 2; ++i)
    {
        if (slots[i] == nullptr)
            continue;
        CanvasElementRecord& record = canvas.GetRecords()[slots[i]->recordIndex];
        if (dirty & kCanvasDirtyOrder)
            record.order = slots[i]->recordIndex;
        // Must come before SyncRecord, which may recompute the canvas bounds.
        if ((dirty & kCanvasDirtyMatrix) && transform != nullptr)
            record.matrix = matrix;
        markBatching |= SyncRecord(record, *materials[i], dirty, rebatch);
    }
    if (markBatching)
        canvas.MarkBatchingDirty();
    // Cleared only after both records have been served from the same mask.
    m_Dirty = 0;
}

// Sorts a transform change into one of two paths: a change of parent or sibling order marks
// canvases for a hierarchy rebuild, while a plain move queues matrix, bounds and clip. An inactive
// element reacts only to a new parent.
void CanvasRenderer::OnTransformChanged(int32_t changeBits)
{
    const uint32_t bits = static_cast<uint32_t>(changeBits);
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (!active && (bits & kParentChanged) == 0)
        return;
    const bool pixelPerfect = m_Canvas != nullptr && m_Canvas->IsScreenSpace() && m_Canvas->GetPixelPerfect();
    if (m_CanvasMoved != 0)
    {
        // Consumed even if the test below fails, so the flag affects one message only.
        m_CanvasMoved = 0;
        // The element moved with its canvas, whose own handler already asks for a rebuild.
        if ((bits & kAncestorChanged) && !pixelPerfect)
        {
            // Without the rebatch bit, SyncRecord copies matrix, bounds and clip but, with no
            // other bits pending, does not ask for a re-batch.
            MarkDirty(canvasrenderer::kMovedWithCanvasBits);
            return;
        }
    }
    // Stays true while the move must reach the records through dirty bits. A marked rebuild turns
    // it off, since attaching queues those bits anyway.
    bool reattach = true;
    if (bits & kParentChanged)
    {
        // Saved before SetCanvas replaces it, so that the canvas left behind can be marked too.
        Canvas* previous = m_Canvas;
        const bool wasAttached = m_MainSlot.IsAttached();
        Canvas* found = FindNearestCanvas(gameObject);
        SetCanvas(found);
        if (found != nullptr)
            found->MarkHierarchyDirtyUpToRecordOwner();
        if (previous != nullptr && previous != found)
            previous->MarkHierarchyDirty();
        if (found != nullptr || wasAttached)
            reattach = false;
    }
    if ((bits & kSiblingOrderChanged) && m_MainSlot.IsAttached())
    {
        m_MainSlot.canvas->MarkHierarchyDirty();
        reattach = false;
    }
    // On a pixel-perfect screen-space canvas, a moved, rotated or scaled element also gets the
    // dimensions message.
    if ((bits & (kPositionChanged | kRotationChanged | kScaleChanged)) && pixelPerfect)
    {
        MessageData none;
        SendMessage(kOnRectTransformDimensionsChange, none);
    }
    if (reattach)
        MarkDirty(canvasrenderer::kMovedBits);
}

void CanvasRenderer::OnCanvasHierarchyChanged()
{
    // The parent must be marked first, as SetCanvas(nullptr) drops the only path to it.
    if (m_Canvas != nullptr && m_Canvas->GetParentCanvas() != nullptr)
        m_Canvas->GetParentCanvas()->MarkHierarchyDirtyUpToRecordOwner();
    SetCanvas(nullptr);
}

void CanvasRenderer::AdoptNearestCanvas()
{
    Canvas* found = FindNearestCanvas(GetGameObjectPtr());
    SetCanvas(found);
    if (found != nullptr)
        found->MarkHierarchyDirtyUpToRecordOwner();
}

void CanvasRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (!IsActive())
        return;
    // The two mode tests are independent. A detached element adopts a canvas in mode 8 but not in
    // mode 9; an attached one only marks its canvas in both.
    if ((mode & 1) == 0 && !m_MainSlot.IsAttached())
        AdoptNearestCanvas();
    if ((mode & 8) != 0 && m_MainSlot.IsAttached())
        m_MainSlot.canvas->MarkHierarchyDirty();
}

void CanvasRenderer::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_Canvas != nullptr)
        m_Canvas->MarkHierarchyDirty();
}

void CanvasRenderer::WillDestroyComponent()
{
    // Takes the renderer out of the dirty queue; the slots keep their records until
    // CleanupBeforeDestroy.
    SetCanvas(nullptr);
}

void CanvasRenderer::CleanupBeforeDestroy()
{
    Super::CleanupBeforeDestroy();
    // The slots are released before Clear, so the canvas records let go of the mesh without
    // waiting for another sync.
    ReleaseSlot(m_MainSlot);
    ReleaseSlot(m_PopSlot);
    Clear();
    // Clear has just queued the renderer again through MarkDirty, so the removal must follow it;
    // otherwise the queue would keep a pointer to a destroyed object.
    if (CanvasManager* manager = GetCanvasManager())
        manager->RemoveDirtyRenderer(m_Canvas, *this);
    m_Canvas = nullptr;
}
}
