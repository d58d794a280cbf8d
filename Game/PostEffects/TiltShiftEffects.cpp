/*
 * Blurs an image around a focal plane taken from the camera, or in screen space by a chosen pass.
 * The first effect recomputes its focus range from the camera each frame, draws a circle of
 * confusion into one texture, blurs a reduced copy of the source in another, and lets the last
 * pass combine them through the material. Its textures swap between being read and being drawn, so
 * the order of binds and blits matters. The second effect needs one blit, or two when it works at
 * reduced size.
 */
#include "Game/PostEffects/TiltShiftEffects.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/GL.h"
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
namespace tiltshift
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kBilinear = 1;
constexpr int32_t kForegroundCocPass = 0;
constexpr int32_t kCompositePass = 1;
constexpr int32_t kForegroundBlurPass = 3;
constexpr int32_t kVisualizePass = 4;
constexpr int32_t kCocPass = 5;
constexpr int32_t kBlurPass = 6;
constexpr int32_t kOverlapPass = 7;
// Equal to kBlurPass by value only: this one indexes the passes of lensMaterial, the others those
// of tiltMaterial.
constexpr int32_t kLensCompositePass = 6;

// Two blur passes along y, then x, each reading the other's target.
void BlurRounds(Material* material, int32_t rounds, float step, float aspect, int32_t pass, RenderTexture* a, RenderTexture* b)
{
    // Each round ends by drawing into a, so the result is always in a, and b is only scratch. Zero
    // or negative rounds leave a as the caller filled it. The two textures must differ, since each
    // blit reads one while drawing the other.
    for (int32_t i = 0; i < rounds; ++i)
    {
        SetMaterialVector(material, Texts::kOffsets, Vector4{0.0f, step, 0.0f, 0.0f});
        Graphics::BlitWithMaterialPass(a, b, material, pass);
        // Dividing by the aspect keeps both axes equal in pixels: step / aspect * width is step *
        // height. At 1920x1080 with a step of 0.00293, both come to about 3.2 pixels.
        SetMaterialVector(material, Texts::kOffsets, Vector4{step / aspect, 0.0f, 0.0f, 0.0f});
        Graphics::BlitWithMaterialPass(b, a, material, pass);
    }
}
} // namespace tiltshift

void TiltShiftEffect::Construct()
{
    PostEffectBase::Construct();
    downsampleDivider = 2;
    blurIterations = 2;
    foregroundBlur = true;
    foregroundBlurIterations = 2;
    blurSpread = 1.5f;
    focalDistance = 30.0f;
    focalSmoothness = 1.65f;
    visualizeFocus = false;
    // These four starting values last only until the first drawn frame, which recomputes them all.
    nearLimit = 0.0f;
    focalDepth = 0.2f;
    farLimit = 1.0f;
    focalCurve = 1.0f;
}

bool TiltShiftEffect::PrepareResources()
{
    VerifySupport(true);
    // The current material is passed in and the result stored back, so the field holds whatever
    // EnsureMaterial settles on. Support is read only after this call.
    tiltMaterial = EnsureMaterial(tiltShader.Get(), tiltMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void TiltShiftEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&tiltMaterial}))
        return;
    using namespace tiltshift;
    // Clamped values are written back to the fields. The lower limit of 1 also keeps the divisions
    // of the texture size below from dividing by zero.
    downsampleDivider = std::clamp(downsampleDivider, 1, 4);
    blurIterations = std::clamp(blurIterations, 0, 4);
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    VornaEngine::Transform& view = gamerequire::Require(camera.GetTransform());
    // The plane of focus is set by a world point focalDistance straight ahead of the camera, so it
    // follows the camera's position and rotation.
    const VornaEngine::Vector3 focalPoint = view.GetPosition() + view.GetForwardAxis() * focalDistance;
    // Expresses the focal point's depth as a fraction of the far clip distance: a z of 30 with a
    // far plane at 1000 gives 0.03.
    focalDepth = camera.WorldToViewportPoint(focalPoint).z / camera.GetFarClipPlane();
    // For a focal depth of 0.03 the limits come out as 0 and 1. The near limit drops below 0 only
    // for a focal point behind the camera, and the far limit passes 1 only for one beyond the far
    // plane, so the focal depth stays within the limits.
    nearLimit = std::min(focalDepth - VornaEngine::Mathf::Epsilon, 0.0f);
    farLimit = std::max(focalDepth + VornaEngine::Mathf::Epsilon, 1.0f);
    // Scales with the focal depth: smoothness 1.65 at depth 0.03 gives 0.0495.
    focalCurve = focalSmoothness * focalDepth;

    RenderTexture& image = gamerequire::Require(source);
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    const float aspect = float(w) / float(h);
    FrameTemporaries temporaries;
    RenderTexture* coc = temporaries.Take(w, h, kDefaultFrameFormat);
    RenderTexture* overlap = temporaries.Take(w, h, kDefaultFrameFormat);
    // The blur pair is smaller by the divider, with integer division: 1920x1080 at 2 gives
    // 960x540. The circle of confusion and overlap textures keep full size.
    RenderTexture* a = temporaries.Take(w / downsampleDivider, h / downsampleDivider, kDefaultFrameFormat);
    RenderTexture* b = temporaries.Take(w / downsampleDivider, h / downsampleDivider, kDefaultFrameFormat);
    Material* material = tiltMaterial.Get();
    SetMaterialVector(material, Texts::kFocusParameters, Vector4{nearLimit, focalDepth, farLimit, focalCurve});
    SetMaterialTexture(material, Texts::kCocTexture, coc);
    if (foregroundBlur)
    {
        Graphics::BlitWithMaterialPass(source, coc, material, kForegroundCocPass);
        Graphics::Blit(coc, a);
        // Starts from the reduced copy in a and leaves the result there for the overlap pass. The
        // step is three quarters of the main blur's: at a spread of 1.5, about 0.0022 against
        // 0.0029.
        BlurRounds(material, foregroundBlurIterations, blurSpread * 0.75f / 512.0f, aspect, kForegroundBlurPass, a, b);
        Graphics::BlitWithMaterialPass(a, overlap, material, kOverlapPass);
    }
    else
    {
        // The focus pass reads the blurred foreground, here none: black, from a texture it does
        // not draw into.
        ClearToOpaqueBlack(overlap);
    }
    // The next blit draws into coc, so the material must read overlap instead; a texture should
    // not be sampled while it is the target.
    SetMaterialTexture(material, Texts::kCocTexture, overlap);
    Graphics::BlitWithMaterialPass(source, coc, material, kCocPass);
    // Now that coc is finished it is bound again, for the blur rounds and the final pass.
    SetMaterialTexture(material, Texts::kCocTexture, coc);
    Graphics::Blit(source, b);
    // The pair is passed in the opposite order to the foreground's, because the source copy was
    // put in b and the result must end there. With zero iterations b is still the plain reduced
    // source.
    BlurRounds(material, blurIterations, blurSpread / 512.0f, aspect, kBlurPass, b, a);
    SetMaterialTexture(material, Texts::kBlurredTexture, b);
    Graphics::BlitWithMaterialPass(source, destination, material, visualizeFocus ? kVisualizePass : kCompositePass);
}

void TiltShiftLensBlurEffect::Construct()
{
    PostEffectBase::Construct();
    shiftMode = 0;
    quality = 1;
    blurArea = 1.0f;
    maxBlurSize = 5.0f;
    downsample = 0;
}

bool TiltShiftLensBlurEffect::PrepareResources()
{
    VerifySupport(true);
    lensMaterial = EnsureMaterial(lensShader.Get(), lensMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void TiltShiftLensBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&lensMaterial}))
        return;
    using namespace tiltshift;
    Material* material = lensMaterial.Get();
    // NaN fails the comparison too.
    SetMaterialFloat(material, Texts::kBlurSize, maxBlurSize >= 0.0f ? maxBlurSize : 0.0f);
    SetMaterialFloat(material, Texts::kBlurArea, blurArea);
    RenderTexture& image = gamerequire::Require(source);
    // Set on the incoming texture itself and not put back afterwards.
    image.SetFilterMode(kBilinear);
    FrameTemporaries temporaries;
    RenderTexture* target = destination;
    // Masking keeps the count in 0 to 31, as shifting a 32-bit value by 32 or more is undefined in
    // C++. A downsample of 1 turns 1920 into 960.
    const int32_t shift = downsample & 31;
    if (downsample != 0)
    {
        target = temporaries.Take(image.GetWidth() >> shift, image.GetHeight() >> shift, image.GetFormat());
        target->SetFilterMode(kBilinear);
    }
    // Two passes per quality level, band first and iris second: quality 1 with the iris is pass 3.
    // Quality must lie in 0 to 2, giving passes 0 to 5, to stay clear of the composite at 6.
    Graphics::BlitWithMaterialPass(source, target, material, quality * 2 + (shiftMode != 0 ? 1 : 0));
    if (downsample != 0)
    {
        // The reduced result goes in as a texture because the full-size source is the blit's
        // input.
        SetMaterialTexture(material, Texts::kBlurredTexture, target);
        Graphics::BlitWithMaterialPass(source, destination, material, kLensCompositePass);
    }
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::TiltShiftEffect, "PostEffects", "TiltShiftEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kTiltShiftMenu);
    VORNA_FIELD(tiltShader).Public();
    VORNA_FIELD(tiltMaterial);
    VORNA_FIELD(downsampleDivider).Public();
    VORNA_FIELD(blurIterations).Public();
    VORNA_FIELD(foregroundBlur).Public();
    VORNA_FIELD(foregroundBlurIterations).Public();
    VORNA_FIELD(blurSpread).Public();
    VORNA_FIELD(focalDistance).Public();
    VORNA_FIELD(focalSmoothness).Public();
    VORNA_FIELD(visualizeFocus).Public();
    // The focus values are registered without Public(): OnRenderImage overwrites them each frame,
    // so setting them has no lasting effect.
    VORNA_FIELD(nearLimit);
    VORNA_FIELD(focalDepth);
    VORNA_FIELD(farLimit);
    VORNA_FIELD(focalCurve);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::TiltShiftLensBlurEffect, "PostEffects", "TiltShiftLensBlurEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kTiltShiftLensBlurMenu);
    VORNA_FIELD(shiftMode).Public();
    VORNA_FIELD(quality).Public();
    VORNA_FIELD(blurArea).Public();
    VORNA_FIELD(maxBlurSize).Public();
    VORNA_FIELD(downsample).Public();
    VORNA_FIELD(lensShader).Public();
    VORNA_FIELD(lensMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
