/*
 * Small stateless helpers that work on whatever camera, transform or texture the caller passes in.
 * The two depth functions turn a focus distance or a target object into a fraction of the camera's
 * range, but they divide by different lengths, so their results are not interchangeable.
 */
#include "Game/PostEffects/DepthOfFieldSteps.h"

#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"

using VornaEngine::Camera;
using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;

namespace PostEffects
{
void RequestCameraDepth(VornaEngine::Component& cameraEffect)
{
    Camera& camera = gamerequire::Require(cameraEffect.GetComponent<Camera>());
    // The bit is added to the current mode, so depth textures already requested by other effects
    // on this camera stay on.
    camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kCameraDepthBit);
}

float FocalDepth01(VornaEngine::Component& cameraEffect, float worldDistance)
{
    Camera& camera = gamerequire::Require(cameraEffect.GetComponent<Camera>());
    VornaEngine::Transform& transform = gamerequire::Require(cameraEffect.GetTransform());
    const float nearPlane = camera.GetNearClipPlane();
    const VornaEngine::Vector3 point = transform.GetPosition() + (worldDistance - nearPlane) * transform.GetForwardAxis();
    // With near 1, far 101 and a distance of 26 the point lies 25 ahead of the camera, giving 25 /
    // 100 = 0.25. The near distance maps to 0 and the far one to 1; nothing clamps values outside
    // them.
    return camera.WorldToViewportPoint(point).z / (camera.GetFarClipPlane() - nearPlane);
}

float TargetDepth01(Camera& camera, VornaEngine::Transform& target)
{
    return camera.WorldToViewportPoint(target.GetPosition()).z / camera.GetFarClipPlane();
}

void WriteIntoItself(RenderTexture* texture, Material* material, int32_t pass)
{
    RenderTexture& target = gamerequire::Require(texture);
    FrameTemporaries temporaries;
    // The copy matches the target's size and format, so the pass reads the same values the target
    // held before being overwritten.
    RenderTexture* copy = temporaries.Take(target.GetWidth(), target.GetHeight(), target.GetFormat());
    Graphics::Blit(texture, copy);
    Graphics::BlitWithMaterialPass(copy, texture, material, pass);
}
} // namespace PostEffects
