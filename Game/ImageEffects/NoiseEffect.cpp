/*
 * Draws grain and scratches over the camera image with random placement and strength. Start finds
 * out which shaders can run and notes an unusable second one in secondUnsupported; CurrentMaterial
 * reads that flag and basicOnly to choose the material. OnRenderImage clamps the settings, renews
 * the scratch position once its hold time has run out, sets textures, placements and strengths on
 * the chosen material and draws. OnDisable destroys both materials, and the next frame drawn makes
 * them again.
 */
#include "Game/ImageEffects/NoiseEffect.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/ImageEffects/ImageEffectBase.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

using gamerequire::Require;
using VornaEngine::Mathf;
using VornaEngine::Random;
namespace ImageEffectNames = GameNames::ImageEffects;

namespace ImageEffects
{
void NoiseEffect::Construct()
{
    basicOnly = true;
    secondUnsupported = false;
    grainStrengthMin = 0.1f;
    grainStrengthMax = 0.2f;
    grainScale = 2.0f;
    scratchStrengthMin = 0.05f;
    scratchStrengthMax = 0.25f;
    scratchRate = 10.0f;
    scratchWobble = 0.01f;
    // With no hold time left, the first frame picks a scratch position at once.
    scratchHold = 0.0f;
    scratchOffsetX = 0.0f;
    scratchOffsetY = 0.0f;
}

void NoiseEffect::Start()
{
    if (!VornaEngine::SystemInfo::GetSupportsImageEffects())
    {
        SetEnabled(false);
        return;
    }
    // Both shaders have to be assigned, even when basicOnly is set; if either is missing, the
    // effect logs a message and switches itself off.
    if (!VornaEngine::Object::OperatorBool(basicShader.Get()) || !VornaEngine::Object::OperatorBool(secondShader.Get()))
    {
        VornaEngine::Debug::LogMessage(System::String::New(ImageEffectNames::kNoiseNoShaders).Get());
        SetEnabled(false);
        return;
    }
    // The basic shader is the fallback, so the effect cannot run without it. An unsupported second
    // shader only sets the flag, and drawing goes on with the basic material.
    if (!basicShader->GetIsSupported())
        SetEnabled(false);
    else if (!secondShader->GetIsSupported())
        secondUnsupported = true;
}

// The second material is made even while basicOnly is set, so changing that setting during play
// only changes which one is returned. An unsupported second shader never gets a material.
VornaEngine::Material* NoiseEffect::CurrentMaterial()
{
    MaterialOnDemand(basicMaterial, basicShader.Get(), kEffectMaterialHideFlags);
    if (!secondUnsupported)
        MaterialOnDemand(secondMaterial, secondShader.Get(), kEffectMaterialHideFlags);
    return !secondUnsupported && !basicOnly ? secondMaterial.Get() : basicMaterial.Get();
}

void NoiseEffect::OnDisable()
{
    DestroyIfAlive(basicMaterial.Get());
    DestroyIfAlive(secondMaterial.Get());
}

// Runs at the start of each frame and writes the results back to the fields. The lower limits of
// scratchRate and grainScale are above zero because both are used as divisors: a 0 becomes 1 and
// 0.1.
void NoiseEffect::ClampSettings()
{
    grainStrengthMin = Mathf::ClampFloat(grainStrengthMin, 0.0f, 5.0f);
    grainStrengthMax = Mathf::ClampFloat(grainStrengthMax, 0.0f, 5.0f);
    scratchStrengthMin = Mathf::ClampFloat(scratchStrengthMin, 0.0f, 5.0f);
    scratchStrengthMax = Mathf::ClampFloat(scratchStrengthMax, 0.0f, 5.0f);
    scratchRate = Mathf::ClampFloat(scratchRate, 1.0f, 30.0f);
    scratchWobble = Mathf::ClampFloat(scratchWobble, 0.0f, 1.0f);
    grainScale = Mathf::ClampFloat(grainScale, 0.1f, 50.0f);
}

void NoiseEffect::OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
{
    // The random values are drawn in this order, which a seeded run relies on.
    ClampSettings();
    if (scratchHold <= 0.0f)
    {
        // The hold is a random share of 2 / scratchRate seconds: at the default rate of 10 it lies
        // between 0 and 0.2 s, 0.1 s on average, so a higher rate moves the scratches more often.
        scratchHold = Random::GetValue() * 2.0f / scratchRate;
        scratchOffsetX = Random::GetValue();
        scratchOffsetY = Random::GetValue();
    }
    // The frame that picks a hold also counts against it; the position changes on the first later
    // frame that finds the remainder at or below zero.
    scratchHold -= VornaEngine::Time::GetDeltaTime();

    VornaEngine::Material& material = Require(CurrentMaterial());
    material.SetTextureByName(System::String::New(ImageEffectNames::kGrainTexture).Get(), grainPattern.Get());
    material.SetTextureByName(System::String::New(ImageEffectNames::kScratchTexture).Get(), scratchPattern.Get());
    const float screenWidth = float(VornaEngine::Screen::GetWidth());
    const float screenHeight = float(VornaEngine::Screen::GetHeight());
    // Inverted because the placement's last two values count how often the pattern repeats over
    // the screen: a width of 1024, a pattern of 128 and a scale of 2 give 1024 / 128 × 0.5 = 4
    // repeats. A larger scale means fewer repeats and coarser grain.
    const float s = 1.0f / grainScale;
    // Both patterns must be assigned, since their sizes are read for the placements below.
    VornaEngine::Texture& grain = Require(grainPattern.Get());
    VornaEngine::Texture& scratch = Require(scratchPattern.Get());
    // Picked anew on every frame, so the grain never rests, unlike the scratch position held
    // above.
    const float grainX = Random::GetValue();
    const float grainY = Random::GetValue();
    material.SetVectorByName(System::String::New(ImageEffectNames::kGrainPlacement).Get(),
                             VornaEngine::Vector4{grainX, grainY, screenWidth / float(grain.GetWidth()) * s, screenHeight / float(grain.GetHeight()) * s});
    // The wobble is added to the held position but not stored, so the scratches tremble beside one
    // place and do not drift; the default of 0.01 shifts them by at most 0.01 each way in x and y.
    const float wobbleX = Random::GetValue() * scratchWobble;
    const float wobbleY = Random::GetValue() * scratchWobble;
    // No scale is applied here: a 1024-pixel screen and a 256-pixel pattern give 4 repeats, one
    // texel to a pixel.
    material.SetVectorByName(System::String::New(ImageEffectNames::kScratchPlacement).Get(),
                             VornaEngine::Vector4{scratchOffsetX + wobbleX, scratchOffsetY + wobbleY, screenWidth / float(scratch.GetWidth()),
                                                  screenHeight / float(scratch.GetHeight())});
    // The strengths are picked last, grain before scratches; keep this place in the sequence when
    // adding random values.
    const float grainStrength = Random::Range(grainStrengthMin, grainStrengthMax);
    const float scratchStrength = Random::Range(scratchStrengthMin, scratchStrengthMax);
    material.SetVectorByName(System::String::New(ImageEffectNames::kNoiseStrengths).Get(), VornaEngine::Vector4{grainStrength, scratchStrength, 0.0f, 0.0f});
    VornaEngine::Graphics::BlitWithMaterial(source, destination, &material);
}
} // namespace ImageEffects

VORNA_CLASS_BEGIN(ImageEffects::NoiseEffect, "ImageEffects", "NoiseEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Image Effects/Noise/Noise and Scratches");
    VORNA_FIELD(basicOnly).Public();
    VORNA_FIELD(secondUnsupported);
    VORNA_FIELD(grainStrengthMin).Public();
    VORNA_FIELD(grainStrengthMax).Public();
    VORNA_FIELD(grainScale).Public();
    VORNA_FIELD(scratchStrengthMin).Public();
    VORNA_FIELD(scratchStrengthMax).Public();
    VORNA_FIELD(scratchRate).Public();
    VORNA_FIELD(scratchWobble).Public();
    VORNA_FIELD(grainPattern).Public();
    VORNA_FIELD(scratchPattern).Public();
    VORNA_FIELD(basicShader).Public();
    VORNA_FIELD(secondShader).Public();
    // The materials and the held scratch state are registered without Public, unlike the settings
    // above.
    VORNA_FIELD(basicMaterial);
    VORNA_FIELD(secondMaterial);
    VORNA_FIELD(scratchHold);
    VORNA_FIELD(scratchOffsetX);
    VORNA_FIELD(scratchOffsetY);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnRenderImage);
    VORNA_METHOD(ClampSettings);
    VORNA_METHOD(CurrentMaterial);
VORNA_CLASS_END
