/*
 * Applies four single-blit colour effects, each drawing the source to the destination with the
 * material inherited from ImageEffectBase. Where an effect has settings, its OnRenderImage writes
 * them to that material just before the blit, so a change to a field shows in the next rendered
 * frame. No effect here keeps state between frames or needs a temporary texture.
 */
#include "Game/ImageEffects/ColorEffects.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture.h"

using gamerequire::Require;

namespace ImageEffects
{
// There is no parameter to set, so the material goes straight to the blit; the other effects
// dereference theirs and pass it through Require first.
void SepiaEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    VornaEngine::Graphics::BlitWithMaterial(source, destination, GetEffectMaterial());
}

void ColorCorrectionRampEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    VornaEngine::Material& material = Require(GetEffectMaterial());
    // Bound again on every frame, so the ramp can be swapped while the effect runs.
    material.SetTextureByName(System::String::New(GameNames::ImageEffects::kRampTexture).Get(), rampTexture.Get());
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}

void GrayscaleEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    VornaEngine::Material& material = Require(GetEffectMaterial());
    material.SetTextureByName(System::String::New(GameNames::ImageEffects::kRampTexture).Get(), rampTexture.Get());
    // The shift is sent as it stands, without a clamp.
    material.SetFloatByName(System::String::New(GameNames::ImageEffects::kRampOffset).Get(), rampShift);
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}

// The default reaches the shader as 0.04, because OnRenderImage squares it.
void EdgeDetectionEffect::Construct()
{
    edgeThreshold = 0.2f;
}

void EdgeDetectionEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    VornaEngine::Material& material = Require(GetEffectMaterial());
    // Squaring makes the control nonlinear: doubling the threshold from 0.2 to 0.4 raises the
    // value sent from 0.04 to 0.16. The sign is lost, so -0.2 acts like 0.2.
    material.SetFloatByName(System::String::New(GameNames::ImageEffects::kEdgeThreshold).Get(), edgeThreshold * edgeThreshold);
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}
} // namespace ImageEffects

// Each effect is registered by its own block; a new setting needs a VORNA_FIELD line here as well
// as its member in the class.
VORNA_CLASS_BEGIN(ImageEffects::SepiaEffect, "ImageEffects", "SepiaEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Color Adjustments/Sepia Tone");
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::ColorCorrectionRampEffect, "ImageEffects", "ColorCorrectionRampEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Color Adjustments/Color Correction (Ramp)");
    VORNA_FIELD(rampTexture).Public();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::GrayscaleEffect, "ImageEffects", "GrayscaleEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Color Adjustments/Grayscale");
    VORNA_FIELD(rampTexture).Public();
    VORNA_FIELD(rampShift).Public();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::EdgeDetectionEffect, "ImageEffects", "EdgeDetectionEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Edge Detection (Color)");
    VORNA_FIELD(edgeThreshold).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
