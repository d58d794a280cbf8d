// The steps both depth-of-field effects (LegacyDepthOfFieldEffect, ScatterDepthOfFieldEffect) take
// alike: asking their camera for its depth texture, reading the focus as a depth from 0 to 1 and
// writing the circle of confusion into a texture it reads.
#pragma once

#include <cstdint>

namespace VornaEngine
{
class Camera;
class Component;
class Material;
class RenderTexture;
class Transform;
}

namespace PostEffects
{
// Makes the effect's camera render its depth texture, which both effects read.
void RequestCameraDepth(VornaEngine::Component& cameraEffect);

// The viewport depth of the point that far along the camera's forward axis (counted from the near
// plane), over the depth between the clip planes.
float FocalDepth01(VornaEngine::Component& cameraEffect, float worldDistance);

// The viewport depth of the focus target over the far plane's.
float TargetDepth01(VornaEngine::Camera& camera, VornaEngine::Transform& target);

// The circle of confusion drawn from a copy of the texture back into it: a pass that samples the
// target it draws into is undefined on GLES.
void WriteIntoItself(VornaEngine::RenderTexture* texture, VornaEngine::Material* material, int32_t pass);
} // namespace PostEffects
