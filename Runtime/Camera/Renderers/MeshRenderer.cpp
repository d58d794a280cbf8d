/*
 * Keeps a renderer tied to the mesh it draws and writes render nodes for it. The mesh arrives as
 * an instance ID through the filter hooks, and UpdateCachedMesh resolves it, joins the mesh's user
 * list and marks the renderer dirty. Mesh messages then set the dirty state again or drop the
 * cached pointers. For a camera, a queue writer or WriteRenderNode first brings mesh uploads up to
 * date, then copies the renderer's data and lets WriteMeshNodeFields attach a snapshot that the
 * draw callbacks read. The job writer changes no renderer state and defers what needs the main
 * thread.
 */
#include "Runtime/Camera/Renderers/MeshRenderer.h"

#include <algorithm>
#include <limits>

#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererTypeCallbacks.h"
#include "Runtime/Camera/Renderers/MeshBatchDrawing.h"
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Memory/PagedLinearAllocator.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace meshrenderer
{
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer, s_MeshRendererTransfer);

// Per-type flags of a mesh renderer's node: always 1, plus 2 when it is not statically batched.
constexpr uint32_t kNodeFlagMesh = 1;
constexpr uint32_t kNodeFlagNotBatched = 2;

// The mesh filter reaches the renderer through this pair of hooks. The cast is unchecked, so the
// component passed in has to be a MeshRenderer.
int32_t GetRendererMeshID(Vorna::Component& renderer)
{
    return static_cast<MeshRenderer&>(renderer).GetSharedMeshID();
}

void SetRendererMesh(Vorna::Component& renderer, int32_t meshInstanceID)
{
    static_cast<MeshRenderer&>(renderer).SetSharedMesh(meshInstanceID);
}

const MeshFilterRendererHooks s_FilterHooks = {&GetRendererMeshID, &SetRendererMesh};
} // namespace meshrenderer

IMPLEMENT_OBJECT_CLASS(MeshRenderer, &MeshRenderer::InitializeMeshRendererClass, nullptr, &MeshRenderer::CleanupMeshRendererClass)

void MeshRenderer::InitializeMeshRendererClass()
{
    RegisterObjectTransferFunctions(kClassID, &meshrenderer::s_MeshRendererTransfer);
    RegisterMessageHandler(kClassID, kOnDidModifyMeshBounds, &MessageThunkNoData<MeshRenderer, &MeshRenderer::DidModifyMesh>,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, kOnDidModifyMesh, &MessageThunkNoData<MeshRenderer, &MeshRenderer::DidModifyMesh>,
                           kMessageParamNone);
    RegisterMessageHandler(kClassID, kOnDidModifyMeshDelete, &MessageThunkNoData<MeshRenderer, &MeshRenderer::DidDeleteMesh>, 43);
    RegisterRendererTypeCallbacks(kRendererTypeMesh, &MeshRenderer::WriteRenderNodesMainThread, &MeshRenderer::WriteRenderNodesOnJob,
                                  nullptr, nullptr);
    SetMeshFilterRendererHooks(&meshrenderer::s_FilterHooks);
    GetCameraServices().writeMeshCommandNode = &WriteMeshSnapshotNode;
}

void MeshRenderer::CleanupMeshRendererClass()
{
    // Undoes the registrations that hold function pointers into this class, so that the filter,
    // the camera services and the node queue find null after shutdown instead of a stale address.
    SetMeshFilterRendererHooks(nullptr);
    GetCameraServices().writeMeshCommandNode = nullptr;
    RegisterRendererTypeCallbacks(kRendererTypeMesh, nullptr, nullptr, nullptr, nullptr);
    RegisterObjectTransferFunctions(kClassID, nullptr);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererTypeMesh) {}

MeshRenderer::~MeshRenderer()
{
    // Repeats the removal done in CleanupBeforeDestroy, because the list nodes are members and a
    // mesh's user list must not keep pointing into a destroyed renderer.
    m_MeshUserNode.RemoveFromList();
    m_AdditionalStreamsUserNode.RemoveFromList();
}

template<class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The main mesh ID is not stored here. It comes in through SetSharedMesh, while the additional
    // streams belong to the renderer and are saved with it.
    transfer.Transfer(m_AdditionalVertexStreams, "m_AdditionalVertexStreams", 1);
}

template void MeshRenderer::Transfer(BinaryWriteTransfer&);
template void MeshRenderer::Transfer(BinaryReadTransfer&);
template void MeshRenderer::Transfer(ReferenceRemapTransfer&);
template void MeshRenderer::Transfer(TypeTreeBuildTransfer&);
template void MeshRenderer::Transfer(SwappedBinaryReadTransfer&);
template void MeshRenderer::Transfer(ConvertingReadTransfer&);

void MeshRenderer::CleanupBeforeDestroy()
{
    m_MeshUserNode.RemoveFromList();
    m_AdditionalStreamsUserNode.RemoveFromList();
    Renderer::CleanupBeforeDestroy();
}

void MeshRenderer::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Renderer::AwakeFromLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::SetSharedMesh(int32_t meshInstanceID)
{
    m_MeshID = meshInstanceID;
    UpdateCachedMesh();
}

Mesh* MeshRenderer::GetAdditionalVertexStreams() const
{
    return m_AdditionalVertexStreams.Get();
}

void MeshRenderer::SetAdditionalVertexStreamsObject(Mesh* mesh)
{
    m_AdditionalVertexStreams.SetInstanceID(mesh != nullptr ? mesh->GetInstanceID() : 0);
    UpdateCachedMesh();
}

// Brings both cached pointers in line with their IDs and moves the user nodes to the new meshes.
// An unchanged pointer costs no dirtying or relinking, so it can be called after any change of ID.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = PPtr<Mesh>(m_MeshID).Get();
    if (mesh != m_CachedMesh)
    {
        // Subset indices refer to sub-meshes of the mesh being replaced. When nothing was cached,
        // as on the first resolve after loading, they are kept, since they then belong to the mesh
        // now arriving.
        if (m_CachedMesh != nullptr)
            ClearSubsetIndices();
        m_CachedMesh = mesh;
        m_TransformDirty = 1;
        SetDirty();
        m_MeshUserNode.RemoveFromList();
        if (mesh != nullptr)
            mesh->AddUser(m_MeshUserNode);
    }
    // A change of additional streams does not mark the renderer dirty here: RefreshLocalBounds
    // takes the bounds from the main mesh alone.
    Mesh* additional = m_AdditionalVertexStreams.Get();
    if (additional != m_CachedAdditionalStreams)
    {
        m_CachedAdditionalStreams = additional;
        m_AdditionalStreamsUserNode.RemoveFromList();
        if (additional != nullptr)
            additional->AddUser(m_AdditionalStreamsUserNode);
    }
}

void MeshRenderer::DidModifyMesh()
{
    m_TransformDirty = 1;
    SetDirty();
}

// The message does not tell which of the two meshes went, so both pointers are dropped. The IDs
// stay, and the next UpdateCachedMesh finds a surviving mesh again and relinks it. Until then no
// node is written.
void MeshRenderer::DidDeleteMesh()
{
    m_CachedMesh = nullptr;
    m_CachedAdditionalStreams = nullptr;
}

// An ordinary renderer takes the whole mesh's box. A statically batched one shares its mesh with
// other renderers, so it joins just the boxes of the sub-meshes its material slots name.
void MeshRenderer::RefreshLocalBounds()
{
    AABB& bounds = m_RenderData.localAABB;
    if (m_CachedMesh == nullptr)
    {
        bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsStaticBatched())
    {
        bounds = m_CachedMesh->GetLocalAABB();
        return;
    }
    // Remapped slots naming sub-meshes the mesh does not have are skipped.
    const uint32_t subMeshCount = m_CachedMesh->GetSubMeshCount();
    // Starting from an inverted box lets the first real box replace both corners without a special
    // case.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f minimum(inf, inf, inf);
    Vector3f maximum(-inf, -inf, -inf);
    bool any = false;
    for (int32_t slot = 0; slot < GetMaterialCount(); ++slot)
    {
        // The unsigned cast folds the negative case into the range test: -1 becomes 4294967295 and
        // is skipped.
        const uint32_t subMesh = uint32_t(GetSubsetIndex(slot));
        if (subMesh >= subMeshCount)
            continue;
        const AABB& box = m_CachedMesh->GetSubMesh(subMesh).localAABB;
        const Vector3f low = box.m_Center - box.m_Extent;
        const Vector3f high = box.m_Center + box.m_Extent;
        minimum = Vector3f(std::min(minimum.x, low.x), std::min(minimum.y, low.y), std::min(minimum.z, low.z));
        maximum = Vector3f(std::max(maximum.x, high.x), std::max(maximum.y, high.y), std::max(maximum.z, high.z));
        any = true;
    }
    // Turns the corners back into centre and extent. Boxes spanning -1 to 1 and 4 to 6 on an axis
    // join to -1 to 6, giving centre 2.5 and extent 3.5. With no valid slot the infinities would
    // remain, hence the empty box.
    bounds = any ? AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

int32_t MeshRenderer::GetStaticBatchInfo() const
{
    return m_CachedMesh != nullptr && IsStaticBatched() ? m_CachedMesh->GetInstanceID() : 0;
}

// Needs a non-null m_CachedMesh, which the callers check first. Uploads must also be done by now,
// because the snapshot retains the mesh's shared data as it stands.
void MeshRenderer::WriteMeshNodeFields(RenderNode& node, PagedLinearAllocator& allocator) const
{
    node.meshHandle = m_CachedMesh->GetMeshHandle();
    node.staticBatchMesh = GetStaticBatchInfo();
    // A batched node gets 1 and any other gets 1 | 2 = 3; a batch mesh ID of 0 is what marks the
    // second case.
    node.perTypeFlags = meshrenderer::kNodeFlagMesh | (node.staticBatchMesh == 0 ? meshrenderer::kNodeFlagNotBatched : 0);
    node.drawWithPreviousPose = nullptr;
    node.drawBatch = &DrawMeshRendererBatch;
    auto* snapshot = static_cast<MeshRenderingSnapshot*>(AllocateFromNodePages(allocator, sizeof(MeshRenderingSnapshot)));
    if (snapshot == nullptr)
    {
        // Out of page memory the node stays in the queue but draws nothing, and with no clean-up
        // callback nothing tries to release a missing snapshot.
        node.rendererData = nullptr;
        node.draw = nullptr;
        node.cleanup = nullptr;
        return;
    }
    snapshot->Init(*m_CachedMesh, m_CachedAdditionalStreams, GetInstanceID(), nullptr, nullptr);
    node.rendererData = snapshot;
    node.draw = &DrawMeshRendererNode;
    node.cleanup = &ReleaseMeshRendererNode;
}

// Returns the index of the node written, or -1 when there is no mesh and no node was taken.
int32_t MeshRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    if (m_CachedMesh == nullptr)
        return -1;
    m_CachedMesh->PrepareMeshForRendering();
    const int32_t index = AddAsRenderNode(nodes, request);
    WriteMeshNodeFields(nodes[index], *request.allocator);
    return index;
}

void MeshRenderer::WriteRenderNodesMainThread(RenderNodeQueueChunk& chunk)
{
    for (; chunk.position < chunk.runEnd; ++chunk.position)
    {
        auto* renderer = static_cast<MeshRenderer*>(chunk.GetWritableRenderer(chunk.position));
        if (renderer == nullptr || renderer->m_CachedMesh == nullptr)
            continue;
        // Uploads come before the snapshot and the transform refresh before CopyRenderData; in
        // another order the node would carry last frame's data.
        renderer->m_CachedMesh->PrepareMeshForRendering();
        if (renderer->m_CachedAdditionalStreams != nullptr)
            renderer->m_CachedAdditionalStreams->PrepareMeshForRendering();
        renderer->RefreshTransformIfDirty();
        RenderNode& node = chunk.nodes[chunk.nextNode];
        renderer->CopyRenderData(node, chunk.GetLODFade(chunk.position));
        renderer->FillNodeLighting(node);
        renderer->FillNodeMaterials(node, chunk.allocator);
        renderer->WriteMeshNodeFields(node, chunk.allocator);
        // Advances just for a finished node, so skipped renderers leave no gap in the chunk's
        // nodes.
        ++chunk.nextNode;
    }
}

void MeshRenderer::WriteRenderNodesOnJob(RenderNodeQueueChunk& chunk)
{
    for (; chunk.position < chunk.runEnd; ++chunk.position)
    {
        auto* renderer = static_cast<MeshRenderer*>(chunk.GetWritableRenderer(chunk.position));
        if (renderer == nullptr || renderer->m_CachedMesh == nullptr)
            continue;
        const Mesh* additional = renderer->m_CachedAdditionalStreams;
        // A probe anchor is resolved through the object registry, which only the main thread reads.
        if (renderer->m_CachedMesh->HasPendingUploads() || (additional != nullptr && additional->HasPendingUploads()) ||
            renderer->m_TransformDirty != 0 || renderer->m_BoundsDirty != 0 || renderer->m_ProbeAnchor != 0)
        {
            // Uploading or refreshing would write to state shared with the main thread, so the
            // position is handed back and the main-thread writer does the work.
            chunk.Defer(chunk.position);
            continue;
        }
        RenderNode& node = chunk.nodes[chunk.nextNode];
        renderer->CopyRenderData(node, chunk.GetLODFade(chunk.position));
        renderer->FillNodeLighting(node);
        if (!renderer->FillNodeMaterialsOnJob(node, chunk.allocator))
        {
            // The half-written slot is reused by the next renderer because nextNode has not moved.
            // Properties already attached to it are released before they can be overwritten.
            node.ReleaseCustomProperties();
            chunk.Defer(chunk.position);
            continue;
        }
        renderer->WriteMeshNodeFields(node, chunk.allocator);
        ++chunk.nextNode;
    }
}
