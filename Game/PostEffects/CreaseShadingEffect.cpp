/*
 * Turns the camera's depth into two textures, a sharp one and a blurred half-size one, and lets
 * the crease material combine them with the source image. PrepareResources obtains the three
 * materials this takes: one to fetch depth, one to blur and one to composite. Within OnRenderImage
 * the depth fetch must come first, since the blur loop starts from a reduced copy of it, and both
 * textures stay held until the final blit has sampled them.
 */
#include "Game/PostEffects/CreaseShadingEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace creaseshading
{
namespace Texts = GameNames::PostEffects;
}

void CreaseShadingEffect::Construct()
{
    PostEffectBase::Construct();
    intensity = 0.5f;
    // One round of blurring by default, which is one vertical and one horizontal pass.
    softness = 1;
    spread = 1.0f;
}

bool CreaseShadingEffect::PrepareResources()
{
    VerifySupport(true);
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    depthFetchMaterial = EnsureMaterial(depthFetchShader.Get(), depthFetchMaterial.Get());
    creaseMaterial = EnsureMaterial(creaseShader.Get(), creaseMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void CreaseShadingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&blurMaterial, &depthFetchMaterial, &creaseMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    // Both sides are converted to float first; integer division would turn 1920 / 1080 into 1
    // instead of about 1.78.
    const float aspect = float(w) / float(h);
    FrameTemporaries temporaries;
    RenderTexture* depth = temporaries.Take(w, h, kDefaultFrameFormat);
    RenderTexture* low = temporaries.Take(w / 2, h / 2, kDefaultFrameFormat);
    Graphics::BlitWithMaterial(source, depth, depthFetchMaterial.Get());
    Graphics::Blit(depth, low);
    // At the start and end of each round low holds the latest blurred depth, so rounds build on
    // one another and softness = 2 costs four blur blits. With softness at 0 or below the loop is
    // skipped and the composite gets the plain half-size copy.
    for (int32_t i = 0; i < softness; ++i)
    {
        RenderTexture* t = temporaries.Take(w / 2, h / 2, kDefaultFrameFormat);
        // The step is a fixed fraction of the image, not a count of texels, so the blur keeps its
        // apparent width at any resolution. With spread 1 and a height of 1080 it is 1/512 of the
        // height, about 2.1 full-size pixels.
        SetMaterialVector(blurMaterial.Get(), creaseshading::Texts::kOffsets, VornaEngine::Vector4{0.0f, spread / 512.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterial(low, t, blurMaterial.Get());
        // The old low can go once t has been drawn from it; a new target is then taken for the
        // horizontal pass, so neither pass reads the texture it writes.
        temporaries.Release(low);
        low = temporaries.Take(w / 2, h / 2, kDefaultFrameFormat);
        // Dividing by the aspect makes the horizontal step as long on screen as the vertical one:
        // at 1920 × 1080 it is about 0.0011 of the width, again about 2.1 pixels.
        SetMaterialVector(blurMaterial.Get(), creaseshading::Texts::kOffsets, VornaEngine::Vector4{spread / 512.0f / aspect, 0.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterial(t, low, blurMaterial.Get());
        temporaries.Release(t);
    }
    VornaEngine::Material& crease = *creaseMaterial;
    crease.SetTextureByName(System::String::New(creaseshading::Texts::kSharpDepth).Get(), depth);
    crease.SetTextureByName(System::String::New(creaseshading::Texts::kBlurredDepth).Get(), low);
    SetMaterialFloat(&crease, creaseshading::Texts::kIntensity, intensity);
    Graphics::BlitWithMaterial(source, destination, &crease);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::CreaseShadingEffect, "PostEffects", "CreaseShadingEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kCreaseMenu);
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(softness).Public();
    VORNA_FIELD(spread).Public();
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(depthFetchShader).Public();
    VORNA_FIELD(depthFetchMaterial);
    VORNA_FIELD(creaseShader).Public();
    VORNA_FIELD(creaseMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::CameraInfoComponent, "PostEffects", "CameraInfoComponent", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kCameraInfoMenu);
VORNA_CLASS_END
