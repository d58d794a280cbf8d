// Edges found from the camera's depth-and-normals, its depth or the colour image (the mode is the
// shader's pass), drawn over the image or, by the edges-only amount, over a flat background. It
// runs after the opaque geometry, before the transparent.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace PostEffects
{
class EdgeDetectionEffect : public PostEffectBase
{
    VORNA_CLASS(EdgeDetectionEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void Start() override;
    void OnEnable() override;
    // Adds the camera texture the mode needs; a texture asked for earlier stays asked for.
    virtual void ApplyCameraDepthMode();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    int32_t mode;
    float depthSensitivity;
    float normalsSensitivity;
    float edgeThreshold;
    float edgeExponent;
    float sampleDistance;
    float edgesOnly;
    VornaEngine::Color edgesOnlyBackground;
    Managed::Ref<VornaEngine::Shader> edgeShader;
    Managed::Ref<VornaEngine::Material> edgeMaterial;
    int32_t lastMode;
};
} // namespace PostEffects
