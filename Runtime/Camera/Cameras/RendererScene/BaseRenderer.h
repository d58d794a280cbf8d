// The interface every renderer writes its render node through and answers culling and rendering
// with: the render data a node starts from, the lazily refreshed matrix and bounds, and the
// common node-writing steps (copy, lighting, materials) that type writers build on.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"

// Room in the thread's node pages (material records, sub-mesh indices, per-type data); null when
// no page can be had.
void* AllocateFromNodePages(PagedLinearAllocator& allocator, uint32_t size);

class BaseRenderer
{
public:
    // Shadow casting 1, receive shadows and motion vectors on, plus the type code (0x540 + code).
    explicit BaseRenderer(uint32_t typeCode);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Virtual operations, in slot order.
    // The node's index, or -1 when there is nothing to draw.
    virtual int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request);
    // Reports this renderer alone to its type's visible-renderer callbacks.
    virtual void InvokeRendererTypeCallbacks();
    virtual void RendererBecameVisible();
    virtual void RendererBecameInvisible();
    virtual uint32_t GetLayer() const = 0;
    virtual int32_t GetMaterialCount() const = 0;
    // The material's instance ID (0 none).
    virtual int32_t GetMaterialID(int32_t index) const = 0;
    virtual int32_t GetSubsetIndex(int32_t materialIndex) const { return materialIndex; }
    virtual int32_t GetStaticBatchInfo() const { return 0; }
    virtual void StorePreviousTransform();
    // Recomputes the world matrix, transform type and bounds.
    virtual void UpdateTransformInfo() = 0;

    // Inline, so that the renderer scene reaches them without linking node writing.
    void GetWorldAABB(AABB& out)
    {
        RefreshTransformIfDirty();
        out = m_RenderData.worldAABB;
    }
    void GetLocalAABB(AABB& out)
    {
        RefreshTransformIfDirty();
        out = m_RenderData.localAABB;
    }
    // The common writer: refresh, copy, lighting, materials; callbacks and per-type data cleared.
    int32_t AddAsRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request);
    void CopyRenderData(RenderNode& node, float lodFade) const;
    void FillNodeLighting(RenderNode& node);
    void FillNodeMaterials(RenderNode& node, PagedLinearAllocator& allocator) const;
    // Only loaded materials with ready data; false (references released) when some slot needs
    // the main thread.
    bool FillNodeMaterialsOnJob(RenderNode& node, PagedLinearAllocator& allocator) const;

    // The stored lightmap index (0 baked, 1 realtime), 0xFFFF as -1.
    int32_t GetLightmapIndexAt(int32_t which) const;
    bool IsVisible() const { return (m_RenderData.GetFlags() & kRendererVisible) != 0; }
    uint32_t GetRendererType() const { return m_RenderData.GetRendererType(); }
    // The renderer component's instance ID; 0 for immediate draws.
    int32_t GetRendererInstanceID() const { return m_RendererInstanceID; }
    // Owners set the matrix and bounds and call this; the next reader refreshes.
    void SetTransformDirty() { m_TransformDirty = m_BoundsDirty = 1; }
    void SetLightProbeVolumeOverride(int32_t gameObjectInstanceID) { m_LightProbeVolumeOverride = gameObjectInstanceID; }
    int32_t GetLightProbeVolumeOverride() const { return m_LightProbeVolumeOverride; }
    void SetProbeAnchor(int32_t transformInstanceID) { m_ProbeAnchor = transformInstanceID; }
    // Takes one reference; the previous sheet's is dropped.
    void SetCustomProperties(ShaderPropertySheet* sheet);

    RendererRenderData m_RenderData;

protected:
    uint8_t m_TransformDirty = 1;
    uint8_t m_BoundsDirty = 1;
    int32_t m_LightProbeVolumeOverride = 0;
    int32_t m_ProbeAnchor = 0;
    // The renderer component's instance ID, stored into its nodes; 0 for immediate draws.
    int32_t m_RendererInstanceID = 0;

    // The owner's matrix and bounds, read again after SetTransformDirty.
    void RefreshTransformIfDirty()
    {
        if (m_TransformDirty == 0 && m_BoundsDirty == 0)
            return;
        UpdateTransformInfo();
        m_TransformDirty = 0;
        m_BoundsDirty = 0;
    }

private:
    bool FillMaterials(RenderNode& node, PagedLinearAllocator& allocator, bool onJob) const;
};
