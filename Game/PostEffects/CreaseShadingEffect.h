// Crease shading: the camera's depth copied at full size and blurred at half size; where a texel
// lies deeper than its blurred neighbourhood the composite darkens it. And the camera information
// component, which only carries its menu entry.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class CreaseShadingEffect : public PostEffectBase
{
    VORNA_CLASS(CreaseShadingEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float intensity;
    int32_t softness;
    float spread;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Shader> depthFetchShader;
    Managed::Ref<VornaEngine::Material> depthFetchMaterial;
    Managed::Ref<VornaEngine::Shader> creaseShader;
    Managed::Ref<VornaEngine::Material> creaseMaterial;
};

class CameraInfoComponent : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CameraInfoComponent, VornaEngine::GameBehaviour)
};
} // namespace PostEffects
