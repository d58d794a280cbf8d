// The lit fixture's suite: one player per suite on the fixture folder, with pixel helpers and
// the script-made material that the drawing tests put on the screen.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

namespace litfixturetest
{
using litfixture::kScreenSize;

struct Rgba
{
    int32_t r, g, b, a;
};

inline Rgba PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    const uint8_t* p = pixels.data() + (size_t(y) * kScreenSize + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline ::testing::AssertionResult Matches(const Rgba& expected, const Rgba& actual, int32_t tolerance)
{
    const int32_t e[4] = {expected.r, expected.g, expected.b, expected.a};
    const int32_t a[4] = {actual.r, actual.g, actual.b, actual.a};
    for (int32_t c = 0; c < 4; ++c)
        if (std::abs(e[c] - a[c]) > tolerance)
            return ::testing::AssertionFailure() << "expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3]
                                                 << "), read (" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ")";
    return ::testing::AssertionSuccess();
}

// The default render settings' ambient sky colour; with no skybox material the ambient is flat
// and its probe holds the colour converted to linear, whatever the colour space.
constexpr float kDefaultAmbientSky[3] = {0.212f, 0.227f, 0.259f};

inline float ReferenceGammaToLinear(float value)
{
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

// A CPU reference of the base pass of "Vorna/Lit Texture" with DIRECTIONAL over a texel: albedo ×
// (light colour × max(N·L, 0) + ambient), alpha the albedo's; white light of intensity 1, white
// material colour, no fog.
inline Rgba LitReferenceColor(const ColorRGBA32& texel, float normalDotLight)
{
    const uint8_t albedo[3] = {texel.r, texel.g, texel.b};
    int32_t channels[3];
    for (int32_t c = 0; c < 3; ++c)
    {
        const float shaded = float(albedo[c]) / 255.0f * (std::max(normalDotLight, 0.0f) + ReferenceGammaToLinear(kDefaultAmbientSky[c]));
        channels[c] = int32_t(std::lround(std::clamp(shaded, 0.0f, 1.0f) * 255.0f));
    }
    return {channels[0], channels[1], channels[2], texel.a};
}

// The golden table of the fixture's third frame: the areas it samples and their reference colours.
enum class FixtureArea
{
    kBackground,
    kTopFace,
    kFrontFace,
};

// A pixel (x from the left, y from the bottom) inside one texel's area of a face, at least a pixel
// and a half from every edge the projection of the cube draws there.
struct GoldenPixel
{
    int32_t x, y;
    FixtureArea area;
    // The texel the face shows there (texture x, y); unused for the background.
    int32_t texelX, texelY;
};
inline const GoldenPixel kGoldenTable[] = {
    {4, 4, FixtureArea::kBackground, 0, 0},   {60, 60, FixtureArea::kBackground, 0, 0},
    {32, 58, FixtureArea::kBackground, 0, 0}, {5, 32, FixtureArea::kBackground, 0, 0},
    {27, 36, FixtureArea::kTopFace, 0, 0},    {36, 36, FixtureArea::kTopFace, 1, 0},
    {28, 40, FixtureArea::kTopFace, 0, 1},    {35, 40, FixtureArea::kTopFace, 1, 1},
    {28, 23, FixtureArea::kFrontFace, 0, 0},  {36, 23, FixtureArea::kFrontFace, 1, 0},
    {28, 30, FixtureArea::kFrontFace, 0, 1},  {36, 30, FixtureArea::kFrontFace, 1, 1},
};
// Faces may differ by rounding and interpolation; the cleared background may not.
constexpr int32_t kFaceTolerance = 1;

inline Rgba ReferenceColor(const GoldenPixel& pixel)
{
    if (pixel.area == FixtureArea::kBackground)
    {
        const ColorRGBAf& c = kLitFixtureBackground;
        return {int32_t(std::lround(c.r * 255.0f)), int32_t(std::lround(c.g * 255.0f)), int32_t(std::lround(c.b * 255.0f)),
                int32_t(std::lround(c.a * 255.0f))};
    }
    // The light points straight down: the top face's normal (0, 1, 0) meets it fully, the front
    // face's (0, 0, -1) not at all.
    return LitReferenceColor(kLitFixtureTexels[pixel.texelY * 2 + pixel.texelX], pixel.area == FixtureArea::kTopFace ? 1.0f : 0.0f);
}

class LitFixtureDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit")) << "the content builder could not build the lit fixture";
        s_Player = &s_Suite.Player();
    }
    static void TearDownTestSuite()
    {
        s_Player = nullptr;
        s_Suite.Stop();
    }
    void SetUp() override { ASSERT_TRUE(s_Suite.IsRunning()); }

    static inline litfixture::FixtureSuite s_Suite;
    static inline litfixture::InProcessPlayer* s_Player = nullptr;
};

// The script's texels, exact in eight bits, in rows from the bottom.
inline const ColorRGBA32 kScriptTexels[4] = {ColorRGBA32(255, 128, 0, 255), ColorRGBA32(0, 255, 128, 255), ColorRGBA32(128, 0, 255, 255),
                                             ColorRGBA32(255, 255, 255, 255)};

inline Rgba ScriptTexel(int32_t x, int32_t y)
{
    const ColorRGBA32& texel = kScriptTexels[y * 2 + x];
    return {texel.r, texel.g, texel.b, texel.a};
}

// As a script makes it: a 2 x 2 point-filtered texture of the script texels in a new material
// on the unlit texture shader.
inline Managed::Ref<VornaEngine::Material> MakeScriptTexturedMaterial()
{
    // Qualified: the engine's own Texture2D, Shader and Material may be declared where this is read.
    namespace VE = VornaEngine;
    Managed::Ref<VE::Texture2D> texture = Managed::New<VE::Texture2D>();
    texture->ConstructWithFormat(2, 2, VE::Texture2D::kDefaultFormat, false);
    Managed::Ref<System::Array> colors = System::Array::New(Managed::ClassOf<VE::Color>::Get(), 4);
    for (int32_t i = 0; i < 4; ++i)
        colors->At<VE::Color>(i) = VE::Color{kScriptTexels[i].r / 255.0f, kScriptTexels[i].g / 255.0f, kScriptTexels[i].b / 255.0f, 1.0f};
    texture->SetPixelsDefault(colors.Get());
    texture->SetFilterMode(0);
    texture->ApplyDefault();
    Managed::Ref<VE::Shader> shader = VE::Shader::Find(System::String::New("Vorna/Unlit Texture").Get());
    Managed::Ref<VE::Material> material = Managed::New<VE::Material>();
    material->ConstructWithShader(shader.Get());
    material->SetMainTexture(texture.Get());
    return material;
}
} // namespace litfixturetest
