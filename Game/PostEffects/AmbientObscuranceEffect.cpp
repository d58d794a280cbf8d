/*
 * Works out how strongly nearby geometry darkens each pixel, smooths that term and combines it
 * with the camera's image. PrepareResources builds the single material from aoShader, and
 * OnRenderImage fills its properties and then carries one term texture through the obscurance,
 * optional upsample, blur and combine passes. All passes share that material, so the common
 * properties must be set before the first blit, and the blur axis again before each blur blit.
 */
#include "Game/PostEffects/AmbientObscuranceEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Game/PostEffects/FrameTemporaries.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

using VornaEngine::Graphics;
using VornaEngine::RenderTexture;
using VornaEngine::Vector4;

namespace PostEffects
{
namespace obscurance
{
namespace Texts = GameNames::PostEffects;

// These numbers index the passes of aoShader and must change together with it; pass 3 is not used
// here.
constexpr int32_t kObscurancePass = 0;
constexpr int32_t kBlurPass = 1;
constexpr int32_t kCombinePass = 2;
constexpr int32_t kUpsamplePass = 4;
} // namespace obscurance

// Elements are read column by column, so p[2] is P20 and p[6] is P21. With width 1000, p[0] = 1
// and p[2] = 0, the first component is -0.002 and the third is 1. Both sizes, p[0] and p[5] must
// be non-zero, as they are divisors.
Vector4 ObscuranceProjectionInfo(const VornaEngine::Matrix4x4& projection, int32_t width, int32_t height)
{
    const float* p = projection.Elements();
    return Vector4{-2.0f / (float(width) * p[0]), -2.0f / (float(height) * p[5]), (1.0f - p[2]) / p[0], (1.0f + p[6]) / p[5]};
}

void AmbientObscuranceEffect::Construct()
{
    // The base runs first so that the defaults below are the last values written.
    PostEffectBase::Construct();
    intensity = 0.5f;
    radius = 0.2f;
    blurIterations = 1;
    blurFilterDistance = 1.25f;
    downsample = 0;
}

bool AmbientObscuranceEffect::PrepareResources()
{
    VerifySupport(true);
    aoMaterial = EnsureMaterial(aoShader.Get(), aoMaterial.Get());
    // Read only after both calls above, so that whatever they leave in effectSupported decides the
    // result.
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void AmbientObscuranceEffect::OnDisable()
{
    ImageEffects::DestroyIfAlive(aoMaterial.Get());
    // Cleared so that the next PrepareResources hands EnsureMaterial a null rather than a
    // reference to the destroyed material.
    aoMaterial = nullptr;
}

void AmbientObscuranceEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&aoMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    VornaEngine::Camera& camera = gamerequire::Require(GetComponent<VornaEngine::Camera>());
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    // One copy of the matrix feeds both the projection vector and the inverse, so the two always
    // describe the same view.
    const VornaEngine::Matrix4x4 projection = camera.GetProjectionMatrix();
    VornaEngine::Material& ao = *aoMaterial;
    // The image's own size, not the screen's: a camera drawing into a texture of another size
    // reconstructs its positions from that texture's texels.
    SetMaterialVector(&ao, obscurance::Texts::kProjectionInfo, ObscuranceProjectionInfo(projection, w, h));
    ao.SetMatrixByName(System::String::New(obscurance::Texts::kInverseProjection).Get(), projection.GetInverse());
    SetMaterialTexture(&ao, obscurance::Texts::kRandomTexture, randomTexture.Get());
    SetMaterialFloat(&ao, obscurance::Texts::kRadius, radius);
    SetMaterialFloat(&ao, obscurance::Texts::kSquaredRadius, radius * radius);
    SetMaterialFloat(&ao, obscurance::Texts::kIntensity, intensity);
    SetMaterialFloat(&ao, obscurance::Texts::kBlurFilterDistance, blurFilterDistance);

    FrameTemporaries temporaries;
    // The mask keeps the shift count within 0 to 31, the range C++ defines for a 32-bit integer.
    // With downsample 1, a 1920x1080 image gets a 960x540 term.
    const int32_t shift = downsample & 31;
    RenderTexture* term = temporaries.Take(w >> shift, h >> shift, kDefaultFrameFormat);
    Graphics::BlitWithMaterialPass(source, term, &ao, obscurance::kObscurancePass);
    // A reduced term is brought back to full size before blurring, since the blur below works in w
    // by h textures.
    if (downsample >= 1)
    {
        RenderTexture* up = temporaries.Take(w, h, kDefaultFrameFormat);
        Graphics::BlitWithMaterialPass(term, up, &ao, obscurance::kUpsamplePass);
        temporaries.Release(term);
        term = up;
    }
    // Each round blurs across and then down, and ends with term as the only texture still held.
    // With zero iterations the term reaches the combine pass unblurred.
    for (int32_t i = 0; i < blurIterations; ++i)
    {
        SetMaterialVector(&ao, obscurance::Texts::kBlurAxis, Vector4{1.0f, 0.0f, 0.0f, 0.0f});
        RenderTexture* across = temporaries.Take(w, h, kDefaultFrameFormat);
        Graphics::BlitWithMaterialPass(term, across, &ao, obscurance::kBlurPass);
        temporaries.Release(term);
        SetMaterialVector(&ao, obscurance::Texts::kBlurAxis, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
        term = temporaries.Take(w, h, kDefaultFrameFormat);
        Graphics::BlitWithMaterialPass(across, term, &ao, obscurance::kBlurPass);
        temporaries.Release(across);
    }
    // The combine pass reads the term through this property while the image is the blit's source,
    // so term may be released only after that blit.
    SetMaterialTexture(&ao, obscurance::Texts::kObscuranceTexture, term);
    Graphics::BlitWithMaterialPass(source, destination, &ao, obscurance::kCombinePass);
    temporaries.Release(term);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::AmbientObscuranceEffect, "PostEffects", "AmbientObscuranceEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kObscuranceMenu);
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(radius).Public();
    VORNA_FIELD(blurIterations).Public();
    VORNA_FIELD(blurFilterDistance).Public();
    VORNA_FIELD(downsample).Public();
    VORNA_FIELD(randomTexture).Public();
    VORNA_FIELD(aoShader).Public();
    VORNA_FIELD(aoMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnDisable);
    // The attribute places this method after the opaque geometry; without it the effect would not
    // be drawn at that point of the frame.
    VORNA_METHOD(OnRenderImage).Attribute<VornaEngine::ImageEffectOpaque>();
VORNA_CLASS_END
