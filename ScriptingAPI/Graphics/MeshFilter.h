// VornaEngine.MeshFilter: hands its mesh to the object's mesh renderer. `mesh` gives the filter's
// own copy of its shared mesh (made on first access); `sharedMesh` the mesh it refers to.
#pragma once

#include "ScriptingAPI/Core/Component.h"

namespace VornaEngine
{
class Mesh;

class MeshFilter : public Component
{
    VORNA_CLASS(MeshFilter, Component)
public:
    Managed::Ref<Mesh> GetMesh();
    void SetMesh(Mesh* mesh);
    Managed::Ref<Mesh> GetSharedMesh();
    void SetSharedMesh(Mesh* mesh);
};
}
