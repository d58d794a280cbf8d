// Screen-space ambient occlusion from the camera's depth-and-normals texture: an occlusion pass
// at a reduced size (its pass chosen by the sample quality), an optional separable blur at full
// size, and a composite darkening the frame by the occlusion.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Material;
class RenderTexture;
class Shader;
class Texture;
}

namespace ImageEffects
{
// The shader's passes: occlusion at low, medium and high sample counts, the one-direction blur
// and the composite.
constexpr int32_t kAmbientOcclusionPassCount = 5;
constexpr int32_t kAmbientOcclusionBlurPass = 3;
constexpr int32_t kAmbientOcclusionCompositePass = 4;
// The camera's depth-texture mode bit for depth and normals.
constexpr int32_t kDepthTextureModeDepthNormals = 2;

class AmbientOcclusionEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(AmbientOcclusionEffect, VornaEngine::GameBehaviour)
public:
    void Construct();
    static Managed::Ref<VornaEngine::Material> BuildMaterial(VornaEngine::Shader* shader);
    static void ReleaseMaterial(VornaEngine::Material* material);
    void OnDisable();
    void Start();
    void OnEnable();
    void EnsureMaterials();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    float sampleRadius;
    int32_t sampleQuality;
    float intensity;
    int32_t blurSize;
    int32_t downsample;
    float attenuation;
    float minDepth;
    Managed::Ref<VornaEngine::Shader> aoShader;
    Managed::Ref<VornaEngine::Material> aoMaterial;
    Managed::Ref<VornaEngine::Texture> noiseTexture;
    bool supportedOnDevice;

private:
    void ClampSettings();
};
} // namespace ImageEffects
