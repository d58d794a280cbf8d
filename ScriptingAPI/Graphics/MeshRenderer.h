// VornaEngine.MeshRenderer: renders the mesh of the object's mesh filter with its materials; its
// materials, sorting layer and order are the renderer's.
#pragma once

#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class MeshRenderer : public Renderer
{
    VORNA_CLASS(MeshRenderer, Renderer)
};
}
