// Tonemapping of a high-dynamic-range image to displayable range: four exposure operators, a user
// curve baked into a 256 × 1 lookup, or two operators that measure the image's average luminance
// through a downsampling pyramid and adapt to it over frames in a 1 × 1 target. Effects after it
// receive low-dynamic-range input.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
class AnimationCurve;
class Texture2D;
}

namespace PostEffects
{
class TonemappingEffect : public PostEffectBase
{
    VORNA_CLASS(TonemappingEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    // Bakes the curve over 256 steps into the lookup; answers the scale from the image's range
    // into the curve's (1 / the last key's time).
    virtual float BakeCurve();
    virtual void OnDisable();
    // Makes the adaptation target when there is none; true when it was made (it holds no value yet).
    virtual bool EnsureAdaptationTexture();
    virtual void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    int32_t tonemapperType;
    int32_t adaptiveTextureSize;
    Managed::Ref<VornaEngine::AnimationCurve> remapCurve;
    Managed::Ref<VornaEngine::Texture2D> curveTexture;
    float exposureAdjustment;
    float middleGrey;
    float whitePoint;
    float adaptionSpeed;
    Managed::Ref<VornaEngine::Shader> tonemapShader;
    Managed::Ref<VornaEngine::Material> tonemapMaterial;
    Managed::Ref<VornaEngine::RenderTexture> adaptationTexture;
    int32_t adaptationFormat;

private:
    void Adapt(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};
} // namespace PostEffects
