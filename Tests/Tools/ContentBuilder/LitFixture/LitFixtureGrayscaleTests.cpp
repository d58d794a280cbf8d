// A camera image effect from a built scene: the lit fixture's second scene gives its camera the
// grayscale effect with its shader stored in the build and an identity ramp. The player's own
// start-up on it ("-scene"), three frames at 64 x 64, reads back the golden table's reference
// colours turned grey as the shader turns them: the luminance looked up in the ramp's texels.
#include <algorithm>
#include <cmath>

#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace
{
using namespace litfixturetest;

Rgba Grey(const Rgba& colour)
{
    const float luminance = 0.299f * float(colour.r) / 255.0f + 0.587f * float(colour.g) / 255.0f + 0.114f * float(colour.b) / 255.0f;
    const int32_t texel = std::clamp(int32_t(std::floor(luminance * 256.0f)), 0, 255);
    return {texel, texel, texel, colour.a};
}

class LitFixtureGrayscale : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                                  {"-scene", kLitFixtureGrayscaleScene}))
            << "the content builder could not build the lit fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

TEST_F(LitFixtureGrayscale, TheCamerasEffectTurnsTheThirdFrameGrey)
{
    ASSERT_TRUE(s_Suite.IsRunning());
    // The start-up drew two frames; the third is the one read back.
    s_Suite.Player().RunFrame();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Suite.Player().ReadBackBuffer(pixels));
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(Grey(ReferenceColor(pixel)), PixelAt(pixels, pixel.x, pixel.y), 1)) << "pixel (" << pixel.x << ", " << pixel.y << ")";
}
