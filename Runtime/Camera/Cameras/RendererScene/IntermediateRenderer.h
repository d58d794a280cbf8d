// Immediate draws that have no component (scripts' Graphics.DrawMesh, and later the batches of
// UI canvases that render through cameras): each becomes an intermediate renderer with a fixed
// matrix, bounds, one material and a layer, lives for one frame in an IntermediateRendererList
// (the renderer scene's for every camera, or one camera's) and is culled and drawn like any
// renderer. Kinds derive from this base and say how they write their node.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"

class Mesh;
class ShaderPropertySheet;

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // Material, layer (0 above 31), shadow casting and receiving (no motion vectors), the matrix
    // with its transform type, the local bounds and the world bounds they make; the renderer is
    // visible from here on and its matrix and bounds are never recomputed.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialID, int32_t layer, uint32_t shadowCastingMode,
                    bool receiveShadows);

    uint32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterialID(int32_t) const override { return m_Material; }
    void UpdateTransformInfo() override {}

    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    virtual Mesh* GetMesh() const { return nullptr; }
    // The resource it draws (mesh, canvas buffers) is going away or changed.
    virtual void OnResourceDeleted() = 0;
    virtual void OnResourceModified() {}
    // Destroys the renderer and gives its block back to its kind's pool.
    virtual void DestroyIntoPool() = 0;

    // Copies the block's values into the renderer's own sheet (made unique first) unless the
    // sheet already holds them, and installs it as the custom properties.
    void SetPropertyBlock(const ShaderPropertySheet& block);
    const ShaderPropertySheet* GetOwnProperties() const { return m_OwnProperties; }

protected:
    int32_t m_Material = 0;
    // One reference; the base's custom properties hold a second.
    ShaderPropertySheet* m_OwnProperties = nullptr;
    uint32_t m_Layer = 0;
};
