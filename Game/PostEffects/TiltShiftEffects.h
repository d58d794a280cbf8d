// Two miniature blurs: one from the camera's depth around a focal plane (optionally blurring the
// foreground too), and one in screen space, sharp inside a horizontal band or a central iris.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace PostEffects
{
class TiltShiftEffect : public PostEffectBase
{
    VORNA_CLASS(TiltShiftEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    Managed::Ref<VornaEngine::Shader> tiltShader;
    Managed::Ref<VornaEngine::Material> tiltMaterial;
    int32_t downsampleDivider;
    int32_t blurIterations;
    bool foregroundBlur;
    int32_t foregroundBlurIterations;
    float blurSpread;
    float focalDistance;
    float focalSmoothness;
    bool visualizeFocus;
    // Worked out every frame from the focal distance.
    float nearLimit;
    float focalDepth;
    float farLimit;
    float focalCurve;
};

class TiltShiftLensBlurEffect : public PostEffectBase
{
    VORNA_CLASS(TiltShiftLensBlurEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    // 0: the band, else the iris.
    int32_t shiftMode;
    int32_t quality;
    float blurArea;
    float maxBlurSize;
    // The source size shifted right by this; 0 draws at full size.
    int32_t downsample;
    Managed::Ref<VornaEngine::Shader> lensShader;
    Managed::Ref<VornaEngine::Material> lensMaterial;
};
} // namespace PostEffects
