// VornaEngine.UI.PositionAsUV1: stores each vertex's x and y position in its second texture
// coordinates (for shaders that shade by position); it applies also while disabled.
#pragma once

#include "ScriptingAPI/UI/Graphics/MeshEffectBase.h"

namespace VornaEngine::UI
{
class PositionAsUV1 : public MeshEffectBase
{
    VORNA_CLASS(PositionAsUV1, MeshEffectBase)
public:
    void ModifyMesh(VertexHelper* vertices) override;
    using MeshEffectBase::ModifyMesh;
};
}
