// A sample behaviour script on a canvas element: in Start it gives the element's canvas renderer
// the quad the content builder stored in the script, the default canvas material with the white
// texture, and the script's colour.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace BmxSamples
{
class CanvasSwatch : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CanvasSwatch, VornaEngine::GameBehaviour)
public:
    void Start();

    Managed::Ref<VornaEngine::Mesh> m_Quad;
    VornaEngine::Color m_Color;
};
}
