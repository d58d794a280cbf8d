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

// A frame run undrawn rasterizes nothing (the cube given the script's texture in it does not
// show: the back buffer still holds the frame before), and leaves nothing behind for the frames
// drawn after it: the next drawn frame shows the texture, and one drawn after another undrawn
// frame with the cube's own material back matches the golden table.
TEST_F(LitFixtureDraw, AnUndrawnFrameDrawsNothingAndTheNextDrawnFrameShowsTheScene)
{
    using namespace VornaEngine;
    s_Player->RunFrame();
    std::vector<uint8_t> before;
    ASSERT_TRUE(s_Player->ReadBackBuffer(before));

    Managed::Ref<GameObject> cube = GameObject::Find(System::String::New(kLitFixtureCubeName).Get());
    ASSERT_TRUE(Object::OperatorBool(cube.Get()));
    Managed::Ref<Renderer> renderer = cube->GetComponent<Renderer>();
    Managed::Ref<Material> own = renderer->GetSharedMaterial();
    renderer->SetSharedMaterial(MakeScriptTexturedMaterial().Get());
    s_Player->RunFrameUndrawn();
    std::vector<uint8_t> undrawn, painted;
    const bool readUndrawn = s_Player->ReadBackBuffer(undrawn);
    s_Player->RunFrame();
    const bool readPainted = s_Player->ReadBackBuffer(painted);
    renderer->SetSharedMaterial(own.Get());
    ASSERT_TRUE(readUndrawn && readPainted);
    EXPECT_TRUE(before == undrawn) << "the undrawn frame drew";
    for (const GoldenPixel& pixel : kGoldenTable)
        if (pixel.area == FixtureArea::kTopFace)
            EXPECT_TRUE(Matches(ScriptTexel(pixel.texelX, pixel.texelY), PixelAt(painted, pixel.x, pixel.y), 0))
                << "pixel (" << pixel.x << ", " << pixel.y << ")";

    s_Player->RunFrameUndrawn();
    s_Player->RunFrame();
    std::vector<uint8_t> after;
    ASSERT_TRUE(s_Player->ReadBackBuffer(after));
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(ReferenceColor(pixel), PixelAt(after, pixel.x, pixel.y), pixel.area == FixtureArea::kBackground ? 0 : kFaceTolerance))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
}
