// The displacement effects: a twirl and a vortex of the image about a centre within a radius, in
// texture coordinates; the shape of the turn is each one's shader.
#pragma once

#include "Game/ImageEffects/ImageEffectBase.h"

namespace ImageEffects
{
class TwirlEffect : public ImageEffectBase
{
    VORNA_CLASS(TwirlEffect, ImageEffectBase)
public:
    void Construct();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    VornaEngine::Vector2 falloffRadius;
    float twistDegrees;
    VornaEngine::Vector2 centrePoint;
};

class VortexEffect : public ImageEffectBase
{
    VORNA_CLASS(VortexEffect, ImageEffectBase)
public:
    void Construct();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    VornaEngine::Vector2 falloffRadius;
    float twistDegrees;
    VornaEngine::Vector2 centrePoint;
};
} // namespace ImageEffects
