// The renderer that draws its game object's mesh (given by the mesh filter) with the renderer's
// materials, optionally with a second mesh's vertex streams drawn after the mesh's own. It keeps
// the resolved meshes and sits in their user lists, so mesh edits reach it as messages; per
// camera it writes a render node whose renderer data is a snapshot of the mesh's shared data.
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/Renderer.h"
#include "Runtime/Camera/Renderers/MeshRenderingSnapshot.h"

class Mesh;
struct RenderNodeQueueChunk;

class MeshRenderer : public Renderer
{
    DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, 23)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    static void InitializeMeshRendererClass();
    static void CleanupMeshRendererClass();

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void RefreshLocalBounds() override;
    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;
    int32_t GetStaticBatchInfo() const override;

    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_MeshID; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    Mesh* GetAdditionalVertexStreams() const;
    void SetAdditionalVertexStreamsObject(Mesh* mesh);
    void UpdateCachedMesh();

    void DidModifyMesh();
    void DidDeleteMesh();

    // The node queue's writers for runs of mesh renderers: the main-thread one uploads pending
    // mesh changes and refreshes transforms; the job one defers every renderer that would need
    // either (or a material not ready) to the main thread.
    static void WriteRenderNodesMainThread(RenderNodeQueueChunk& chunk);
    static void WriteRenderNodesOnJob(RenderNodeQueueChunk& chunk);

private:
    // The mesh fields of a node that already holds the renderer's data and materials.
    void WriteMeshNodeFields(RenderNode& node, PagedLinearAllocator& allocator) const;

    Mesh* m_CachedMesh = nullptr;
    Mesh* m_CachedAdditionalStreams = nullptr;
    ListNode<Object> m_MeshUserNode{this};
    ListNode<Object> m_AdditionalStreamsUserNode{this};
    int32_t m_MeshID = 0;
    PPtr<Mesh> m_AdditionalVertexStreams;
};
