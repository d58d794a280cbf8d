// Two one-pass effects: a texture laid over the whole image in one of several blend modes (the
// mode is the shader's pass), and a fisheye bend whose horizontal strength follows the aspect.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
class Texture2D;
}

namespace PostEffects
{
class ScreenOverlayEffect : public PostEffectBase
{
    VORNA_CLASS(ScreenOverlayEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    int32_t blendMode;
    float intensity;
    Managed::Ref<VornaEngine::Texture2D> overlayTexture;
    Managed::Ref<VornaEngine::Shader> overlayShader;
    Managed::Ref<VornaEngine::Material> overlayMaterial;
};

// The strengths are scaled by this into the shader's units.
constexpr float kFisheyeStrengthScale = 0.15625f;

class FisheyeEffect : public PostEffectBase
{
    VORNA_CLASS(FisheyeEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float strengthX;
    float strengthY;
    Managed::Ref<VornaEngine::Shader> fisheyeShader;
    Managed::Ref<VornaEngine::Material> fisheyeMaterial;
};
} // namespace PostEffects
