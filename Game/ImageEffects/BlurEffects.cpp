/*
 * Softens the rendered image by repeated four-tap blits between temporary quarter-size textures,
 * with the taps moving outward on each pass. BlurEffect shows the blurred result itself, while
 * GlowEffect copies the source to the destination and draws its blurred copy on top. Both obtain
 * materials on demand through getters and destroy them in OnDisable, but BlurEffect's material is
 * static and GlowEffect's three belong to the instance. In both render loops a buffer is released
 * only once the next one has been drawn from it.
 */
#include "Game/ImageEffects/BlurEffects.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"

using gamerequire::Require;
using VornaEngine::Material;
using VornaEngine::RenderTexture;

namespace ImageEffects
{
namespace blureffects
{
// One four-tap blit, the taps at (sx·off, sy·off) in the order given.
void FourTaps(RenderTexture* source, RenderTexture* destination, Material* material, const float (&signs)[4][2], float off)
{
    // The offsets go to the blit as a managed array, built anew for each call. With off 1.1, the
    // signs (-1, 1) become the offset (-1.1, 1.1).
    Managed::Ref<System::Array> offsets = System::Array::NewOf<VornaEngine::Vector2>(4);
    for (int32_t i = 0; i < 4; ++i)
        offsets->At<VornaEngine::Vector2>(i) = VornaEngine::Vector2{signs[i][0] * off, signs[i][1] * off};
    VornaEngine::Graphics::BlitMultiTapForward(source, destination, material, offsets.Get());
}

// Reads the shader through the material, so calling it with a getter's result also builds that
// material. Both the material and its shader have to pass Require.
bool ShaderUnsupported(Material* material)
{
    return !Require(Require(material).GetShader()).GetIsSupported();
}
} // namespace blureffects

// With these defaults the three passes place their taps at distances 0.5, 1.1 and 1.7.
void BlurEffect::Construct()
{
    iterationCount = 3;
    tapSpread = 0.6f;
}

// Because the reference is static, whichever instance asks while no material exists supplies its
// own filterShader for every other instance.
Material* BlurEffect::GetBlurMaterial()
{
    return MaterialOnDemand(s_BlurMaterial, filterShader.Get(), kSharedBlurMaterialHideFlags);
}

void BlurEffect::Start()
{
    // The order of the conditions matters: the shader is tested before GetBlurMaterial, so no
    // material is requested from a missing one.
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects() || !VornaEngine::Object::OperatorBool(filterShader.Get()) ||
        blureffects::ShaderUnsupported(GetBlurMaterial()))
        SetEnabled(false);
}

void BlurEffect::OnDisable()
{
    DestroyIfAlive(s_BlurMaterial.Get());
}

// Uses a fixed tap distance of 1, independent of tapSpread, for the step from the full-size source
// to the quarter-size buffer.
void BlurEffect::Downsample(RenderTexture* source, RenderTexture* destination)
{
    static const float kSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    blureffects::FourTaps(source, destination, GetBlurMaterial(), kSigns, 1.0f);
}

// The distance grows linearly with the iteration, which widens the blur without more taps per
// pass. The 0.5 keeps the taps of pass 0 apart, where the product is zero.
void BlurEffect::SpreadPass(RenderTexture* source, RenderTexture* destination, int32_t iteration)
{
    static const float kSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    blureffects::FourTaps(source, destination, GetBlurMaterial(), kSigns, float(iteration) * tapSpread + 0.5f);
}

// Each pass reads buffer and writes next, then next becomes buffer, so at most two temporaries are
// held at a time. A 1920x1080 source gives 480x270 buffers. An iterationCount of zero or less
// skips the loop and shows the downsampled copy.
void BlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    const int32_t w = Require(source).GetWidth() / 4;
    const int32_t h = source->GetHeight() / 4;
    Managed::Ref<RenderTexture> buffer = RenderTexture::GetTemporaryWithDepth(w, h, 0);
    Downsample(source, buffer.Get());
    for (int32_t i = 0; i < iterationCount; ++i)
    {
        Managed::Ref<RenderTexture> next = RenderTexture::GetTemporaryWithDepth(w, h, 0);
        SpreadPass(buffer.Get(), next.Get(), i);
        RenderTexture::ReleaseTemporary(buffer.Get());
        buffer = next;
    }
    VornaEngine::Graphics::Blit(buffer.Get(), destination);
    RenderTexture::ReleaseTemporary(buffer.Get());
}

// A glowStrength of 1.5 already saturates the composite's alpha at 1; the part above 1 brightens
// the blur passes instead, as OnRenderImage works out.
void GlowEffect::Construct()
{
    glowStrength = 1.5f;
    blurPassCount = 3;
    blurTapSpread = 0.7f;
    glowTint = VornaEngine::Color{1.0f, 1.0f, 1.0f, 0.0f};
}

Material* GlowEffect::GetCompositeMaterial()
{
    return MaterialOnDemand(compositeMaterial, compositeShader.Get(), kEffectMaterialHideFlags);
}

Material* GlowEffect::GetBlurMaterial()
{
    return MaterialOnDemand(blurMaterial, blurShader.Get(), kEffectMaterialHideFlags);
}

Material* GlowEffect::GetDownsampleMaterial()
{
    return MaterialOnDemand(downsampleMaterial, downsampleShader.Get(), kEffectMaterialHideFlags);
}

void GlowEffect::Start()
{
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects())
    {
        SetEnabled(false);
        return;
    }
    // Tested before any material is requested; the missing shader is logged, so the user can tell
    // why the glow is off.
    if (!VornaEngine::Object::OperatorBool(downsampleShader.Get()))
    {
        VornaEngine::Debug::LogMessage(System::String::New(GameNames::ImageEffects::kGlowNoDownsampleShader).Get());
        SetEnabled(false);
        return;
    }
    // Every check runs, each unsupported shader switching the glow off.
    if (blureffects::ShaderUnsupported(GetBlurMaterial()))
        SetEnabled(false);
    if (blureffects::ShaderUnsupported(GetCompositeMaterial()))
        SetEnabled(false);
    if (blureffects::ShaderUnsupported(GetDownsampleMaterial()))
        SetEnabled(false);
}

// These materials belong to this instance alone, so destroying them leaves other glows untouched.
// The getters supply new ones if the effect is enabled again.
void GlowEffect::OnDisable()
{
    DestroyIfAlive(compositeMaterial.Get());
    DestroyIfAlive(blurMaterial.Get());
    DestroyIfAlive(downsampleMaterial.Get());
}

void GlowEffect::Downsample(RenderTexture* source, RenderTexture* destination)
{
    Material& material = Require(GetDownsampleMaterial());
    // Only the alpha of the tint is scaled, to a quarter: 0.4 is sent as 0.1, while red, green and
    // blue pass unchanged.
    material.SetColorByName(System::String::New(GameNames::ImageEffects::kTint).Get(), VornaEngine::Color{glowTint.r, glowTint.g, glowTint.b, glowTint.a * 0.25f});
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}

// Visits the same four corners as BlurEffect's passes, in another order. With the default spread
// of 0.7, passes 0, 1 and 2 use distances 0.5, 1.2 and 1.9.
void GlowEffect::BlurStep(RenderTexture* source, RenderTexture* destination, int32_t iteration)
{
    static const float kSigns[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    blureffects::FourTaps(source, destination, GetBlurMaterial(), kSigns, float(iteration) * blurTapSpread + 0.5f);
}

// Alpha carries the strength and is capped at 1, so strengths from 1 to 10 composite alike and
// differ only through the boost applied during blurring.
void GlowEffect::Composite(RenderTexture* source, RenderTexture* destination)
{
    Material& material = Require(GetCompositeMaterial());
    material.SetColorByName(System::String::New(GameNames::ImageEffects::kTint).Get(),
                            VornaEngine::Color{1.0f, 1.0f, 1.0f, VornaEngine::Mathf::ClampFloat(glowStrength, 0.0f, 1.0f)});
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}

void GlowEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    // The limits are written back to the public fields, so out-of-range settings are corrected at
    // the next rendered frame. At most 30 passes can run.
    glowStrength = VornaEngine::Mathf::ClampFloat(glowStrength, 0.0f, 10.0f);
    blurPassCount = VornaEngine::Mathf::ClampInt(blurPassCount, 0, 30);
    blurTapSpread = VornaEngine::Mathf::ClampFloat(blurTapSpread, 0.5f, 1.0f);
    const int32_t w = Require(source).GetWidth() / 4;
    const int32_t h = source->GetHeight() / 4;
    Managed::Ref<RenderTexture> buffer = RenderTexture::GetTemporaryWithDepth(w, h, 0);
    Downsample(source, buffer.Get());
    // Turns strength above 1 into extra gain per blur pass. A strength of 1.5 gives a boost of
    // 0.125 and an alpha of 0.375; from 5 upward the boost stays at 1 and the alpha at 1.25; at 1
    // or below it is 0.
    const float boost = VornaEngine::Mathf::ClampFloat((glowStrength - 1.0f) * 0.25f, 0.0f, 1.0f);
    // Set once before the loop, since every BlurStep draws with this same material. The gain
    // therefore compounds with the number of passes.
    Require(GetBlurMaterial()).SetColorByName(System::String::New(GameNames::ImageEffects::kTint).Get(), VornaEngine::Color{1.0f, 1.0f, 1.0f, 0.25f + boost});
    for (int32_t i = 0; i < blurPassCount; ++i)
    {
        Managed::Ref<RenderTexture> next = RenderTexture::GetTemporaryWithDepth(w, h, 0);
        BlurStep(buffer.Get(), next.Get(), i);
        RenderTexture::ReleaseTemporary(buffer.Get());
        buffer = next;
    }
    // The plain image has to be in the destination first, because the composite is drawn over it;
    // the reverse order would overwrite the glow.
    VornaEngine::Graphics::Blit(source, destination);
    Composite(buffer.Get(), destination);
    RenderTexture::ReleaseTemporary(buffer.Get());
}
} // namespace ImageEffects

// The managed side knows GetBlurMaterial as get_material here, but as get_blurMaterial in
// GlowEffect, so the registered names must be kept when the C++ methods are renamed.
VORNA_CLASS_BEGIN(ImageEffects::BlurEffect, "ImageEffects", "BlurEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Blur/Blur");
    VORNA_STATIC_FIELD(s_BlurMaterial);
    VORNA_FIELD(iterationCount).Public();
    VORNA_FIELD(tapSpread).Public();
    VORNA_FIELD(filterShader).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(SpreadPass);
    VORNA_METHOD(Downsample);
    VORNA_NAMED_METHOD("get_material", GetBlurMaterial);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ImageEffects::GlowEffect, "ImageEffects", "GlowEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Bloom and Glow/Glow (Deprecated)");
    VORNA_FIELD(glowStrength).Public();
    VORNA_FIELD(blurPassCount).Public();
    VORNA_FIELD(blurTapSpread).Public();
    VORNA_FIELD(glowTint).Public();
    VORNA_FIELD(compositeShader).Public();
    VORNA_FIELD(compositeMaterial);
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(downsampleShader).Public();
    VORNA_FIELD(downsampleMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
    VORNA_NAMED_METHOD("get_compositeMaterial", GetCompositeMaterial);
    VORNA_NAMED_METHOD("get_blurMaterial", GetBlurMaterial);
    VORNA_NAMED_METHOD("get_downsampleMaterial", GetDownsampleMaterial);
    VORNA_METHOD(BlurStep);
    VORNA_METHOD(Downsample);
    VORNA_METHOD(Composite);
VORNA_CLASS_END
