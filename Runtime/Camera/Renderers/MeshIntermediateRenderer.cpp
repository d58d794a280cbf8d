/*
 * Queues a mesh draw as a renderer taken from a pool and later writes its render node.
 * DrawMeshIntermediate builds and lists the renderer, WriteRenderNode backs a node with a mesh
 * snapshot, and DestroyIntoPool gives the block back. Meanwhile the renderer sits in the mesh's
 * user list, through which it hears of deletion and changed bounds.
 */
#include "Runtime/Camera/Renderers/MeshIntermediateRenderer.h"

#include <new>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/RendererScene/IntermediateRendererList.h"
#include "Runtime/Camera/Renderers/IntermediateRendererPool.h"
#include "Runtime/Camera/Renderers/MeshBatchDrawing.h"
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"
#include "Runtime/Memory/Allocation.h"

namespace meshintermediaterenderer
{
// The node's per-type flags as a mesh renderer's that is not statically batched.
constexpr uint32_t kNodeFlags = 3;
IntermediateRendererPool s_Pool("MeshIntermediateRenderer", sizeof(MeshIntermediateRenderer));
}

MeshIntermediateRenderer::MeshIntermediateRenderer() : m_UserNode(this) {}

MeshIntermediateRenderer::~MeshIntermediateRenderer()
{
    // The block returns to the pool, so a link left in the mesh's user list would point at memory
    // another renderer may reuse.
    m_UserNode.RemoveFromList();
}

// Unlinks first, so a second call moves the renderer from the old mesh's list to the new one. With
// 3 sub-meshes, index 4 falls back to 0, not to 2; a null mesh also gives 0.
void MeshIntermediateRenderer::SetMesh(Mesh* mesh, int32_t subMeshIndex)
{
    m_UserNode.RemoveFromList();
    m_Mesh = mesh;
    if (mesh != nullptr)
        mesh->AddIntermediateUser(m_UserNode);
    const int32_t subMeshCount = mesh != nullptr ? int32_t(mesh->GetSubMeshCount()) : 0;
    m_SubMeshIndex = subMeshIndex >= 0 && subMeshIndex < subMeshCount ? subMeshIndex : 0;
}

int32_t MeshIntermediateRenderer::WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request)
{
    if (m_Mesh == nullptr)
        return -1;
    const int32_t index = AddAsRenderNode(nodes, request);
    RenderNode& node = nodes[index];
    node.perTypeFlags = meshintermediaterenderer::kNodeFlags;
    WriteMeshSnapshotNode(node, *m_Mesh, *request.allocator);
    return index;
}

bool WriteMeshSnapshotNode(RenderNode& node, Mesh& mesh, PagedLinearAllocator& allocator)
{
    mesh.PrepareMeshForRendering();
    node.meshHandle = mesh.GetMeshHandle();
    auto* snapshot = static_cast<MeshRenderingSnapshot*>(AllocateFromNodePages(allocator, sizeof(MeshRenderingSnapshot)));
    // The callbacks are set only once the snapshot exists, so on failure they stay as they were;
    // the mesh handle has already been written by then.
    if (snapshot == nullptr)
        return false;
    snapshot->Init(mesh, nullptr, mesh.GetInstanceID(), nullptr, nullptr);
    node.rendererData = snapshot;
    node.draw = &DrawMeshRendererNode;
    node.drawBatch = &DrawMeshRendererBatch;
    node.cleanup = &ReleaseMeshRendererNode;
    return true;
}

void MeshIntermediateRenderer::OnResourceDeleted()
{
    m_UserNode.RemoveFromList();
    m_Mesh = nullptr;
}

// Runs the destructor by hand because the object was built with placement new in pool memory; the
// renderer must not be touched afterwards.
void MeshIntermediateRenderer::DestroyIntoPool()
{
    this->~MeshIntermediateRenderer();
    meshintermediaterenderer::s_Pool.Deallocate(this);
}

MeshIntermediateRenderer& DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, int32_t materialID, int32_t layer,
                                               uint32_t shadowCastingMode, bool receiveShadows, int32_t subMeshIndex, Camera* camera)
{
    void* block = meshintermediaterenderer::s_Pool.Allocate();
    auto* renderer = new (block) MeshIntermediateRenderer();
    renderer->SetMesh(mesh, subMeshIndex);
    const AABB bounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    renderer->Initialize(matrix, bounds, materialID, layer, shadowCastingMode, receiveShadows);
    (camera != nullptr ? camera->GetIntermediateRenderers() : GetSceneIntermediateRenderers()).Add(*renderer);
    return *renderer;
}
