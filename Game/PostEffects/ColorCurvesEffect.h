// Colour correction by curves: per-channel tone curves baked into 256-wide tables that the shader
// reads per texel, a saturation control, an optional second set of curves weighed in by a curve
// over the camera's depth, and an optional swap of one colour for another.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class AnimationCurve;
class Texture2D;
}

namespace PostEffects
{
class ColorCurvesEffect : public PostEffectBase
{
    VORNA_CLASS(ColorCurvesEffect, PostEffectBase)
public:
    void Construct();
    void Start() override;
    // Nothing to do: kept for scripts that call it.
    void Refresh();
    bool PrepareResources() override;
    void BakeCurves();
    void UpdateTextures();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    Managed::Ref<VornaEngine::AnimationCurve> redCurve;
    Managed::Ref<VornaEngine::AnimationCurve> greenCurve;
    Managed::Ref<VornaEngine::AnimationCurve> blueCurve;
    bool useDepthCorrection;
    Managed::Ref<VornaEngine::AnimationCurve> depthCurve;
    Managed::Ref<VornaEngine::AnimationCurve> depthRedCurve;
    Managed::Ref<VornaEngine::AnimationCurve> depthGreenCurve;
    Managed::Ref<VornaEngine::AnimationCurve> depthBlueCurve;
    Managed::Ref<VornaEngine::Material> curvesMaterial;
    Managed::Ref<VornaEngine::Material> depthCurvesMaterial;
    Managed::Ref<VornaEngine::Material> selectiveMaterial;
    Managed::Ref<VornaEngine::Texture2D> rgbCurveTexture;
    Managed::Ref<VornaEngine::Texture2D> depthRgbCurveTexture;
    Managed::Ref<VornaEngine::Texture2D> depthCurveTexture;
    float saturation;
    bool selectiveCorrection;
    VornaEngine::Color selectiveFromColor;
    VornaEngine::Color selectiveToColor;
    int32_t mode;
    bool texturesNeedUpdate;
    Managed::Ref<VornaEngine::Shader> depthCurvesShader;
    Managed::Ref<VornaEngine::Shader> curvesShader;
    Managed::Ref<VornaEngine::Shader> selectiveShader;
    bool bakeOnNextFrame;
};
} // namespace PostEffects
