// The contrast stretch: the frame's luminance halved down to one texel, eased over time in a
// ping-pong pair of 1 × 1 textures, and the frame stretched to that range; the easing is by the
// frame's length, so one frame at 30 per second moves by exactly the adapt rate.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class Material;
class RenderTexture;
class Shader;
}

namespace ImageEffects
{
class ContrastStretchEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ContrastStretchEffect, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    // Blends the new 1 × 1 luminance into the next slot of the pair from the last one.
    void AdaptLuminance(VornaEngine::RenderTexture* current);
    VornaEngine::Material* GetLuminanceMaterial();
    VornaEngine::Material* GetReduceMaterial();
    VornaEngine::Material* GetAdaptMaterial();
    VornaEngine::Material* GetApplyMaterial();
    VornaEngine::RenderTexture* GetAdaptTarget(int32_t slot);

    float adaptRate;
    float lowerLimit;
    float upperLimit;
    Managed::Ref<System::Array> adaptTargets;
    int32_t adaptIndex;
    Managed::Ref<VornaEngine::Shader> luminanceShader;
    Managed::Ref<VornaEngine::Material> luminanceMaterial;
    Managed::Ref<VornaEngine::Shader> reduceShader;
    Managed::Ref<VornaEngine::Material> reduceMaterial;
    Managed::Ref<VornaEngine::Shader> adaptShader;
    Managed::Ref<VornaEngine::Material> adaptMaterial;
    Managed::Ref<VornaEngine::Shader> applyShader;
    Managed::Ref<VornaEngine::Material> applyMaterial;
};
} // namespace ImageEffects
