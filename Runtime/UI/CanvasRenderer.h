// The per-element half of the UI canvas: holds what one UI element draws (mesh, materials,
// textures, colour, cull flag, clip rectangle), remembers what changed in a 16-bit dirty mask and
// copies only that into its records in the nearest canvas when the canvas manager syncs it.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/MinMaxAABB.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/UI/CanvasElementRecord.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class Mesh;
class Texture;

// Dirty bits and what each copies into the records.
enum : uint16_t
{
    kCanvasDirtyBounds = 0x001,
    kCanvasDirtyMatrix = 0x002,
    kCanvasDirtyLocalBounds = 0x004,
    kCanvasDirtyMaterials = 0x008,
    kCanvasDirtyClip = 0x010,
    kCanvasDirtyMesh = 0x020,
    kCanvasDirtyColor = 0x040,
    kCanvasDirtyGroupAlpha = 0x080,
    kCanvasDirtyOrder = 0x100,
    kCanvasDirtyCull = 0x200,
    // Lets the copy run while the game object is inactive.
    kCanvasDirtyCleared = 0x400,
    // Makes the copy mark the canvas for re-batching.
    kCanvasDirtyRebatch = 0x800,
};

namespace UI
{
class Canvas;

class CanvasRenderer : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(CanvasRenderer, Vorna::Component, 222)
public:
    CanvasRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~CanvasRenderer() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void WillDestroyComponent() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
    }

    // Content (main thread).
    void SetMesh(Mesh* mesh);
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetMaterialCount(int32_t count);
    void SetPopMaterialCount(int32_t count);
    int32_t GetMaterialCount() const { return static_cast<int32_t>(m_Materials.size()); }
    int32_t GetPopMaterialCount() const { return static_cast<int32_t>(m_PopMaterials.size()); }
    void SetMaterial(Material* material, int32_t index);
    void SetPopMaterial(Material* material, int32_t index);
    int32_t GetMaterialID(int32_t index) const { return m_Materials[index]; }
    void SetTexture(Texture* texture);
    void SetAlphaTexture(Texture* texture);
    int32_t GetAlphaTextureID() const { return m_AlphaTextureID; }
    void SetCull(bool cull);
    bool GetCull() const { return m_Cull != 0; }
    void EnableRectClipping(const Rectf& rect);
    void DisableRectClipping();
    void SetHasPopInstruction(bool pop);
    bool GetHasPopInstruction() const { return m_HasPopInstruction != 0; }
    void Clear();

    int32_t AbsoluteDepth() const { return m_MainSlot.IsAttached() ? m_MainSlot.absoluteDepth : -1; }
    bool HasMoved() const { return (m_Dirty & (kCanvasDirtyCleared | kCanvasDirtyLocalBounds | kCanvasDirtyMatrix | kCanvasDirtyBounds)) != 0; }
    uint16_t GetDirtyMask() const { return m_Dirty; }
    const MinMaxAABB& GetLocalBounds() const { return m_LocalBounds; }
    int32_t GetVertexContribution() const { return m_VertexContribution; }
    int32_t GetIndexContribution() const { return m_IndexContribution; }

    // Canvas membership.
    Canvas* GetCanvas() const { return m_Canvas; }
    void SetCanvas(Canvas* canvas);
    CanvasElementSlot& GetMainSlot() { return m_MainSlot; }
    CanvasElementSlot& GetPopSlot() { return m_PopSlot; }
    // The canvas's hierarchy rebuild attaches a slot as the next record.
    void AttachToCanvas(Canvas& canvas, CanvasElementSlot& slot);
    void ReleaseSlot(CanvasElementSlot& slot);
    // Set by the owning canvas when the canvas itself moved; consumed by the next transform message.
    void SetCanvasMoved() { m_CanvasMoved = 1; }
    // Copies the pending changes into the records (the canvas manager's sync).
    void SyncToCanvas();
    // Ask the memory system for what a sync reads, a few renderers ahead of it: this renderer's
    // own lines, then (once those are in) its game object, component list and sub-meshes.
    void PrefetchForSync() const;
    void PrefetchLinkedForSync() const;
    // ORs bits into the mask and queues the renderer with its canvas's dirty set.
    void MarkDirty(uint16_t bits);

    // Built-in messages.
    void OnTransformChanged(int32_t changeBits);
    void OnCanvasGroupChanged() { MarkDirty(kCanvasDirtyGroupAlpha | kCanvasDirtyRebatch); }
    void OnCanvasHierarchyChanged();

private:
    void SetMaterialAt(dynamic_array<int32_t>& materials, Material* material, int32_t index);
    void ResizeMaterials(dynamic_array<int32_t>& materials, int32_t count);
    void ReleaseMeshData();
    // Recomputes what this renderer adds to the canvas's vertex and index totals.
    void UpdateContributions();
    // One record's share of the sync; returns whether the canvas must re-batch.
    bool SyncRecord(CanvasElementRecord& record, const dynamic_array<int32_t>& materials, uint16_t dirty, bool rebatch);
    // The nearest canvas becomes this renderer's, and the hierarchies that must rebuild are marked.
    void AdoptNearestCanvas();

    ColorRGBAf m_Color;
    SharedMeshData* m_MeshData;
    MinMaxAABB m_LocalBounds;
    dynamic_array<SubMesh> m_SubMeshes;
    dynamic_array<int32_t> m_Materials;
    dynamic_array<int32_t> m_PopMaterials;
    int32_t m_TextureID;
    int32_t m_AlphaTextureID;
    float m_TexelParams[4];
    uint8_t m_IsAlpha8Texture;
    uint16_t m_Dirty;
    uint8_t m_Cull;
    uint8_t m_RectClipping;
    Rectf m_ClipRect;
    uint8_t m_HasPopInstruction;
    Canvas* m_Canvas;
    int32_t m_VertexContribution;
    int32_t m_IndexContribution;
    uint8_t m_CanvasMoved;
    CanvasElementSlot m_MainSlot;
    CanvasElementSlot m_PopSlot;
};

// The nearest canvas (exact class, enabled or not) on the game object or above it.
Canvas* FindNearestCanvas(GameObject* gameObject);
}
