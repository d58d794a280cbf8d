/*
 * Draws bloom with optional flares by shrinking the image to quarter size, keeping its bright
 * parts, blurring them and blending the result over the source. OnRenderImage drives the frame and
 * hands three quarter-size textures from step to step, discarding one once it has been read so
 * that it can serve as a later target. The texture called quarter carries the blurred bloom to the
 * closing blend, and the flare steps draw their result into it. Offsets, thresholds and tints stay
 * on shared materials, so each must be set before the blit that uses it.
 */
#include "Game/PostEffects/LensFlareBloomEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/BloomSteps.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace lensflarebloom
{
namespace Texts = GameNames::PostEffects;
// Both indices select passes of blendMaterial, so they must follow the pass order of its shader.
constexpr int32_t kDownsamplePass = 2;
constexpr int32_t kMaskPass = 3;
// Applies to ghosts drawn without streaks; the ghosts that follow streaks pass 1.0 instead.
constexpr float kGhostVignette = 0.975f;
} // namespace lensflarebloom

// Flares start switched off, and with flareMode at 1 switching them on gives streaks without
// ghosts.
void LensFlareBloomEffect::Construct()
{
    PostEffectBase::Construct();
    presetMode = 0;
    blendMode = 1;
    hdrMode = 0;
    useHdr = false;
    blurSpread = 1.5f;
    alphaMaskWeight = 0.5f;
    bloomIntensity = 1.0f;
    bloomThreshold = 0.5f;
    bloomBlurIterations = 2;
    flaresEnabled = false;
    streakBlurIterations = 2;
    flareMode = 1;
    streakWidth = 3.5f;
    flareIntensity = 1.0f;
    flareThreshold = 0.3f;
    SetDefaultFlareColors(flareColorA, flareColorB, flareColorC, flareColorD);
    presetSpread = 1.0f;
}

// Each material is passed in along with its shader and the result is stored back in the same
// field. effectSupported is read only after the support check and all the material requests.
bool LensFlareBloomEffect::PrepareResources()
{
    VerifySupport(false);
    blendMaterial = EnsureMaterial(blendShader.Get(), blendMaterial.Get());
    flareMaterial = EnsureMaterial(flareShader.Get(), flareMaterial.Get());
    vignetteMaterial = EnsureMaterial(vignetteShader.Get(), vignetteMaterial.Get());
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    addMaterial = EnsureMaterial(addShader.Get(), addMaterial.Get());
    streakMaterial = EnsureMaterial(streakShader.Get(), streakMaterial.Get());
    brightPassMaterial = EnsureMaterial(brightPassShader.Get(), brightPassMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void LensFlareBloomEffect::AddOnto(float intensity, RenderTexture* from, RenderTexture* to)
{
    SetMaterialFloat(addMaterial.Get(), lensflarebloom::Texts::kIntensity, intensity);
    Graphics::BlitWithMaterial(from, to, addMaterial.Get());
}

void LensFlareBloomEffect::BlendFlares(RenderTexture* from, RenderTexture* to)
{
    DrawFlares(flareMaterial.Get(), {flareColorA, flareColorB, flareColorC, flareColorD}, flareIntensity, from, to);
}

// The second component is 1 in HDR and otherwise the reciprocal of the range left above the
// threshold: a threshold of 0.5 gives 1 / 0.5 = 2. It depends on useHdr, so OnRenderImage decides
// that before the first call.
void LensFlareBloomEffect::BrightPass(float threshold, float maskWeight, RenderTexture* from, RenderTexture* to)
{
    SetMaterialVector(brightPassMaterial.Get(), lensflarebloom::Texts::kThreshold,
                      Vector4{threshold, useHdr ? 1.0f : 1.0f / (1.0f - threshold), 0.0f, 0.0f});
    SetMaterialFloat(brightPassMaterial.Get(), lensflarebloom::Texts::kMaskWeight, maskWeight);
    Graphics::BlitWithMaterial(from, to, brightPassMaterial.Get());
}

// With a flareMask set, amount is ignored and the mask pass of blendMaterial does the work. The
// mask then stays bound on that material, which the closing blend also receives.
void LensFlareBloomEffect::ApplyVignette(float amount, RenderTexture* from, RenderTexture* to)
{
    if (VornaEngine::Object::OperatorBool(flareMask.Get()))
    {
        gamerequire::Require(blendMaterial).SetTextureByName(System::String::New(lensflarebloom::Texts::kColorBuffer).Get(), flareMask.Get());
        Graphics::BlitWithMaterialPass(from, to, blendMaterial.Get(), lensflarebloom::kMaskPass);
        return;
    }
    SetMaterialFloat(vignetteMaterial.Get(), lensflarebloom::Texts::kVignetteAmount, amount);
    Graphics::BlitWithMaterial(from, to, vignetteMaterial.Get());
}

// Builds horizontal streaks out of the blurred bloom and draws them back into quarter. quarter is
// never discarded here because OnRenderImage still has to blend it over the source; second and
// third are scratch, and both are discarded by the end.
void LensFlareBloomEffect::Streaks(RenderTexture* quarter, RenderTexture* second, RenderTexture* third, float aspect)
{
    Material* streak = streakMaterial.Get();
    // The reciprocal is used whether or not the frame is HDR, unlike in BrightPass; the default
    // threshold of 0.3 gives about 1.43.
    SetMaterialVector(streak, lensflarebloom::Texts::kThreshold, Vector4{flareThreshold, 1.0f / (1.0f - flareThreshold), 0.0f, 0.0f});
    // The factor scales all four components, so the alpha is multiplied by itself: an alpha of 0.5
    // at intensity 1 arrives as 0.25.
    SetMaterialVector(streak, lensflarebloom::Texts::kTintColor, VornaEngine::Color::ToVector4(flareColorA) * (flareColorA.a * flareIntensity));
    // The chain starts from the blurred bloom: third was discarded by the blur.
    Graphics::BlitWithMaterialPass(quarter, second, streak, 2);
    third->DiscardContents();
    Graphics::BlitWithMaterialPass(second, third, streak, 3);
    second->DiscardContents();
    SetMaterialVector(streak, lensflarebloom::Texts::kOffsets, Vector4{blurSpread / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
    // The two textures swap roles at each step. Three steps run third to second, second to third
    // and third to second, so the result lands in second, where the code below expects it; an even
    // number of steps would leave it in third.
    RenderTexture* chain[2] = {third, second};
    for (int32_t step = 0; step < 3; ++step)
    {
        // The width doubles with each step: the default 3.5 gives 3.5, 7 and 14.
        SetMaterialFloat(streak, lensflarebloom::Texts::kStreakWidth, float(1 << step) * streakWidth);
        Graphics::BlitWithMaterialPass(chain[step % 2], chain[(step + 1) % 2], streak, 1);
        chain[step % 2]->DiscardContents();
    }
    const Vector4 offsets{2.0f * streakWidth / aspect / 512.0f, 0.0f, 0.0f, 0.0f};
    // Both blits of a round blur along x only, which keeps the streaks horizontal. A round goes to
    // third and back, so the result is in second after any number of rounds, including none.
    for (int32_t i = 0; i < streakBlurIterations; ++i)
    {
        SetMaterialVector(blurMaterial.Get(), lensflarebloom::Texts::kOffsets, offsets);
        Graphics::BlitWithMaterial(second, third, blurMaterial.Get());
        second->DiscardContents();
        SetMaterialVector(blurMaterial.Get(), lensflarebloom::Texts::kOffsets, offsets);
        Graphics::BlitWithMaterial(third, second, blurMaterial.Get());
        third->DiscardContents();
    }
    // Mode 1 adds the plain streaks. Mode 0 never gets here, so the other branch serves the
    // remaining modes, which turn the streaks into ghosts before adding them.
    if (flareMode == 1)
        AddOnto(1.0f, second, quarter);
    else
    {
        ApplyVignette(1.0f, second, third);
        second->DiscardContents();
        BlendFlares(third, second);
        third->DiscardContents();
        AddOnto(1.0f, second, quarter);
    }
    second->DiscardContents();
}

void LensFlareBloomEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination,
                     {&blendMaterial, &flareMaterial, &vignetteMaterial, &blurMaterial, &addMaterial, &streakMaterial, &brightPassMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    useHdr = DecideHdr(image, hdrMode);
    const BloomFrame frame = MeasureBloomFrame(image, useHdr, blendMode);
    const int32_t format = frame.format;
    const int32_t w = frame.width;
    const int32_t h = frame.height;
    const float aspect = frame.aspect;
    Material* blend = blendMaterial.Get();
    Material* blur = blurMaterial.Get();

    FrameTemporaries temporaries;
    // The sizes are integer divisions, so a width of 1921 gives 960 and 480.
    RenderTexture* half = temporaries.Take(w / 2, h / 2, format);
    RenderTexture* quarter = temporaries.Take(w / 4, h / 4, format);
    RenderTexture* second = temporaries.Take(w / 4, h / 4, format);
    RenderTexture* third = temporaries.Take(w / 4, h / 4, format);
    Graphics::BlitWithMaterialPass(source, half, blend, lensflarebloom::kDownsamplePass);
    Graphics::BlitWithMaterialPass(half, quarter, blend, lensflarebloom::kDownsamplePass);
    // Nothing reads half once quarter is filled, so it is given back before the remaining passes
    // run.
    temporaries.Release(half);
    BrightPass(bloomThreshold, alphaMaskWeight, quarter, second);
    quarter->DiscardContents();

    // The bright pass left its result in second and quarter has been discarded, so at least one
    // round is needed to fill quarter. The correction is written back to the field.
    if (bloomBlurIterations < 1)
        bloomBlurIterations = 1;
    for (int32_t i = 0; i < bloomBlurIterations; ++i)
    {
        // The spread grows by half of blurSpread each round: the default 1.5 gives 1.5, then 2.25,
        // then 3.
        const float spread = (1.0f + 0.5f * float(i)) * blurSpread;
        // The first round reads the bright pass from second; later ones refine what the round
        // before left in quarter.
        RenderTexture* input = i == 0 ? second : quarter;
        SetMaterialVector(blur, lensflarebloom::Texts::kOffsets, Vector4{0.0f, spread / 512.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterial(input, third, blur);
        input->DiscardContents();
        // Only the horizontal offset is divided by the aspect: with a spread of 1.5 and an aspect
        // of 2, it is 0.75 / 512 against 1.5 / 512 vertically.
        SetMaterialVector(blur, lensflarebloom::Texts::kOffsets, Vector4{spread / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterial(third, quarter, blur);
        third->DiscardContents();
    }

    if (flaresEnabled)
    {
        if (flareMode == 0)
        {
            // The ghosts are added onto the blurred bloom in quarter, which is therefore kept.
            BrightPass(flareThreshold, 0.0f, quarter, third);
            ApplyVignette(lensflarebloom::kGhostVignette, third, second);
            third->DiscardContents();
            BlendFlares(second, quarter);
            second->DiscardContents();
        }
        else
            Streaks(quarter, second, third, aspect);
    }

    BlendBloomOver(blend, bloomIntensity, source, quarter, destination, frame.finalPass);
}
} // namespace PostEffects

// Fields without Public are the two preset values, useHdr, which each drawn frame overwrites, and
// the materials that PrepareResources fills.
VORNA_CLASS_BEGIN(PostEffects::LensFlareBloomEffect, "PostEffects", "LensFlareBloomEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kLensFlareBloomMenu);
    VORNA_FIELD(presetMode);
    VORNA_FIELD(blendMode).Public();
    VORNA_FIELD(hdrMode).Public();
    VORNA_FIELD(useHdr);
    VORNA_FIELD(blurSpread).Public();
    VORNA_FIELD(alphaMaskWeight).Public();
    VORNA_FIELD(bloomIntensity).Public();
    VORNA_FIELD(bloomThreshold).Public();
    VORNA_FIELD(bloomBlurIterations).Public();
    VORNA_FIELD(flaresEnabled).Public();
    VORNA_FIELD(streakBlurIterations).Public();
    VORNA_FIELD(flareMode).Public();
    VORNA_FIELD(streakWidth).Public();
    VORNA_FIELD(flareIntensity).Public();
    VORNA_FIELD(flareThreshold).Public();
    VORNA_FIELD(flareColorA).Public();
    VORNA_FIELD(flareColorB).Public();
    VORNA_FIELD(flareColorC).Public();
    VORNA_FIELD(flareColorD).Public();
    VORNA_FIELD(presetSpread);
    VORNA_FIELD(flareMask).Public();
    VORNA_FIELD(flareShader).Public();
    VORNA_FIELD(flareMaterial);
    VORNA_FIELD(vignetteShader).Public();
    VORNA_FIELD(vignetteMaterial);
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(addShader).Public();
    VORNA_FIELD(addMaterial);
    VORNA_FIELD(blendShader).Public();
    VORNA_FIELD(blendMaterial);
    VORNA_FIELD(streakShader).Public();
    VORNA_FIELD(streakMaterial);
    VORNA_FIELD(brightPassShader).Public();
    VORNA_FIELD(brightPassMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
    // The Virtual marks match the virtual declarations in the class; Streaks is a private helper
    // and is not registered.
    VORNA_METHOD(AddOnto).Virtual();
    VORNA_METHOD(BlendFlares).Virtual();
    VORNA_METHOD(BrightPass).Virtual();
    VORNA_METHOD(ApplyVignette).Virtual();
VORNA_CLASS_END
