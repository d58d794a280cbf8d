// A post-effect from a built scene: the lit fixture's third scene gives its camera the vignette
// with its three shaders stored in the build. The player's own start-up on it ("-scene"), three
// frames at 64 x 64, reads back the golden table's reference colours darkened as the vignette
// darkens them: by the squared distance from the centre times its intensity.
#include <cmath>

#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"

namespace
{
using namespace litfixturetest;

Rgba Vignetted(const Rgba& colour, int32_t x, int32_t y)
{
    const float size = float(litfixture::kScreenSize);
    const float dx = (float(x) + 0.5f) / size - 0.5f, dy = (float(y) + 0.5f) / size - 0.5f;
    const float keep = 1.0f - (dx * dx + dy * dy) * 2.0f * 0.375f;
    auto scaled = [&](int32_t c) { return int32_t(std::lround(float(c) * keep)); };
    return {scaled(colour.r), scaled(colour.g), scaled(colour.b), colour.a};
}

class LitFixtureVignette : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                                  {"-scene", kLitFixtureVignetteScene}))
            << "the content builder could not build the lit fixture";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

TEST_F(LitFixtureVignette, TheCamerasVignetteDarkensTheThirdFrameTowardTheCorners)
{
    ASSERT_TRUE(s_Suite.IsRunning());
    // A few frames: a player that is not the first of its process brings its camera's effect in
    // two frames later, and reads the steady frame only after it.
    for (int32_t frame = 0; frame < 4; ++frame)
        s_Suite.Player().RunFrame();
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(s_Suite.Player().ReadBackBuffer(pixels));
    EXPECT_TRUE(WriteFramePNG("LitFixtureVignette", litfixture::kScreenSize, litfixture::kScreenSize, pixels));
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(Vignetted(ReferenceColor(pixel), pixel.x, pixel.y), PixelAt(pixels, pixel.x, pixel.y), 2))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
}
