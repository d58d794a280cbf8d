/*
 * Darkens a camera's rendered image where geometry is occluded, drawing every step with one
 * material built from aoShader. Start decides whether the device and shader can run the effect and
 * records it in supportedOnDevice, which OnRenderImage reads before it draws. OnEnable has the
 * camera supply depth and normals. Each frame the settings are clamped, occlusion is drawn into a
 * smaller temporary texture, blurred if blurSize is above 0, and composited with the source.
 * OnDisable destroys the material, and EnsureMaterials builds one again when needed.
 */
#include "Game/ImageEffects/AmbientOcclusionEffect.h"

#include <cmath>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using gamerequire::Require;
using VornaEngine::Mathf;
using VornaEngine::RenderTexture;
namespace OcclusionNames = GameNames::ImageEffects;

namespace ImageEffects
{
namespace ambientocclusion
{
// The depth texture format a device must render into.
constexpr int32_t kDepthFormat = 1;

Managed::Ref<System::String> Name(const char* text)
{
    return System::String::New(text);
}
} // namespace ambientocclusion

// The sampleQuality of 1 selects the second occlusion pass, and the downsample of 2 halves both
// sides of the occlusion texture. supportedOnDevice stays false until Start has checked the
// device.
void AmbientOcclusionEffect::Construct()
{
    sampleRadius = 0.4f;
    sampleQuality = 1;
    intensity = 1.5f;
    blurSize = 2;
    downsample = 2;
    attenuation = 1.0f;
    minDepth = 0.01f;
    supportedOnDevice = false;
}

Managed::Ref<VornaEngine::Material> AmbientOcclusionEffect::BuildMaterial(VornaEngine::Shader* shader)
{
    if (!VornaEngine::Object::OperatorBool(shader))
        return nullptr;
    // The reference passed in is a fresh empty local, so no material from an earlier call is
    // reused; keeping the result is up to the caller, as EnsureMaterials does with aoMaterial.
    Managed::Ref<VornaEngine::Material> material;
    return MaterialOnDemand(material, shader, kEffectMaterialHideFlags);
}

void AmbientOcclusionEffect::ReleaseMaterial(VornaEngine::Material* material)
{
    DestroyIfAlive(material);
}

void AmbientOcclusionEffect::OnDisable()
{
    ReleaseMaterial(aoMaterial.Get());
}

// The device checks come first, so no material is built where image effects or the depth format
// are missing.
void AmbientOcclusionEffect::Start()
{
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects() || !VornaEngine::SystemInfo::SupportsRenderTextureFormat(ambientocclusion::kDepthFormat))
    {
        supportedOnDevice = false;
        SetEnabled(false);
        return;
    }
    EnsureMaterials();
    // EnsureMaterials leaves aoMaterial empty for an unsupported shader, so the object is tested
    // before its passes are counted. The count must be exactly 5, because later blits address
    // passes 3 and 4 by number.
    supportedOnDevice = VornaEngine::Object::OperatorBool(aoMaterial.Get()) && aoMaterial->GetPassCount() == kAmbientOcclusionPassCount;
    if (!supportedOnDevice)
        SetEnabled(false);
}

void AmbientOcclusionEffect::OnEnable()
{
    VornaEngine::Camera& camera = Require(GetComponent<VornaEngine::Camera>().Get());
    // The bit is OR-ed in so that modes requested by other effects on the same camera survive: an
    // existing mode of 1 becomes 3.
    camera.SetDepthTextureMode(camera.GetDepthTextureMode() | kDepthTextureModeDepthNormals);
}

// Does nothing while a live material exists, so OnRenderImage can call it every frame. The noise
// texture is bound only when a material is built; one assigned afterwards is not bound until the
// next build.
void AmbientOcclusionEffect::EnsureMaterials()
{
    if (VornaEngine::Object::OperatorBool(aoMaterial.Get()))
        return;
    if (!Require(aoShader.Get()).GetIsSupported())
        return;
    aoMaterial = BuildMaterial(aoShader.Get());
    aoMaterial->SetTextureByName(ambientocclusion::Name(OcclusionNames::kRandomTexture).Get(), noiseTexture.Get());
}

// Writes the limited values back into the public fields, so it must run before they are used. The
// lower bounds matter for division: downsample is at least 1, and attenuation at least 0.2, which
// keeps its reciprocal at 5 or below.
void AmbientOcclusionEffect::ClampSettings()
{
    downsample = Mathf::ClampInt(downsample, 1, 6);
    sampleRadius = Mathf::ClampFloat(sampleRadius, 0.05f, 1.0f);
    minDepth = Mathf::ClampFloat(minDepth, 0.00001f, 0.5f);
    intensity = Mathf::ClampFloat(intensity, 0.5f, 4.0f);
    attenuation = Mathf::ClampFloat(attenuation, 0.2f, 2.0f);
    blurSize = Mathf::ClampInt(blurSize, 0, 4);
}

void AmbientOcclusionEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    using ambientocclusion::Name;
    if (!supportedOnDevice || !Require(aoShader.Get()).GetIsSupported())
    {
        // The frame still shows the image, only without its occlusion.
        VornaEngine::Graphics::Blit(source, destination);
        // Once disabled here, the effect no longer repeats the failing check on later frames.
        SetEnabled(false);
        return;
    }
    EnsureMaterials();
    ClampSettings();
    VornaEngine::Material& material = Require(aoMaterial.Get());
    const int32_t width = Require(source).GetWidth();
    const int32_t height = source->GetHeight();
    // Integer division: a 1920x1080 source with downsample 2 gives a 960x540 texture.
    Managed::Ref<RenderTexture> occlusion = RenderTexture::GetTemporaryWithDepth(width / downsample, height / downsample, 0);

    VornaEngine::Camera& camera = Require(GetComponent<VornaEngine::Camera>().Get());
    const float far = camera.GetFarClipPlane();
    // Half the vertical extent of the far plane, with the field of view converted from degrees to
    // radians. For 60 degrees and a far plane at 1000, y is about 577.4; an aspect of 16:9 makes x
    // about 1026.4.
    const float y = std::tan(camera.GetFieldOfView() * 0.017453292f * 0.5f) * far;
    material.SetVectorByName(Name(OcclusionNames::kFarCorner).Get(), VornaEngine::Vector4{y * camera.GetAspect(), y, far, 0.0f});
    // A size of 1 stands in when no noise texture is set, so the scale below still has a valid
    // divisor. With a 64x64 noise texture and 960x540 occlusion, the scale is 15 by 8.4375.
    int32_t noiseWidth = 1;
    int32_t noiseHeight = 1;
    if (VornaEngine::Object::OperatorBool(noiseTexture.Get()))
    {
        noiseWidth = noiseTexture->GetWidth();
        noiseHeight = noiseTexture->GetHeight();
    }
    material.SetVectorByName(Name(OcclusionNames::kNoiseScale).Get(),
                             VornaEngine::Vector4{float(occlusion->GetWidth()) / float(noiseWidth), float(occlusion->GetHeight()) / float(noiseHeight), 0.0f, 0.0f});
    material.SetVectorByName(Name(OcclusionNames::kOcclusionParameters).Get(), VornaEngine::Vector4{sampleRadius, minDepth, 1.0f / attenuation, intensity});
    // sampleQuality is used directly as the pass index, so only 0 to 2 reach an occlusion pass; 3
    // is the blur and 4 the composite.
    VornaEngine::Graphics::BlitWithMaterialPass(blurSize == 0 ? source : nullptr, occlusion.Get(), &material, sampleQuality);

    if (blurSize > 0)
    {
        Managed::Ref<RenderTexture> across = RenderTexture::GetTemporaryWithDepth(width, height, 0);
        // The step covers blurSize texels along one axis, as a fraction of the width: 2 at width
        // 1920 gives about 0.00104. The second blit does the same along the height.
        material.SetVectorByName(Name(OcclusionNames::kTexelOffset).Get(), VornaEngine::Vector4{float(blurSize) / float(width), 0.0f, 0.0f, 0.0f});
        material.SetTextureByName(Name(OcclusionNames::kOcclusionTexture).Get(), occlusion.Get());
        VornaEngine::Graphics::BlitWithMaterialPass(nullptr, across.Get(), &material, kAmbientOcclusionBlurPass);
        // Released only after the horizontal blit has read it; the vertical blit reads across
        // instead.
        RenderTexture::ReleaseTemporary(occlusion.Get());
        Managed::Ref<RenderTexture> down = RenderTexture::GetTemporaryWithDepth(width, height, 0);
        material.SetVectorByName(Name(OcclusionNames::kTexelOffset).Get(), VornaEngine::Vector4{0.0f, float(blurSize) / float(height), 0.0f, 0.0f});
        material.SetTextureByName(Name(OcclusionNames::kOcclusionTexture).Get(), across.Get());
        VornaEngine::Graphics::BlitWithMaterialPass(source, down.Get(), &material, kAmbientOcclusionBlurPass);
        RenderTexture::ReleaseTemporary(across.Get());
        // Taking over the blurred texture lets the composite and the final release serve both
        // paths, blurred or not.
        occlusion = down;
    }
    material.SetTextureByName(Name(OcclusionNames::kOcclusionTexture).Get(), occlusion.Get());
    VornaEngine::Graphics::BlitWithMaterialPass(source, destination, &material, kAmbientOcclusionCompositePass);
    RenderTexture::ReleaseTemporary(occlusion.Get());
}
} // namespace ImageEffects

// Registers the class with the managed runtime. The fields marked Public are the settings;
// aoMaterial and supportedOnDevice are registered without that mark because the code itself
// maintains them.
VORNA_CLASS_BEGIN(ImageEffects::AmbientOcclusionEffect, "ImageEffects", "AmbientOcclusionEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Rendering/Screen Space Ambient Occlusion");
    VORNA_FIELD(sampleRadius).Public();
    VORNA_FIELD(sampleQuality).Public();
    VORNA_FIELD(intensity).Public();
    VORNA_FIELD(blurSize).Public();
    VORNA_FIELD(downsample).Public();
    VORNA_FIELD(attenuation).Public();
    VORNA_FIELD(minDepth).Public();
    VORNA_FIELD(aoShader).Public();
    VORNA_FIELD(aoMaterial);
    VORNA_FIELD(noiseTexture).Public();
    VORNA_FIELD(supportedOnDevice);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(BuildMaterial);
    VORNA_METHOD(ReleaseMaterial);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(EnsureMaterials);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
