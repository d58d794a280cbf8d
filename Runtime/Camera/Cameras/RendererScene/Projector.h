// The component that projects a material onto the renderers inside its frustum. While enabled
// and active it sits in the render manager's projector list, ordered by the queue it entered
// with. For a camera that draws projectors it adds one queue-ordered callback node after the
// renderer nodes; the forward loop calls that node when it reaches its queue, and the node redraws
// every receiver with the projector material and the three projector matrices.
#pragma once

#include <cstdint>

#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/BitField.h"
#include "Runtime/Math/Matrix4x4.h"

class GfxDevice;
class Material;
class RenderNodeQueue;
class SharedMaterialData;
struct PagedLinearAllocator;
struct RenderNode;
struct ShaderPassContext;

// What one projector node draws with for one camera render, on the node queue's pages.
struct ProjectorNodeData
{
    // One reference held (label Material), dropped by the node's clean-up.
    SharedMaterialData* sharedMaterial;
    Matrix4x4f projectorMatrix;
    Matrix4x4f distanceMatrix;
    Matrix4x4f clipMatrix;
    Matrix4x4f worldToClip;
    Material* material;
    int32_t subShaderIndex;
    int32_t passCount;
    uint32_t receiverCount;
    // Node indices of the regular nodes drawn, on the same pages.
    uint32_t* receivers;
};
static_assert(sizeof(ProjectorNodeData) == 296, "the node record's size");

class Projector : public Behaviour
{
    DECLARE_OBJECT_CLASS(Projector, Behaviour, 119)
public:
    static constexpr int32_t kSerializedVersion = 2;

    Projector(MemoryLabel label, ObjectCreationMode mode);
    ~Projector() override;

    void CheckConsistency() override;
    // Every field but the material back to its default.
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Matrix4x4f GetProjectionMatrix() const;
    // The four matrices, the material and its first sub-shader's pass count.
    void CalculateMatrices(Material& material, ProjectorNodeData& out) const;

    // Writes the callback node at nodeIndex when the projector has a material, the camera sees
    // its layer without a replacement shader and some regular node of the queue is inside its
    // frustum; false (the slot untouched) otherwise.
    static bool AddRenderNode(int32_t renderQueue, uint32_t nodeIndex, Projector& projector, RenderNodeQueue& queue,
                              PagedLinearAllocator& allocator, uint32_t cameraCullingMask, bool replacementShader);
    static void RenderNode(const RenderNodeQueue& queue, uint32_t nodeIndex, GfxDevice& device, ShaderPassContext& context);
    static void ReleaseNodeData(::RenderNode* nodes, uint32_t nodeIndex);

    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Material> m_Material;
    BitField m_IgnoreLayers;
};
