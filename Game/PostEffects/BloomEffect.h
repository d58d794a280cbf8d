// Bloom: the image's bright parts taken at a quarter of its size, blurred in separable passes,
// optionally given ghost flares, streaks or both, and blended over the full-size image, in half
// floats when the frame is HDR.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Texture;
}

namespace PostEffects
{
// The passes of the bloom's materials: its blend (down-samples, masks, adds) and its blur.
namespace bloomeffect
{
constexpr int32_t kDownsamplePass = 2;
constexpr int32_t kQuarterDownsamplePass = 6;
constexpr int32_t kMaskPass = 3;
constexpr int32_t kMaskOnlyPass = 7;
constexpr int32_t kAddScaledPass = 9;
constexpr int32_t kAddPass = 10;
constexpr int32_t kStreakPass = 1;
constexpr int32_t kStreakThresholdPass = 2;
constexpr int32_t kStreakSpreadPass = 3;
constexpr int32_t kBlurPass = 4;
} // namespace bloomeffect

class BloomEffect : public PostEffectBase
{
    VORNA_CLASS(BloomEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    virtual void AddOnto(float intensity, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void BlendFlares(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void BrightPassValue(float threshold, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void BrightPassColor(const VornaEngine::Color& thresholdColor, VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void ApplyFlareMask(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);

    // Kept for the inspector's presets; the frame never reads it.
    int32_t presetMode;
    int32_t blendMode;
    int32_t hdrMode;
    bool useHdr;
    float blurSpread;
    int32_t quality;
    float bloomIntensity;
    float bloomThreshold;
    VornaEngine::Color bloomThresholdColor;
    int32_t bloomBlurIterations;
    int32_t streakBlurIterations;
    float flareRotation;
    int32_t flareMode;
    float streakWidth;
    float flareIntensity;
    float flareThreshold;
    float flareSaturation;
    VornaEngine::Color flareColorA;
    VornaEngine::Color flareColorB;
    VornaEngine::Color flareColorC;
    VornaEngine::Color flareColorD;
    // Kept for the inspector's presets; the frame never reads it.
    float presetSpread;
    Managed::Ref<VornaEngine::Texture> flareMask;
    Managed::Ref<VornaEngine::Shader> flareShader;
    Managed::Ref<VornaEngine::Material> flareMaterial;
    Managed::Ref<VornaEngine::Shader> blendShader;
    Managed::Ref<VornaEngine::Material> blendMaterial;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Shader> brightPassShader;
    Managed::Ref<VornaEngine::Material> brightPassMaterial;

private:
    void Streaks(VornaEngine::RenderTexture* quarter, VornaEngine::RenderTexture* second, VornaEngine::RenderTexture* flares, float aspect);
};
} // namespace PostEffects
