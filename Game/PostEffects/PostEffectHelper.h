// Immediate-mode drawing of the post-effects through every pass of a material: a quad facing the
// camera at a distance, a one-texel frame around a target and a quad in normalised screen space.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Camera;
class Material;
class RenderTexture;
}

namespace PostEffects
{
class PostEffectHelper : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PostEffectHelper, VornaEngine::GameBehaviour)
public:
    static void DrawCameraFacingQuad(float distance, VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* dest,
                                     VornaEngine::Material* material, VornaEngine::Camera* camera);
    // Sets no texture on the material: the frame's colour is the material's own.
    static void DrawTargetBorder(VornaEngine::RenderTexture* dest, VornaEngine::Material* material);
    static void DrawScreenQuad(float x1, float x2, float y1, float y2, VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* dest,
                               VornaEngine::Material* material);
    // Answers the engine's start message with a notice only: the helper draws nothing by itself.
    void Start();
};
} // namespace PostEffects
