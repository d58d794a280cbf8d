/*
 * Adds a low-cost glow by thresholding the image into a small texture, blurring it there and
 * compositing it over the original. PrepareResources supplies the one material, and OnRenderImage
 * uses it for every pass, choosing the blur variant by a pass offset. A single packed vector
 * carries blur width, threshold and intensity, so it has to be complete before the first blit and
 * whole again at each update.
 */
#include "Game/PostEffects/BloomOptimizedEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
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
namespace bloomoptimized
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kBilinear = 1;
constexpr int32_t kCompositePass = 0;
constexpr int32_t kThresholdPass = 1;
constexpr int32_t kVerticalPass = 2;
constexpr int32_t kHorizontalPass = 3;
// Added to both blur passes, it selects the second pair: 2 and 3 become 4 and 5. The wide passes
// must therefore follow the narrow ones in the same order.
constexpr int32_t kWideOffset = 2;
} // namespace bloomoptimized

void BloomOptimizedEffect::Construct()
{
    PostEffectBase::Construct();
    threshold = 0.25f;
    intensity = 0.75f;
    blurSize = 1.0f;
    resolution = 0;
    blurIterations = 1;
    blurType = 0;
}

bool BloomOptimizedEffect::PrepareResources()
{
    VerifySupport(false);
    bloomMaterial = EnsureMaterial(bloomShader.Get(), bloomMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    // The result reflects both the support check and the material step, as it is read after them.
    return effectSupported;
}

void BloomOptimizedEffect::OnDisable()
{
    ImageEffects::DestroyIfAlive(bloomMaterial.Get());
}

void BloomOptimizedEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&bloomMaterial}))
        return;
    using namespace bloomoptimized;
    RenderTexture& image = gamerequire::Require(source);
    VornaEngine::Material* material = bloomMaterial.Get();
    // At resolution 0 a 1920x1080 image is blurred at 480x270 with blurSize halved; any other
    // value gives 960x540 and the full blurSize.
    const int32_t divider = resolution == 0 ? 4 : 2;
    const float widthMod = resolution == 0 ? 0.5f : 1.0f;
    // Set before the threshold pass, since the material would otherwise still carry the width of
    // the previous frame's last blur round.
    SetMaterialVector(material, Texts::kBlurParameter, VornaEngine::Vector4{blurSize * widthMod, 0.0f, threshold, intensity});
    // This changes the filter mode of the source texture itself, not of a copy.
    image.SetFilterMode(kBilinear);
    const int32_t w = image.GetWidth() / divider;
    const int32_t h = image.GetHeight() / divider;
    const int32_t format = image.GetFormat();

    FrameTemporaries temporaries;
    // Every working texture comes from here, so all share one size, format and filter mode and can
    // stand in for each other in the loop.
    auto take = [&] {
        RenderTexture* t = temporaries.Take(w, h, format);
        t->SetFilterMode(kBilinear);
        return t;
    };
    RenderTexture* rt = take();
    Graphics::BlitWithMaterialPass(source, rt, material, kThresholdPass);
    const int32_t passOffset = blurType == 0 ? 0 : kWideOffset;
    for (int32_t i = 0; i < blurIterations; ++i)
    {
        // The width grows by 1 per round: 0.5, 1.5 and 2.5 for three rounds at the defaults.
        // Threshold and intensity are repeated because the call replaces the whole vector.
        SetMaterialVector(material, Texts::kBlurParameter, VornaEngine::Vector4{blurSize * widthMod + float(i), 0.0f, threshold, intensity});
        // The next texture is taken before the current one is released, so that a pass never reads
        // and writes the same texture. With no rounds, rt is still the thresholded image.
        RenderTexture* next = take();
        Graphics::BlitWithMaterialPass(rt, next, material, kVerticalPass + passOffset);
        temporaries.Release(rt);
        rt = next;
        next = take();
        Graphics::BlitWithMaterialPass(rt, next, material, kHorizontalPass + passOffset);
        temporaries.Release(rt);
        rt = next;
    }
    // The composite reads the bloom through this property, so rt is still held here while the blit
    // itself takes the original image as its source.
    material->SetTextureByName(System::String::New(Texts::kBloomTexture).Get(), rt);
    Graphics::BlitWithMaterialPass(source, destination, material, kCompositePass);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::BloomOptimizedEffect, "PostEffects", "BloomOptimizedEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kBloomOptimizedMenu);
    VORNA_FIELD(threshold).Public();
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(blurSize).Public();
    VORNA_FIELD(resolution).Public();
    VORNA_FIELD(blurIterations).Public();
    VORNA_FIELD(blurType).Public();
    VORNA_FIELD(bloomShader).Public();
    VORNA_FIELD(bloomMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
