// The abstract component every scene renderer derives from: the enabled switch, shadow and probe
// settings, lightmap placement, the material list with its static-batching sub-mesh remap,
// sorting, the per-renderer property sheet, and the renderer's membership in the renderer scene,
// kept in step with its enabled state, its game object's active state and the type's has-content
// switch through the scene-sync lists.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Utilities/dynamic_array.h"

class Material;
class Transform;
class Matrix4x4f;

class Renderer : public Vorna::Component, public BaseRenderer
{
    DECLARE_OBJECT_CLASS(Renderer, Vorna::Component, 25)
public:
    using MaterialList = dynamic_array<PPtr<Material>>;

    Renderer(MemoryLabel label, ObjectCreationMode mode, uint32_t rendererType);
    ~Renderer() override;

    static void InitializeRendererClass();
    static void CleanupRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Component operations.
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void SmartReset() override;
    void CleanupBeforeDestroy() override;
    void SetChangeNotificationMask(uint32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    // BaseRenderer operations.
    void RendererBecameVisible() override { SendBecameVisible(); }
    void RendererBecameInvisible() override { SendBecameInvisible(); }
    uint32_t GetLayer() const override;
    int32_t GetMaterialCount() const override { return int32_t(m_Materials.size()); }
    int32_t GetMaterialID(int32_t index) const override { return m_Materials[size_t(index)].GetInstanceID(); }
    int32_t GetSubsetIndex(int32_t materialIndex) const override;
    void UpdateTransformInfo() override { RefreshTransformData(); }

    // Renderer operations, in slot order.
    virtual void SendBecameVisible();
    virtual void SendBecameInvisible();
    // Matrix and transform type when the transform is dirty, local bounds when they are; then
    // the world bounds. The caller clears the flags.
    virtual void RefreshTransformData();
    // Types compute their local bounds here.
    virtual void RefreshLocalBounds() {}
    virtual void SetSubsetIndex(int32_t materialIndex, int32_t subMesh);
    virtual void SyncSceneMembership();
    virtual void InsertIntoScene();
    virtual void EraseFromScene();

    // Enabled, visibility and the scene-sync lists.
    void SetEnabled(bool enabled);
    bool GetEnabled() const { return m_Enabled; }
    void SetVisibleInScene(bool hasContent);
    bool GetHasContent() const { return m_HasContent != 0; }
    void SetInUpdateList(bool active);
    bool IsInSyncList() const { return m_SceneSyncNode.IsInList(); }
    ListNode<Renderer>& GetSceneSyncNode() { return m_SceneSyncNode; }
    // Marks the bounds dirty and lists the node for a bounds refresh.
    void SetDirty();
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int32_t handle) { m_SceneHandle = handle; }
    bool IsInScene() const { return m_SceneHandle != -1; }

    // Materials and the static-batch remap.
    const MaterialList& GetMaterials() const { return m_Materials; }
    void SetMaterialCount(int32_t count);
    void SetMaterial(int32_t index, int32_t materialInstanceID);
    // The slot's material made private to this renderer; beyond the list, the default material's
    // private copy. Null when there is nothing to copy.
    Material* GetMaterialAt(int32_t index);
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void SetSubsetIndices(const uint32_t* indices, size_t count);
    void ClearSubsetIndices();
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }
    void SetStaticBatchRoot(int32_t transformInstanceID) { m_StaticBatchRoot.SetInstanceID(transformInstanceID); }

    // The transform the renderer draws in: the game object's, or for a statically batched
    // renderer the batch root's; null for a batched renderer whose root does not resolve, which
    // draws with the identity.
    Transform* GetTransform() const;
    Matrix4x4f GetWorldToLocalMatrix() const;

    // Shadows and probes, in the flags word.
    uint32_t GetShadowCastingMode() const;
    void SetShadowCastingMode(uint32_t mode);
    bool GetReceiveShadows() const { return (m_RenderData.GetFlags() & kRendererReceiveShadows) != 0; }
    void SetReceiveShadows(bool receive);
    void SetLightmapIndex(int32_t which, uint16_t index);

    // The property block: copied into the renderer's own sheet when its hash differs.
    void SetPropertyBlock(const ShaderPropertySheet& block);
    void ClearPropertyBlock();
    // The sheet this renderer alone holds: a copy when shared, a new one when there is none.
    ShaderPropertySheet& GetUniquePropertySheet();
    ShaderPropertySheet* GetPropertySheet() const { return m_RenderData.customProperties; }

    // Sorting.
    void SetSortingLayerID(int32_t uniqueID);
    int32_t GetSortingLayerID() const { return m_SortingLayerID; }
    core::string GetSortingLayerName() const;
    void SetSortingLayerName(const core::string& name);
    void SetSortingOrder(int32_t order);
    int32_t GetSortingOrder() const { return m_SortingOrder; }
    int32_t GetSortingLayerValue() const { return m_SortingLayerValue; }

    void OnTransformChanged();
    void OnLayersChanged();

protected:
    // Repairs the remap's length to the material count (new entries i get i).
    void RepairSubsetIndices();
    void SetHasContent(bool hasContent) { m_HasContent = hasContent ? 1 : 0; }

private:
    bool ShouldBeInScene() const;
    void RefreshSceneNode();
    void UpdateSortingLayerValue();
    void RebuildSortKey();

    int32_t m_SceneHandle = -1;
    MaterialList m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    ListNode<Renderer> m_SceneSyncNode{this};
    bool m_Enabled = true;
    uint8_t m_HasContent = 1;
    int32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerValue = 0;
};

// The renderer's local bounds in the space of its rendering transform, for colliders fitting
// themselves to it; false and the zero box without a renderer or with empty bounds.
bool CalculateRendererLocalBounds(const GameObject& gameObject, AABB& outBounds);
