/*
 * Connects a particle system to the renderer framework: it stores the drawing settings, keeps
 * usable meshes ready and passes bounds and visibility between the two. Class set-up installs a
 * table of hooks through which particle code reaches renderers, and clean-up removes it. Mesh
 * references are the stored state; UpdateCachedMeshes derives from them a packed pointer list,
 * converted strip indices and the largest extent, and must run after a reference changes. Bounds
 * arrive from outside as a world-space box and are taken into local space on refresh. GetSettings
 * hands out a copy for the geometry job.
 */
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/Renderer/ParticleShapeRenderers.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/TriangleStrip.h"

namespace particlerenderer
{
IMPLEMENT_OBJECT_SERIALIZE(ParticleSystemRenderer, s_ParticleRendererTransfer);

// The hooks cast without a class check, so callers must pass a ParticleSystemRenderer.
void SetRendererBounds(Vorna::Component& renderer, const Vector3f& center, const Vector3f& extents)
{
    static_cast<ParticleSystemRenderer&>(renderer).SetBounds(center, extents);
}

void WaitForGpuFence(uint32_t fence)
{
    // With no device there is nothing to wait for, and the call returns at once.
    if (GfxDevice* device = CurrentGfxDeviceUnchecked())
        device->WaitOnCPUFence(fence);
}

bool DrawsStretched(const Vorna::Component& renderer)
{
    return static_cast<const ParticleSystemRenderer&>(renderer).GetRenderMode() == kParticleRenderStretched;
}

bool IsInRendererScene(const Vorna::Component& renderer)
{
    return static_cast<const ParticleSystemRenderer&>(renderer).IsInScene();
}

// The entries are matched by position, so their order must follow the members of
// ParticleRendererHooks.
const ParticleRendererHooks s_Hooks = {&SetRendererBounds,
                                       &WaitForGpuFence,
                                       &DrawsStretched,
                                       &IsInRendererScene,
                                       &particleshaperenderers::RendererMesh,
                                       &particleshaperenderers::RendererTransform,
                                       &particleshaperenderers::MaterialColor,
                                       &particleshaperenderers::SkinnedVertices};
} // namespace particlerenderer

IMPLEMENT_OBJECT_CLASS(ParticleSystemRenderer, &ParticleSystemRenderer::InitializeParticleRendererClass, nullptr,
                       &ParticleSystemRenderer::CleanupParticleRendererClass)

void ParticleSystemRenderer::InitializeParticleRendererClass()
{
    // The transfer functions, the mesh-deletion handler, the hooks and the visibility callback are
    // all set up here; CleanupParticleRendererClass must withdraw what would otherwise still be
    // called.
    RegisterObjectTransferFunctions(kClassID, &particlerenderer::s_ParticleRendererTransfer);
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete,
                           &MessageThunk<ParticleSystemRenderer, &ParticleSystemRenderer::OnMeshDeleted>, 43);
    SetParticleRendererHooks(&particlerenderer::s_Hooks);
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeParticleSystem].Register(&ParticleSystemRenderer::PrepareVisible);
}

void ParticleSystemRenderer::SendBecameVisible()
{
    // The base class is told first; the particle system is then unculled if the game object has
    // one. Without either, only the base call happens.
    Renderer::SendBecameVisible();
    if (GameObject* gameObject = GetGameObjectPtr())
        if (ParticleSystem* system = gameObject->QueryComponent<ParticleSystem>())
            system->Uncull();
}

void ParticleSystemRenderer::SendBecameInvisible()
{
    Renderer::SendBecameInvisible();
    if (GameObject* gameObject = GetGameObjectPtr())
        if (ParticleSystem* system = gameObject->QueryComponent<ParticleSystem>())
            system->CullIfInvisible();
}

void ParticleSystemRenderer::CleanupParticleRendererClass()
{
    // The callback goes first, then the hooks and the transfer functions, the reverse of the order
    // in which they were set up.
    GetEngineCallbackRegistry().rendererTypeVisible[kRendererTypeParticleSystem].Unregister(&ParticleSystemRenderer::PrepareVisible);
    SetParticleRendererHooks(nullptr);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererTypeParticleSystem),
      m_ConvertedIndices{dynamic_array<uint16_t>(label), dynamic_array<uint16_t>(label), dynamic_array<uint16_t>(label),
                         dynamic_array<uint16_t>(label)}
{
    // Particles cast and receive no shadows and use no reflection probes by default.
    uint32_t flags = m_RenderData.GetFlags();
    // Clearing the whole fields selects their zero values and leaves the flags set by the base
    // constructor alone.
    flags &= ~uint32_t(kRendererShadowCastingMask | kRendererReceiveShadows | kRendererReflectionProbeUsageMask);
    m_RenderData.SetFlags(flags);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    // The nodes are members linked into lists owned by meshes, so they must leave those lists
    // before this object's memory goes.
    for (ListNode<Object>& node : m_MeshUserNodes)
        node.RemoveFromList();
}

template<class TransferFunction>
void ParticleSystemRenderer::Transfer(TransferFunction& transfer)
{
    // Binary transfers depend on the order of these calls, base class first, so reordering them
    // changes the stored layout. The names serve transfers that match fields by name; slot 0 is
    // stored as m_Mesh, without a digit.
    Super::Transfer(transfer);
    transfer.Transfer(m_RenderMode, "m_RenderMode");
    transfer.Transfer(m_SortMode, "m_SortMode");
    transfer.Transfer(m_MinParticleSize, "m_MinParticleSize");
    transfer.Transfer(m_MaxParticleSize, "m_MaxParticleSize");
    transfer.Transfer(m_CameraVelocityScale, "m_CameraVelocityScale");
    transfer.Transfer(m_VelocityScale, "m_VelocityScale");
    transfer.Transfer(m_LengthScale, "m_LengthScale");
    transfer.Transfer(m_SortingFudge, "m_SortingFudge");
    transfer.Transfer(m_NormalDirection, "m_NormalDirection");
    transfer.Transfer(m_RenderAlignment, "m_RenderAlignment");
    transfer.Transfer(m_Pivot, "m_Pivot", kPivotMetaFlag);
    transfer.Transfer(m_Meshes[0], "m_Mesh");
    transfer.Transfer(m_Meshes[1], "m_Mesh1");
    transfer.Transfer(m_Meshes[2], "m_Mesh2");
    transfer.Transfer(m_Meshes[3], "m_Mesh3");
}

// The template body lives in this source file, so a transfer type used elsewhere needs its
// instantiation here or linking fails.
template void ParticleSystemRenderer::Transfer(BinaryWriteTransfer&);
template void ParticleSystemRenderer::Transfer(BinaryReadTransfer&);
template void ParticleSystemRenderer::Transfer(ReferenceRemapTransfer&);
template void ParticleSystemRenderer::Transfer(TypeTreeBuildTransfer&);
template void ParticleSystemRenderer::Transfer(SwappedBinaryReadTransfer&);
template void ParticleSystemRenderer::Transfer(ConvertingReadTransfer&);

void ParticleSystemRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    // The cached pointers and converted indices are not transferred, so they are rebuilt from the
    // loaded references.
    UpdateCachedMeshes();
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    // The minimum is fixed first because the maximum is then raised to it: -0.2 and -1 become 0
    // and 0, while 0.8 and 0.5 become 0.8 and 0.8.
    m_MinParticleSize = std::max(m_MinParticleSize, 0.0f);
    m_MaxParticleSize = std::max(m_MaxParticleSize, m_MinParticleSize);
    m_NormalDirection = std::clamp(m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::SmartReset()
{
    Renderer::SmartReset();
    // These defaults equal the initial values in ParticleRendererSettings; change both together.
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = 0;
    m_MinParticleSize = 0.0f;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_RenderAlignment = kParticleAlignView;
    m_Pivot = Vector3f(0.0f, 0.0f, 0.0f);
    for (PPtr<Mesh>& mesh : m_Meshes)
        mesh = PPtr<Mesh>();
    m_LargestMeshExtent = 0.0f;
    m_BoundsCenter = Vector3f(0.0f, 0.0f, 0.0f);
    m_BoundsExtents = Vector3f(0.0f, 0.0f, 0.0f);
}

void ParticleSystemRenderer::CleanupBeforeDestroy()
{
    // Unlinks from the meshes before the base class tears down, so that a mesh deleted later does
    // not message this renderer.
    for (ListNode<Object>& node : m_MeshUserNodes)
        node.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

ParticleSystem* ParticleSystemRenderer::GetParticleSystem() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

void ParticleSystemRenderer::SetBounds(const Vector3f& center, const Vector3f& extents)
{
    // The box is in world space. Marking the transform dirty makes the next refresh copy it into
    // the render data, and an inactive renderer stays out of the update list.
    m_BoundsCenter = center;
    m_BoundsExtents = extents;
    SetTransformDirty();
    SetDirty();
    SetInUpdateList(IsActive());
}

void ParticleSystemRenderer::RefreshLocalBounds()
{
    // The stored world box taken into the renderer transform's space through its eight corners.
    const Matrix4x4f worldToLocal = GetWorldToLocalMatrix();
    // The result encloses the transformed corners, so under rotation it can be larger than the
    // particles need.
    m_RenderData.localAABB = TransformAABB(GetWorldAABB(), worldToLocal);
}

void ParticleSystemRenderer::RefreshTransformData()
{
    Renderer::RefreshTransformData();
    // Runs after the base refresh so that the particle bounds replace whatever world box that
    // left.
    m_RenderData.worldAABB = GetWorldAABB();
}

void ParticleSystemRenderer::SyncSceneMembership()
{
    // Only a renderer beside a particle system has something to draw.
    const bool hasSystem = GetParticleSystem() != nullptr;
    // The content flag is set before the base class syncs, so that its decision uses the current
    // state. Without a system the renderer also leaves the update list.
    SetHasContent(hasSystem);
    if (hasSystem)
        SetDirty();
    else
        SetInUpdateList(false);
    Renderer::SyncSceneMembership();
}

void ParticleSystemRenderer::SetMesh(int32_t index, int32_t meshInstanceID)
{
    // An index outside the slots is ignored and leaves the cache as it was.
    if (index < 0 || index >= kMaxMeshes)
        return;
    m_Meshes[index].SetInstanceID(meshInstanceID);
    UpdateCachedMeshes();
}

// Packs usable meshes to the front: slots {A, none, B, none} give {A, B, null, null}. Here j walks
// the references and n counts the meshes kept, and the converted indices and user links follow n,
// not j.
void ParticleSystemRenderer::UpdateCachedMeshes()
{
    m_LargestMeshExtent = 0.0f;
    std::fill(std::begin(m_CachedMeshes), std::end(m_CachedMeshes), nullptr);
    int32_t n = 0;
    for (int32_t j = 0; j < kMaxMeshes; ++j)
    {
        Mesh* mesh = m_Meshes[j].Get();
        // Only meshes with exactly one submesh are kept; a skipped slot does not advance n.
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
        {
            m_MeshUserNodes[j].RemoveFromList();
            m_ConvertedIndices[j].clear();
            continue;
        }
        const SubMesh& subMesh = mesh->GetSubMesh(0);
        dynamic_array<uint16_t>& converted = m_ConvertedIndices[n];
        converted.clear();
        // Strips are expanded to plain triangle lists here. For other topologies the converted
        // array stays empty.
        if (subMesh.topology == kPrimitiveTriangleStrip)
        {
            const uint16_t* strip = mesh->GetSubMeshIndexData(0);
            // The count must come from the same strip and length as the conversion, which fills
            // this uninitialized memory.
            converted.resize_uninitialized(3 * CountTrianglesInStrip(strip, subMesh.indexCount));
            StripToTriangleList(strip, subMesh.indexCount, converted.data());
        }
        m_CachedMeshes[n] = mesh;
        // One user link per cached mesh, so that its deletion reaches this renderer; n never
        // passes j, so slot j's link is free once the mesh moved up.
        if (j != n)
            m_MeshUserNodes[j].RemoveFromList();
        mesh->AddUser(m_MeshUserNodes[n]);
        const Vector3f& extent = mesh->GetLocalAABB().m_Extent;
        // The length of the extent vector bounds the mesh in any rotation about its box centre: an
        // extent of (1, 2, 2) gives 3.
        m_LargestMeshExtent = std::max(m_LargestMeshExtent, Magnitude(extent));
        ++n;
    }
}

void ParticleSystemRenderer::OnMeshDeleted(MessageData& data)
{
    const Mesh* deleted = static_cast<const Mesh*>(data.data.pointer);
    for (int32_t i = 0; i < kMaxMeshes; ++i)
    {
        // A message without a mesh pointer drops all cached meshes. Entries are cleared in place,
        // so nulls can then stand before valid pointers, and m_LargestMeshExtent keeps its value
        // until the next rebuild.
        if (m_CachedMeshes[i] != nullptr && (deleted == nullptr || m_CachedMeshes[i] == deleted))
        {
            m_CachedMeshes[i] = nullptr;
            m_MeshUserNodes[i].RemoveFromList();
        }
    }
}

// The values are a snapshot, so later changes to the renderer do not reach a copy already taken.
// The mesh pointers are copied raw and add no reference here.
ParticleRendererSettings ParticleSystemRenderer::GetSettings() const
{
    ParticleRendererSettings settings;
    settings.renderMode = m_RenderMode;
    settings.sortMode = m_SortMode;
    settings.minParticleSize = m_MinParticleSize;
    settings.maxParticleSize = m_MaxParticleSize;
    settings.cameraVelocityScale = m_CameraVelocityScale;
    settings.velocityScale = m_VelocityScale;
    settings.lengthScale = m_LengthScale;
    settings.sortingFudge = m_SortingFudge;
    settings.normalDirection = m_NormalDirection;
    settings.renderAlignment = m_RenderAlignment;
    settings.pivot = m_Pivot;
    settings.largestMeshExtent = m_LargestMeshExtent;
    // Copies all slots, including null ones, so the gaps left by deleted meshes carry over.
    std::copy(std::begin(m_CachedMeshes), std::end(m_CachedMeshes), settings.meshes);
    return settings;
}
