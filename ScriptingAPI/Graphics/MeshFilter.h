// VornaEngine.MeshFilter: the component that hands a mesh to the renderer beside it. `sharedMesh`
// is the referenced asset; `mesh` the filter's own instance (made on first access).
#pragma once

#include "ScriptingAPI/Core/Component.h"

namespace VornaEngine
{
class Mesh;

class MeshFilter : public Component
{
    VORNA_CLASS(MeshFilter, Component)
public:
    Managed::Ref<Mesh> GetSharedMesh();
    // Null clears the mesh.
    void SetSharedMesh(Mesh* mesh);
    Managed::Ref<Mesh> GetMesh();
    void SetMesh(Mesh* mesh);
};
}
