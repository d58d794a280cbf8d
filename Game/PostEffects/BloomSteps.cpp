/*
 * Holds the steps a bloom effect shares with others: default flare colours, the measurements of a
 * frame, the flare draw and the final blend. They keep no state of their own, but they do leave
 * properties set on the materials passed in.
 */
#include "Game/PostEffects/BloomSteps.h"

#include "Game/GameNames.h"
#include "Game/PostEffects/PostEffectBase.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Vector4.h"

using VornaEngine::Graphics;
using VornaEngine::Material;
using VornaEngine::RenderTexture;

namespace PostEffects
{
namespace
{
// The blend's last pass on an HDR frame, in both blooms' blend shaders.
constexpr int32_t kHdrFinalPass = 1;
} // namespace

void SetDefaultFlareColors(VornaEngine::Color& a, VornaEngine::Color& b, VornaEngine::Color& c, VornaEngine::Color& d)
{
    VornaEngine::Color* colors[4] = {&a, &b, &c, &d};
    for (int32_t i = 0; i < 4; ++i)
        *colors[i] = VornaEngine::Color{kDefaultFlareColors[i][0], kDefaultFlareColors[i][1], kDefaultFlareColors[i][2], kDefaultFlareColors[i][3]};
}

// The array reference fixes the count at four at compile time. Intensity scales all components, so
// 0.5 halves each colour before it is sent.
void DrawFlares(Material* material, const VornaEngine::Color (&colors)[4], float intensity, RenderTexture* from, RenderTexture* to)
{
    for (int32_t i = 0; i < 4; ++i)
        SetMaterialVector(material, GameNames::PostEffects::kFlareColors[i], VornaEngine::Color::ToVector4(colors[i]) * intensity);
    Graphics::BlitWithMaterial(from, to, material);
}

BloomFrame MeasureBloomFrame(RenderTexture& source, bool hdr, int32_t blendMode)
{
    const int32_t width = source.GetWidth();
    const int32_t height = source.GetHeight();
    // The sizes become floats before dividing; as integers, 1920 / 1080 would give 1 instead of
    // about 1.78. An HDR frame ignores blendMode and takes pass 1, while otherwise blendMode is
    // itself the pass number.
    return BloomFrame{width, height, float(width) / float(height), hdr ? kHalfFloatFormat : kDefaultFrameFormat, hdr ? kHdrFinalPass : blendMode};
}

void BlendBloomOver(Material* blend, float intensity, RenderTexture* source, RenderTexture* bloom, RenderTexture* destination, int32_t pass)
{
    SetMaterialFloat(blend, GameNames::PostEffects::kIntensity, intensity);
    // The bloom is the blit's source, so the image goes in through this property. ApplyFlareMask
    // puts its mask in the same one, so it must be set again here.
    blend->SetTextureByName(System::String::New(GameNames::PostEffects::kColorBuffer).Get(), source);
    Graphics::BlitWithMaterialPass(bloom, destination, blend, pass);
}
} // namespace PostEffects
