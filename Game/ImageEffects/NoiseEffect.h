// Film grain and scratches: two tiling patterns placed at random each frame (the scratches held
// for a random while) and drawn over the image at random strengths, through a basic shader or,
// where the device runs it and the effect asks for it, a second one.
#pragma once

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
class NoiseEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(NoiseEffect, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void OnDisable();
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination);
    // The second material when it is asked for and runs here, else the basic one; both made on
    // first use.
    VornaEngine::Material* CurrentMaterial();

    bool basicOnly;
    bool secondUnsupported;
    float grainStrengthMin;
    float grainStrengthMax;
    float grainScale;
    float scratchStrengthMin;
    float scratchStrengthMax;
    float scratchRate;
    float scratchWobble;
    Managed::Ref<VornaEngine::Texture> grainPattern;
    Managed::Ref<VornaEngine::Texture> scratchPattern;
    Managed::Ref<VornaEngine::Shader> basicShader;
    Managed::Ref<VornaEngine::Shader> secondShader;
    Managed::Ref<VornaEngine::Material> basicMaterial;
    Managed::Ref<VornaEngine::Material> secondMaterial;
    float scratchHold;
    float scratchOffsetX;
    float scratchOffsetY;

private:
    void ClampSettings();
};
} // namespace ImageEffects
