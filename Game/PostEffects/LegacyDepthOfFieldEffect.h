// The older depth of field: a circle of confusion per pixel from the depth texture, separable and
// hexagonal blurs of down-sampled copies, an optional separate foreground blur, optional bokeh
// sprites (one quad per low-resolution texel from the cached grid meshes) and the composite. The
// focus follows a target, a distance or explicit curve values.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
// Texture and Transform are only named as arguments of Managed::Ref here, so a declaration is
// enough; code that calls into them has to include their own headers.
class Texture;
class Transform;
}

namespace PostEffects
{
// The blur, downsample, bokeh and texture stages are virtual, so a derived effect can replace a
// single one, while OnRenderImage is not declared virtual here. The plain number and bool fields
// have no initialisers, so they must be given values before a frame reads them.
class LegacyDepthOfFieldEffect : public PostEffectBase
{
    VORNA_CLASS(LegacyDepthOfFieldEffect, PostEffectBase)
public:
    // Both statics are mutable and shared, so changing one changes it for every instance at once.
    static inline int32_t s_SmoothDownsamplePass = 6;
    static inline float s_BokehExtraBlur = 2.0f;

    void Construct();
    virtual void CreateMaterials();
    bool PrepareResources() override;
    void OnDisable();
    void OnEnable() override;
    virtual float FocalDistance01(float worldDistance);
    virtual int32_t GetDivider();
    // The divider comes in as an argument, so it must be known before the low divider can be
    // worked out; AllocateTextures then takes both.
    virtual int32_t GetLowDivider(int32_t divider);
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    virtual void Blur(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to, int32_t iterations, int32_t pass, float spread);
    virtual void BlurForeground(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to, int32_t iterations, int32_t pass, float spread);
    // Unlike Blur, this takes no iteration count and has the caller supply an extra texture.
    virtual void BlurHex(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to, int32_t pass, float spread, VornaEngine::RenderTexture* temp);
    virtual void Downsample(VornaEngine::RenderTexture* from, VornaEngine::RenderTexture* to);
    virtual void AddBokeh(VornaEngine::RenderTexture* bokehInfo, VornaEngine::RenderTexture* temp, VornaEngine::RenderTexture* target);
    virtual void ReleaseTextures();
    virtual void AllocateTextures(bool blurForeground, VornaEngine::RenderTexture* source, int32_t divider, int32_t lowDivider);

    int32_t quality;
    int32_t resolution;
    bool simpleMode;
    float focalPoint;
    float smoothness;
    float focalZDistance;
    float focalZStartCurve;
    float focalZEndCurve;
    float focalStartCurve;
    float focalEndCurve;
    float focalDistance01;
    Managed::Ref<VornaEngine::Transform> focusTarget;
    float focalSize;
    int32_t blurriness;
    float maxBlurSpread;
    float foregroundBlurExtrude;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Shader> dofShader;
    Managed::Ref<VornaEngine::Material> dofMaterial;
    bool visualize;
    int32_t bokehDestination;
    float widthOverHeight;
    float oneOverBaseSize;
    bool bokeh;
    bool bokehSupported;
    Managed::Ref<VornaEngine::Shader> bokehShader;
    Managed::Ref<VornaEngine::Texture> bokehTexture;
    float bokehScale;
    float bokehIntensity;
    float bokehThresholdContrast;
    float bokehThresholdLuminance;
    int32_t bokehDownsample;
    Managed::Ref<VornaEngine::Material> bokehMaterial;
    // These targets are fields, so the stages can reach them between calls; AllocateTextures and
    // ReleaseTextures neither take nor return them.
    Managed::Ref<VornaEngine::RenderTexture> foregroundTexture;
    Managed::Ref<VornaEngine::RenderTexture> mediumTexture;
    Managed::Ref<VornaEngine::RenderTexture> defocusTexture;
    Managed::Ref<VornaEngine::RenderTexture> lowTexture;
    Managed::Ref<VornaEngine::RenderTexture> bokehTarget;
    Managed::Ref<VornaEngine::RenderTexture> bokehSource;

private:
    // Private and not virtual, so an override of a blur stage in a derived class cannot call it.
    void SetOffsets(float x, float y);
};
} // namespace PostEffects
