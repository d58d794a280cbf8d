// Filmic grain: a tiling noise texture laid over the image as a grid of 64-pixel tiles, each at a
// random whole-texel offset, strongest in the tones its black, mid and white strengths say;
// optionally drawn at a lower resolution to soften it, and through a second material on devices
// with compute shaders.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Texture2D;
}

namespace PostEffects
{
class NoiseAndGrainEffect : public PostEffectBase
{
    VORNA_CLASS(NoiseAndGrainEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    // The grid of tiles over dest: each tile's noise at a random texel (two draws, u first).
    static void DrawNoiseGrid(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* dest, VornaEngine::Material* material,
                              VornaEngine::Texture2D* noise, int32_t pass);

    // The tile's edge in pixels of the source.
    static float tileSize;

    float intensityMultiplier;
    float generalIntensity;
    float blackIntensity;
    float whiteIntensity;
    float midGrey;
    bool computeGrain;
    float softness;
    bool monochrome;
    VornaEngine::Vector3 channelIntensities;
    VornaEngine::Vector3 channelTiling;
    float monochromeTiling;
    int32_t noiseFilterMode;
    Managed::Ref<VornaEngine::Texture2D> noiseTexture;
    Managed::Ref<VornaEngine::Shader> noiseShader;
    Managed::Ref<VornaEngine::Material> noiseMaterial;
    Managed::Ref<VornaEngine::Shader> computeNoiseShader;
    Managed::Ref<VornaEngine::Material> computeNoiseMaterial;

private:
    void SetToneParameters(VornaEngine::Material* material, const VornaEngine::Vector3& perChannel);
    void DrawGrain(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination, VornaEngine::Material* material, int32_t gridPass,
                   int32_t softGridPass, int32_t compositePass);
};
} // namespace PostEffects
