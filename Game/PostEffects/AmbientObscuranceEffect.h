// Screen-space ambient obscurance: from the camera's depth texture each texel's neighbours within
// a radius that rise above its surface darken it; the term, optionally computed at half size, is
// blurred along both axes and multiplied into the image. It runs after the opaque geometry.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"

namespace VornaEngine
{
struct Matrix4x4;
}

namespace PostEffects
{
class AmbientObscuranceEffect : public PostEffectBase
{
    VORNA_CLASS(AmbientObscuranceEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float intensity;
    float radius;
    int32_t blurIterations;
    float blurFilterDistance;
    int32_t downsample;
    Managed::Ref<VornaEngine::Texture> randomTexture;
    Managed::Ref<VornaEngine::Shader> aoShader;
    Managed::Ref<VornaEngine::Material> aoMaterial;
};

// The vector that turns a texel's position in an image of the given size and its eye depth into
// its position seen from the camera: (−2 / (width × P00), −2 / (height × P11), (1 − P20) / P00,
// (1 + P21) / P11), P the projection.
VornaEngine::Vector4 ObscuranceProjectionInfo(const VornaEngine::Matrix4x4& projection, int32_t width, int32_t height);
} // namespace PostEffects
