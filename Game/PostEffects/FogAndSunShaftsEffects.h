// Two depth-aware effects: distance and height fog worked out per pixel from the camera's depth
// and the four far-plane corner rays, and light shafts from a sun object's screen position, from
// the bright sky masked, blurred radially at reduced resolution and blended over the image.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Transform;
}

namespace PostEffects
{
// The far-plane corner rays, rows 0 to 3: top left, top right, bottom right, bottom left.
VornaEngine::Matrix4x4 FogCornerRays(float nearPlane, float farPlane, float fieldOfView, float aspect, const VornaEngine::Vector3& right,
                                     const VornaEngine::Vector3& up, const VornaEngine::Vector3& forward, float* rayLength);

class GlobalFogEffect : public PostEffectBase
{
    VORNA_CLASS(GlobalFogEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    // A full-screen quad whose vertex z is the corner matrix's row for its screen corner.
    static void DrawFogQuad(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* dest, VornaEngine::Material* material, int32_t pass);

    int32_t fogMode;
    // Copied from the camera every frame.
    float cameraNear;
    float cameraFar;
    float cameraFieldOfView;
    float cameraAspect;
    float startDistance;
    float globalDensity;
    float heightScale;
    float height;
    VornaEngine::Color fogColor;
    Managed::Ref<VornaEngine::Shader> fogShader;
    Managed::Ref<VornaEngine::Material> fogMaterial;
};

class SunShaftsEffect : public PostEffectBase
{
    VORNA_CLASS(SunShaftsEffect, PostEffectBase)
public:
    void Construct();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);

    // 0 a quarter, 1 a half, 2 the full size; others a quarter.
    int32_t resolution;
    // 0 the screen blend, else additive.
    int32_t blendMode;
    Managed::Ref<VornaEngine::Transform> sunTransform;
    int32_t radialBlurIterations;
    VornaEngine::Color sunColor;
    float blurRadius;
    float shaftIntensity;
    float skyboxAlphaWeight;
    float maxRadius;
    bool useDepthTexture;
    Managed::Ref<VornaEngine::Shader> shaftsShader;
    Managed::Ref<VornaEngine::Material> shaftsMaterial;
    Managed::Ref<VornaEngine::Shader> clearShader;
    Managed::Ref<VornaEngine::Material> clearMaterial;
};
} // namespace PostEffects
