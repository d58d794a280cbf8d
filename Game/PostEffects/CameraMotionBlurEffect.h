// Camera motion blur: the previous frame's view-projection is remembered, a velocity buffer is
// derived from the depth texture (or, in the simplest mode, one blur vector from the camera's own
// turn and travel), reduced to tiles of maximum velocity and their neighbourhood maximum, and the
// image is blurred by one of five filters. Objects on excluded layers are drawn again into the
// velocity buffer by a hidden proxy camera with a replacement shader, so that they stay sharp.
#pragma once

#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Camera;
class GameObject;
class Texture2D;
}

namespace PostEffects
{
class CameraMotionBlurEffect : public PostEffectBase
{
    VORNA_CLASS(CameraMotionBlurEffect, PostEffectBase)
public:
    // The largest tile, in velocity texels, of the tiled filters.
    static inline int32_t s_MaxTileRadius = 10;

    void Construct();
    void CalculateViewProjection();
    void Start() override;
    void OnEnable() override;
    void OnDisable();
    bool PrepareResources() override;
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    void Remember();
    Managed::Ref<VornaEngine::Camera> GetProxyCamera();
    void StartFrame();
    int32_t DivRoundUp(int32_t x, int32_t d);

    int32_t blurMode;
    bool preview;
    VornaEngine::Vector3 previewScale;
    float movementScale;
    float rotationScale;
    float maxVelocity;
    float minVelocity;
    float velocityScale;
    float softZDistance;
    int32_t velocityDownsample;
    int32_t excludeLayers;
    Managed::Ref<VornaEngine::GameObject> proxyCamera;
    Managed::Ref<VornaEngine::Shader> blurShader;
    Managed::Ref<VornaEngine::Shader> computeBlurShader;
    Managed::Ref<VornaEngine::Shader> excludeShader;
    Managed::Ref<VornaEngine::Material> blurMaterial;
    Managed::Ref<VornaEngine::Material> computeBlurMaterial;
    Managed::Ref<VornaEngine::Texture2D> noiseTexture;
    float jitter;
    bool showVelocity;
    float showVelocityScale;
    VornaEngine::Matrix4x4 currentViewProjection;
    VornaEngine::Matrix4x4 previousViewProjection;
    int32_t previousFrameCount;
    bool wasActive;
    VornaEngine::Vector3 previousForward;
    VornaEngine::Vector3 previousRight;
    VornaEngine::Vector3 previousUp;
    VornaEngine::Vector3 previousPosition;

private:
    // The blur vector of the camera's turn and travel since the remembered frame, in pixels.
    VornaEngine::Vector4 CameraBlurVector(VornaEngine::Camera& camera, int32_t width);
    void RenderExcludedLayers(VornaEngine::RenderTexture* velocity);
};
} // namespace PostEffects
