// The older bloom: a fixed two-step down-sampling, a bright pass that can weigh the source's alpha
// as a mask, a separable blur, horizontal streaks or ghost flares through their own materials,
// and the blend over the full-size image. Kept for older scenes; the menu marks it deprecated.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Texture;
}

namespace PostEffects
{
class LensFlareBloomEffect : public PostEffectBase
{
    VORNA_CLASS(LensFlareBloomEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    virtual void AddOnto(float intensity, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void BlendFlares(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void BrightPass(float threshold, float maskWeight, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void ApplyVignette(float amount, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);

    // Kept for the inspector's presets; the frame never reads it.
    int32_t presetMode;
    int32_t blendMode;
    int32_t hdrMode;
    bool useHdr;
    float blurSpread;
    float alphaMaskWeight;
    float bloomIntensity;
    float bloomThreshold;
    int32_t bloomBlurIterations;
    bool flaresEnabled;
    int32_t streakBlurIterations;
    int32_t flareMode;
    float streakWidth;
    float flareIntensity;
    float flareThreshold;
    VornaEngine::Color flareColorA;
    VornaEngine::Color flareColorB;
    VornaEngine::Color flareColorC;
    VornaEngine::Color flareColorD;
    // Kept for the inspector's presets; the frame never reads it.
    float presetSpread;
    Managed::Ref<VornaEngine::Texture> flareMask;
    Managed::Ref<VornaEngine::Shader> flareShader;
    Managed::Ref<VornaEngine::Material> flareMaterial;
    Managed::Ref<VornaEngine::Shader> vignetteShader;
    Managed::Ref<VornaEngine::Material> vignetteMaterial;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Shader> addShader;
    Managed::Ref<VornaEngine::Material> addMaterial;
    Managed::Ref<VornaEngine::Shader> blendShader;
    Managed::Ref<VornaEngine::Material> blendMaterial;
    Managed::Ref<VornaEngine::Shader> streakShader;
    Managed::Ref<VornaEngine::Material> streakMaterial;
    Managed::Ref<VornaEngine::Shader> brightPassShader;
    Managed::Ref<VornaEngine::Material> brightPassMaterial;

private:
    void Streaks(VornaEngine::RenderTexture* quarter, VornaEngine::RenderTexture* second, VornaEngine::RenderTexture* third, float aspect);
};
} // namespace PostEffects
