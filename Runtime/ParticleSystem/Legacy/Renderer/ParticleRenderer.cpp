/*
 * Turns the particles of the emitter on the same game object into a scene renderer with bounds and
 * self-contained draw data. An installed hook puts the renderer on the update list;
 * SyncSceneMembership then makes it visible while the emitter has particles, or takes it off the
 * list when there is no emitter. RefreshTransformData derives both boxes from the emitter's frame
 * info. WriteRenderNode copies particles, rectangles and camera values into a node, so the draw
 * needs neither renderer nor emitter, and the node's cleanup callback frees the particle copy.
 * BuildUVRects has to run after a tile count changes.
 */
#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRendererHooks.h"
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace legacyparticlerenderer
{
IMPLEMENT_OBJECT_SERIALIZE(ParticleRenderer, s_LegacyParticleRendererTransfer);

// Half the diagonal of a unit square: the farthest a quad's corner reaches per unit of size.
constexpr float kHalfDiagonal = 0.70710677f;
// Below this squared speed a particle has no stretch tail.
constexpr float kStretchMinSpeedSquared = 1e-5f;

void ListRendererForUpdate(GameObject& gameObject)
{
    if (ParticleRenderer* renderer = gameObject.QueryComponent<ParticleRenderer>())
        renderer->SetInUpdateList(true);
}

// The texture-sheet settings, stored as one record.
struct UVAnimation
{
    int32_t xTile;
    int32_t yTile;
    float cycles;

    static const char* GetTypeString() { return "UVAnimation"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(xTile, "x Tile", kLegacyParticleMetaNotEditable);
        transfer.Transfer(yTile, "y Tile", kLegacyParticleMetaNotEditable);
        transfer.Transfer(cycles, "cycles", kLegacyParticleMetaNotEditable);
    }
};

const AABB kEmptyBox(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
} // namespace legacyparticlerenderer

IMPLEMENT_OBJECT_CLASS(ParticleRenderer, &ParticleRenderer::InitializeParticleRendererClass, nullptr,
                       &ParticleRenderer::CleanupParticleRendererClass)

void ParticleRenderer::InitializeParticleRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &legacyparticlerenderer::s_LegacyParticleRendererTransfer);
    SetLegacyParticleRendererUpdateHook(&legacyparticlerenderer::ListRendererForUpdate);
}

// Undoes the set-up in reverse order: the hook goes first, then the transfer functions.
void ParticleRenderer::CleanupParticleRendererClass()
{
    SetLegacyParticleRendererUpdateHook(nullptr);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

ParticleRenderer::ParticleRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeParticle), m_UVRects(kMemParticles)
{
    // Out of the scene until the emitter beside it has particles.
    SetVisibleInScene(false);
}

ParticleRenderer::~ParticleRenderer() = default;

// One body serves every transfer kind, so the order of the calls and the name strings define the
// stored layout. The rectangles are not stored; AwakeFromLoad rebuilds them.
template<class TransferFunction>
void ParticleRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_StretchParticles, "m_StretchParticles", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_LengthScale, "m_LengthScale", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    // Data of an older version kept only a tile count along x.
    if (!transfer.IsCurrentVersion())
    {
        // m_YTile and m_Cycles keep the values they had: a fresh object that reads a count of 8
        // becomes an 8 by 1 sheet with one cycle.
        transfer.Transfer(m_XTile, "m_AnimatedTextureCount");
        return;
    }
    // The record starts from the members, so a write stores their current values; a read fills the
    // record, which is then copied back.
    legacyparticlerenderer::UVAnimation animation{m_XTile, m_YTile, m_Cycles};
    transfer.Transfer(animation, "UV Animation");
    if (transfer.IsReading())
    {
        m_XTile = animation.xTile;
        m_YTile = animation.yTile;
        m_Cycles = animation.cycles;
    }
}

// The template's body is in this file alone, so each transfer kind used elsewhere needs its
// instantiation here.
template void ParticleRenderer::Transfer(BinaryWriteTransfer&);
template void ParticleRenderer::Transfer(BinaryReadTransfer&);
template void ParticleRenderer::Transfer(ReferenceRemapTransfer&);
template void ParticleRenderer::Transfer(TypeTreeBuildTransfer&);
template void ParticleRenderer::Transfer(SwappedBinaryReadTransfer&);
template void ParticleRenderer::Transfer(ConvertingReadTransfer&);

void ParticleRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    BuildUVRects();
}

void ParticleRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // Written so that NaN falls to the floor too.
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f;
    m_XTile = std::max(m_XTile, 1);
    m_YTile = std::max(m_YTile, 1);
    m_Cycles = m_Cycles > 0.0f ? m_Cycles : 0.0f;
}

void ParticleRenderer::Reset()
{
    Renderer::Reset();
    m_StretchParticles = kParticleQuadFaceCamera;
    m_LengthScale = 2.0f;
    m_VelocityScale = 0.0f;
    m_MaxParticleSize = 0.25f;
    m_XTile = 1;
    m_YTile = 1;
    m_Cycles = 1.0f;
    m_CameraVelocityScale = 0.0f;
}

// Clamps the counts again because the fields are public and may have changed without a
// CheckConsistency pass.
void ParticleRenderer::BuildUVRects()
{
    m_XTile = std::max(m_XTile, 1);
    m_YTile = std::max(m_YTile, 1);
    BuildLegacyUVRects(m_XTile, m_YTile, m_UVRects);
}

ParticleEmitter* ParticleRenderer::GetEmitter() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleEmitter>() : nullptr;
}

// Visibility is decided before the base call, so that call works with the new state. Without an
// emitter the renderer leaves the update list until the hook lists it again.
void ParticleRenderer::SyncSceneMembership()
{
    if (ParticleEmitter* emitter = GetEmitter())
    {
        const bool hasParticles = !emitter->GetParticles().empty();
        SetVisibleInScene(hasParticles);
        if (hasParticles)
            SetDirty();
    }
    else
    {
        SetInUpdateList(false);
    }
    Renderer::SyncSceneMembership();
}

// Only the tails are added, because the incoming box already covers the particles' positions. The
// margin for their size comes afterwards, in RefreshTransformData.
void ParticleRenderer::ExtendBoundsForStretch(const ParticleEmitter& emitter, Vector3f& boundsMin, Vector3f& boundsMax) const
{
    for (const EmittedParticle& particle : emitter.GetParticles())
    {
        const float speedSquared = SqrMagnitude(particle.velocity);
        // The negated test also skips a NaN speed, and it keeps the division below away from zero.
        if (!(speedSquared > legacyparticlerenderer::kStretchMinSpeedSquared))
            continue;
        // Multiplying by the velocity cancels the division by speed, so the tail lies
        // m_LengthScale times the size behind, plus m_VelocityScale times the velocity. With size
        // 0.5, speed 4, length scale 2 and velocity scale 0, length is 0.25 and the tail trails by
        // 1 unit.
        const float length = m_VelocityScale + m_LengthScale * particle.size / std::sqrt(speedSquared);
        const Vector3f tail = particle.position - particle.velocity * length;
        boundsMin = Vector3f(std::min(boundsMin.x, tail.x), std::min(boundsMin.y, tail.y), std::min(boundsMin.z, tail.z));
        boundsMax = Vector3f(std::max(boundsMax.x, tail.x), std::max(boundsMax.y, tail.y), std::max(boundsMax.z, tail.z));
    }
}

void ParticleRenderer::RefreshTransformData()
{
    Transform* transform = GetTransform();
    // The two dirty flags are handled apart: the matrix can be refreshed while the boxes stay as
    // they are.
    if (m_TransformDirty != 0)
    {
        m_RenderData.transformType = transform != nullptr ? transform->GetTransformType() : 0;
        m_RenderData.localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    }
    if (m_BoundsDirty == 0)
        return;
    const ParticleEmitter* emitter = GetEmitter();
    // With nothing to enclose, both boxes collapse to a point at the origin instead of keeping old
    // bounds.
    if (emitter == nullptr || emitter->GetParticles().empty())
    {
        m_RenderData.worldAABB = legacyparticlerenderer::kEmptyBox;
        m_RenderData.localAABB = legacyparticlerenderer::kEmptyBox;
        return;
    }
    const ParticleFrameInfo& info = emitter->GetFrameInfo();
    Vector3f boundsMin = info.boundsMin;
    Vector3f boundsMax = info.boundsMax;
    if (m_StretchParticles == kParticleQuadStretchBehind)
        ExtendBoundsForStretch(*emitter, boundsMin, boundsMax);
    // A quad may be turned to any angle, so its corner distance counts on every axis: a largest
    // size of 2 gives a margin of about 1.41.
    const float grow = info.maxParticleSize * legacyparticlerenderer::kHalfDiagonal;
    const Vector3f margin(grow, grow, grow);
    boundsMin -= margin;
    boundsMax += margin;
    const AABB box((boundsMin + boundsMax) * 0.5f, (boundsMax - boundsMin) * 0.5f);
    // The transform's rotation and position only: its scale never reaches the particles' box.
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity;
    if (transform != nullptr)
        transform->GetPositionAndRotation(position, rotation);
    Matrix4x4f frame;
    // The box is already in the space the particles are simulated in, and the other box is derived
    // from it: world-space particles need the inverse frame to reach local space, local ones the
    // forward frame.
    if (info.useWorldSpace != 0)
    {
        m_RenderData.worldAABB = box;
        m_RenderData.localAABB = TransformAABB(box, frame.SetTRInverse(position, rotation));
    }
    else
    {
        m_RenderData.localAABB = box;
        m_RenderData.worldAABB = TransformAABB(box, frame.SetTR(position, rotation));
    }
}

void ParticleRenderer::FillRenderData(LegacyParticleRenderData& data, const ParticleEmitter& emitter) const
{
    RenderManager* manager = TryGetRenderManager();
    const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    const Transform* transform = emitter.GetGameObject().GetTransform<Transform>();
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity;
    if (transform != nullptr)
        transform->GetPositionAndRotation(position, rotation);
    data.localToWorld.SetTR(position, rotation);
    data.worldSpace = emitter.m_UseWorldSpace ? 1 : 0;
    // These neutral values stand when there is no current camera: identity transforms, no velocity
    // and zero size limits.
    data.worldToCamera = Matrix4x4f::identity;
    data.cameraVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    data.cameraRotation = Quaternionf::identity;
    data.sizeLimitSlope = 0.0f;
    data.sizeLimitBase = 0.0f;
    if (camera != nullptr)
    {
        data.worldToCamera = camera->GetWorldToCameraMatrix();
        const Vector3f& velocity = camera->GetVelocity();
        // Particles simulated in local space have local velocities, so the camera's is turned by
        // the inverse of the emitter's rotation to share their axes.
        data.cameraVelocity = data.worldSpace != 0 ? velocity : RotateVectorByQuat(Conjugate(rotation), velocity);
        if (const Transform* cameraTransform = camera->GetGameObject().GetTransform<Transform>())
            data.cameraRotation = cameraTransform->GetRotation();
        // The size cap is a fraction of the view's width. An orthographic view has one width at
        // all depths, so the cap is constant; in perspective it grows linearly with distance. With
        // a far width of 200, a far plane at 100 and a maximum of 0.25, limit is 50 and the slope
        // is -0.5, which gives 5 at z = -10 in camera space.
        const float limit = camera->GetFarPlaneWorldWidth() * m_MaxParticleSize;
        if (camera->GetOrthographic())
            data.sizeLimitBase = limit;
        else
            data.sizeLimitSlope = -limit / camera->GetFarClipPlane();
    }
    data.cameraVelocityScale = m_CameraVelocityScale;
    data.velocityScale = m_VelocityScale;
    data.lengthScale = m_LengthScale;
    data.quadMode = m_StretchParticles;
    data.frameTotal = LegacyParticleFrameTotal(int32_t(m_UVRects.size()), m_Cycles);
}

int32_t ParticleRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    const ParticleEmitter* emitter = GetEmitter();
    if (emitter == nullptr || emitter->GetParticles().empty())
        return -1;
    const int32_t index = AddAsRenderNode(nodes, request);
    if (index < 0)
        return index;
    RenderNode& node = nodes[index];
    // Cleared before the allocations, so a node abandoned halfway has no callback to run and no
    // data to release.
    node.meshHandle = 0;
    node.rendererData = nullptr;
    node.draw = nullptr;
    node.cleanup = nullptr;
    // The draw reads copies: the emitter's live array changes with the next update.
    const dynamic_array<EmittedParticle>& particles = emitter->GetParticles();
    const size_t particleBytes = particles.size() * sizeof(EmittedParticle);
    const uint32_t rectBytes = uint32_t(m_UVRects.size() * sizeof(ParticleUVRect));
    // The record follows the rectangles' copy in the node pages, whose blocks are not aligned.
    constexpr uintptr_t kRecordAlign = alignof(LegacyParticleRenderData);
    // The node owns this block, which must be freed under the same label: in the failure branch
    // below or in ReleaseParticleNodeData.
    void* copy = VORNA_MALLOC_ALIGNED(kMemTempJobAlloc, particleBytes, 16);
    // One page block holds the record followed by the rectangles; the extra kRecordAlign - 1 bytes
    // leave room to move the start up.
    char* pages = static_cast<char*>(
        AllocateFromNodePages(*request.allocator, uint32_t(sizeof(LegacyParticleRenderData) + kRecordAlign - 1) + rectBytes));
    if (copy == nullptr || pages == nullptr)
    {
        // The node stays, drawing nothing, so that the queue still releases what it holds.
        if (copy != nullptr)
            VORNA_FREE(kMemTempJobAlloc, copy);
        return index;
    }
    std::memcpy(copy, particles.data(), particleBytes);
    // Rounds up to a multiple of the alignment, which is a power of two: for 16, an address ending
    // in 0x08 moves to 0x10, and one ending in 0x10 stays.
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(pages) + kRecordAlign - 1) & ~(kRecordAlign - 1));
    auto* data = new (aligned) LegacyParticleRenderData();
    auto* rects = reinterpret_cast<ParticleUVRect*>(aligned + sizeof(LegacyParticleRenderData));
    FillRenderData(*data, *emitter);
    data->particleCount = int32_t(particles.size());
    data->particles = static_cast<const EmittedParticle*>(copy);
    data->uvRectCount = int32_t(m_UVRects.size());
    data->uvRects = m_UVRects.empty() ? nullptr : rects;
    if (!m_UVRects.empty())
        std::memcpy(rects, m_UVRects.data(), rectBytes);
    node.rendererData = data;
    node.draw = &ParticleRenderer::DrawParticleNode;
    node.cleanup = &ParticleRenderer::ReleaseParticleNodeData;
    return index;
}

// Frees the particle copy alone, since the record and the rectangles lie in the node pages.
// Clearing the pointer keeps a second call from freeing the copy twice.
void ParticleRenderer::ReleaseParticleNodeData(RenderNode* nodes, uint32_t nodeIndex)
{
    auto* data = static_cast<LegacyParticleRenderData*>(nodes[nodeIndex].rendererData);
    if (data == nullptr)
        return;
    if (data->particles != nullptr)
        VORNA_FREE(kMemTempJobAlloc, const_cast<EmittedParticle*>(data->particles));
    data->particles = nullptr;
    data->particleCount = 0;
}
