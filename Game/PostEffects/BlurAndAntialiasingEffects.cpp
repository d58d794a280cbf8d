/*
 * Draws two image effects from OnRenderImage and registers both classes with the managed runtime
 * at the end. The blur copies the source into a reduced temporary, passes it back and forth
 * between two temporaries and copies the result out. The antialiasing filter picks one material by
 * mode and uploads just the settings that mode reads. Both build their materials in
 * PrepareResources and leave early when ReadyToDraw refuses.
 */
#include "Game/PostEffects/BlurAndAntialiasingEffects.h"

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
using VornaEngine::Material;
using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace bluraaeffects
{
namespace Texts = GameNames::PostEffects;
constexpr int32_t kBilinear = 1;
constexpr int32_t kAnisotropicLevel = 4;
} // namespace bluraaeffects

void OptimizedBlurEffect::Construct()
{
    PostEffectBase::Construct();
    downsample = 1;
    blurSize = 3.0f;
    blurIterations = 2;
    blurType = 0;
}

bool OptimizedBlurEffect::PrepareResources()
{
    VerifySupport(false);
    blurMaterial = EnsureMaterial(blurShader.Get(), blurMaterial.Get());
    if (!effectSupported)
        ReportDisabled();
    return effectSupported;
}

void OptimizedBlurEffect::OnDisable()
{
    ImageEffects::DestroyIfAlive(blurMaterial.Get());
}

void OptimizedBlurEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&blurMaterial}))
        return;
    RenderTexture& image = gamerequire::Require(source);
    Material& blur = *blurMaterial;
    // The mask keeps the shift within 0 to 31, because shifting a 32-bit value by 32 or more is
    // undefined. A downsample of 33 therefore acts as 1, and -1 acts as 31.
    const int32_t shift = downsample & 31;
    // The blur size shrinks by the same power of two as the image, so its reach over the full
    // picture stays about the same. With the defaults, 3 is divided by 2 and k is 1.5.
    const float k = blurSize * (1.0f / float(1u << shift));
    const auto parameter = System::String::New(bluraaeffects::Texts::kBlurParameter);
    blur.SetVectorByName(parameter.Get(), VornaEngine::Vector4{k, -k, 0.0f, 0.0f});
    image.SetFilterMode(bluraaeffects::kBilinear);
    const int32_t w = image.GetWidth() >> shift;
    const int32_t h = image.GetHeight() >> shift;
    // The temporaries take the source's own format, so the blur works at the same precision as the
    // image it was given.
    const int32_t format = image.GetFormat();
    FrameTemporaries temporaries;
    RenderTexture* rt = temporaries.Take(w, h, format);
    rt->SetFilterMode(bluraaeffects::kBilinear);
    Graphics::BlitWithMaterialPass(source, rt, &blur, 0);
    // Type 0 blurs with passes 1 and 2, any other type with passes 3 and 4. Pass 0 serves only for
    // the step into the reduced image.
    const int32_t firstPass = blurType == 0 ? 1 : 3;
    // Each round widens the offsets by one: with k at 1.5 the two default rounds use 1.5 and 2.5.
    // With zero rounds the result of pass 0 goes out as it is.
    for (int32_t i = 0; i < blurIterations; ++i)
    {
        blur.SetVectorByName(parameter.Get(), VornaEngine::Vector4{k + float(i), -k - float(i), 0.0f, 0.0f});
        RenderTexture* rt2 = temporaries.Take(w, h, format);
        rt2->SetFilterMode(bluraaeffects::kBilinear);
        Graphics::BlitWithMaterialPass(rt, rt2, &blur, firstPass);
        // rt can be given back only now that rt2 holds its blurred content. It is then taken anew
        // as the target of the second pass, so no more than two temporaries are held at once and
        // rt is again the current image when the round ends.
        temporaries.Release(rt);
        rt = temporaries.Take(w, h, format);
        rt->SetFilterMode(bluraaeffects::kBilinear);
        Graphics::BlitWithMaterialPass(rt2, rt, &blur, firstPass + 1);
        temporaries.Release(rt2);
    }
    Graphics::Blit(rt, destination);
}

void AntialiasingEffect::Construct()
{
    PostEffectBase::Construct();
    // Mode 1 reads the three edge fields. offsetScale, blurRadius and useSecondPass count only in
    // mode 4, and sharpPass only in mode 6.
    mode = 1;
    useSecondPass = false;
    offsetScale = 0.2f;
    blurRadius = 18.0f;
    edgeLow = 0.05f;
    edgeHigh = 0.2f;
    edgeSharpen = 4.0f;
    sharpPass = false;
}

Managed::Ref<Material>* AntialiasingEffect::MaterialField(int32_t forMode)
{
    // The index is the mode number, while the class declares these fields in another order. A new
    // mode needs its entry here, and the array size and the bound below must grow with it.
    Managed::Ref<Material>* const fields[7] = {&mode0Material, &mode1Material, &mode2Material, &mode3Material,
                                               &mode4Material, &mode5Material, &mode6Material};
    return forMode >= 0 && forMode < 7 ? fields[forMode] : nullptr;
}

// A mode out of range, such as -1 or 7, gives null here, which OnRenderImage answers with a plain
// copy.
Material* AntialiasingEffect::CurrentMaterial()
{
    Managed::Ref<Material>* field = MaterialField(mode);
    return field != nullptr ? field->Get() : nullptr;
}

// Prepares the materials of all seven modes, not just the current one, because mode is a public
// field and can change between frames. mode5Shader is read whatever the mode, so it has to be
// assigned even when another filter is in use.
bool AntialiasingEffect::PrepareResources()
{
    VerifySupport(false);
    mode2Material = EnsureMaterialIfSupported(mode2Shader.Get(), mode2Material.Get());
    mode3Material = EnsureMaterialIfSupported(mode3Shader.Get(), mode3Material.Get());
    mode0Material = EnsureMaterialIfSupported(mode0Shader.Get(), mode0Material.Get());
    mode1Material = EnsureMaterialIfSupported(mode1Shader.Get(), mode1Material.Get());
    mode4Material = EnsureMaterialIfSupported(mode4Shader.Get(), mode4Material.Get());
    mode5Material = EnsureMaterialIfSupported(mode5Shader.Get(), mode5Material.Get());
    mode6Material = EnsureMaterialIfSupported(mode6Shader.Get(), mode6Material.Get());
    // The whole effect stands on the mode-5 filter.
    if (!gamerequire::Require(mode5Shader).GetIsSupported())
    {
        DisableUnsupported();
        ReportDisabled();
    }
    return effectSupported;
}

void AntialiasingEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {}))
        return;
    Material* material = CurrentMaterial();
    if (!VornaEngine::Object::OperatorBool(material))
    {
        // The destination must still receive an image when the mode has no usable material, so the
        // source goes through unfiltered.
        Graphics::Blit(source, destination);
        return;
    }
    RenderTexture& image = gamerequire::Require(source);
    switch (mode)
    {
        case 1:
            SetMaterialFloat(material, bluraaeffects::Texts::kEdgeLow, edgeLow);
            SetMaterialFloat(material, bluraaeffects::Texts::kEdgeHigh, edgeHigh);
            SetMaterialFloat(material, bluraaeffects::Texts::kEdgeSharpen, edgeSharpen);
            Graphics::BlitWithMaterial(source, destination, material);
            break;
        case 2:
            // The higher anisotropic level holds for this one blit. Afterwards the source is left
            // at 0, not at the level it came with.
            image.SetAnisoLevel(bluraaeffects::kAnisotropicLevel);
            Graphics::BlitWithMaterial(source, destination, material);
            image.SetAnisoLevel(0);
            break;
        case 4:
            image.SetAnisoLevel(0);
            SetMaterialFloat(material, bluraaeffects::Texts::kOffsetScale, offsetScale);
            SetMaterialFloat(material, bluraaeffects::Texts::kBlurRadius, blurRadius);
            Graphics::BlitWithMaterialPass(source, destination, material, useSecondPass ? 1 : 0);
            break;
        case 6:
        {
            image.SetAnisoLevel(0);
            FrameTemporaries temporaries;
            // The second pass reads what the first one wrote, so a full-size temporary has to
            // stand between source and destination. The closing pass is 2 with sharpPass and 1
            // without.
            RenderTexture* t = temporaries.Take(image.GetWidth(), image.GetHeight(), kDefaultFrameFormat);
            Graphics::BlitWithMaterialPass(source, t, material, 0);
            Graphics::BlitWithMaterialPass(t, destination, material, sharpPass ? 2 : 1);
            break;
        }
        // Modes 0, 3 and 5 end here: their materials get no settings from this class.
        default:
            Graphics::BlitWithMaterial(source, destination, material);
            break;
    }
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::OptimizedBlurEffect, "PostEffects", "OptimizedBlurEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kOptimizedBlurMenu);
    VORNA_FIELD(downsample).Public();
    VORNA_FIELD(blurSize).Public();
    VORNA_FIELD(blurIterations).Public();
    VORNA_FIELD(blurType).Public();
    VORNA_FIELD(blurShader).Public();
    // Not public, unlike the settings and the shader, because PrepareResources fills it.
    VORNA_FIELD(blurMaterial);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(PostEffects::AntialiasingEffect, "PostEffects", "AntialiasingEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kAntialiasingMenu);
    VORNA_FIELD(mode).Public();
    VORNA_FIELD(useSecondPass).Public();
    VORNA_FIELD(offsetScale).Public();
    VORNA_FIELD(blurRadius).Public();
    VORNA_FIELD(edgeLow).Public();
    VORNA_FIELD(edgeHigh).Public();
    VORNA_FIELD(edgeSharpen).Public();
    VORNA_FIELD(sharpPass).Public();
    VORNA_FIELD(mode5Shader).Public();
    VORNA_FIELD(mode5Material);
    VORNA_FIELD(mode6Shader).Public();
    VORNA_FIELD(mode6Material);
    VORNA_FIELD(mode4Shader).Public();
    VORNA_FIELD(mode4Material);
    VORNA_FIELD(mode2Shader).Public();
    VORNA_FIELD(mode2Material);
    VORNA_FIELD(mode3Shader).Public();
    VORNA_FIELD(mode3Material);
    VORNA_FIELD(mode0Shader).Public();
    VORNA_FIELD(mode0Material);
    VORNA_FIELD(mode1Shader).Public();
    VORNA_FIELD(mode1Material);
    VORNA_CONSTRUCTOR(Construct);
    // The runtime knows this method by its getter name, so renaming the C++ method must leave the
    // string as it is.
    VORNA_NAMED_METHOD("get_currentMaterial", CurrentMaterial);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
