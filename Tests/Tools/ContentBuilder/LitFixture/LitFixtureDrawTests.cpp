// The lit fixture end to end: built by the content builder, started by the player's own start-up
// on OpenGLES 3 (llvmpipe, EGL pbuffer) at 64 x 64, three frames drawn and the back buffer read
// back against a golden table whose colours a CPU reference of the lit texture shader computes
// from the engine's constants: the light's colour, N·L (1 on the top face, 0 on the front face)
// and the flat ambient of the default render settings. Then a script-made 2 x 2 texture in a new
// material on the unlit texture shader, given to the cube's renderer, reads back texel for texel.
#include <algorithm>
#include <cmath>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace
{
using namespace litfixturetest;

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

Rgba ReferenceColor(const GoldenPixel& pixel)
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

// A script makes a 2 x 2 point-filtered texture and a material on the unlit texture shader and
// gives it to the cube's renderer: the top face shows the texels unchanged. The cube's own
// material is given back afterwards.
TEST_F(LitFixtureDraw, AScriptMadeTextureOnTheCubeReadsBackTexelForTexel)
{
    using namespace VornaEngine;
    Managed::Ref<Material> painted = MakeScriptTexturedMaterial();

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
        EXPECT_TRUE(Matches(ScriptTexel(pixel.texelX, pixel.texelY), PixelAt(pixels, pixel.x, pixel.y), 0))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
    }
}
