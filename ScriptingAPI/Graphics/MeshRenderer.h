// VornaEngine.MeshRenderer: the renderer that draws its mesh filter's mesh; its members are the
// Renderer's.
#pragma once

#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class MeshRenderer : public Renderer
{
    VORNA_CLASS(MeshRenderer, Renderer)
};
}
