// Vignette and chromatic aberration: the image darkened and, optionally, blurred toward its edges,
// then its colours split sideways (and, in the advanced mode, along the view axis).
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class VignetteEffect : public PostEffectBase
{
    VORNA_CLASS(VignetteEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    // 1: the advanced composite; any other value the simple one.
    int32_t aberrationMode;
    float intensity;
    float chromaticAberration;
    float axialAberration;
    float blur;
    float blurSpread;
    float luminanceDependency;
    float blurDistance;
    Managed::Ref<VornaEngine::Shader> vignetteShader;
    Managed::Ref<VornaEngine::Material> vignetteMaterial;
    Managed::Ref<VornaEngine::Shader> separableBlurShader;
    Managed::Ref<VornaEngine::Material> separableBlurMaterial;
    Managed::Ref<VornaEngine::Shader> aberrationShader;
    Managed::Ref<VornaEngine::Material> aberrationMaterial;
};
} // namespace PostEffects
