// The shell's Metal display surface on lavapipe: the main display's textures for each rendering
// size, sample count and colour space, the engine drawing into each frame's drawable (straight,
// resolved into it, or blitted into it from a smaller target), the layer set up at every
// rebuild, a frame without a drawable, and the drawables shown in a real window on Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Video/CVTextureCache.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/Views/ShellView.h"
#include "Classes/Views/ShellViewDrawingMetal.h"
#include "Classes/Views/ShellViewQuads.h"
#include "Classes/Views/ShellWindow.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalLayer.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Platform/Shell/ShellWindowHost.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Tests/Classes/ChildProcess.h"
#include "Tests/Classes/DisplaySurfaceMetalFixture.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Classes/XWindowPixels.h"

namespace
{
using Pixel = std::vector<uint8_t>;

// Green reads the same in RGBA and BGRA order, and its channels are only 0 and 1, which sRGB
// encoding leaves unchanged. One expected pixel therefore serves the linear and the sRGB rows.
constexpr float kGreen[4] = {0.0f, 1.0f, 0.0f, 1.0f};
// Green in a BGRA drawable.
const Pixel kGreenBGRA = {0, 255, 0, 255};
} // namespace

TEST_F(DisplaySurfaceMetalTest, EachSizeAndSampleCountMakesItsTexturesAndTheClearReachesTheDrawable)
{
    // An ASSERT inside StartGraphics only leaves that helper; the wrapper also ends the case, so
    // nothing below runs without a device.
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    EXPECT_EQ(Surface().api, kShellApiMetal);
    EXPECT_EQ(Surface().captureAllowed, 1);
    EXPECT_EQ(Metal().metalDevice, GetSelectedMetalDevice());
    EXPECT_TRUE(Metal().commandQueue);
    // 32 x 24 points at scale 2 give drawables of 64 x 48 pixels.
    EXPECT_EQ(Metal().drawableLayer->GetDrawableWidth(), 64u);
    EXPECT_EQ(Metal().drawableLayer->GetDrawableHeight(), 48u);
    // Here a width or height of 0 takes the screen's size. The target flag expects a colour
    // texture apart from the drawable, the multisampled flag a 4-sample one, and a row may need
    // both.
    struct Case
    {
        int32_t samples, width, height, srgb;
        bool target, multisampled;
        uint32_t colorFormat;
        int32_t videoCache = 0;
    };
    const Case cases[] = {
        {0, 0, 0, 0, false, false, 80},
        {4, 0, 0, 0, false, true, 80},
        {0, 32, 24, 0, true, false, 80},
        {4, 32, 24, 0, true, true, 80},
        {0, 0, 0, 1, false, false, 81},
        // The target is the texture cache's texture (format 80) over a pixel buffer.
        {0, 0, 0, 0, true, false, 80, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.samples << " samples at " << c.width << "x" << c.height << ", srgb " << c.srgb << ", cache "
                                        << c.videoCache);
        Recreate(c.samples, c.width, c.height, c.srgb, 0, c.videoCache);
        ASSERT_EQ(c.videoCache != 0, Surface().videoCacheTexture != nullptr);
        if (c.videoCache != 0)
        {
            EXPECT_EQ(Metal().targetColorRT.get(), GetMetalTextureFromCVTextureCache(*Surface().videoCacheTexture));
            ASSERT_TRUE(Surface().videoPixelBuffer);
            EXPECT_EQ(Surface().videoPixelBuffer->GetHeight(), 48u);
        }
        const uint32_t width = c.width > 0 ? uint32_t(c.width) : 64u, height = c.height > 0 ? uint32_t(c.height) : 48u;
        // The reference stays valid over the frames below, and its drawable fields are read afresh
        // at each check.
        VornaDisplaySurfaceMTL& metal = Metal();
        EXPECT_EQ(metal.colorFormat, c.colorFormat);
        EXPECT_EQ(metal.drawableLayer->GetPixelFormat(), MetalPixelFormatFromCode(c.colorFormat));
        // Metal lets a framebuffer-only texture serve just as a render target, so the final blit
        // and the pixel reads here need this off.
        EXPECT_FALSE(metal.drawableLayer->IsFramebufferOnly());
        EXPECT_TRUE(metal.drawableLayer->DrawsAsynchronously());
        EXPECT_FALSE(metal.drawableLayer->PresentsWithTransaction());
        EXPECT_EQ(metal.drawableLayer->GetBackgroundColor().alpha, 1.0);
        // An ASSERT, since the block below dereferences the texture whenever the row expects one.
        ASSERT_EQ(bool(metal.targetColorRT), c.target);
        if (c.target)
        {
            EXPECT_EQ(metal.targetColorRT->GetLabel(), "targetColorRT");
            EXPECT_EQ(metal.targetColorRT->GetWidth(), width);
            EXPECT_EQ(metal.targetColorRT->GetHeight(), height);
            EXPECT_EQ(MetalPixelFormatCode(metal.targetColorRT->GetPixelFormat()), c.colorFormat);
        }
        ASSERT_EQ(bool(metal.targetAAColorRT), c.multisampled);
        if (c.multisampled)
        {
            EXPECT_EQ(metal.targetAAColorRT->GetLabel(), "targetAAColorRT");
            EXPECT_EQ(metal.targetAAColorRT->GetSampleCount(), 4u);
        }
        ASSERT_TRUE(metal.depthTexture && metal.stencilTexture);
        EXPECT_EQ(MetalPixelFormatCode(metal.depthTexture->GetPixelFormat()), 252u);
        EXPECT_EQ(MetalPixelFormatCode(metal.stencilTexture->GetPixelFormat()), 253u);
        // Attachments of one Metal render pass must share a sample count, so depth follows the
        // colour texture: 4 with multisampling, otherwise 1.
        EXPECT_EQ(metal.depthTexture->GetSampleCount(), c.multisampled ? 4u : 1u);
        EXPECT_EQ(metal.depthTexture->GetWidth(), width);
        // Outside a frame there is no drawable.
        EXPECT_FALSE(metal.currentDrawable);
        EXPECT_FALSE(metal.drawableTexture);

        // The second pass shows that a drawable is obtained anew for each frame, not just for the
        // first one after a rebuild.
        for (int frame = 0; frame < 2; ++frame)
        {
            m_Device->BeginFrame();
            ASSERT_TRUE(metal.drawableTexture);
            EXPECT_EQ(metal.drawableTexture->GetWidth(), 64u);
            EXPECT_EQ(MetalPixelFormatCode(metal.drawableTexture->GetPixelFormat()), c.colorFormat);
            // The engine draws into the drawable itself only at the screen's size.
            const std::shared_ptr<MetalTexture> drawn = m_Device->GetDisplay().GetMainColorTexture();
            // True for the two rows with neither a target nor samples, the linear and the sRGB
            // one; in the others the engine's texture is resolved or blitted into the drawable at
            // the end of the frame.
            EXPECT_EQ(drawn == metal.drawableTexture, !c.target && !c.multisampled);
            EXPECT_EQ(m_Device->GetMainColorSurface()->width, int32_t(width));
            EXPECT_EQ(m_Device->GetMainColorSurface()->sampleCount, c.multisampled ? 4 : 1);
            m_Device->EndFrame();
            m_Device->PresentToScreen();
        }
        const std::shared_ptr<MetalTexture> drawable = ClearFrame(kGreen);
        ASSERT_TRUE(drawable);
        // The two points lie near opposite corners of the 64 x 48 drawable. A 32 x 24 image copied
        // without stretching would end before (60, 44).
        EXPECT_EQ(ReadPixel(*drawable, 3, 3), kGreenBGRA);
        EXPECT_EQ(ReadPixel(*drawable, 60, 44), kGreenBGRA);
    }
}

TEST_F(DisplaySurfaceMetalTest, ASmallerImageIsBlittedIntoTheDrawableTopRowsFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    Recreate(0, 32, 24, 0);
    // A frame that draws nothing leaves the target as written: its top half red, bottom blue.
    std::vector<uint8_t> halves(32 * 24 * 4);
    for (size_t pixel = 0; pixel < 32 * 24; ++pixel)
    {
        // Pixels are stored row by row from the top, so the first 12 of 24 rows are indices 0 to
        // 383. In BGRA order the top half becomes 0, 0, 255 (red) and the bottom half 255, 0, 0
        // (blue).
        const bool top = pixel < 32 * 12;
        const uint8_t bgra[4] = {uint8_t(top ? 0 : 255), 0, uint8_t(top ? 255 : 0), 255};
        std::copy(bgra, bgra + 4, &halves[pixel * 4]);
    }
    ASSERT_TRUE(Metal().targetColorRT->ReplaceRegion({0, 0, 32, 24}, 0, halves.data(), 32 * 4));
    // No Clear is issued in this frame, as it would wipe the halves written above.
    m_Device->BeginFrame();
    // Held from inside the frame, because the surface gives up its drawable when the frame is
    // over.
    const std::shared_ptr<MetalTexture> drawable = Metal().drawableTexture;
    m_Device->EndFrame();
    m_Device->PresentToScreen();
    // Waits for the GPU; reading the drawable earlier could see it before the blit has run.
    m_Device->FinishCommands();
    ASSERT_TRUE(drawable);
    // Row 4 of 48 comes from source row 2 (red) and row 44 from row 22 (blue), so a blit that
    // flipped the image would swap the two results.
    EXPECT_EQ(ReadPixel(*drawable, 32, 4), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(ReadPixel(*drawable, 32, 44), (Pixel{255, 0, 0, 255}));
}

// The shell's views lie over what the frame left in the drawable, whether the engine drew into it
// or into a smaller image blitted into it, and alone on black before the first frame: a red view
// over the screen's left half, a blue image over its top right quarter, the rest the frame's green.
TEST_F(DisplaySurfaceMetalTest, TheShellsViewsAreDrawnOverTheFrameAfterItsFinalBlitAndAloneBeforeTheFirstFrame)
{
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    ShellWindow window({0.0, 0.0, 32.0, 24.0});
    // In pixels this view covers columns 0 to 31 over the full height, and the picture below
    // covers columns 32 to 63 of rows 0 to 23.
    ShellView left({0.0, 0.0, 16.0, 24.0});
    left.SetBackgroundColor({1.0f, 0.0f, 0.0f, 1.0f});
    ShellView picture({16.0, 0.0, 16.0, 12.0});
    auto image = std::make_shared<ShellImage>();
    image->width = image->height = 2;
    // Fills the 2 x 2 image with opaque blue in RGBA order. The same four bytes mean red in the
    // BGRA pixels read back below.
    for (int i = 0; i < 4; ++i)
        image->rgba.insert(image->rgba.end(), {0, 0, 255, 255});
    picture.SetImage(image);
    window.AddSubview(&left);
    window.AddSubview(&picture);
    window.MakeKeyAndVisible();
    const Pixel red = {0, 0, 255, 255}, blue = {255, 0, 0, 255}, black = {0, 0, 0, 255};
    struct Case
    {
        const char* name;
        int32_t width, height;
    };
    for (const Case& c : {Case{"AtTheScreensSize", 0, 0}, Case{"BlittedFromASmallerImage", 32, 24}})
    {
        SCOPED_TRACE(c.name);
        Recreate(0, c.width, c.height, 0);
        const std::shared_ptr<MetalTexture> drawable = ClearFrame(kGreen);
        ASSERT_TRUE(drawable);
        WriteTexturePNG(std::string("MetalShellViews") + c.name, *drawable);
        // One quad for each of the two subviews; the window itself adds none.
        EXPECT_EQ(2u, GetShellViewQuadCount());
        // The three points fall in the left view, in the picture, and below the picture where no
        // view lies and the frame shows through.
        EXPECT_EQ(ReadPixel(*drawable, 8, 24), red);
        EXPECT_EQ(ReadPixel(*drawable, 48, 12), blue);
        EXPECT_EQ(ReadPixel(*drawable, 48, 36), kGreenBGRA);
    }
    ReleaseShellViewDrawingMetal();
    // The views alone: the layer's next drawable, cleared to black under them.
    const std::shared_ptr<MetalTexture> shown = PresentShellViewsOnlyMetal();
    ASSERT_TRUE(shown);
    WriteTexturePNG("MetalShellViewsBeforeTheFirstFrame", *shown);
    EXPECT_EQ(2u, GetShellViewQuadCount());
    EXPECT_EQ(ReadPixel(*shown, 8, 24), red);
    EXPECT_EQ(ReadPixel(*shown, 48, 12), blue);
    // Black where the frames above left green: this drawable is cleared and keeps nothing of an
    // earlier frame.
    EXPECT_EQ(ReadPixel(*shown, 48, 36), black);
}

TEST_F(DisplaySurfaceMetalTest, EveryRebuildSetsTheLayerUpAgainNoDepthStillGetsDepthAndATurnedViewResizesAll)
{
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    RenderSurfaceBase* depth = Surface().engineDepthBuffer;
    // Both layer settings are spoiled on purpose, so the checks after the rebuild pass only if it
    // sets them again.
    Metal().drawableLayer->SetPixelFormat(MetalPixelFormat::RGBA8Unorm);
    Metal().drawableLayer->SetFramebufferOnly(true);
    Recreate(0, 0, 0, 0, 1);
    EXPECT_EQ(Metal().drawableLayer->GetPixelFormat(), MetalPixelFormat::BGRA8Unorm);
    EXPECT_FALSE(Metal().drawableLayer->IsFramebufferOnly());
    // Unlike the GLES surface, which drops its depth renderbuffer for the same parameter, the
    // Metal one keeps a depth texture.
    EXPECT_TRUE(Metal().depthTexture);
    // The records are rebuilt in place.
    EXPECT_EQ(Surface().engineDepthBuffer, depth);
    // The pointer to the record is unchanged, so what matters is that it now leads to the depth
    // texture of the latest rebuild.
    EXPECT_EQ(GfxDeviceMetal::GetSurfaceTexture(depth), Metal().depthTexture);

    // The view turned to 24 x 32 points: the drawables, the buffers and the device's back buffer follow.
    Main().CreateWithView(24.0, 32.0, 2.0);
    Recreate(0, 0, 0, 0);
    // 24 x 32 points at scale 2 are 48 x 64 pixels; the rebuild with size 0 picks this up from the
    // view.
    EXPECT_EQ(Metal().drawableLayer->GetDrawableWidth(), 48u);
    EXPECT_EQ(Metal().drawableLayer->GetDrawableHeight(), 64u);
    EXPECT_EQ(Metal().depthTexture->GetWidth(), 48u);
    const std::shared_ptr<MetalTexture> drawable = ClearFrame(kGreen);
    ASSERT_TRUE(drawable);
    EXPECT_EQ(drawable->GetWidth(), 48u);
    EXPECT_EQ(drawable->GetHeight(), 64u);
    EXPECT_EQ(m_Device->GetMainColorSurface()->height, 64);
    // Row 60 exists only in the turned drawable, since the earlier one had 48 rows.
    EXPECT_EQ(ReadPixel(*drawable, 40, 60), kGreenBGRA);
}

TEST_F(DisplaySurfaceMetalTest, AFrameWithoutADrawableRendersAndPresentsNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    // With a size of zero the layer has no drawable to hand out, yet the whole frame sequence
    // below must still run through.
    Metal().drawableLayer->SetDrawableSize(0, 0);
    m_Device->BeginFrame();
    EXPECT_FALSE(Metal().currentDrawable);
    EXPECT_FALSE(Metal().drawableTexture);
    m_Device->Clear(GfxClearFlags::All, kGreen, 1.0f, 0);
    m_Device->EndFrame();
    m_Device->PresentToScreen();
    m_Device->FinishCommands();
    // The next frame with a drawable draws again.
    Metal().drawableLayer->SetDrawableSize(64, 48);
    const std::shared_ptr<MetalTexture> drawable = ClearFrame(kGreen);
    ASSERT_TRUE(drawable);
    EXPECT_EQ(ReadPixel(*drawable, 10, 10), kGreenBGRA);
}

TEST_F(DisplaySurfaceMetalTest, TheEngineSurfacesGoBeforeTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(StartGraphics());
    ClearFrame(kGreen);
    // The id is copied out now because the record pointers are null after the surfaces are
    // destroyed, while the lookup below still needs it.
    const TextureID colour = Surface().engineDepthBuffer->textureID;
    ASSERT_NE(colour, 0);
    EXPECT_TRUE(m_Device->FindTexture(colour));
    // Called while the device is alive, since the device must still be there to forget the
    // textures behind these records.
    DestroyDisplaySurfaces();
    EXPECT_EQ(Surface().engineColorBuffer, nullptr);
    EXPECT_EQ(Surface().engineDepthBuffer, nullptr);
    EXPECT_EQ(Surface().systemColorBuffer, nullptr);
    EXPECT_EQ(Surface().systemDepthBuffer, nullptr);
    EXPECT_FALSE(m_Device->FindTexture(colour));
}

// In a window the drawables are a swapchain's images and what is presented is on screen.
TEST_F(DisplaySurfaceMetalTest, InAWindowThePresentedFrameIsOnScreen)
{
    // Declared outside the inner block, so the X server outlives the window that is connected to
    // it.
    ChildProcess server;
    const std::string display = StartXvfb(server, "320x240x24");
    ASSERT_FALSE(display.empty()) << server.Output();
    // Both variables have to be in place before the window host starts, as SDL reads them when it
    // chooses its video driver and display.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // Matches the window to the 64 x 48 pixels of the main display, so the points read below lie
    // inside the picture.
    SetShellGLESBackBufferSize(64, 48);
    {
        ShellWindowHost window({});
        ASSERT_TRUE(window.Initialize());
        window.Install();
        ASSERT_NO_FATAL_FAILURE(StartGraphics());
        ASSERT_TRUE(window.HasWindow());
        ASSERT_TRUE(Metal().drawableLayer->HasSurface());
        // All three frames are the same green, so the result does not depend on which of them the
        // window is showing.
        for (int frame = 0; frame < 3; ++frame)
            ClearFrame(kGreen);
        for (const auto& at : {std::pair<int32_t, int32_t>{5, 5}, {60, 40}})
        {
            uint32_t rgb = 0;
            ASSERT_TRUE(ReadXWindowPixel(display, at.first, at.second, rgb));
            EXPECT_EQ(rgb, 0x00FF00u) << at.first << ", " << at.second;
        }
        // The surfaces and the device go while the window still exists. Its destructor runs at the
        // end of this block, and the layer's swapchain must not outlive the window it presents to.
        CleanupDisplaySurfaces();
        ReleaseGfxDevice();
        DisplayManager::Destroy();
        // A fresh manager for the same screen stands in for the destroyed one until TearDown runs.
        DisplayManager::Initialize({&m_Screen});
    }
    // The environment and the back buffer size belong to the whole process, so they are reset for
    // the cases that follow.
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("DISPLAY");
    SetShellGLESBackBufferSize(1024, 768);
}
