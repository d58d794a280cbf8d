/*
 * Draws depth of field as a chain of blits: focus values are written into the source image,
 * smaller copies are blurred, and the composite picks between sharp and blurred by those values.
 * With quality 2 or more a second round does the same for what lies in front of the focus, reusing
 * the first round's textures. Bokeh sprites are optional in both rounds and are drawn from the
 * quad meshes of QuadMeshBuilder. The frame's textures live in fields, so AllocateTextures and
 * ReleaseTextures must bracket the work. The two materials also carry state from one blit to the
 * next, which makes the order of the setters part of the algorithm.
 */
#include "Game/PostEffects/LegacyDepthOfFieldEffect.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/DepthOfFieldSteps.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Game/PostEffects/GridMeshBuilders.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"

using VornaEngine::Camera;
using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace legacydof
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kPointFilter = 0;
constexpr int32_t kBilinearFilter = 1;

// Passes of dofShader, numbered as the shader lists them. Downsample uses a further pass of the
// same material through s_SmoothDownsamplePass.
enum MainPass : int32_t
{
    kBackgroundPass = 0,
    kVisualizeForegroundPass = 1,
    kVisualizePass = 2,
    kCocPass = 3,
    kForegroundPass = 4,
    kForegroundCocPass = 5,
    kBokehAddPass = 8,
    kBokehSelectPass = 11,
};

// Passes of blurShader. Blur takes one of them as an argument, while kDefocusPass is used directly
// to join the medium and low textures.
enum BlurPass : int32_t
{
    kLowBlurPass = 0,
    kLowForegroundBlurPass = 1,
    kMediumForegroundBlurPass = 2,
    kDefocusPass = 3,
    kMediumBlurPass = 4,
};

// Clearing the reference makes a second call do nothing, so ReleaseTextures may run for textures
// already returned or never taken.
void Release(Managed::Ref<RenderTexture>& texture)
{
    if (texture)
        RenderTexture::ReleaseTemporary(texture.Get());
    texture = nullptr;
}

// Unlike FrameTemporaries::Take, nothing tracks the result: it has to be stored in a field that
// ReleaseTextures covers.
Managed::Ref<RenderTexture> Take(int32_t width, int32_t height, int32_t format = kDefaultFrameFormat)
{
    return RenderTexture::GetTemporaryWithFormat(width, height, 0, format);
}

// The frame's textures go back however the frame ends.
struct ReleaseAtEnd
{
    LegacyDepthOfFieldEffect& effect;
    ~ReleaseAtEnd() { effect.ReleaseTextures(); }
};
} // namespace legacydof

// With these defaults the medium textures are half size and the low ones a quarter (resolution 4),
// the foreground round is off (quality 1), and bokeh, once enabled, affects the background alone
// (bokehDestination 1).
void LegacyDepthOfFieldEffect::Construct()
{
    PostEffectBase::Construct();
    quality = 1;
    resolution = 4;
    simpleMode = true;
    focalPoint = 1.0f;
    smoothness = 0.5f;
    focalZDistance = 0.0f;
    focalZStartCurve = 1.0f;
    focalZEndCurve = 1.0f;
    focalStartCurve = 2.0f;
    focalEndCurve = 2.0f;
    focalDistance01 = 0.1f;
    focalSize = 0.0f;
    blurriness = 2;
    maxBlurSpread = 1.75f;
    foregroundBlurExtrude = 1.15f;
    visualize = false;
    bokehDestination = 1;
    widthOverHeight = 1.25f;
    oneOverBaseSize = 1.0f / 512.0f;
    bokeh = false;
    bokehSupported = true;
    bokehScale = 2.4f;
    bokehIntensity = 0.15f;
    bokehThresholdContrast = 0.1f;
    bokehThresholdLuminance = 0.55f;
    bokehDownsample = 1;
}

void LegacyDepthOfFieldEffect::CreateMaterials()
{
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    dofMaterial = EnsureMaterial(dofShader.Get(), dofMaterial.Get());
    // A missing bokeh shader counts as an unsupported one: bokeh goes off instead of failing every frame.
    bokehSupported = VornaEngine::Object::OperatorBool(bokehShader.Get()) && bokehShader->GetIsSupported();
    // Made on demand, so bokehMaterial may be absent; AddBokeh tests for that.
    if (bokeh && bokehSupported)
        bokehMaterial = EnsureMaterial(bokehShader.Get(), bokehMaterial.Get());
}

bool LegacyDepthOfFieldEffect::PrepareResources()
{
    VerifySupport(true);
    CreateMaterials();
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// The quad cache is shared, so another user of QuadMeshBuilder will have its meshes built again at
// its next request.
void LegacyDepthOfFieldEffect::OnDisable()
{
    QuadMeshBuilder::DestroyMeshes();
}

void LegacyDepthOfFieldEffect::OnEnable()
{
    RequestCameraDepth(*this);
}

float LegacyDepthOfFieldEffect::FocalDistance01(float worldDistance)
{
    return FocalDepth01(*this, worldDistance);
}

// Together with GetLowDivider this maps resolution to medium and low dividers: 1 gives 1 and 1, 2
// gives 1 and 2, 3 gives 2 and 2, 4 gives 2 and 4. Other values act like 1.
int32_t LegacyDepthOfFieldEffect::GetDivider()
{
    return resolution == 3 || resolution == 4 ? 2 : 1;
}

int32_t LegacyDepthOfFieldEffect::GetLowDivider(int32_t divider)
{
    return resolution == 2 || resolution == 4 ? divider * 2 : divider;
}

// The offsets stay on the material, so each blur blit needs its own call beforehand.
void LegacyDepthOfFieldEffect::SetOffsets(float x, float y)
{
    SetMaterialVector(blurMaterial.Get(), legacydof::Texts::kOffsets, Vector4{x, y, 0.0f, 0.0f});
}

// Four blurs, each on the result of the last: vertical, horizontal, then the two diagonals. from
// and to may be the same texture, because the reads and writes alternate with temp; temp itself
// must be a different one.
void LegacyDepthOfFieldEffect::BlurHex(RenderTexture* from, RenderTexture* to, int32_t pass, float s, RenderTexture* temp)
{
    const float b = oneOverBaseSize;
    const float a = widthOverHeight;
    Material* blur = blurMaterial.Get();
    SetOffsets(0.0f, s * b);
    Graphics::BlitWithMaterialPass(from, temp, blur, pass);
    // Dividing by the aspect makes the step equally long in pixels on both axes. At 1280 by 720
    // with s 1.75 the vertical offset is 0.00342 and the horizontal 0.00192, each about 2.46
    // pixels.
    SetOffsets(s / a * b, 0.0f);
    Graphics::BlitWithMaterialPass(temp, to, blur, pass);
    SetOffsets(s / a * b, s * b);
    Graphics::BlitWithMaterialPass(to, temp, blur, pass);
    SetOffsets(s / a * b, -s * b);
    Graphics::BlitWithMaterialPass(temp, to, blur, pass);
}

// iterations selects one of three strengths: up to 1 runs a vertical and a horizontal blit, 2 the
// four of BlurHex, 3 or more adds another vertical and horizontal pair, six in all. Larger numbers
// blur no further. from may equal to, as in BlurHex.
void LegacyDepthOfFieldEffect::Blur(RenderTexture* from, RenderTexture* to, int32_t iterations, int32_t pass, float s)
{
    RenderTexture& target = gamerequire::Require(to);
    const float b = oneOverBaseSize;
    const float a = widthOverHeight;
    Material* blur = blurMaterial.Get();
    FrameTemporaries temporaries;
    // Sized like the target, so a smaller target than from also reduces the work of the first
    // blit.
    RenderTexture* t = temporaries.Take(target.GetWidth(), target.GetHeight(), kDefaultFrameFormat);
    if (iterations > 1)
    {
        BlurHex(from, to, pass, s, t);
        if (iterations > 2)
        {
            SetOffsets(0.0f, s * b);
            Graphics::BlitWithMaterialPass(to, t, blur, pass);
            SetOffsets(s / a * b, 0.0f);
            Graphics::BlitWithMaterialPass(t, to, blur, pass);
        }
    }
    else
    {
        SetOffsets(0.0f, s * b);
        Graphics::BlitWithMaterialPass(from, t, blur, pass);
        SetOffsets(s / a * b, 0.0f);
        Graphics::BlitWithMaterialPass(t, to, blur, pass);
    }
    temporaries.Release(t);
}

void LegacyDepthOfFieldEffect::BlurForeground(RenderTexture* from, RenderTexture* to, int32_t iterations, int32_t pass, float s)
{
    // Bound before Blur starts, because its blits apply the material as it stands. The binding
    // remains afterwards.
    SetMaterialTexture(blurMaterial.Get(), legacydof::Texts::kTapHigh, from);
    Blur(from, to, iterations, pass, s);
}

// The texel size is that of the target, for instance 1/640 and 1/360 for a half-size copy of 1280
// by 720. It replaces the full-image value OnRenderImage set and stays on dofMaterial after the
// call.
void LegacyDepthOfFieldEffect::Downsample(RenderTexture* from, RenderTexture* to)
{
    RenderTexture& target = gamerequire::Require(to);
    SetMaterialVector(dofMaterial.Get(), legacydof::Texts::kInvTargetSize, Vector4{1.0f / float(target.GetWidth()), 1.0f / float(target.GetHeight()), 0.0f, 0.0f});
    Graphics::BlitWithMaterialPass(from, to, dofMaterial.Get(), s_SmoothDownsamplePass);
}

void LegacyDepthOfFieldEffect::AllocateTextures(bool blurForeground, RenderTexture* source, int32_t d, int32_t ld)
{
    using legacydof::Take;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    // Left empty when there is no foreground round, which is why the filter loop below tests each
    // reference.
    foregroundTexture = blurForeground ? Take(w, h) : Managed::Ref<RenderTexture>();
    mediumTexture = Take(w / d, h / d);
    defocusTexture = Take(w / d, h / d);
    lowTexture = Take(w / ld, h / ld);
    if (bokeh)
    {
        // Bokeh textures shrink from the low size: with 1280 by 720, low divider 4 and
        // bokehDownsample 2 they are 160 by 90. bokehDownsample must be at least 1, since it ends
        // up in a divisor.
        const int32_t bd = ld * bokehDownsample;
        bokehTarget = Take(w / bd, h / bd, kHalfFloatFormat);
        bokehSource = Take(w / bd, h / bd, kHalfFloatFormat);
        bokehTarget->SetFilterMode(legacydof::kBilinearFilter);
        bokehSource->SetFilterMode(legacydof::kBilinearFilter);
        // A pooled texture may still hold an earlier user's picture, so the colour is cleared,
        // without touching depth.
        RenderTexture::SetActive(bokehSource.Get());
        VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    }
    // The source is set as well, because Downsample and the composites read it at other sizes or
    // offsets.
    image.SetFilterMode(legacydof::kBilinearFilter);
    for (Managed::Ref<RenderTexture>* each : {&defocusTexture, &mediumTexture, &lowTexture, &foregroundTexture})
        if (*each)
            (*each)->SetFilterMode(legacydof::kBilinearFilter);
}

void LegacyDepthOfFieldEffect::ReleaseTextures()
{
    for (Managed::Ref<RenderTexture>* each : {&foregroundTexture, &mediumTexture, &defocusTexture, &lowTexture, &bokehTarget, &bokehSource})
        legacydof::Release(*each);
}

// Draws one quad for each pixel of temp, lets the shader size it from info, and puts the finished
// sprites over target, whose content is kept. The sprites are gathered in temp first, so target
// can have another size.
void LegacyDepthOfFieldEffect::AddBokeh(RenderTexture* info, RenderTexture* temp, RenderTexture* target)
{
    if (!VornaEngine::Object::OperatorBool(bokehMaterial.Get()))
        return;
    RenderTexture& bokehInfo = gamerequire::Require(info);
    RenderTexture& sprites = gamerequire::Require(temp);
    Managed::Ref<System::Array> meshes = QuadMeshBuilder::GetGridMeshes(sprites.GetWidth(), sprites.GetHeight());
    RenderTexture::SetActive(temp);
    VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    VornaEngine::GL::PushMatrix();
    // The mesh vertices are already in clip space, so an identity matrix is needed in place of the
    // camera's.
    VornaEngine::GL::LoadIdentity();
    // Each quad should read a single pixel of info, not a mix of neighbours. Bilinear is restored
    // at the end, as the foreground round uses the same texture again.
    bokehInfo.SetFilterMode(legacydof::kPointFilter);
    const float w = float(bokehInfo.GetWidth());
    const float h = float(bokehInfo.GetHeight());
    // Clip space is 2 wide, so 2 / w is one pixel: 0.00625 at width 320. The second term grows the
    // sprite with the blur, by 0.0082 times s_BokehExtraBlur at the default settings.
    const float sc = 2.0f / w + bokehScale * maxBlurSpread * s_BokehExtraBlur * oneOverBaseSize;
    Material& material = *bokehMaterial;
    SetMaterialTexture(&material, legacydof::Texts::kBokehInfo, info);
    SetMaterialTexture(&material, legacydof::Texts::kMainTexture, bokehTexture.Get());
    // The height is multiplied by w / h so that a sprite comes out as high as it is wide in
    // pixels.
    SetMaterialVector(&material, legacydof::Texts::kBokehScale, Vector4{sc, sc * w / h, 0.5f, 0.5f * w / h});
    SetMaterialFloat(&material, legacydof::Texts::kIntensity, bokehIntensity);
    // Applied after the values above; a value set later would not reach the direct mesh draws.
    material.SetPass(0);
    for (int32_t i = 0; i < meshes->GetLength(); ++i)
    {
        auto* mesh = static_cast<VornaEngine::Mesh*>(meshes->GetRef(i));
        // Skips a mesh destroyed elsewhere since the array was fetched.
        if (VornaEngine::Object::OperatorBool(mesh))
            Graphics::Internal_DrawMeshNow2(mesh, VornaEngine::Matrix4x4::GetIdentity());
    }
    VornaEngine::GL::PopMatrix();
    Graphics::BlitWithMaterialPass(temp, target, dofMaterial.Get(), legacydof::kBokehAddPass);
    bokehInfo.SetFilterMode(legacydof::kBilinearFilter);
}

// The order is focus values, textures, background round, then the optional foreground round.
// source is not only read: the focus values are written into it, and the foreground round replaces
// its picture.
void LegacyDepthOfFieldEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    using namespace legacydof;
    if (!ReadyToDraw(source, destination, {&blurMaterial, &dofMaterial}))
        return;
    // Written back to the field. The floor keeps a smoothness of 0 from turning the simple mode's
    // curve into a division by zero.
    smoothness = std::max(0.1f, smoothness);
    float extra = 1.0f;
    if (bokeh)
    {
        // Lack of support turns the public switch itself off, so the later tests of bokeh need not
        // ask about support again.
        bokeh = bokehSupported;
        if (bokeh)
            extra = s_BokehExtraBlur;
    }
    Camera& camera = gamerequire::Require(GetComponent<Camera>());
    const float nearPlane = camera.GetNearClipPlane();
    const float farPlane = camera.GetFarClipPlane();
    // A focus object takes precedence over the typed distance in both modes; without one, simple
    // mode uses focalPoint and the other focalZDistance.
    const bool hasTarget = VornaEngine::Object::OperatorBool(focusTarget.Get());
    const float targetDepth01 = hasTarget ? TargetDepth01(camera, *focusTarget) : 0.0f;
    if (simpleMode)
    {
        const float d01 = hasTarget ? targetDepth01 : FocalDistance01(focalPoint);
        focalDistance01 = d01;
        // The fall-off is proportional to the focal depth and the same on both sides: depth 0.1
        // with smoothness 0.5 gives 0.05, sent to the shader below as 1 / 0.05 = 20. The other
        // mode sends its curves as they are.
        focalStartCurve = d01 * smoothness;
        focalEndCurve = focalStartCurve;
    }
    else
    {
        focalDistance01 = hasTarget ? targetDepth01 : FocalDistance01(focalZDistance);
        focalStartCurve = focalZStartCurve;
        focalEndCurve = focalZEndCurve;
    }
    // With the focus no farther than the near plane nothing visible lies in front of it, so the
    // extra round is skipped.
    const bool blurForeground = quality >= 2 && focalPoint > nearPlane + VornaEngine::Mathf::Epsilon;
    RenderTexture& image = gamerequire::Require(source);
    const float w = float(image.GetWidth());
    const float h = float(image.GetHeight());
    widthOverHeight = w / h;
    oneOverBaseSize = 1.0f / 512.0f;

    Material& main = *dofMaterial;
    Material& blur = *blurMaterial;
    SetMaterialFloat(&main, Texts::kForegroundExtrude, foregroundBlurExtrude);
    // focalSize is a world length, turned into a share of the depth range and halved for either
    // side of the focus: 10 units over a range of 50 give 0.1.
    const Vector4 curve{simpleMode ? 1.0f / focalStartCurve : focalStartCurve, simpleMode ? 1.0f / focalEndCurve : focalEndCurve,
                        focalSize / (farPlane - nearPlane) * 0.5f, focalDistance01};
    SetMaterialVector(&main, Texts::kCurveParams, curve);
    SetMaterialVector(&main, Texts::kInvTargetSize, Vector4{1.0f / w, 1.0f / h, 0.0f, 0.0f});

    const int32_t d = GetDivider();
    const int32_t ld = GetLowDivider(d);
    // Set up before the allocation, so that textures already taken go back even if a later one
    // fails.
    ReleaseAtEnd releaseAtEnd{*this};
    AllocateTextures(blurForeground, source, d, ld);

    // Comes before the first Downsample, so that the smaller copies carry the focus values too.
    WriteIntoItself(source, &main, kCocPass);
    Downsample(source, mediumTexture.Get());
    Blur(mediumTexture.Get(), mediumTexture.Get(), 1, kMediumBlurPass, maxBlurSpread);

    // bokehDestination is a bit set: 1 is the background, 2 the foreground, 3 both.
    const bool backgroundBokeh = bokeh && (bokehDestination & 1) != 0;
    if (backgroundBokeh)
    {
        SetMaterialVector(&main, Texts::kThreshold, Vector4{bokehThresholdContrast, bokehThresholdLuminance, 0.95f, 0.0f});
        // The sprite sources are picked from the medium texture, and the low blur then spreads
        // wider by extra.
        Graphics::BlitWithMaterialPass(mediumTexture.Get(), bokehSource.Get(), &main, kBokehSelectPass);
        Graphics::Blit(mediumTexture.Get(), lowTexture.Get());
        Blur(lowTexture.Get(), lowTexture.Get(), blurriness, kLowBlurPass, maxBlurSpread * extra);
    }
    else
    {
        Downsample(mediumTexture.Get(), lowTexture.Get());
        Blur(lowTexture.Get(), lowTexture.Get(), blurriness, kLowBlurPass, maxBlurSpread);
    }
    // The defocus blit has no source texture; it reads these two, so both must be bound and
    // finished by now.
    SetMaterialTexture(&blur, Texts::kTapLow, lowTexture.Get());
    SetMaterialTexture(&blur, Texts::kTapMedium, mediumTexture.Get());
    Graphics::BlitWithMaterialPass(nullptr, defocusTexture.Get(), &blur, kDefocusPass);
    // Sprites go into the defocus texture before the composite reads it, so sharp areas can still
    // cover them.
    if (backgroundBokeh)
        AddBokeh(bokehSource.Get(), bokehTarget.Get(), defocusTexture.Get());

    SetMaterialTexture(&main, Texts::kLowBackground, defocusTexture.Get());
    SetMaterialTexture(&main, Texts::kTapMedium, mediumTexture.Get());
    // If a foreground round follows, the result goes to an intermediate texture, as that round
    // needs it as input.
    Graphics::BlitWithMaterialPass(source, blurForeground ? foregroundTexture.Get() : destination, &main, visualize ? kVisualizePass : kBackgroundPass);

    if (blurForeground)
    {
        // From here source holds the background result with the foreground's focus values. The
        // medium, low and defocus textures are free to be overwritten, since the first composite
        // is done.
        Graphics::BlitWithMaterialPass(foregroundTexture.Get(), source, &main, kForegroundCocPass);
        Downsample(source, mediumTexture.Get());
        BlurForeground(mediumTexture.Get(), mediumTexture.Get(), 1, kMediumForegroundBlurPass, maxBlurSpread);
        const bool foregroundBokeh = bokeh && (bokehDestination & 2) != 0;
        if (foregroundBokeh)
        {
            // The foreground uses half the contrast threshold, 0.05 for the default 0.1.
            SetMaterialVector(&main, Texts::kThreshold, Vector4{bokehThresholdContrast * 0.5f, bokehThresholdLuminance, 0.0f, 0.0f});
            Graphics::BlitWithMaterialPass(mediumTexture.Get(), bokehSource.Get(), &main, kBokehSelectPass);
            Graphics::Blit(mediumTexture.Get(), lowTexture.Get());
            BlurForeground(lowTexture.Get(), lowTexture.Get(), blurriness, kLowForegroundBlurPass, maxBlurSpread * extra);
        }
        else
        {
            BlurForeground(mediumTexture.Get(), lowTexture.Get(), blurriness, kLowForegroundBlurPass, maxBlurSpread);
        }
        // Brings the low result to the medium size, from 320 by 180 to 640 by 360 for a 1280 by
        // 720 image at resolution 4.
        Graphics::Blit(lowTexture.Get(), defocusTexture.Get());
        SetMaterialTexture(&main, Texts::kLowForeground, defocusTexture.Get());
        Graphics::BlitWithMaterialPass(source, destination, &main, visualize ? kVisualizeForegroundPass : kForegroundPass);
        // Here the sprites come after the composite and go straight onto destination, so
        // out-of-focus foreground highlights may overlap sharp areas.
        if (foregroundBokeh)
            AddBokeh(bokehSource.Get(), bokehTarget.Get(), destination);
    }
}
} // namespace PostEffects

// Fields without Public() are derived or built by the effect: curves, focal depth, aspect,
// materials and the frame's textures. Values written to them from outside do not last, as the
// methods fill them again.
VORNA_CLASS_BEGIN(PostEffects::LegacyDepthOfFieldEffect, "PostEffects", "LegacyDepthOfFieldEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kLegacyDepthOfFieldMenu);
    VORNA_FIELD(quality).Public();
    VORNA_FIELD(resolution).Public();
    VORNA_FIELD(simpleMode).Public();
    VORNA_FIELD(focalPoint).Public();
    VORNA_FIELD(smoothness).Public();
    VORNA_FIELD(focalZDistance).Public();
    VORNA_FIELD(focalZStartCurve).Public();
    VORNA_FIELD(focalZEndCurve).Public();
    VORNA_FIELD(focalStartCurve);
    VORNA_FIELD(focalEndCurve);
    VORNA_FIELD(focalDistance01);
    VORNA_FIELD(focusTarget).Public();
    VORNA_FIELD(focalSize).Public();
    VORNA_FIELD(blurriness).Public();
    VORNA_FIELD(maxBlurSpread).Public();
    VORNA_FIELD(foregroundBlurExtrude).Public();
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(dofShader).Public();
    VORNA_FIELD(dofMaterial);
    VORNA_FIELD(visualize).Public();
    VORNA_FIELD(bokehDestination).Public();
    VORNA_FIELD(widthOverHeight);
    VORNA_FIELD(oneOverBaseSize);
    VORNA_FIELD(bokeh).Public();
    VORNA_FIELD(bokehSupported).Public();
    VORNA_FIELD(bokehShader).Public();
    VORNA_FIELD(bokehTexture).Public();
    VORNA_FIELD(bokehScale).Public();
    VORNA_FIELD(bokehIntensity).Public();
    VORNA_FIELD(bokehThresholdContrast).Public();
    VORNA_FIELD(bokehThresholdLuminance).Public();
    VORNA_FIELD(bokehDownsample).Public();
    VORNA_FIELD(bokehMaterial);
    VORNA_FIELD(foregroundTexture);
    VORNA_FIELD(mediumTexture);
    VORNA_FIELD(defocusTexture);
    VORNA_FIELD(lowTexture);
    VORNA_FIELD(bokehTarget);
    VORNA_FIELD(bokehSource);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(CreateMaterials).Virtual();
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(FocalDistance01).Virtual();
    VORNA_METHOD(GetDivider).Virtual();
    VORNA_METHOD(GetLowDivider).Virtual();
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(Blur).Virtual();
    VORNA_METHOD(BlurForeground).Virtual();
    VORNA_METHOD(BlurHex).Virtual();
    VORNA_METHOD(Downsample).Virtual();
    VORNA_METHOD(AddBokeh).Virtual();
    VORNA_METHOD(ReleaseTextures).Virtual();
    VORNA_METHOD(AllocateTextures).Virtual();
VORNA_CLASS_END
