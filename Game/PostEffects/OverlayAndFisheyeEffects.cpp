/*
 * Draws two full-screen effects, each as a single blit from source to destination. A frame enters
 * through OnRenderImage, which has ReadyToDraw run PrepareResources again; when that fails, or the
 * material is empty, the source has already been copied through and the method just returns.
 * Otherwise the settings are written to the material, which is kept in a field from frame to
 * frame, and the blit follows.
 */
#include "Game/PostEffects/OverlayAndFisheyeEffects.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace overlayandfisheye
{
namespace Texts = GameNames::PostEffects;
}

void ScreenOverlayEffect::Construct()
{
    PostEffectBase::Construct();
    // OnRenderImage passes this number on as the pass index, so 3 draws with the shader's fourth
    // pass.
    blendMode = 3;
    intensity = 1.0f;
}

bool ScreenOverlayEffect::PrepareResources()
{
    // Has to run before EnsureMaterial: it sets effectSupported back to true and would wipe out
    // the failure an unsupported shader records there.
    VerifySupport(false);
    overlayMaterial = EnsureMaterial(overlayShader.Get(), overlayMaterial.Get());
    // A missing shader does not show here, since EnsureMaterial then leaves effectSupported true;
    // ReadyToDraw catches it by testing the material.
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void ScreenOverlayEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&overlayMaterial}))
        return;
    VornaEngine::Material* material = overlayMaterial.Get();
    // Identity: the overlay's coordinates are the image's.
    SetMaterialVector(material, overlayandfisheye::Texts::kUvTransform, Vector4{1.0f, 0.0f, 0.0f, 1.0f});
    SetMaterialFloat(material, overlayandfisheye::Texts::kIntensity, intensity);
    material->SetTextureByName(System::String::New(overlayandfisheye::Texts::kOverlay).Get(), overlayTexture.Get());
    Graphics::BlitWithMaterialPass(source, destination, material, blendMode);
}

void FisheyeEffect::Construct()
{
    PostEffectBase::Construct();
    strengthX = 0.05f;
    strengthY = 0.05f;
}

bool FisheyeEffect::PrepareResources()
{
    VerifySupport(false);
    fisheyeMaterial = EnsureMaterial(fisheyeShader.Get(), fisheyeMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void FisheyeEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&fisheyeMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    // Both sides are converted first, as an integer division would turn 1920 / 1080 into 1 instead
    // of 1.78.
    const float aspect = float(image.GetWidth()) / float(image.GetHeight());
    // With both strengths at 0.05 on a 1920 by 1080 image, x is 0.05 * 1.778 * 0.15625 = 0.0139
    // and y is 0.0078.
    const float x = strengthX * aspect * kFisheyeStrengthScale;
    const float y = strengthY * kFisheyeStrengthScale;
    SetMaterialVector(fisheyeMaterial.Get(), overlayandfisheye::Texts::kIntensity, Vector4{x, y, x, y});
    Graphics::BlitWithMaterial(source, destination, fisheyeMaterial.Get());
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::ScreenOverlayEffect, "PostEffects", "ScreenOverlayEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kScreenOverlayMenu);
    VORNA_FIELD(blendMode).Public();
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(overlayTexture).Public();
    VORNA_FIELD(overlayShader).Public();
    VORNA_FIELD(overlayMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::FisheyeEffect, "PostEffects", "FisheyeEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kFisheyeMenu);
    VORNA_FIELD(strengthX).Public();
    VORNA_FIELD(strengthY).Public();
    VORNA_FIELD(fisheyeShader).Public();
    VORNA_FIELD(fisheyeMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
