// A cheap bloom: what passes the threshold taken once at a quarter (or half) of the image's size,
// blurred a few rounds there and added back over the image.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class BloomOptimizedEffect : public PostEffectBase
{
    VORNA_CLASS(BloomOptimizedEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float threshold;
    float intensity;
    float blurSize;
    // 0: a quarter of the image's size, else a half.
    int32_t resolution;
    int32_t blurIterations;
    // 0: the three-tap blur passes, else the five-tap ones.
    int32_t blurType;
    Managed::Ref<VornaEngine::Shader> bloomShader;
    Managed::Ref<VornaEngine::Material> bloomMaterial;
};
} // namespace PostEffects
