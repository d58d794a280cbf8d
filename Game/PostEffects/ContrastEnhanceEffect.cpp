/*
 * Produces a soft quarter-size copy of the image through a chain of temporary textures, then draws
 * the result in one composite that reads both the untouched source and that copy. OnRenderImage
 * leaves early unless ReadyToDraw accepts the two materials that PrepareResources obtains. A
 * single blur material serves both directions, so its offsets have to be rewritten between the two
 * blur blits. Each temporary is released once the blit that reads it has been issued.
 */
#include "Game/PostEffects/ContrastEnhanceEffect.h"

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
using VornaEngine::Vector4;

namespace PostEffects
{
namespace contrastenhance
{
namespace Texts = GameNames::PostEffects;
}

void ContrastEnhanceEffect::Construct()
{
    PostEffectBase::Construct();
    intensity = 0.5f;
    threshold = 0.0f;
    blurSpread = 1.0f;
}

bool ContrastEnhanceEffect::PrepareResources()
{
    VerifySupport(false);
    compositeMaterial = EnsureMaterial(compositeShader.Get(), compositeMaterial.Get());
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void ContrastEnhanceEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&compositeMaterial, &blurMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    const int32_t w = image.GetWidth();
    const int32_t h = image.GetHeight();
    FrameTemporaries temporaries;
    // The image is halved twice instead of quartered at once: with bilinear filtering each halving
    // blends neighbouring texels, where one larger jump would pass over some of them.
    RenderTexture* half = temporaries.Take(w / 2, h / 2, kDefaultFrameFormat);
    Graphics::Blit(source, half);
    RenderTexture* q1 = temporaries.Take(w / 4, h / 4, kDefaultFrameFormat);
    Graphics::Blit(half, q1);
    temporaries.Release(half);
    // Read while q1 is still held, because the horizontal pass needs the width after q1 has been
    // released.
    const float quarterWidth = float(q1->GetWidth());
    // Offsets are fractions of the texture, so dividing by its size makes blurSpread a distance in
    // quarter-size texels. A 1920 × 1080 source gives a 480 × 270 copy: a spread of 1 becomes
    // 1/270 in this vertical pass and 1/480 in the horizontal one.
    SetMaterialVector(blurMaterial.Get(), contrastenhance::Texts::kOffsets, Vector4{0.0f, blurSpread / float(q1->GetHeight()), 0.0f, 0.0f});
    RenderTexture* q2 = temporaries.Take(w / 4, h / 4, kDefaultFrameFormat);
    Graphics::BlitWithMaterial(q1, q2, blurMaterial.Get());
    temporaries.Release(q1);
    // The width of the copy just released: the same quarter size.
    SetMaterialVector(blurMaterial.Get(), contrastenhance::Texts::kOffsets, Vector4{blurSpread / quarterWidth, 0.0f, 0.0f, 0.0f});
    // The second pass reads the vertically blurred q2, so q3 ends up blurred along both axes.
    RenderTexture* q3 = temporaries.Take(w / 4, h / 4, kDefaultFrameFormat);
    Graphics::BlitWithMaterial(q2, q3, blurMaterial.Get());
    temporaries.Release(q2);
    VornaEngine::Material& composite = *compositeMaterial;
    SetMaterialTexture(&composite, contrastenhance::Texts::kBlurredImage, q3);
    SetMaterialFloat(&composite, contrastenhance::Texts::kIntensity, intensity);
    SetMaterialFloat(&composite, contrastenhance::Texts::kThreshold, threshold);
    Graphics::BlitWithMaterial(source, destination, &composite);
    // Released last because the composite samples it through the material, not as the blit's
    // source.
    temporaries.Release(q3);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::ContrastEnhanceEffect, "PostEffects", "ContrastEnhanceEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kContrastEnhanceMenu);
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(threshold).Public();
    VORNA_FIELD(blurMaterial);
    VORNA_FIELD(compositeMaterial);
    VORNA_FIELD(blurSpread).Public();
    VORNA_FIELD(blurShader).Public();
    VORNA_FIELD(compositeShader).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
