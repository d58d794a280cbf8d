/*
 * Keeps a 3D colour table and draws the camera image through it with one material. A table comes
 * either from Convert, which unpacks a strip texture, or from SetIdentityLut, which OnRenderImage
 * falls back on when no table exists yet. Both hand their colours to ReplaceTable, the step that
 * swaps the texture. PrepareResources obtains the material and OnDisable drops it, while the table
 * stays until OnDestroy, so disabling the effect does not lose a converted table.
 */
#include "Game/PostEffects/ColorLookupEffect.h"

#include <cmath>
#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Core/SystemInfo.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Graphics/Texture3D.h"

using VornaEngine::Color;
using VornaEngine::Graphics;
using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace colorlookup
{
namespace Texts = GameNames::PostEffects;

constexpr int32_t kIdentitySize = 16;
constexpr int32_t kTableFormat = 5;
constexpr int32_t kClampWrap = 1;
constexpr int32_t kGammaPass = 0;
constexpr int32_t kLinearPass = 1;

Managed::Ref<System::Array> NewColors(int32_t count)
{
    return System::Array::New(Managed::ClassOf<Color>::Get(), count);
}
} // namespace colorlookup

void ColorLookupEffect::Construct()
{
    PostEffectBase::Construct();
    lookupSourcePath = System::String::New("");
}

bool ColorLookupEffect::PrepareResources()
{
    VerifySupport(false);
    lutMaterial = EnsureMaterial(lutShader.Get(), lutMaterial.Get());
    // Without 3D textures the frame copies; the effect itself stays supported.
    if (!effectSupported || !VornaEngine::SystemInfo::GetSupports3DTextures())
        ReportDisabled();
    return effectSupported;
}

void ColorLookupEffect::OnDisable()
{
    if (VornaEngine::Object::OperatorBool(lutMaterial.Get()))
        VornaEngine::Object::DestroyImmediateDefault(lutMaterial.Get());
    // Cleared so that the next PrepareResources hands EnsureMaterial a null instead of a destroyed
    // material.
    lutMaterial = nullptr;
}

void ColorLookupEffect::OnDestroy()
{
    if (VornaEngine::Object::OperatorBool(lookupTexture.Get()))
        VornaEngine::Object::DestroyImmediateDefault(lookupTexture.Get());
    lookupTexture = nullptr;
}

void ColorLookupEffect::ReplaceTable(int32_t n, System::Array* colors)
{
    // The field holds the one reference this class keeps to the table, so the old texture is
    // destroyed before that reference is overwritten.
    if (VornaEngine::Object::OperatorBool(lookupTexture.Get()))
        VornaEngine::Object::DestroyImmediateDefault(lookupTexture.Get());
    lookupTexture = Managed::New<VornaEngine::Texture3D>();
    lookupTexture->Construct(n, n, n, colorlookup::kTableFormat, false);
    // The array must hold n³ colours with red running fastest, then green, then blue; n = 16 needs
    // 4096 of them.
    lookupTexture->SetPixelsDefault(colors);
    lookupTexture->ApplyDefault();
}

void ColorLookupEffect::SetIdentityLut()
{
    constexpr int32_t n = colorlookup::kIdentitySize;
    Managed::Ref<System::Array> colors = colorlookup::NewColors(n * n * n);
    // The n grid points span n − 1 gaps, so the last index reaches full intensity: with n = 16 the
    // step is 1/15, index 5 gives 1/3 and index 15 gives 1. Dividing by n would stop at 15/16 and
    // darken white.
    const float step = 1.0f / float(n - 1);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            for (int32_t k = 0; k < n; ++k)
                colors->At<Color>(i + n * j + n * n * k) = Color{float(i) * step, float(j) * step, float(k) * step, 1.0f};
    ReplaceTable(n, colors.Get());
    // The path of an earlier strip no longer describes the table, so it goes too.
    lookupSourcePath = System::String::New("");
}

// Compares the height with the whole part of the width's square root: 256 × 16 passes, while 512 ×
// 16 fails because the root of 512 rounds down to 22. A null texture yields false, with nothing
// logged here.
bool ColorLookupEffect::ValidDimensions(VornaEngine::Texture2D* texture)
{
    if (!VornaEngine::Object::OperatorBool(texture))
        return false;
    return texture->GetHeight() == int32_t(std::floor(std::sqrt(float(texture->GetWidth()))));
}

// On a missing texture this logs an error and leaves both table and path as they were. On a strip
// of the wrong shape it logs a warning and clears the path, but the previous table stays in use.
void ColorLookupEffect::Convert(VornaEngine::Texture2D* texture, System::String* path)
{
    if (!VornaEngine::Object::OperatorBool(texture))
    {
        VornaEngine::Debug::LogErrorMessage(System::String::New(colorlookup::Texts::kNoLookupStrip).Get());
        return;
    }
    if (!ValidDimensions(texture))
    {
        const std::string text = std::string(colorlookup::Texts::kBadLookupStripBefore) + System::String::ToUTF8(texture->GetName().Get()) +
                                 colorlookup::Texts::kBadLookupStripAfter;
        VornaEngine::Debug::LogWarningMessage(System::String::New(text.c_str()).Get());
        lookupSourcePath = System::String::New("");
        return;
    }
    const int32_t n = texture->GetHeight();
    Managed::Ref<System::Array> strip = texture->GetPixelsDefault();
    // Pixels are stored row by row, n² to a row. With n = 16, table entry (1, 2, 3) has index 1 +
    // 32 + 768 = 801 and is read from column 1 + 48 = 49 of row 15 − 2 = 13, which is index 3377.
    // The row is flipped, so green 0 comes from the last row.
    Managed::Ref<System::Array> colors = colorlookup::NewColors(strip->GetLength());
    // Texel (i, j, k) of the table is pixel (k·n + i, n − 1 − j) of the strip.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j)
            for (int32_t k = 0; k < n; ++k)
                colors->At<Color>(i + n * j + n * n * k) = strip->At<Color>(i + n * k + n * n * (n - 1 - j));
    ReplaceTable(n, colors.Get());
    lookupSourcePath = path;
}

void ColorLookupEffect::OnRenderImage(RenderTexture* source, RenderTexture* destination)
{
    if (!ReadyToDraw(source, destination, {&lutMaterial}))
        return;
    // PrepareResources does not return false for missing 3D textures, so they are tested again
    // here, before SetIdentityLut could try to create one.
    if (!VornaEngine::SystemInfo::GetSupports3DTextures())
    {
        Graphics::Blit(source, destination);
        return;
    }
    if (!VornaEngine::Object::OperatorBool(lookupTexture.Get()))
        SetIdentityLut();
    // Applied as c · scale + offset, these two values map 0 to 1 onto the centres of the first and
    // last texels. For s = 16 the scale is 0.9375 and the offset 0.03125, so 0 lands on 0.03125
    // and 1 on 0.96875. Without them the ends of the range would sample the table's outer edges
    // and the grading would shift slightly.
    const float s = float(lookupTexture->GetWidth());
    lookupTexture->SetWrapMode(colorlookup::kClampWrap);
    SetMaterialFloat(lutMaterial.Get(), colorlookup::Texts::kLookupScale, (s - 1.0f) / s);
    SetMaterialFloat(lutMaterial.Get(), colorlookup::Texts::kLookupOffset, 1.0f / (2.0f * s));
    SetMaterialTexture(lutMaterial.Get(), colorlookup::Texts::kLookupTable, lookupTexture.Get());
    // The pass follows the project's active colour space at each draw, so the table itself need
    // not be rebuilt when that setting differs.
    const bool linear = VornaEngine::QualitySettings::GetActiveColorSpace() == VornaEngine::kColorSpaceLinear;
    Graphics::BlitWithMaterialPass(source, destination, lutMaterial.Get(), linear ? colorlookup::kLinearPass : colorlookup::kGammaPass);
}
} // namespace PostEffects

VORNA_CLASS_BEGIN(PostEffects::ColorLookupEffect, "PostEffects", "ColorLookupEffect", GetGameAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(GameNames::PostEffects::kColorLookupMenu);
    VORNA_FIELD(lutShader).Public();
    VORNA_FIELD(lutMaterial);
    VORNA_FIELD(lookupTexture).Public();
    VORNA_FIELD(lookupSourcePath).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(PrepareResources).Override();
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnDestroy);
    VORNA_METHOD(SetIdentityLut);
    VORNA_METHOD(ValidDimensions);
    VORNA_METHOD(Convert);
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
