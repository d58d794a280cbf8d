// Trails by accumulation: each frame is blended into a full-size history the effect keeps (by
// the hardware's blending, never sampling the texture it draws into) and the history is shown.
#pragma once

#include "Game/ImageEffects/ImageEffectBase.h"

namespace ImageEffects
{
class MotionBlurEffect : public ImageEffectBase
{
    VORNA_CLASS(MotionBlurEffect, ImageEffectBase)
public:
    void Construct();
    void Start();
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float trailAmount;
    bool softenTrail;
    Managed::Ref<VornaEngine::RenderTexture> historyTexture;
};
} // namespace ImageEffects
