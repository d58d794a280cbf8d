/*
 * Projects a material onto renderers by drawing them again with that material's passes.
 * AddToManager registers the component under its material's queue. For a camera, AddRenderNode
 * computes the matrices, gathers the already written nodes that touch the frustum, and stores both
 * in a record on the queue's pages. RenderNode later draws from that record and the queue's nodes
 * without going back to the component, and ReleaseNodeData drops the material reference the record
 * holds.
 */
#include "Runtime/Camera/Cameras/RendererScene/Projector.h"

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Cameras/RendererScene/BaseRenderer.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/DeviceMatricesState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/CullingPlanes.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Transform/Transform.h"

namespace projector
{
IMPLEMENT_OBJECT_SERIALIZE(Projector, s_ProjectorTransfer);

constexpr uint32_t kProjectorFieldMetaFlags = 0x800;
// Serves both as the smallest gap between the clip planes and as the smallest perspective near
// plane.
constexpr float kMinClipSeparation = 0.01f;
constexpr float kMinMagnitude = 1e-8f;

// Returns a times b, so b is applied to a point first; the matrix chains below read from right to
// left.
Matrix4x4f Product(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out = a;
    out.Multiply(b);
    return out;
}

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    return m;
}

Matrix4x4f Translate(float x, float y, float z)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(x, y, z));
    return m;
}

// A value too close to zero keeps its sign and takes the smallest usable magnitude.
float AwayFromZero(float value)
{
    // Zero becomes +1e-8 and -1e-9 becomes -1e-8. NaN fails both comparisons and also ends as
    // +1e-8.
    if (std::fabs(value) >= kMinMagnitude)
        return value;
    return value < 0.0f ? -kMinMagnitude : kMinMagnitude;
}

// Restores the pass context's keywords even when applying the pass unwinds.
struct KeywordScope
{
    ShaderPassContext& context;
    ShaderKeywordSet saved;
    // The old keywords are saved in the initializer list, before the body merges in the added
    // ones.
    KeywordScope(ShaderPassContext& passContext, const ShaderKeywordSet& added) : context(passContext), saved(passContext.keywords)
    {
        context.keywords |= added;
    }
    ~KeywordScope() { context.keywords = saved; }
    KeywordScope(const KeywordScope&) = delete;
    KeywordScope& operator=(const KeywordScope&) = delete;
};

// A slot whose shader asks not to be projected on is left out; slots without a material or
// shader are drawn.
bool SlotTakesProjection(const RenderNodeMaterial& slot)
{
    if (slot.sharedData == nullptr || slot.sharedData->shader == nullptr)
        return true;
    const Lumisyn::RuntimeShader* runtime = slot.sharedData->shader->GetRuntimeShader();
    // A shader without a runtime shader cannot ask to be left out, so its slot is drawn.
    return runtime == nullptr || !runtime->ignoreProjector;
}
} // namespace projector

namespace projector
{
void InitializeClass()
{
    RegisterObjectTransferFunctions(Projector::kClassID, &s_ProjectorTransfer);
}

void CleanupClass()
{
    RegisterObjectTransferFunctions(Projector::kClassID, nullptr);
}
} // namespace projector

// The stored names of older files ("m_IsOrthoGraphic", "m_OrthoGraphicSize") are in the engine's
// field-rename table.
IMPLEMENT_OBJECT_CLASS(Projector, &projector::InitializeClass, nullptr, &projector::CleanupClass)

Projector::Projector(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

Projector::~Projector()
{
    // Objects destroyed outside the engine's destruction path (stack objects of tests) still leave.
    if (RenderManager* manager = TryGetRenderManager())
        manager->RemoveProjector(this);
}

template<class TransferFunction>
void Projector::Transfer(TransferFunction& transfer)
{
    using namespace projector;
    // The order of these calls is the order of the fields in the serialized data, so moving one
    // changes the layout.
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_NearClipPlane, "m_NearClipPlane", kProjectorFieldMetaFlags);
    transfer.Transfer(m_FarClipPlane, "m_FarClipPlane", kProjectorFieldMetaFlags);
    transfer.Transfer(m_FieldOfView, "m_FieldOfView", kProjectorFieldMetaFlags);
    transfer.Transfer(m_AspectRatio, "m_AspectRatio");
    transfer.Transfer(m_Orthographic, "m_Orthographic");
    // Pads after the one-byte bool so that the following float starts aligned.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "m_OrthographicSize");
    transfer.Transfer(m_Material, "m_Material", kProjectorFieldMetaFlags);
    transfer.Transfer(m_IgnoreLayers, "m_IgnoreLayers");
}

// The template's body exists only in this source file, so every transfer kind used elsewhere needs
// an explicit instantiation here.
template void Projector::Transfer(BinaryWriteTransfer&);
template void Projector::Transfer(BinaryReadTransfer&);
template void Projector::Transfer(ReferenceRemapTransfer&);
template void Projector::Transfer(TypeTreeBuildTransfer&);
template void Projector::Transfer(SwappedBinaryReadTransfer&);
template void Projector::Transfer(ConvertingReadTransfer&);

void Projector::Reset()
{
    Super::Reset();
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_IgnoreLayers = BitField(0);
}

void Projector::CheckConsistency()
{
    using namespace projector;
    Super::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic projector may have a negative near plane or a far plane below the near
        // one; only the gap is enforced, keeping its direction. Near 5 and far 4.995 move far to
        // 4.99, while equal planes at 5 move far to 5.01.
        const float separation = m_FarClipPlane - m_NearClipPlane;
        if (std::fabs(separation) < kMinClipSeparation)
            m_FarClipPlane = m_NearClipPlane + (separation < 0.0f ? -kMinClipSeparation : kMinClipSeparation);
    }
    else
    {
        // A perspective projection needs a positive near plane and a far plane beyond it. Near is
        // corrected first because far is derived from it: 0 and 0 become 0.01 and 0.02.
        if (m_NearClipPlane < kMinClipSeparation)
            m_NearClipPlane = kMinClipSeparation;
        if (m_FarClipPlane < m_NearClipPlane + kMinClipSeparation)
            m_FarClipPlane = m_NearClipPlane + kMinClipSeparation;
    }
    // A zero angle, aspect or size would collapse the projection's extent, so each is pushed off
    // zero with its sign kept.
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

void Projector::AddToManager()
{
    RenderManager& manager = GetRenderManager();
    // Removing first keeps a repeated call from listing the projector twice and lets it re-enter
    // under the material's present queue.
    manager.RemoveProjector(this);
    const Material* material = m_Material.Get();
    manager.AddProjector(this, RenderManager::GetProjectorRenderQueue(material != nullptr, material != nullptr ? material->GetRenderQueue() : 0));
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = TryGetRenderManager())
        manager->RemoveProjector(this);
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    if (m_Orthographic)
    {
        // The size is half the height, and the aspect widens it: size 10 with aspect 1.5 spans -15
        // to 15 in x and -10 to 10 in y.
        const float s = m_OrthographicSize;
        const float a = m_AspectRatio;
        projection.SetOrtho(-s * a, s * a, -s, s, m_NearClipPlane, m_FarClipPlane);
    }
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

void Projector::CalculateMatrices(Material& material, ProjectorNodeData& out) const
{
    using namespace projector;
    const Matrix4x4f projection = GetProjectionMatrix();
    // Depth is measured along local +z here, so z is negated before the projection is applied.
    const Matrix4x4f flipZ = Scale(1.0f, 1.0f, -1.0f);
    // Keeps its default value when there is no game object or transform. The no-scale matrix keeps
    // the object's own scale from stretching the projection or its distances.
    Matrix4x4f worldToLocal;
    if (const GameObject* gameObject = GetGameObjectPtr())
        if (const Transform* transform = gameObject->GetTransform<Transform>())
            worldToLocal = transform->GetWorldToLocalMatrixNoScale();
    // Depth along the projector's forward axis into x.
    Matrix4x4f depthToX;
    // Row 0 now picks z instead of x, so the result's x holds the depth.
    depthToX.Get(0, 0) = 0.0f;
    depthToX.Get(0, 2) = 1.0f;
    const Matrix4x4f projectedView = Product(projection, flipZ);
    // Maps the frustum's cross-section to 0..1 texture coordinates. Halving x and y before
    // projecting turns -1..1 into -0.5..0.5, and the translation, multiplied by w, adds 0.5 after
    // the divide: the left edge gives 0 and the right edge 1.
    out.projectorMatrix = Product(Product(Translate(0.5f, 0.5f, 0.0f), projectedView), Product(Scale(0.5f, 0.5f, 1.0f), worldToLocal));
    // Depth as a fraction of the far distance: with far at 100, a point 25 ahead gets x = 0.25.
    const float inverseFar = 1.0f / m_FarClipPlane;
    out.distanceMatrix = Product(Product(depthToX, Scale(inverseFar, inverseFar, inverseFar)), worldToLocal);
    // Depth as a fraction of the clip range, 0 at the near plane and 1 at the far plane: with
    // planes at 10 and 110, depth 60 gives (60 - 10) / 100 = 0.5.
    const float inverseRange = 1.0f / (m_FarClipPlane - m_NearClipPlane);
    const float n = m_NearClipPlane;
    out.clipMatrix = Product(Product(depthToX, Scale(inverseRange, inverseRange, inverseRange)), Product(Translate(-n, -n, -n), worldToLocal));
    // Lacks the texture bias, because AddRenderNode extracts the frustum planes from it.
    out.worldToClip = Product(projectedView, worldToLocal);
    out.material = &material;
    out.subShaderIndex = 0;
    const Shader* shader = material.GetShaderOrError();
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    out.passCount = runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetSubShader(0).GetPassCount() : 0;
}

bool Projector::AddRenderNode(int32_t renderQueue, uint32_t nodeIndex, Projector& projector, RenderNodeQueue& queue,
                              PagedLinearAllocator& allocator, uint32_t cameraCullingMask, bool replacementShader)
{
    using namespace projector;
    Material* material = projector.m_Material.Get();
    if (material == nullptr)
        return false;
    const GameObject* gameObject = projector.GetGameObjectPtr();
    if (gameObject == nullptr || (cameraCullingMask & gameObject->GetLayerMask()) == 0 || replacementShader)
        return false;
    ProjectorNodeData data{};
    projector.CalculateMatrices(*material, data);
    Plane planes[kFrustumPlaneCount];
    ExtractFrustumPlanes(data.worldToClip, planes);

    dynamic_array<uint32_t> receivers(kMemTempJobAlloc);
    const uint32_t ignored = projector.m_IgnoreLayers.m_Bits;
    for (uint32_t i = 0; i < queue.GetWrittenCount(); ++i)
    {
        const ::RenderNode& node = queue.GetNode(i);
        // Masking the layer with 31 keeps the shift in range. An ignore mask of 0x20 leaves out
        // nodes on layer 5.
        if ((ignored & (1u << (node.layer & 31u))) == 0 && IntersectAABBPlanes(node.worldAABB, planes, kFrustumPlaneCount))
            receivers.push_back(i);
    }
    if (receivers.empty())
        return false;

    // Rounds the byte count up to a multiple of eight: three indices take 12 bytes and reserve 16.
    const uint32_t receiverBytes = (uint32_t(receivers.size() * sizeof(uint32_t)) + 7u) & ~7u;
    auto* receiverCopy = static_cast<uint32_t*>(AllocateFromNodePages(allocator, receiverBytes));
    auto* record = static_cast<ProjectorNodeData*>(AllocateFromNodePages(allocator, sizeof(ProjectorNodeData)));
    // No material reference has been taken yet, so giving up here leaves nothing to release.
    if (receiverCopy == nullptr || record == nullptr)
        return false;
    // The temporary array ends with this function, while the node is drawn later, so the indices
    // move to the queue's pages.
    std::memcpy(receiverCopy, receivers.data(), receivers.size() * sizeof(uint32_t));
    data.receiverCount = uint32_t(receivers.size());
    data.receivers = receiverCopy;
    // Retained only after the last early return; from here ReleaseNodeData must run to balance it.
    data.sharedMaterial = material->RetainSharedData();
    *record = data;

    ::RenderNode& node = queue.GetNodes()[nodeIndex];
    // Resets every field that is not set below. The leading :: is needed because inside this class
    // RenderNode names the member function.
    node = ::RenderNode();
    node.callbackKind = kRenderNodeQueueCallback;
    node.callbackQueue = renderQueue;
    node.queueCallback = &Projector::RenderNode;
    node.cleanup = &Projector::ReleaseNodeData;
    node.rendererData = record;
    return true;
}

void Projector::RenderNode(const RenderNodeQueue& queue, uint32_t nodeIndex, GfxDevice& device, ShaderPassContext& context)
{
    using namespace projector;
    const ProjectorNodeData& data = *static_cast<const ProjectorNodeData*>(queue.GetNode(nodeIndex).rendererData);
    const SharedMaterialData* material = data.sharedMaterial;
    const Shader* shader = material != nullptr ? material->shader : nullptr;
    const Lumisyn::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || data.subShaderIndex >= runtime->GetSubShaderCount())
        return;
    Lumisyn::SubShader& subShader = runtime->GetSubShader(data.subShaderIndex);
    // Taken before the loop, which replaces the device's world matrix for every receiver.
    const DeviceMatricesState savedMatrices(device);
    Matrix4x4f* builtins = device.GetBuiltinParamValues().matrices;
    for (uint32_t k = 0; k < data.receiverCount; ++k)
    {
        const uint32_t receiverIndex = data.receivers[k];
        const ::RenderNode& receiver = queue.GetNode(receiverIndex);
        // Each projector matrix is combined with the receiver's world matrix, so it takes
        // positions in the receiver's local space.
        builtins[kShaderMatProjector] = Product(data.projectorMatrix, receiver.localToWorld);
        builtins[kShaderMatProjectorDistance] = Product(data.distanceMatrix, receiver.localToWorld);
        builtins[kShaderMatProjectorClip] = Product(data.clipMatrix, receiver.localToWorld);
        device.SetWorldMatrixWithTransformType(receiver.localToWorld, receiver.transformType);
        // Bounded by both the recorded pass count and the sub-shader's present one: with three
        // recorded and two present, two are applied.
        for (int32_t j = 0; j < data.passCount && j < subShader.GetPassCount(); ++j)
        {
            const VertexInputBindings* bindings = nullptr;
            {
                // The material's keywords apply only while the pass is being applied; they are
                // restored before drawing, so they do not build up from pass to pass.
                const KeywordScope keywords(context, material->keywords);
                bindings = subShader.GetPass(j)->ApplyPass(material->stateKey, &material->properties, context, shader, nullptr);
            }
            if (bindings == nullptr || receiver.materialCount <= 0 || receiver.draw == nullptr)
                continue;
            // Draws once per material slot, always with the projector's pass; the slot's own
            // material only decides whether it is left out. The low 16 bits hold the sub-mesh, so
            // 0x00020003 draws sub-mesh 3.
            for (int32_t m = 0; m < receiver.materialCount; ++m)
                if (SlotTakesProjection(receiver.materials[m]))
                    receiver.draw(queue, receiverIndex, *bindings, int32_t(receiver.subMeshIndices[m] & 0xFFFFu));
        }
    }
}

void Projector::ReleaseNodeData(::RenderNode* nodes, uint32_t nodeIndex)
{
    auto* data = static_cast<ProjectorNodeData*>(nodes[nodeIndex].rendererData);
    if (data != nullptr && data->sharedMaterial != nullptr)
    {
        // Only the reference is dropped, since the record's memory belongs to the queue's pages.
        // Clearing the pointer makes a second clean-up of the same node do nothing.
        data->sharedMaterial->Release(kMemMaterial);
        data->sharedMaterial = nullptr;
    }
}
