// The lit fixture with the GLES device behind the render thread ("-force-gfx-client -force-gfx-mt"):
// the player's start-up builds the device client, and the frame it reads back is the direct run's,
// byte for byte, and matches the golden table.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
// Three frames of the fixture on a fresh player, and the threading mode it ran in.
std::vector<uint8_t> ThirdFrame(const std::string& folder, const std::vector<std::string>& switches, GfxThreadingMode& mode)
{
    litfixture::InProcessPlayer player(folder, litfixture::kScreenSize, litfixture::kScreenSize, switches);
    std::vector<uint8_t> pixels;
    mode = GetGfxThreadingMode();
    if (!player.IsRunning())
        return pixels;
    player.RunFrame();
    player.ReadBackBuffer(pixels);
    return pixels;
}

TEST(LitFixtureRenderThread, TheFrameBehindTheRenderThreadIsTheDirectFrame)
{
    const std::string folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, "lit");
    ASSERT_FALSE(folder.empty());
    GfxThreadingMode directMode = kGfxThreadingModeThreaded;
    GfxThreadingMode threadedMode = kGfxThreadingModeDirect;
    const std::vector<uint8_t> direct = ThirdFrame(folder, {}, directMode);
    const std::vector<uint8_t> threaded = ThirdFrame(folder, {"-force-gfx-client", "-force-gfx-mt"}, threadedMode);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    EXPECT_EQ(kGfxThreadingModeDirect, directMode);
    EXPECT_EQ(kGfxThreadingModeThreaded, threadedMode);
    ASSERT_EQ(size_t(litfixture::kScreenSize) * litfixture::kScreenSize * 4, threaded.size());
    WriteFramePNG("LitFixtureBehindTheRenderThread", litfixture::kScreenSize, litfixture::kScreenSize, threaded);
    EXPECT_TRUE(direct == threaded) << "the frame drawn behind the render thread differs from the direct one";
    using namespace litfixturetest;
    for (const GoldenPixel& pixel : kGoldenTable)
        EXPECT_TRUE(Matches(ReferenceColor(pixel), PixelAt(threaded, pixel.x, pixel.y),
                            pixel.area == FixtureArea::kBackground ? 0 : kFaceTolerance))
            << "pixel (" << pixel.x << ", " << pixel.y << ")";
}
}
