/*
 * Maps an image's brightness range through one of three routes picked by tonemapperType. Type 1
 * bakes a curve into a lookup texture, types 0 and 2 to 4 use a scaled exposure and a single pass,
 * and other values go to Adapt. Adapt shrinks the frame step by step to measure it, then updates a
 * one-texel texture that lives across frames, so the result depends on earlier frames. OnDisable
 * drops that texture along with the material and lookup, and they are built again on demand.
 */
#include "Game/PostEffects/TonemappingEffect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Animation/Keyframe.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace tonemapping
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kCurveSize = 256;
constexpr int32_t kCurveFormat = 5;
constexpr int32_t kBilinear = 1;
constexpr int32_t kClamp = 1;
constexpr int32_t kAdaptationFormat = 13;
constexpr int32_t kUserCurve = 1;
constexpr int32_t kCurvePass = 4;
constexpr int32_t kAdaptivePass = 0;
constexpr int32_t kLogLuminancePass = 1;
constexpr int32_t kBlendAdaptationPass = 2;
constexpr int32_t kTakeAdaptationPass = 3;
constexpr int32_t kAutoWhiteDownsamplePass = 9;
constexpr int32_t kAutoWhitePass = 10;
constexpr int32_t kAdaptive = 5;
constexpr int32_t kAdaptiveAutoWhite = 6;
constexpr float kMinimum = 0.001f;

// Pairs a factor for exposureAdjustment with the shader pass to run. The table is indexed directly
// by type, so the order of its rows matters; row 1 only fills the gap, as the curve type returns
// before the lookup.
struct ExposureOperator
{
    float exposureScale;
    int32_t pass;
};
// Types 0, 2, 3 and 4 (1 is the curve).
constexpr ExposureOperator kExposureOperators[5] = {{1.0f, 6}, {0.0f, 0}, {1.0f, 5}, {1.0f, 8}, {0.5f, 7}};

void LogError(const char* text)
{
    VornaEngine::Debug::LogErrorMessage(System::String::New(text).Get());
}
} // namespace tonemapping

void TonemappingEffect::Construct()
{
    PostEffectBase::Construct();
    tonemapperType = 3;
    adaptiveTextureSize = 256;
    exposureAdjustment = 1.5f;
    middleGrey = 0.4f;
    whitePoint = 2.0f;
    adaptionSpeed = 1.5f;
    adaptationFormat = kHalfFloatFormat;
}

bool TonemappingEffect::PrepareResources()
{
    using namespace tonemapping;
    VerifySupport(false, true);
    tonemapMaterial = EnsureMaterial(tonemapShader.Get(), tonemapMaterial.Get());
    // The lookup is made only for the curve type, and only while none is alive, so other types
    // never allocate it.
    if (!VornaEngine::Object::OperatorBool(curveTexture.Get()) && tonemapperType == kUserCurve)
    {
        curveTexture = Managed::New<VornaEngine::Texture2D>();
        // One row of 256 texels, without mipmaps and flagged linear.
        curveTexture->ConstructWithMipmapLinear(kCurveSize, 1, kCurveFormat, false, true);
        curveTexture->SetFilterMode(kBilinear);
        // Clamping stops filtered reads at the ends from mixing the first and last texels.
        curveTexture->SetWrapMode(kClamp);
        curveTexture->SetHideFlags(kPostEffectHideFlags);
    }
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

// Samples the remap curve into the lookup row and returns the factor that maps the curve's time
// range onto 0 to 1. It needs curveTexture to exist, which PrepareResources sees to for type 1.
// OnRenderImage calls it each frame, so an edited curve shows in the next one.
float TonemappingEffect::BakeCurve()
{
    VornaEngine::AnimationCurve* curve = &gamerequire::Require(remapCurve.Get());
    if (curve->GetLength() <= 0)
    {
        // An empty curve is replaced in the field itself, not just for this bake, by keys running
        // from (0, 0) to (2, 1).
        remapCurve = Managed::New<VornaEngine::AnimationCurve>();
        remapCurve->Construct();
        remapCurve->AddKey(VornaEngine::Keyframe::ConstructTimeValue(0.0f, 0.0f));
        remapCurve->AddKey(VornaEngine::Keyframe::ConstructTimeValue(2.0f, 1.0f));
        curve = remapCurve.Get();
    }
    float range = 1.0f;
    if (curve->GetLength() != 0)
        range = curve->GetItem(curve->GetLength() - 1).time;
    VornaEngine::Texture2D& lookup = gamerequire::Require(curveTexture.Get());
    for (float b = 0.0f; b <= 1.0f; b += 0.003921569f)
    {
        // b walks the row from 0 to 1 in steps of 1/255 while the curve is read over its full
        // range. With a range of 2, b near 0.4 reads the curve near time 0.8 and writes around
        // texel 102.
        const float c = curve->Evaluate(range * b);
        lookup.SetPixel(int32_t(std::floor(b * 255.0f)), 0, VornaEngine::Color{c, c, c, 1.0f});
    }
    // Uploads the pixels set above; until then the change is only on the CPU side.
    lookup.ApplyDefault();
    // For the default curve ending at 2 this is 0.5, so an input of 2 lands on 1, the end of the
    // row.
    return 1.0f / range;
}

void TonemappingEffect::OnDisable()
{
    ImageEffects::DestroyIfAlive(adaptationTexture.Get());
    // Clearing each reference after destroying its object lets the next use build a new one.
    // Losing this texture also discards the adapted brightness, so adaptation starts over after
    // the effect is enabled again.
    adaptationTexture = nullptr;
    ImageEffects::DestroyIfAlive(tonemapMaterial.Get());
    tonemapMaterial = nullptr;
    ImageEffects::DestroyIfAlive(curveTexture.Get());
    curveTexture = nullptr;
}

// Returns true only when it has just created the texture, which tells Adapt there is no earlier
// value to blend with.
bool TonemappingEffect::EnsureAdaptationTexture()
{
    if (VornaEngine::Object::OperatorBool(adaptationTexture.Get()))
        return false;
    // The chosen format is kept in a field because Adapt uses it for its temporaries too; it is
    // picked again only when the texture is recreated.
    adaptationFormat = VornaEngine::SystemInfo::SupportsRenderTextureFormat(tonemapping::kAdaptationFormat) ? tonemapping::kAdaptationFormat : kHalfFloatFormat;
    adaptationTexture = Managed::New<RenderTexture>();
    adaptationTexture->ConstructWithFormat(1, 1, 0, adaptationFormat);
    adaptationTexture->SetHideFlags(kPostEffectHideFlags);
    return true;
}

void TonemappingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    using namespace tonemapping;
    if (!ReadyToDraw(source, destination, {&tonemapMaterial}))
        return;
    // The raised value is written back to the field, so exposure never stays at zero or below.
    exposureAdjustment = std::max(exposureAdjustment, kMinimum);
    Material* material = tonemapMaterial.Get();
    if (tonemapperType == kUserCurve)
    {
        SetMaterialFloat(material, Texts::kRangeScale, BakeCurve());
        material->SetTextureByName(System::String::New(Texts::kCurveTexture).Get(), curveTexture.Get());
        Graphics::BlitWithMaterialPass(source, destination, material, kCurvePass);
        return;
    }
    if (tonemapperType >= 0 && tonemapperType <= 4)
    {
        // With the default adjustment of 1.5, type 3 sends 1.5 and runs pass 8, while type 4 sends
        // 0.75 and runs pass 7.
        const ExposureOperator& op = kExposureOperators[tonemapperType];
        SetMaterialFloat(material, Texts::kExposure, op.exposureScale * exposureAdjustment);
        Graphics::BlitWithMaterialPass(source, destination, material, op.pass);
        return;
    }
    // Reached by types 5 and 6, and by values outside the known set, which Adapt reports at its
    // end.
    Adapt(source, destination);
}

void TonemappingEffect::Adapt(RenderTexture* source, RenderTexture* destination)
{
    using namespace tonemapping;
    // Must come before the temporaries are taken, since it may change adaptationFormat.
    const bool fresh = EnsureAdaptationTexture();
    FrameTemporaries temporaries;
    RenderTexture* square = temporaries.Take(adaptiveTextureSize, adaptiveTextureSize, adaptationFormat);
    Graphics::Blit(source, square);
    const int32_t width = square->GetWidth();
    // Counts the halvings down to a single texel: a width of 256 gives 8, a width of 1 gives 0.
    const int32_t levels = int32_t(VornaEngine::Mathf::LogBase(float(width), 2.0f));
    if (levels < 1)
    {
        // No level to measure: the frame copies through instead of failing every frame.
        temporaries.Release(square);
        LogError(Texts::kNoLuminancePyramid);
        Graphics::Blit(source, destination);
        return;
    }
    std::vector<RenderTexture*> pyramid;
    for (int32_t i = 0; i < levels; ++i)
    {
        // For a width of 256 the sizes run 128, 64 and so on down to 1. The check above guarantees
        // at least one entry, which the uses of back() and index 0 rely on.
        const int32_t size = width >> (i + 1);
        pyramid.push_back(temporaries.Take(size, size, adaptationFormat));
    }
    Material* material = tonemapMaterial.Get();
    RenderTexture* lum = pyramid.back();
    // The first level is drawn through the luminance pass, so the later levels shrink its output,
    // not colour.
    Graphics::BlitWithMaterialPass(square, pyramid[0], material, kLogLuminancePass);
    if (tonemapperType == kAdaptiveAutoWhite || tonemapperType == kAdaptive)
        for (int32_t i = 0; i + 1 < levels; ++i)
        {
            // Type 6 shrinks with a pass of its own, type 5 with a plain copy. Each level reads
            // the one before it, so they must run in order.
            if (tonemapperType == kAdaptiveAutoWhite)
                Graphics::BlitWithMaterialPass(pyramid[size_t(i)], pyramid[size_t(i) + 1], material, kAutoWhiteDownsamplePass);
            else
                Graphics::Blit(pyramid[size_t(i)], pyramid[size_t(i) + 1]);
            lum = pyramid[size_t(i) + 1];
        }
    adaptionSpeed = std::max(adaptionSpeed, kMinimum);
    SetMaterialFloat(material, Texts::kAdaptionSpeed, adaptionSpeed);
    // The texture still holds last frame's value, which the blend pass builds on, so the coming
    // draw must not discard it.
    adaptationTexture->MarkRestoreExpected();
    // A new texture takes the measured value outright; blending would mix in contents nobody
    // wrote.
    Graphics::BlitWithMaterialPass(lum, adaptationTexture.Get(), material, fresh ? kTakeAdaptationPass : kBlendAdaptationPass);
    middleGrey = std::max(middleGrey, kMinimum);
    // The white point is sent squared: 2 becomes 4, next to a default grey of 0.4 in the first
    // three components.
    SetMaterialVector(material, Texts::kHdrParameters, Vector4{middleGrey, middleGrey, middleGrey, whitePoint * whitePoint});
    material->SetTextureByName(System::String::New(Texts::kSmallTexture).Get(), adaptationTexture.Get());
    if (tonemapperType == kAdaptiveAutoWhite)
        Graphics::BlitWithMaterialPass(source, destination, material, kAutoWhitePass);
    else if (tonemapperType == kAdaptive)
        Graphics::BlitWithMaterialPass(source, destination, material, kAdaptivePass);
    else
    {
        // A type below 0 or above 6 ends here: the frame is copied unmapped and an error is logged
        // on every frame drawn.
        LogError(Texts::kNoAdaptiveOperator);
        Graphics::Blit(source, destination);
    }
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::TonemappingEffect, "PostEffects", "TonemappingEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kTonemappingMenu);
    VORNA_FIELD(tonemapperType).Public();
    VORNA_FIELD(adaptiveTextureSize).Public();
    VORNA_FIELD(remapCurve).Public();
    // Registered without Public(), like the material, the adaptation texture and its format: the
    // effect fills these itself.
    VORNA_FIELD(curveTexture);
    VORNA_FIELD(exposureAdjustment).Public();
    VORNA_FIELD(middleGrey).Public();
    VORNA_FIELD(whitePoint).Public();
    VORNA_FIELD(adaptionSpeed).Public();
    VORNA_FIELD(tonemapShader).Public();
    VORNA_FIELD(tonemapMaterial);
    VORNA_FIELD(adaptationTexture);
    VORNA_FIELD(adaptationFormat);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(BakeCurve).Virtual();
    VORNA_METHOD(OnDisable).Virtual();
    VORNA_METHOD(EnsureAdaptationTexture).Virtual();
    VORNA_METHOD(OnRenderImage).Virtual().Attribute<VornaEngine::ImageEffectTransformsToLDR>();
VORNA_CLASS_END
