/*
 * Draws the effect in up to three stages per frame. PrepareResources builds the three materials
 * and stores them in the fields that OnRenderImage reads. OnRenderImage blurs a half-size copy,
 * blits the source through the vignette material into a full-size temporary, and lets the
 * aberration material write the destination. The blur runs only when blur is nonzero, the vignette
 * blit only when blur or intensity is nonzero; with both at zero the aberration reads the source
 * directly.
 */
#include "Game/PostEffects/VignetteEffect.h"

#include <algorithm>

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
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace vignette
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kClamp = 1;
// Pass indices of the aberration material. Its pass 0 also makes the half-size copy for the blur,
// so that material is needed before the vignette blit as well as after it.
constexpr int32_t kDownsamplePass = 0;
constexpr int32_t kSimplePass = 1;
constexpr int32_t kAdvancedPass = 2;
} // namespace vignette

void VignetteEffect::Construct()
{
    PostEffectBase::Construct();
    aberrationMode = 0;
    intensity = 0.375f;
    chromaticAberration = 0.2f;
    axialAberration = 0.5f;
    // At 0 the half-size blur is skipped by default, while the intensity of 0.375 still brings in
    // the vignette blit.
    blur = 0.0f;
    blurSpread = 0.75f;
    luminanceDependency = 0.25f;
    blurDistance = 2.5f;
}

bool VignetteEffect::PrepareResources()
{
    VerifySupport(false);
    vignetteMaterial = EnsureMaterial(vignetteShader.Get(), vignetteMaterial.Get());
    separableBlurMaterial = EnsureMaterial(separableBlurShader.Get(), separableBlurMaterial.Get());
    aberrationMaterial = EnsureMaterial(aberrationShader.Get(), aberrationMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void VignetteEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&vignetteMaterial, &separableBlurMaterial, &aberrationMaterial}))
        return;
    using namespace vignette;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    const int32_t format = image.GetFormat();
    const bool prepass = blur != 0.0f || intensity != 0.0f;
    Material* aberration = aberrationMaterial.Get();
    FrameTemporaries temporaries;
    RenderTexture* color = nullptr;
    if (prepass)
    {
        color = temporaries.Take(w, h, format);
        // Stays null when blur is 0; the vignette material then gets a null texture together with
        // a blur amount of 0.
        RenderTexture* a = nullptr;
        if (blur != 0.0f)
        {
            Material* separable = separableBlurMaterial.Get();
            a = temporaries.Take(w / 2, h / 2, format);
            Graphics::BlitWithMaterialPass(source, a, aberration, kDownsamplePass);
            // Two rounds, each a vertical pass from a to b and a horizontal one from b to a, so
            // the result is in a whenever a round ends.
            for (int32_t i = 0; i < 2; ++i)
            {
                SetMaterialVector(separable, Texts::kOffsets, Vector4{0.0f, blurSpread / 512.0f, 0.0f, 0.0f});
                // The new target is taken while the one being read is still held, so no blit reads
                // and writes the same texture. Releasing right after each blit keeps at most two
                // half-size targets in use.
                RenderTexture* b = temporaries.Take(w / 2, h / 2, format);
                Graphics::BlitWithMaterial(a, b, separable);
                temporaries.Release(a);
                // Dividing by the aspect ratio gives the same distance in pixels both ways when
                // the offset is a fraction of the image. With a spread of 0.75 at 1920 × 1080,
                // 0.75 / 512 of the height is about 1.6 pixels, and that value / 1.78 of the width
                // is about 1.6 too.
                SetMaterialVector(separable, Texts::kOffsets, Vector4{blurSpread / 512.0f / (float(w) / float(h)), 0.0f, 0.0f, 0.0f});
                a = temporaries.Take(w / 2, h / 2, format);
                Graphics::BlitWithMaterial(b, a, separable);
                temporaries.Release(b);
            }
        }
        Material* darken = vignetteMaterial.Get();
        SetMaterialFloat(darken, Texts::kVignetteIntensity, intensity);
        SetMaterialFloat(darken, Texts::kVignetteBlur, blur);
        darken->SetTextureByName(System::String::New(Texts::kVignetteTexture).Get(), a);
        // Neither color nor the last a is released by hand: a is read by this blit and color by
        // the final one, so both stay with temporaries.
        Graphics::BlitWithMaterialPass(source, color, darken, 0);
    }
    SetMaterialFloat(aberration, Texts::kChromaticAberration, chromaticAberration);
    SetMaterialFloat(aberration, Texts::kAxialAberration, axialAberration);
    SetMaterialVector(aberration, Texts::kBlurDistance, Vector4{-blurDistance, blurDistance, 0.0f, 0.0f});
    // The reciprocal makes a smaller dependency a larger factor: the default 0.25 gives 4. Zero or
    // a negative value is replaced by Epsilon, which keeps the divisor positive.
    SetMaterialFloat(aberration, Texts::kLuminance, 1.0f / std::max(VornaEngine::Mathf::Epsilon, luminanceDependency));
    RenderTexture* input = prepass ? color : source;
    // Clamping keeps samples shifted past the border from wrapping to the opposite edge. Without a
    // prepass this changes the wrap mode of the caller's source, and it is not set back.
    input->SetWrapMode(kClamp);
    Graphics::BlitWithMaterialPass(input, destination, aberration, aberrationMode == 1 ? kAdvancedPass : kSimplePass);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::VignetteEffect, "PostEffects", "VignetteEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kVignetteAndAberrationMenu);
    VORNA_FIELD(aberrationMode).Public();
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(chromaticAberration).Public();
    VORNA_FIELD(axialAberration).Public();
    VORNA_FIELD(blur).Public();
    VORNA_FIELD(blurSpread).Public();
    VORNA_FIELD(luminanceDependency).Public();
    VORNA_FIELD(blurDistance).Public();
    VORNA_FIELD(vignetteShader).Public();
    VORNA_FIELD(vignetteMaterial);
    VORNA_FIELD(separableBlurShader).Public();
    VORNA_FIELD(separableBlurMaterial);
    VORNA_FIELD(aberrationShader).Public();
    VORNA_FIELD(aberrationMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
