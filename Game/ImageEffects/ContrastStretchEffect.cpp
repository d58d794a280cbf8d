/*
 * Adjusts the image's contrast to a luminance that follows the scene gradually. Each frame the
 * source is drawn through the luminance material, halved repeatedly down to a single pixel, and
 * blended into a persistent 1x1 texture that the apply pass reads. Two such textures alternate
 * through adaptIndex, one holding the previous result while the other receives the new one.
 * OnEnable must have filled both before a frame is rendered; OnDisable destroys them along with
 * the materials.
 */
#include "Game/ImageEffects/ContrastStretchEffect.h"

#include <algorithm>
#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/GL.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using gamerequire::Require;
using VornaEngine::Material;
using VornaEngine::RenderTexture;
namespace ImageEffectNames = GameNames::ImageEffects;

namespace ImageEffects
{
void ContrastStretchEffect::Construct()
{
    adaptRate = 0.02f;
    lowerLimit = 0.2f;
    upperLimit = 0.6f;
    // Creates only the two empty slots; OnEnable puts the textures in them.
    adaptTargets = System::Array::NewOf<Managed::Ref<RenderTexture>>(2);
    adaptIndex = 0;
}

// Like the three getters below, this asks for the material at each use, so the effect can draw
// again after OnDisable has destroyed the materials.
Material* ContrastStretchEffect::GetLuminanceMaterial()
{
    return MaterialOnDemand(luminanceMaterial, luminanceShader.Get(), kEffectMaterialHideFlags);
}

Material* ContrastStretchEffect::GetReduceMaterial()
{
    return MaterialOnDemand(reduceMaterial, reduceShader.Get(), kEffectMaterialHideFlags);
}

Material* ContrastStretchEffect::GetAdaptMaterial()
{
    return MaterialOnDemand(adaptMaterial, adaptShader.Get(), kEffectMaterialHideFlags);
}

Material* ContrastStretchEffect::GetApplyMaterial()
{
    return MaterialOnDemand(applyMaterial, applyShader.Get(), kEffectMaterialHideFlags);
}

// The slot must be 0 or 1. The result is a plain pointer, while the reference stays in the array,
// and it may be null before OnEnable or after OnDisable.
RenderTexture* ContrastStretchEffect::GetAdaptTarget(int32_t slot)
{
    return static_cast<RenderTexture*>(Require(adaptTargets.Get()).GetRef(slot));
}

void ContrastStretchEffect::Start()
{
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects())
    {
        SetEnabled(false);
        return;
    }
    // Asked in this order, the first unsupported one ending the check; all four must be set.
    for (VornaEngine::Shader* shader : {adaptShader.Get(), applyShader.Get(), luminanceShader.Get(), reduceShader.Get()})
        if (!Require(shader).GetIsSupported())
        {
            SetEnabled(false);
            return;
        }
}

// Fills only slots without a live texture, so an existing adapted value is kept. One pixel is
// enough, as the reduction in OnRenderImage ends at 1x1.
void ContrastStretchEffect::OnEnable()
{
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        if (VornaEngine::Object::OperatorBool(GetAdaptTarget(slot)))
            continue;
        Managed::Ref<RenderTexture> target = Managed::New<RenderTexture>();
        target->ConstructWithDepth(1, 1, 0);
        target->SetHideFlags(kEffectMaterialHideFlags);
        adaptTargets->SetRef(slot, target.Get());
    }
}

void ContrastStretchEffect::OnDisable()
{
    for (int32_t slot = 0; slot < 2; ++slot)
    {
        DestroyIfAlive(GetAdaptTarget(slot));
        // Emptying the slot makes OnEnable create a new texture, so adaptation does not resume
        // from the old value. adaptIndex can keep its value, as both textures are replaced
        // together.
        adaptTargets->SetRef(slot, nullptr);
    }
    DestroyIfAlive(luminanceMaterial.Get());
    DestroyIfAlive(reduceMaterial.Get());
    DestroyIfAlive(adaptMaterial.Get());
    DestroyIfAlive(applyMaterial.Get());
}

void ContrastStretchEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    Managed::Ref<RenderTexture> temp = RenderTexture::GetTemporarySized(Require(source).GetWidth(), source->GetHeight());
    VornaEngine::Graphics::BlitWithMaterial(source, temp.Get(), GetLuminanceMaterial());
    // Runs until both sides are 1. The max keeps the shorter side from becoming 0 while the longer
    // one is still shrinking: 8x2 goes to 4x1, 2x1 and 1x1.
    while (temp->GetWidth() > 1 || temp->GetHeight() > 1)
    {
        const int32_t width = std::max(1, temp->GetWidth() / 2);
        const int32_t height = std::max(1, temp->GetHeight() / 2);
        Managed::Ref<RenderTexture> next = RenderTexture::GetTemporarySized(width, height);
        VornaEngine::Graphics::BlitWithMaterial(temp.Get(), next.Get(), GetReduceMaterial());
        RenderTexture::ReleaseTemporary(temp.Get());
        temp = next;
    }
    // Must come before the apply step, because it advances adaptIndex; GetAdaptTarget(adaptIndex)
    // then gives the texture just written. The 1x1 temporary is released only after this call has
    // read it.
    AdaptLuminance(temp.Get());
    Material& apply = Require(GetApplyMaterial());
    apply.SetTextureByName(System::String::New(ImageEffectNames::kAdaptedLuminance).Get(), GetAdaptTarget(adaptIndex));
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &apply);
    RenderTexture::ReleaseTemporary(temp.Get());
}

void ContrastStretchEffect::AdaptLuminance(RenderTexture* current)
{
    // The index flips between 0 and 1, so the blit reads last frame's value from one texture and
    // writes to the other, never to the one it is reading.
    const int32_t previous = adaptIndex;
    adaptIndex = (adaptIndex + 1) % 2;
    // Makes the speed depend on elapsed time rather than frame count, with adaptRate as the share
    // blended per thirtieth of a second. A rate of 0.02 gives 0.02 at 30 frames per second and
    // about 0.01005 at 60; at 120 the result of about 0.005 is raised to the minimum of 0.01.
    const float blend = VornaEngine::Mathf::ClampFloat(1.0f - std::pow(1.0f - adaptRate, 30.0f * VornaEngine::Time::GetDeltaTime()), 0.01f, 1.0f);
    Material& adapt = Require(GetAdaptMaterial());
    adapt.SetTextureByName(System::String::New(ImageEffectNames::kCurrentLuminance).Get(), current);
    adapt.SetVectorByName(System::String::New(ImageEffectNames::kAdaptParameters).Get(), VornaEngine::Vector4{blend, lowerLimit, upperLimit, 0.0f});
    // The clear takes no target of its own, so the new texture has to be bound first. It then
    // starts as opaque black before the blend is drawn.
    VornaEngine::Graphics::SetRenderTarget(GetAdaptTarget(adaptIndex));
    VornaEngine::GL::Internal_Clear(false, true, VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    VornaEngine::Graphics::BlitWithMaterial(GetAdaptTarget(previous), GetAdaptTarget(adaptIndex), &adapt);
}
} // namespace ImageEffects

// The material getters are registered under names such as get_materialLuminance, which differ in
// word order from the C++ ones. The target array, its index and the materials are registered
// without the Public mark that the settings and shaders carry.
VORNA_CLASS_BEGIN(ImageEffects::ContrastStretchEffect, "ImageEffects", "ContrastStretchEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Color Adjustments/Contrast Stretch");
    VORNA_FIELD(adaptRate).Public();
    VORNA_FIELD(lowerLimit).Public();
    VORNA_FIELD(upperLimit).Public();
    VORNA_FIELD(adaptTargets);
    VORNA_FIELD(adaptIndex);
    VORNA_FIELD(luminanceShader).Public();
    VORNA_FIELD(luminanceMaterial);
    VORNA_FIELD(reduceShader).Public();
    VORNA_FIELD(reduceMaterial);
    VORNA_FIELD(adaptShader).Public();
    VORNA_FIELD(adaptMaterial);
    VORNA_FIELD(applyShader).Public();
    VORNA_FIELD(applyMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(AdaptLuminance);
    VORNA_NAMED_METHOD("get_materialLuminance", GetLuminanceMaterial);
    VORNA_NAMED_METHOD("get_materialReduce", GetReduceMaterial);
    VORNA_NAMED_METHOD("get_materialAdapt", GetAdaptMaterial);
    VORNA_NAMED_METHOD("get_materialApply", GetApplyMaterial);
VORNA_CLASS_END
