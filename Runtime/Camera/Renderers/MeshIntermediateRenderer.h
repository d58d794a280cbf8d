// The intermediate renderer of one sub-mesh of a mesh (Graphics.DrawMesh): it writes a node like
// a mesh renderer's, and forgets the mesh when the mesh is deleted (then it writes no node).
#pragma once

#include <cstdint>

#include "Runtime/Camera/Cameras/RendererScene/IntermediateRenderer.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Mesh/Mesh.h"

class Camera;

class MeshIntermediateRenderer final : public IntermediateRenderer, private MeshIntermediateUser
{
public:
    MeshIntermediateRenderer();
    ~MeshIntermediateRenderer() override;

    // Links into the mesh's users; an index outside [0, sub-mesh count) becomes 0.
    void SetMesh(Mesh* mesh, int32_t subMeshIndex);

    int32_t WriteRenderNode(RenderNode* nodes, const RenderNodeWriteRequest& request) override;
    int32_t GetSubsetIndex(int32_t) const override { return m_SubMeshIndex; }
    Mesh* GetMesh() const override { return m_Mesh; }
    void OnResourceDeleted() override;
    void DestroyIntoPool() override;

private:
    void OnMeshDeleted() override { OnResourceDeleted(); }
    void OnMeshBoundsChanged() override { OnResourceModified(); }

    ListNode<MeshIntermediateUser> m_UserNode;
    Mesh* m_Mesh = nullptr;
    int32_t m_SubMeshIndex = 0;
};

// A renderer of the mesh (or none) drawn this frame with the material, in the camera's list when
// a camera is given, else in the scene's for every camera.
MeshIntermediateRenderer& DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh, int32_t materialID, int32_t layer,
                                               uint32_t shadowCastingMode, bool receiveShadows, int32_t subMeshIndex, Camera* camera);
// The mesh half of a mesh node: the mesh prepared for rendering, its node key, a rendering
// snapshot on the node pages and the mesh draw and clean-up callbacks; false without room for
// the snapshot.
bool WriteMeshSnapshotNode(RenderNode& node, Mesh& mesh, PagedLinearAllocator& allocator);
