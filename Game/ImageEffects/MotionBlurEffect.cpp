/*
 * Blends each frame into a texture kept from one frame to the next and shows that texture, so
 * moving things leave trails. OnRenderImage makes the history at the source's size, softens it if
 * asked, blends the new frame in and copies the result to the destination. The shader check and
 * the material come from the base; Start and OnDisable call the base versions and add the
 * render-texture check and the history's destruction.
 */
#include "Game/ImageEffects/MotionBlurEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Mathf.h"

using gamerequire::Require;
using VornaEngine::RenderTexture;
namespace ImageEffectNames = GameNames::ImageEffects;

namespace ImageEffects
{
void MotionBlurEffect::Construct()
{
    trailAmount = 0.8f;
    softenTrail = false;
}

void MotionBlurEffect::Start()
{
    if (!VornaEngine::SystemInfo::GetSupportsRenderTextures())
    {
        SetEnabled(false);
        return;
    }
    ImageEffectBase::Start();
}

void MotionBlurEffect::OnDisable()
{
    ImageEffectBase::OnDisable();
    // The destroyed texture reads as none, so the first frame after the effect is enabled again
    // begins a new history.
    DestroyIfAlive(historyTexture.Get());
}

void MotionBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Require(source);
    // A new size starts the trail afresh from this frame.
    if (!VornaEngine::Object::OperatorBool(historyTexture.Get()) || historyTexture->GetWidth() != source->GetWidth() || historyTexture->GetHeight() != source->GetHeight())
    {
        DestroyIfAlive(historyTexture.Get());
        historyTexture = Managed::New<RenderTexture>();
        historyTexture->ConstructWithDepth(source->GetWidth(), source->GetHeight(), 0);
        historyTexture->SetHideFlags(kEffectMaterialHideFlags);
        // Filling the new texture with the current frame gives the first blend defined contents to
        // work on.
        VornaEngine::Graphics::Blit(source, historyTexture.Get());
    }
    if (softenTrail)
    {
        // Shrinking to a quarter of each side and stretching back is what blurs the trail: a
        // history of 1024 × 768 passes through 256 × 192.
        Managed::Ref<RenderTexture> quarter = RenderTexture::GetTemporaryWithDepth(source->GetWidth() / 4, source->GetHeight() / 4, 0);
        historyTexture->MarkRestoreExpected();
        VornaEngine::Graphics::Blit(historyTexture.Get(), quarter.Get());
        VornaEngine::Graphics::Blit(quarter.Get(), historyTexture.Get());
        RenderTexture::ReleaseTemporary(quarter.Get());
    }
    // The clamped value is written back to the field. The default 0.8 gives a blend value of 0.2,
    // and the limit of 0.92 keeps that value from falling below 0.08, so it never reaches zero.
    trailAmount = VornaEngine::Mathf::ClampFloat(trailAmount, 0.0f, 0.92f);
    VornaEngine::Material& material = Require(GetEffectMaterial());
    material.SetTextureByName(System::String::New(ImageEffectNames::kHistoryTexture).Get(), historyTexture.Get());
    material.SetFloatByName(System::String::New(ImageEffectNames::kAccumulationBlend).Get(), 1.0f - trailAmount);
    // The draw below blends with what the history already holds, so the old contents have to be
    // kept for it.
    historyTexture->MarkRestoreExpected();
    VornaEngine::Graphics::BlitWithMaterial(source, historyTexture.Get(), &material);
    // The blend goes to the history first and is then copied, because the next frame needs the
    // result.
    VornaEngine::Graphics::Blit(historyTexture.Get(), destination);
}
} // namespace ImageEffects

VORNA_CLASS_BEGIN(ImageEffects::MotionBlurEffect, "ImageEffects", "MotionBlurEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Blur/Motion Blur (Color Accumulation)");
    VORNA_FIELD(trailAmount).Public();
    VORNA_FIELD(softenTrail).Public();
    VORNA_FIELD(historyTexture);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
