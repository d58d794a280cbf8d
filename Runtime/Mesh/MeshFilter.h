// The component that gives its game object a mesh. It pushes its mesh into the object's mesh
// renderer whenever it changes, when it loads and when any component is added, so a renderer
// added later still draws the filter's mesh.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Core/PPtr.h"

class Mesh;

// The renderer's side of the filter's link; the module that builds the mesh renderer installs it.
struct MeshFilterRendererHooks
{
    int32_t (*getSharedMeshID)(Vorna::Component& renderer);
    void (*setSharedMesh)(Vorna::Component& renderer, int32_t meshInstanceID);
};
// Null uninstalls; the filter then only keeps its own reference.
void SetMeshFilterRendererHooks(const MeshFilterRendererHooks* hooks);

class MeshFilter : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(MeshFilter, Vorna::Component, 33)
public:
    static constexpr int32_t kMeshRendererClassID = 23;

    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void InitializeMeshFilterClass();
    static void CleanupMeshFilterClass();

    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshID() const { return m_Mesh.GetInstanceID(); }
    Mesh* GetSharedMesh() const;
    // The filter's own instance of its mesh, made on first use.
    Mesh* GetMesh();
    void SetMesh(Mesh* mesh);
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};
