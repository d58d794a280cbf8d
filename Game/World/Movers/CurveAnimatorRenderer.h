// CurveAnimatorRenderer: the curve animator's image as the renderer on the same object draws it
// (a world-space panel such as a course banner): the renderer's shared material, which each
// animated renderer has to itself, its colour property and its main texture.
#pragma once

#include "Game/World/Movers/CurveAnimatorImage.h"

class CurveAnimatorRenderer : public CurveAnimatorImage
{
    VORNA_CLASS(CurveAnimatorRenderer, CurveAnimatorImage)
public:
    // Null (with the engine's report) when the object has no renderer.
    Managed::Ref<VornaEngine::Material> GetMaterial() override;
    void SetColor(const VornaEngine::Color& color) override;
    void SetTexture(VornaEngine::Texture* texture) override;
};
