// Cameras drawing through the forward loop on llvmpipe: an unlit textured quad reproduces its
// texels, and overlapping transparent quads blend back to front whatever their creation order.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

namespace forwardlooptest
{
namespace
{
TEST_F(ForwardLoopGLESTest, AnUnlitTexturedQuadMatchesItsTexels)
{
    // 4 x 4 distinct texels: each covers a 16 x 16 block of the target.
    std::vector<Pixel> texels;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            texels.push_back(Pixel{uint8_t(40 + 60 * x), uint8_t(30 + 70 * y), uint8_t(200 - 40 * x), 255});
    Texture2D& texture = NewTexture(4, 4, texels);
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    Material& material = NewMaterial(shader, &texture, Vector4f(1, 1, 1, 1));
    NewQuad(material, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBack();
    int32_t wrong = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            wrong += At(pixels, x, y) != texels[size_t((y / 16) * 4 + x / 16)];
    EXPECT_EQ(0, wrong) << "centre " << int(At(pixels, 8, 8)[0]) << " " << int(At(pixels, 8, 8)[1]) << " "
                        << int(At(pixels, 8, 8)[2]);
}

bool Near(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

TEST_F(ForwardLoopGLESTest, TwoOverlappingTransparentQuadsBlendBackToFront)
{
    Texture2D& white = NewTexture(1, 1, {Pixel{255, 255, 255, 255}});
    Shader& shader = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, true}}, 3000);
    // The nearer quad is made first, so only the distance sort puts the farther one first.
    Material& blue = NewMaterial(shader, &white, Vector4f(0, 0, 1, 0.5f));
    Material& red = NewMaterial(shader, &white, Vector4f(1, 0, 0, 0.5f));
    NewQuad(blue, -0.5f, -0.5f, 1.0f, 1.0f, 3.0f);
    NewQuad(red, -1.0f, -1.0f, 0.5f, 0.5f, 5.0f);
    Camera& camera = NewCamera();
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBack();
    // Red over black gives half red; blue over that halves it again.
    EXPECT_TRUE(Near(At(pixels, 8, 8), 128, 0, 0)) << int(At(pixels, 8, 8)[0]);
    EXPECT_TRUE(Near(At(pixels, 56, 56), 0, 0, 128)) << int(At(pixels, 56, 56)[2]);
    const Pixel overlap = At(pixels, 32, 32);
    EXPECT_TRUE(Near(overlap, 64, 0, 128)) << int(overlap[0]) << " " << int(overlap[1]) << " " << int(overlap[2]);
    EXPECT_TRUE(Near(At(pixels, 8, 56), 0, 0, 0));
}
} // namespace
} // namespace forwardlooptest
