// VornaEngine.SkinnedMeshRenderer: the renderer that draws a mesh deformed by bones and blend
// shapes; `sharedMesh` is the mesh it deforms.
#pragma once

#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class Mesh;

class SkinnedMeshRenderer : public Renderer
{
    VORNA_CLASS(SkinnedMeshRenderer, Renderer)
public:
    Managed::Ref<Mesh> GetSharedMesh();
    // Null clears the mesh.
    void SetSharedMesh(Mesh* mesh);
};
}
