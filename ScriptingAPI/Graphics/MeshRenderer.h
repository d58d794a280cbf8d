// VornaEngine.MeshRenderer: the renderer that draws its mesh filter's mesh; beyond the
// Renderer's members it takes a second mesh whose channels override the mesh's per vertex.
#pragma once

#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class Mesh;

class MeshRenderer : public Renderer
{
    VORNA_CLASS(MeshRenderer, Renderer)
public:
    Managed::Ref<Mesh> GetAdditionalVertexStreams();
    // Null clears the extra streams.
    void SetAdditionalVertexStreams(Mesh* mesh);
};
}
