// VornaEngine.UI.Outline: four shadows of its graphic, one per diagonal direction of the
// offset, behind the source geometry.
#pragma once

#include "ScriptingAPI/UI/Graphics/Shadow.h"

namespace VornaEngine::UI
{
class Outline : public Shadow
{
    VORNA_CLASS(Outline, Shadow)
public:
    void ModifyMesh(VertexHelper* vertices) override;
    using Shadow::ModifyMesh;
};
}
