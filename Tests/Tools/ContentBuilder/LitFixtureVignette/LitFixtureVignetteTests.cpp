// A post-effect from a built scene: the lit fixture's third scene gives its camera the vignette
// with its three shaders stored in the build. The player's own start-up on it ("-scene"), at
// 64 x 64, reads back on its first frame the golden table's reference colours darkened as the
// vignette darkens them: by the squared distance from the centre times its intensity.
#include <cmath>
#include <string>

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

// The frame the player draws next checked against the vignetted reference, written as `name`.
void ExpectVignettedFrame(litfixture::FixtureSuite& suite, const std::string& name)
{
    ASSERT_TRUE(suite.IsRunning());
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(suite.RunFramesAndRead(1, pixels));
    EXPECT_TRUE(WriteFramePNG(name, litfixture::kScreenSize, litfixture::kScreenSize, pixels));
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(Vignetted(ReferenceColor(pixel), pixel.x, pixel.y), PixelAt(pixels, pixel.x, pixel.y), 2))
            << name << " pixel (" << pixel.x << ", " << pixel.y << ")";
}

bool StartVignettePlayer(litfixture::FixtureSuite& suite)
{
    return suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit", litfixture::kScreenSize, litfixture::kScreenSize,
                       {"-scene", kLitFixtureVignetteScene});
}

class LitFixtureVignette : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartVignettePlayer(s_Suite)) << "the content builder could not build the lit fixture"; }
    static void TearDownTestSuite() { s_Suite.Stop(); }

    static inline litfixture::FixtureSuite s_Suite;
};
} // namespace

TEST_F(LitFixtureVignette, TheCamerasVignetteDarkensTheFirstFrameTowardTheCorners)
{
    ExpectVignettedFrame(s_Suite, "LitFixtureVignette");
}

// Whatever one player of the process leaves behind, the next one starts as the first did: each
// draws its camera's effect on its first frame.
TEST_F(LitFixtureVignette, EachPlayerOfTheProcessDrawsTheVignetteOnItsFirstFrame)
{
    s_Suite.Stop();
    for (const char* name : {"LitFixtureVignetteSecondPlayer", "LitFixtureVignetteThirdPlayer"})
    {
        ASSERT_TRUE(StartVignettePlayer(s_Suite)) << "the content builder could not build the lit fixture";
        ExpectVignettedFrame(s_Suite, name);
        s_Suite.Stop();
    }
    // The suite's player again, for the tests that run after this one.
    ASSERT_TRUE(StartVignettePlayer(s_Suite));
}
