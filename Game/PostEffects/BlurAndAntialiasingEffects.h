// Two small post-effects: a down-sampled separable blur iterated with one material, and a
// full-screen antialiasing filter chosen among seven materials by a mode number.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class OptimizedBlurEffect : public PostEffectBase
{
    VORNA_CLASS(OptimizedBlurEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    // The field keeps the destroyed material, which the next preparation replaces.
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    // Inspector ranges only (0 to 2, 0 to 10, 1 to 4): the values are not clamped.
    int32_t downsample;
    float blurSize;
    int32_t blurIterations;
    int32_t blurType;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
};

class AntialiasingEffect : public PostEffectBase
{
    VORNA_CLASS(AntialiasingEffect, PostEffectBase)
public:
    void Construct();
    // The material of the current mode, null outside 0 to 6.
    VornaEngine::Material* CurrentMaterial();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    int32_t mode;
    bool useSecondPass;
    float offsetScale;
    float blurRadius;
    float edgeLow;
    float edgeHigh;
    float edgeSharpen;
    bool sharpPass;
    // In the order of the filters of modes 5, 6, 4, 2, 3, 0 and 1.
    Managed::Ref<VornaEngine::Shader> mode5Shader;
    Managed::Ref<VornaEngine::Material> mode5Material;
    Managed::Ref<VornaEngine::Shader> mode6Shader;
    Managed::Ref<VornaEngine::Material> mode6Material;
    Managed::Ref<VornaEngine::Shader> mode4Shader;
    Managed::Ref<VornaEngine::Material> mode4Material;
    Managed::Ref<VornaEngine::Shader> mode2Shader;
    Managed::Ref<VornaEngine::Material> mode2Material;
    Managed::Ref<VornaEngine::Shader> mode3Shader;
    Managed::Ref<VornaEngine::Material> mode3Material;
    Managed::Ref<VornaEngine::Shader> mode0Shader;
    Managed::Ref<VornaEngine::Material> mode0Material;
    Managed::Ref<VornaEngine::Shader> mode1Shader;
    Managed::Ref<VornaEngine::Material> mode1Material;

private:
    Managed::Ref<VornaEngine::Material>* MaterialField(int32_t forMode);
};
} // namespace PostEffects
