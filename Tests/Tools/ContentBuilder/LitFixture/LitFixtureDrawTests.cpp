// The lit fixture end to end: built by the content builder, started by the player's own start-up
// on OpenGLES 3 (llvmpipe, EGL pbuffer) at 64 x 64, three frames drawn and the back buffer read
// back against a golden table whose colours a CPU reference of the lit texture shader computes
// from the engine's constants: the light's colour, N·L (1 on the top face, 0 on the front face)
// and the flat ambient of the default render settings. Then a script-made 2 x 2 texture in a new
// material on the unlit texture shader, given to the cube's renderer, reads back texel for texel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/LitFixtureContent.h"

namespace
{
using litfixture::kScreenSize;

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
const GoldenPixel kGoldenTable[] = {
    {4, 4, FixtureArea::kBackground, 0, 0},   {60, 60, FixtureArea::kBackground, 0, 0},
    {32, 58, FixtureArea::kBackground, 0, 0}, {5, 32, FixtureArea::kBackground, 0, 0},
    {27, 36, FixtureArea::kTopFace, 0, 0},    {36, 36, FixtureArea::kTopFace, 1, 0},
    {28, 40, FixtureArea::kTopFace, 0, 1},    {35, 40, FixtureArea::kTopFace, 1, 1},
    {28, 23, FixtureArea::kFrontFace, 0, 0},  {36, 23, FixtureArea::kFrontFace, 1, 0},
    {28, 30, FixtureArea::kFrontFace, 0, 1},  {36, 30, FixtureArea::kFrontFace, 1, 1},
};
// Faces may differ by rounding and interpolation; the cleared background may not.
constexpr int32_t kFaceTolerance = 1;

// The default render settings' ambient sky colour; with no skybox material the ambient is flat
// and its probe holds the colour converted to linear, whatever the colour space.
constexpr float kDefaultAmbientSky[3] = {0.212f, 0.227f, 0.259f};

float ReferenceGammaToLinear(float value)
{
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

struct Rgba
{
    int32_t r, g, b, a;
};

// The base pass of "Vorna/Lit Texture" with DIRECTIONAL: albedo × (light colour × max(N·L, 0) +
// ambient), alpha the albedo's; white light of intensity 1, white material colour, no fog.
Rgba ReferenceColor(const GoldenPixel& pixel)
{
    if (pixel.area == FixtureArea::kBackground)
    {
        const ColorRGBAf& c = kLitFixtureBackground;
        return {int32_t(std::lround(c.r * 255.0f)), int32_t(std::lround(c.g * 255.0f)), int32_t(std::lround(c.b * 255.0f)),
                int32_t(std::lround(c.a * 255.0f))};
    }
    const ColorRGBA32& texel = kLitFixtureTexels[pixel.texelY * 2 + pixel.texelX];
    // The light points straight down: the top face's normal (0, 1, 0) meets it fully, the front
    // face's (0, 0, -1) not at all.
    const float normalDotLight = pixel.area == FixtureArea::kTopFace ? 1.0f : 0.0f;
    const uint8_t albedo[3] = {texel.r, texel.g, texel.b};
    int32_t channels[3];
    for (int32_t c = 0; c < 3; ++c)
    {
        const float shaded = float(albedo[c]) / 255.0f * (normalDotLight + ReferenceGammaToLinear(kDefaultAmbientSky[c]));
        channels[c] = int32_t(std::lround(std::clamp(shaded, 0.0f, 1.0f) * 255.0f));
    }
    return {channels[0], channels[1], channels[2], texel.a};
}

Rgba PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y)
{
    const uint8_t* p = pixels.data() + (size_t(y) * kScreenSize + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult Matches(const Rgba& expected, const Rgba& actual, int32_t tolerance)
{
    const int32_t e[4] = {expected.r, expected.g, expected.b, expected.a};
    const int32_t a[4] = {actual.r, actual.g, actual.b, actual.a};
    for (int32_t c = 0; c < 4; ++c)
        if (std::abs(e[c] - a[c]) > tolerance)
            return ::testing::AssertionFailure() << "expected (" << e[0] << ", " << e[1] << ", " << e[2] << ", " << e[3]
                                                 << "), read (" << a[0] << ", " << a[1] << ", " << a[2] << ", " << a[3] << ")";
    return ::testing::AssertionSuccess();
}

class LitFixtureDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH);
        ASSERT_FALSE(s_Folder.empty()) << "the content builder could not build the lit fixture";
        s_Player = std::make_unique<litfixture::InProcessPlayer>(s_Folder);
    }
    static void TearDownTestSuite()
    {
        s_Player.reset();
        std::error_code ignored;
        if (!s_Folder.empty())
            std::filesystem::remove_all(s_Folder, ignored);
    }
    void SetUp() override { ASSERT_TRUE(s_Player != nullptr && s_Player->IsRunning()); }

    static inline std::string s_Folder;
    static inline std::unique_ptr<litfixture::InProcessPlayer> s_Player;
};
}

TEST_F(LitFixtureDraw, ThreeFramesMatchTheGoldenTable)
{
    // The start-up drew two frames; the third is the one read back.
    s_Player->RunFrame();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Player->ReadBackBuffer(pixels));
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(ReferenceColor(pixel), PixelAt(pixels, pixel.x, pixel.y),
                            pixel.area == FixtureArea::kBackground ? 0 : kFaceTolerance))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
}

namespace
{
// The script's texels, exact in eight bits, in rows from the bottom.
const ColorRGBA32 kScriptTexels[4] = {ColorRGBA32(255, 128, 0, 255), ColorRGBA32(0, 255, 128, 255), ColorRGBA32(128, 0, 255, 255),
                                      ColorRGBA32(255, 255, 255, 255)};
}

// A script makes a 2 x 2 point-filtered texture and a material on the unlit texture shader and
// gives it to the cube's renderer: the top face shows the texels unchanged. The cube's own
// material is given back afterwards.
TEST_F(LitFixtureDraw, AScriptMadeTextureOnTheCubeReadsBackTexelForTexel)
{
    using namespace VornaEngine;
    Managed::Ref<Texture2D> texture = Managed::New<Texture2D>();
    texture->ConstructWithFormat(2, 2, Texture2D::kDefaultFormat, false);
    Managed::Ref<System::Array> colors = System::Array::New(Managed::ClassOf<Color>::Get(), 4);
    for (int32_t i = 0; i < 4; ++i)
        colors->At<Color>(i) = Color{kScriptTexels[i].r / 255.0f, kScriptTexels[i].g / 255.0f, kScriptTexels[i].b / 255.0f, 1.0f};
    texture->SetPixelsDefault(colors.Get());
    texture->SetFilterMode(0);
    texture->ApplyDefault();
    Managed::Ref<Shader> shader = Shader::Find(System::String::New("Vorna/Unlit Texture").Get());
    ASSERT_TRUE(Object::OperatorBool(shader.Get()));
    Managed::Ref<Material> painted = Managed::New<Material>();
    painted->ConstructWithShader(shader.Get());
    painted->SetMainTexture(texture.Get());

    Managed::Ref<GameObject> cube = GameObject::Find(System::String::New(kLitFixtureCubeName).Get());
    ASSERT_TRUE(Object::OperatorBool(cube.Get()));
    Managed::Ref<Renderer> renderer = cube->GetComponent<Renderer>();
    Managed::Ref<Material> own = renderer->GetSharedMaterial();
    renderer->SetSharedMaterial(painted.Get());
    s_Player->RunFrame();
    std::vector<uint8_t> pixels;
    const bool read = s_Player->ReadBackBuffer(pixels);
    renderer->SetSharedMaterial(own.Get());
    ASSERT_TRUE(read);
    for (const GoldenPixel& pixel : kGoldenTable)
    {
        if (pixel.area != FixtureArea::kTopFace)
            continue;
        const ColorRGBA32& texel = kScriptTexels[pixel.texelY * 2 + pixel.texelX];
        EXPECT_TRUE(Matches({texel.r, texel.g, texel.b, texel.a}, PixelAt(pixels, pixel.x, pixel.y), 0))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
    }
}
