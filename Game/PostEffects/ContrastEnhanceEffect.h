// Contrast enhance by unsharp mask: a quarter-size copy blurred along both axes, and a composite
// that pushes the image away from that copy where they differ by more than the threshold.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class ContrastEnhanceEffect : public PostEffectBase
{
    VORNA_CLASS(ContrastEnhanceEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float intensity;
    float threshold;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Material> compositeMaterial;
    float blurSpread;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Shader> compositeShader;
};
} // namespace PostEffects
