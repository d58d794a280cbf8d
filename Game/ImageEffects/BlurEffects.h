// The blurs of the first family: an iterative four-tap blur at a quarter of the screen's size
// with one material every instance shares, and a glow blurred the same way from a tinted
// quarter-size copy and added over the unchanged image.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Material;
class RenderTexture;
class Shader;
}

namespace ImageEffects
{
// Never saved (but shown): the blur's shared material.
constexpr int32_t kSharedBlurMaterialHideFlags = 52;

class BlurEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BlurEffect, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    // Destroys the material all blurs share; the next one to draw makes it again.
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    void SpreadPass(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination, int32_t iteration);
    VornaEngine::Material* GetBlurMaterial();

    int32_t iterationCount;
    float tapSpread;
    Managed::Ref<VornaEngine::Shader> filterShader;
    static inline Managed::Ref<VornaEngine::Material> s_BlurMaterial;

private:
    void Downsample(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};

class GlowEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GlowEffect, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    VornaEngine::Material* GetCompositeMaterial();
    VornaEngine::Material* GetBlurMaterial();
    VornaEngine::Material* GetDownsampleMaterial();

    float glowStrength;
    int32_t blurPassCount;
    float blurTapSpread;
    VornaEngine::Color glowTint;
    Managed::Ref<VornaEngine::Shader> compositeShader;
    Managed::Ref<VornaEngine::Material> compositeMaterial;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Shader> downsampleShader;
    Managed::Ref<VornaEngine::Material> downsampleMaterial;

private:
    void BlurStep(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination, int32_t iteration);
    void Downsample(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    void Composite(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};
} // namespace ImageEffects
