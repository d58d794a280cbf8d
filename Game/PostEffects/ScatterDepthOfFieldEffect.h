// The newer depth of field: a circle of confusion in the image's alpha from the depth texture and
// an aperture model, then either a disc blur, or, where compute exists, scattered bokeh: a bokeh
// material appends one point per bright out-of-focus texel to a GPU buffer and the points are
// drawn as sprites by one indirect draw whose count the GPU copies from that buffer.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
class ComputeBuffer;
class Texture;
class Transform;
}

namespace PostEffects
{
class ScatterDepthOfFieldEffect : public PostEffectBase
{
    VORNA_CLASS(ScatterDepthOfFieldEffect, PostEffectBase)
public:
    static constexpr int32_t kMaxPoints = 90000;
    static constexpr int32_t kPointStride = 28;

    void Construct();
    bool PrepareResources() override;
    void OnEnable() override;
    void OnDisable();
    void ReleaseComputeResources();
    void CreateComputeResources();
    float FocalDistance01(float worldDistance);
    void WriteCoc(VornaEngine::RenderTexture* texture, bool dilateForeground);
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    bool visualizeFocus;
    float focalLength;
    float focalSize;
    float aperture;
    Managed::Ref<VornaEngine::Transform> focusTarget;
    float maxBlurSize;
    bool highResolution;
    int32_t blurType;
    int32_t blurSampleCount;
    bool nearBlur;
    float foregroundOverlap;
    Managed::Ref<VornaEngine::Shader> dofShader;
    Managed::Ref<VornaEngine::Material> dofMaterial;
    Managed::Ref<VornaEngine::Shader> bokehShader;
    Managed::Ref<VornaEngine::Material> bokehMaterial;
    float bokehThreshold;
    float bokehSpawnHeuristic;
    Managed::Ref<VornaEngine::Texture> bokehTexture;
    float bokehScale;
    float bokehIntensity;
    float focalDistance01;
    Managed::Ref<VornaEngine::ComputeBuffer> drawArgsBuffer;
    Managed::Ref<VornaEngine::ComputeBuffer> pointBuffer;
    float blurWidth;

private:
    void SetOffsets(float x, float y, float z, float w);
    void SetBokehParameters(VornaEngine::RenderTexture* blurred, VornaEngine::RenderTexture* foregroundMask);
    // The foreground's circles widened along both axes (through the spare texture), then laid over the target.
    void MergeDilatedForeground(VornaEngine::RenderTexture* mask, VornaEngine::RenderTexture* spare, VornaEngine::RenderTexture* target);
    // The appended points drawn as sprites into the target through the bokeh pass.
    void DrawSprites(VornaEngine::RenderTexture* target, int32_t pass);
    void ScatterHighResolution(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    void ScatterLowResolution(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    void DiscBlur(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
};
} // namespace PostEffects
