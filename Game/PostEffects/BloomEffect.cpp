/*
 * Extracts the bright parts of a frame, blurs them at quarter size, optionally adds flares or
 * streaks, and blends the result over the image. OnRenderImage drives it all with two main
 * textures: second carries the bloom from step to step, while quarter is first the reduced image,
 * then the sum of the blur rounds at high quality, and finally scratch space for the flares. The
 * helper methods share four materials whose properties persist between blits, so each step sets
 * the values it needs just before drawing.
 */
#include "Game/PostEffects/BloomEffect.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/BloomSteps.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace bloomeffect
{
namespace Texts = GameNames::PostEffects;

Managed::Ref<System::String> Name(const char* text)
{
    return System::String::New(text);
}
} // namespace bloomeffect

// With these defaults flareIntensity is 0, so OnRenderImage skips flares and streaks until it is
// raised; flareMode 1 then selects streaks without ghosts.
void BloomEffect::Construct()
{
    PostEffectBase::Construct();
    presetMode = 0;
    blendMode = 1;
    hdrMode = 0;
    useHdr = false;
    blurSpread = 2.5f;
    quality = 1;
    bloomIntensity = 0.5f;
    bloomThreshold = 0.5f;
    bloomThresholdColor = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    bloomBlurIterations = 2;
    streakBlurIterations = 2;
    flareRotation = 0.0f;
    flareMode = 1;
    streakWidth = 2.5f;
    flareIntensity = 0.0f;
    flareThreshold = 0.3f;
    flareSaturation = 0.75f;
    SetDefaultFlareColors(flareColorA, flareColorB, flareColorC, flareColorD);
    presetSpread = 1.0f;
}

// All four materials are attempted before effectSupported is read, so the answer covers the whole
// set and not just the first one.
bool BloomEffect::PrepareResources()
{
    VerifySupport(false);
    EnsureMaterialField<BloomEffect>(blendMaterial, blendShader.Get());
    EnsureMaterialField<BloomEffect>(flareMaterial, flareShader.Get());
    EnsureMaterialField<BloomEffect>(blurMaterial, blurShader.Get());
    EnsureMaterialField<BloomEffect>(brightPassMaterial, brightPassShader.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// Draws onto what the target already holds, so its contents are marked as wanted and must not be
// discarded beforehand. The intensity property stays on blendMaterial afterwards; BlendBloomOver
// sets its own value before the final blend.
void BloomEffect::AddOnto(float intensity, RenderTexture* from, RenderTexture* to)
{
    SetMaterialFloat(blendMaterial.Get(), bloomeffect::Texts::kIntensity, intensity);
    gamerequire::Require(to).MarkRestoreExpected();
    Graphics::BlitWithMaterialPass(from, to, blendMaterial.Get(), bloomeffect::kAddScaledPass);
}

// Sets a threshold per channel: the default white colour times 0.5 gives 0.5 for red, green and
// blue. BrightPassValue instead puts one number in all four components and uses pass 0.
void BloomEffect::BrightPassColor(const VornaEngine::Color& c, RenderTexture* from, RenderTexture* to)
{
    SetMaterialVector(brightPassMaterial.Get(), bloomeffect::Texts::kThreshold, VornaEngine::Color::ToVector4(c));
    Graphics::BlitWithMaterialPass(from, to, brightPassMaterial.Get(), 1);
}

void BloomEffect::BrightPassValue(float t, RenderTexture* from, RenderTexture* to)
{
    SetMaterialVector(brightPassMaterial.Get(), bloomeffect::Texts::kThreshold, Vector4{t, t, t, t});
    Graphics::BlitWithMaterialPass(from, to, brightPassMaterial.Get(), 0);
}

// Leaves the result in the target whichever branch runs, so callers can go on reading from there.
// Without a mask, that means a plain copy between two textures and nothing at all when both are
// the same.
void BloomEffect::ApplyFlareMask(RenderTexture* from, RenderTexture* to)
{
    if (VornaEngine::Object::OperatorBool(flareMask.Get()))
    {
        gamerequire::Require(blendMaterial).SetTextureByName(bloomeffect::Name(bloomeffect::Texts::kColorBuffer).Get(), flareMask.Get());
        gamerequire::Require(to).MarkRestoreExpected();
        // A texture cannot be reliably sampled while it is being drawn into, so the in-place case
        // passes no source and works on the contents already in the target.
        if (from == to)
            Graphics::BlitWithMaterialPass(nullptr, to, blendMaterial.Get(), bloomeffect::kMaskOnlyPass);
        else
            Graphics::BlitWithMaterialPass(from, to, blendMaterial.Get(), bloomeffect::kMaskPass);
        return;
    }
    if (from == to)
        return;
    ClearToOpaqueBlack(to);
    Graphics::Blit(from, to);
}

void BloomEffect::BlendFlares(RenderTexture* from, RenderTexture* to)
{
    gamerequire::Require(to).MarkRestoreExpected();
    // The order A to D matters, because DrawFlares pairs each colour with a property name by its
    // index.
    DrawFlares(flareMaterial.Get(), {flareColorA, flareColorB, flareColorC, flareColorD}, flareIntensity, from, to);
}

// Turns the bloom in second into streaks and adds them back onto it, using quarter and flares as
// scratch. Both lose their contents, so second must already hold the finished bloom when this is
// called.
void BloomEffect::Streaks(RenderTexture* quarter, RenderTexture* second, RenderTexture* flares, float aspect)
{
    Material* blur = blurMaterial.Get();
    const float c = std::cos(flareRotation);
    const float s = std::sin(flareRotation);
    // The offset starts as a unit direction, with flareRotation in radians: rotation 0 gives (1,
    // 0), which is horizontal. Later steps scale the same direction into a sampling distance.
    SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{c, s, 0.0f, 0.0f});
    SetMaterialVector(blur, bloomeffect::Texts::kThreshold, Vector4{flareThreshold, 1.0f, 0.0f, 0.0f});
    // Only colour A tints the streaks, weighted by its own alpha and the intensity: alpha 0.4 at
    // intensity 0.5 scales it by 0.2.
    SetMaterialVector(blur, bloomeffect::Texts::kTintColor, VornaEngine::Color::ToVector4(flareColorA) * (flareColorA.a * flareIntensity));
    SetMaterialFloat(blur, bloomeffect::Texts::kSaturation, flareSaturation);
    // The chain starts from the blurred bloom: the flares texture was just taken and holds nothing yet.
    quarter->DiscardContents();
    Graphics::BlitWithMaterialPass(second, quarter, blur, bloomeffect::kStreakThresholdPass);
    flares->DiscardContents();
    Graphics::BlitWithMaterialPass(quarter, flares, blur, bloomeffect::kStreakSpreadPass);
    // With streakWidth 2.5 and an aspect of 16:9 this is about 0.00275, and k2 below is twice
    // that.
    const float k = streakWidth / aspect / 512.0f;
    SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{c * k, s * k, 0.0f, 0.0f});
    // The two textures swap roles at each step: flares to quarter, quarter to flares, flares to
    // quarter. The code below reads quarter, so the number of steps must stay odd. The width
    // doubles each time, giving 2.5, 5 and 10 by default.
    RenderTexture* chain[2] = {flares, quarter};
    for (int32_t step = 0; step < 3; ++step)
    {
        SetMaterialFloat(blur, bloomeffect::Texts::kStreakWidth, float(1 << step) * streakWidth);
        chain[(step + 1) % 2]->DiscardContents();
        Graphics::BlitWithMaterialPass(chain[step % 2], chain[(step + 1) % 2], blur, bloomeffect::kStreakPass);
    }
    const float k2 = 2.0f * streakWidth / aspect / 512.0f;
    // Each round goes to flares and back, so the streaks are in quarter again after any number of
    // rounds, including none.
    for (int32_t i = 0; i < streakBlurIterations; ++i)
    {
        SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{c * k2, s * k2, 0.0f, 0.0f});
        flares->DiscardContents();
        Graphics::BlitWithMaterialPass(quarter, flares, blur, bloomeffect::kBlurPass);
        SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{c * k2, s * k2, 0.0f, 0.0f});
        quarter->DiscardContents();
        Graphics::BlitWithMaterialPass(flares, quarter, blur, bloomeffect::kBlurPass);
    }
    if (flareMode == 1)
    {
        AddOnto(1.0f, quarter, second);
        return;
    }
    // Other modes add ghosts to the streaks: the masked streaks in flares are the source, and the
    // ghosts are drawn over the streaks still in quarter before both join the bloom.
    ApplyFlareMask(quarter, flares);
    BlendFlares(flares, quarter);
    AddOnto(1.0f, quarter, second);
}

// At both quality levels the bloom must be in second before the flare section starts, because that
// section and the final blend read it from there.
void BloomEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&blendMaterial, &flareMaterial, &blurMaterial, &brightPassMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    useHdr = DecideHdr(image, hdrMode);
    const BloomFrame frame = MeasureBloomFrame(image, useHdr, blendMode);
    const int32_t format = frame.format;
    const int32_t w = frame.width;
    const int32_t h = frame.height;
    const float aspect = frame.aspect;
    const bool highQuality = quality > 0;
    Material* blend = blendMaterial.Get();
    Material* blur = blurMaterial.Get();

    FrameTemporaries temporaries;
    // Integer division sets the sizes: a 1920x1080 image gives a 480x270 quarter and a 960x540
    // half.
    RenderTexture* quarter = temporaries.Take(w / 4, h / 4, format);
    RenderTexture* half = temporaries.Take(w / 2, h / 2, format);
    if (highQuality)
    {
        Graphics::BlitWithMaterialPass(source, half, blend, bloomeffect::kDownsamplePass);
        // High quality filters once more at quarter size, through a texture of its own because a
        // blit needs a separate source and target.
        RenderTexture* t = temporaries.Take(w / 4, h / 4, format);
        Graphics::BlitWithMaterialPass(half, t, blend, bloomeffect::kDownsamplePass);
        Graphics::BlitWithMaterialPass(t, quarter, blend, bloomeffect::kQuarterDownsamplePass);
        temporaries.Release(t);
    }
    else
    {
        Graphics::Blit(source, half);
        Graphics::BlitWithMaterialPass(half, quarter, blend, bloomeffect::kQuarterDownsamplePass);
    }
    temporaries.Release(half);

    RenderTexture* second = temporaries.Take(w / 4, h / 4, format);
    BrightPassColor(bloomThresholdColor * bloomThreshold, quarter, second);
    // The clamp is written back to the field, so 0 becomes 1 and 25 becomes 10. At least one round
    // is needed: at high quality the first round replaces the reduced image in quarter, which
    // would otherwise be taken for the bloom.
    bloomBlurIterations = std::clamp(bloomBlurIterations, 1, 10);
    for (int32_t i = 0; i < bloomBlurIterations; ++i)
    {
        // The blur widens by a quarter of blurSpread per round: 2.5, then 3.125 by default.
        const float spread = (1.0f + float(i) * 0.25f) * blurSpread;
        RenderTexture* a = temporaries.Take(w / 4, h / 4, format);
        SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{0.0f, spread / 512.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterialPass(second, a, blur, bloomeffect::kBlurPass);
        temporaries.Release(second);
        second = temporaries.Take(w / 4, h / 4, format);
        // Dividing by the aspect keeps the blur equally wide both ways. At 1920x1080 with spread
        // 2.5, the vertical offset 0.00488 and the horizontal 0.00275 both come to about 5.3 image
        // pixels.
        SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{spread / aspect / 512.0f, 0.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterialPass(a, second, blur, bloomeffect::kBlurPass);
        temporaries.Release(a);
        // Low quality keeps only the last round in second; high quality also sums all rounds in
        // quarter, the first by copying and the later ones by adding.
        if (!highQuality)
            continue;
        if (i > 0)
        {
            quarter->MarkRestoreExpected();
            Graphics::BlitWithMaterialPass(second, quarter, blend, bloomeffect::kAddPass);
        }
        else
        {
            ClearToOpaqueBlack(quarter);
            Graphics::Blit(second, quarter);
        }
    }
    // Moves the sum back into second, which until here holds only the last round, and frees
    // quarter for use as scratch below.
    if (highQuality)
    {
        ClearToOpaqueBlack(second);
        Graphics::BlitWithMaterialPass(quarter, second, blend, bloomeffect::kQuarterDownsamplePass);
    }

    if (flareIntensity > VornaEngine::Mathf::Epsilon)
    {
        RenderTexture* flares = temporaries.Take(w / 4, h / 4, format);
        if (flareMode != 0)
            Streaks(quarter, second, flares, aspect);
        else
        {
            BrightPassValue(flareThreshold, second, flares);
            if (highQuality)
            {
                // The offsets are one and a half texels of the quarter texture: at 480x270, about
                // 0.00556 vertically and 0.00313 horizontally. Two blits bring the result back to
                // flares, where the mask step expects it.
                SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{0.0f, 1.5f / float(quarter->GetHeight()), 0.0f, 0.0f});
                ClearToOpaqueBlack(quarter);
                Graphics::BlitWithMaterialPass(flares, quarter, blur, bloomeffect::kBlurPass);
                SetMaterialVector(blur, bloomeffect::Texts::kOffsets, Vector4{1.5f / float(quarter->GetWidth()), 0.0f, 0.0f, 0.0f});
                ClearToOpaqueBlack(flares);
                Graphics::BlitWithMaterialPass(quarter, flares, blur, bloomeffect::kBlurPass);
            }
            ApplyFlareMask(flares, flares);
            BlendFlares(flares, second);
        }
        temporaries.Release(flares);
    }

    // High quality blends from a half-size copy of the bloom.
    RenderTexture* bloom = second;
    if (highQuality)
    {
        bloom = temporaries.Take(w / 2, h / 2, format);
        Graphics::Blit(second, bloom);
    }
    // Source has only been read so far, so the untouched image is what the bloom is blended with.
    BlendBloomOver(blend, bloomIntensity, source, bloom, destination, frame.finalPass);
}
} // namespace PostEffects

// The fields are listed in the header's order. Streaks is not registered, so it can be reached
// only from C++, and the materials are not marked public because PrepareResources fills them from
// the shaders.
VORNA_CLASS_BEGIN(PostEffects::BloomEffect, "PostEffects", "BloomEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kBloomMenu);
    VORNA_FIELD(presetMode);
    VORNA_FIELD(blendMode).Public();
    VORNA_FIELD(hdrMode).Public();
    VORNA_FIELD(useHdr);
    VORNA_FIELD(blurSpread).Public();
    VORNA_FIELD(quality).Public();
    VORNA_FIELD(bloomIntensity).Public();
    VORNA_FIELD(bloomThreshold).Public();
    VORNA_FIELD(bloomThresholdColor).Public();
    VORNA_FIELD(bloomBlurIterations).Public();
    VORNA_FIELD(streakBlurIterations).Public();
    VORNA_FIELD(flareRotation).Public();
    VORNA_FIELD(flareMode).Public();
    VORNA_FIELD(streakWidth).Public();
    VORNA_FIELD(flareIntensity).Public();
    VORNA_FIELD(flareThreshold).Public();
    VORNA_FIELD(flareSaturation).Public();
    VORNA_FIELD(flareColorA).Public();
    VORNA_FIELD(flareColorB).Public();
    VORNA_FIELD(flareColorC).Public();
    VORNA_FIELD(flareColorD).Public();
    VORNA_FIELD(presetSpread);
    VORNA_FIELD(flareMask).Public();
    VORNA_FIELD(flareShader).Public();
    VORNA_FIELD(flareMaterial);
    VORNA_FIELD(blendShader).Public();
    VORNA_FIELD(blendMaterial);
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(brightPassShader).Public();
    VORNA_FIELD(brightPassMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(AddOnto).Virtual();
    VORNA_METHOD(BlendFlares).Virtual();
    VORNA_METHOD(BrightPassValue).Virtual();
    VORNA_METHOD(BrightPassColor).Virtual();
    VORNA_METHOD(ApplyFlareMask).Virtual();
VORNA_CLASS_END
