// The lit fixture on the Metal device ("-graphics-api metal", Vulkan on lavapipe), direct and
// behind the render thread: the player's start-up makes the Metal device, the frame it reads back
// matches the golden table the GLES frames match, and a screenshot a script asks for is written
// by the player loop and agrees with the GLES one.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
using namespace litfixturetest;

struct MetalRun
{
    GfxDeviceRenderer renderer = GfxDeviceRenderer::Null;
    GfxThreadingMode mode = kGfxThreadingModeDirect;
    // The third frame, bottom row first; the fourth as the screenshot stored it, top row first.
    std::vector<uint8_t> frame;
    std::vector<uint8_t> screenshot;
};

MetalRun RunFixture(const std::string& folder, const std::vector<std::string>& switches, const std::string& shot)
{
    MetalRun run;
    litfixture::InProcessPlayer player(folder, kScreenSize, kScreenSize, switches);
    if (!player.IsRunning())
        return run;
    run.renderer = CurrentGfxDevice()->GetRenderer();
    run.mode = GetGfxThreadingMode();
    player.RunFrame();
    player.ReadBackBuffer(run.frame);
    RequestScreenshotAtPath(shot.c_str(), 0);
    player.RunFrame();
    WaitForScreenshotWriter();
    int32_t width = 0, height = 0;
    bool alpha = false;
    if (!DecodePNG(shot, width, height, alpha, run.screenshot) || width != kScreenSize || height != kScreenSize)
        run.screenshot.clear();
    return run;
}

TEST(LitFixtureMetal, DirectAndBehindTheRenderThreadTheFrameMatchesTheGoldenTableAndTheGLESScreenshot)
{
    const std::string folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, "lit");
    ASSERT_FALSE(folder.empty());
    const MetalRun gles = RunFixture(folder, {}, folder + "/gles.png");
    ASSERT_EQ(gles.renderer, GfxDeviceRenderer::OpenGLES3x);
    ASSERT_EQ(gles.screenshot.size(), size_t(kScreenSize) * kScreenSize * 4);
    struct Case
    {
        const char* name;
        std::vector<std::string> switches;
        GfxThreadingMode mode;
    };
    const Case cases[] = {
        {"LitFixtureMetalDirect", {"-graphics-api", "metal", "-force-gfx-direct"}, kGfxThreadingModeDirect},
        {"LitFixtureMetalThreaded", {"-graphics-api", "metal", "-force-gfx-client", "-force-gfx-mt"}, kGfxThreadingModeThreaded},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const MetalRun metal = RunFixture(folder, c.switches, folder + "/" + c.name + ".png");
        EXPECT_EQ(metal.renderer, GfxDeviceRenderer::Metal);
        EXPECT_EQ(metal.mode, c.mode);
        ASSERT_EQ(metal.frame.size(), size_t(kScreenSize) * kScreenSize * 4);
        WriteFramePNG(c.name, kScreenSize, kScreenSize, metal.frame);
        for (const GoldenPixel& pixel : kGoldenTable)
            EXPECT_TRUE(Matches(ReferenceColor(pixel), PixelAt(metal.frame, pixel.x, pixel.y),
                                pixel.area == FixtureArea::kBackground ? 0 : kFaceTolerance))
                << "pixel (" << pixel.x << ", " << pixel.y << ")";
        ASSERT_EQ(metal.screenshot.size(), gles.screenshot.size());
        for (int32_t y = 0; y < kScreenSize; ++y)
            for (int32_t x = 0; x < kScreenSize; ++x)
                ASSERT_TRUE(Matches(PixelAt(gles.screenshot, x, y), PixelAt(metal.screenshot, x, y), 2))
                    << "screenshot pixel (" << x << ", " << y << ")";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
} // namespace
