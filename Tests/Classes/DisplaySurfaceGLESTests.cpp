/*
 * Rebuilds the main display's GLES surface with different parameters, draws one cleared frame
 * through the device, presents it and checks the result as RGBA bytes or as a stored PNG. Recreate
 * comes first, since the surface record and the engine's main buffers follow from it; then comes
 * ClearFrameAndPresent, and pixels are read last. Resolution requests and screenshots go the same
 * way, because both are served during that frame and present. Screenshot output is examined only
 * after the writer has finished.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Classes/Video/CVTextureCache.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/PendingPlatformEvents.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Video/CVPixelBuffer.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Misc/ScreenshotRequest.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Classes/DisplaySurfaceGLESFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// Counts pixels, not channels, that differ from the expected RGBA by more than 1. The slack
// absorbs rounding: 0.5 * 255 is 127.5, which may be stored as 127 or 128. The bounds are computed
// as int, so 0 - 1 and 255 + 1 do not wrap.
void ExpectEveryPixel(const std::vector<uint8_t>& pixels, const uint8_t expected[4], const char* what)
{
    size_t wrong = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            if (pixels[i + c] < expected[c] - 1 || pixels[i + c] > expected[c] + 1)
            {
                ++wrong;
                break;
            }
    EXPECT_EQ(0u, wrong) << what << ": first pixel " << (int)pixels[0] << "," << (int)pixels[1] << ","
                         << (int)pixels[2] << "," << (int)pixels[3];
}
}

TEST_F(DisplaySurfaceGLESTest, AClearReachesTheLayerAndThePresentedFramebuffer)
{
    // The flags tell which extra objects a row needs: a separate colour target, a multisampled
    // frame buffer, and a resolve buffer only when a smaller size and 4 samples come together. A
    // width of -1 takes the screen's own 64 pixels.
    struct Case
    {
        const char* name;
        int32_t samples, width, height;
        bool target, msaa, resolved;
        int32_t videoCache = 0;
    };
    const Case cases[] = {
        {"screen size", 0, -1, -1, false, false, false},
        {"32 x 32 rendering size", 0, 32, 32, true, false, false},
        {"4 samples", 4, -1, -1, false, true, false},
        {"32 x 32 and 4 samples", 4, 32, 32, true, true, true},
        // The target is the texture cache's texture over a pixel buffer of the rendering size.
        {"a video texture cache", 0, -1, -1, true, false, false, 1},
    };
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    const uint8_t expected[4] = {64, 128, 191, 255};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Recreate(c.samples, c.width, c.height, 0, c.videoCache);
        const DisplaySurfaceGLES& gles = GetSurfaceGLES(Surface());
        ASSERT_EQ(c.videoCache != 0, Surface().videoCacheTexture != nullptr);
        if (c.videoCache != 0)
        {
            EXPECT_EQ(gles.targetColorTexture, GetGLTextureFromCVTextureCache(*Surface().videoCacheTexture));
            ASSERT_TRUE(Surface().videoPixelBuffer);
            EXPECT_EQ(Surface().videoPixelBuffer->GetWidth(), 64u);
        }
        EXPECT_EQ(64u, Surface().systemWidth);
        EXPECT_EQ(c.width > 0 ? 32u : 64u, Surface().targetWidth);
        EXPECT_EQ(c.target, gles.targetColorTexture != 0);
        EXPECT_EQ(c.msaa, gles.msaaFramebuffer != 0);
        EXPECT_EQ(c.resolved, gles.resolvedColorBuffer != nullptr);
        // A system colour buffer beside the engine's is expected only where the engine does not
        // draw straight into the layer.
        EXPECT_EQ(c.target || c.msaa, Surface().systemColorBuffer != nullptr);
        EXPECT_EQ(c.msaa ? 4 : 1, Surface().engineColorBuffer->sampleCount);
        EXPECT_EQ((uint32_t)GL_DEPTH24_STENCIL8, gles.depthFormat);
        // The screen manager reports the engine's rendering size.
        EXPECT_EQ(c.width > 0 ? 32 : 64, GetScreenManager().GetWidth());

        ClearFrameAndPresent(color);
        // The layer stays 64 x 64 in every row, so a 32 x 32 target has to be stretched over it
        // for the far pixels to match.
        ExpectEveryPixel(Read(gles.systemFramebuffer, 0, 0, 64, 64), expected, "the layer");
        ExpectEveryPixel(Read(GetShellGLESHostFramebuffer(), 0, 0, 32, 32), expected, "the host's frame buffer");
        EXPECT_EQ((GLenum)GL_NO_ERROR, m_Device->GetApi().glGetError());
    }
}

TEST_F(DisplaySurfaceGLESTest, TheSameParametersRecreateNothingAndNoDepthGivesAPlaceholder)
{
    Recreate(0, 32, 32);
    // Copied by value: a reference would follow the record through the second rebuild and compare
    // it with itself.
    const DisplaySurfaceGLES before = GetSurfaceGLES(Surface());
    RenderSurfaceBase* color = Surface().engineColorBuffer;
    Recreate(0, 32, 32);
    const DisplaySurfaceGLES& after = GetSurfaceGLES(Surface());
    EXPECT_EQ(before.systemFramebuffer, after.systemFramebuffer);
    EXPECT_EQ(before.targetFramebuffer, after.targetFramebuffer);
    EXPECT_EQ(before.depthRenderbuffer, after.depthRenderbuffer);
    EXPECT_EQ(color, Surface().engineColorBuffer);

    Recreate(0, 32, 32, 1);
    EXPECT_EQ(0u, GetSurfaceGLES(Surface()).depthRenderbuffer);
    EXPECT_TRUE(Surface().engineDepthBuffer->HasFlag(RenderSurfaceFlags::NoStorage));
    // The engine buffers keep their records: the new depth state reaches the same pair.
    EXPECT_EQ(color, Surface().engineColorBuffer);
    const float color2[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const uint8_t red[4] = {255, 0, 0, 255};
    // The clear still names all buffers, depth included; with no depth storage the colour must
    // reach the layer as before.
    ClearFrameAndPresent(color2);
    ExpectEveryPixel(Read(GetSurfaceGLES(Surface()).systemFramebuffer, 0, 0, 64, 64), red, "the layer without depth");
}

TEST_F(DisplaySurfaceGLESTest, ARequestedResolutionIsAppliedAtTheNextPresent)
{
    Recreate(0, -1, -1);
    Main().RequestRenderingResolution(32.0, 16.0);
    // The request alone changes nothing: the target keeps 64 pixels until the present below
    // rebuilds it at 32 x 16.
    EXPECT_EQ(64u, Surface().targetWidth);
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    ClearFrameAndPresent(color);
    EXPECT_EQ(32u, Surface().targetWidth);
    EXPECT_EQ(16u, Surface().targetHeight);
    EXPECT_EQ(32.0, Main().GetRequestedWidth());
}

TEST_F(DisplaySurfaceGLESTest, APendingScreenshotIsCapturedAtPresentAndStoredAsPNG)
{
    // Remembers whether this case is the one that made the file system, so that it destroys only
    // its own.
    const bool madeFileSystem = !IsFileSystemCreated();
    CreateFileSystem();
    Recreate(4, -1, -1);
    Surface().captureAllowed = 1;
    const float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (const int32_t superSize : {0, 2})
    {
        SCOPED_TRACE(superSize);
        const std::string path = std::string(GetPersistentDataPath().c_str()) + "/display-shot.png";
        // A picture left by an earlier run or by the previous pass would otherwise satisfy the
        // decode below.
        std::remove(path.c_str());
        RequestScreenshot("display-shot.png", superSize);
        ClearFrameAndPresent(color);
        EXPECT_FALSE(IsScreenshotRequested());
        WaitForScreenshotWriter();
        int32_t width = 0, height = 0;
        // Starts as true so that the check for an opaque picture passes only if the decoder has
        // set it.
        bool alpha = true;
        std::vector<uint8_t> pixels;
        ASSERT_TRUE(DecodePNG(path, width, height, alpha, pixels));
        // A super size of 2 doubles each side, 64 * 2 = 128, while 0 keeps the screen's 64.
        const int32_t side = superSize == 2 ? 128 : 64;
        EXPECT_EQ(side, width);
        EXPECT_EQ(side, height);
        EXPECT_FALSE(alpha);
        const uint8_t expected[4] = {64, 128, 191, 255};
        ExpectEveryPixel(pixels, expected, "the stored picture");
        std::remove(path.c_str());
    }
    if (madeFileSystem)
        DestroyFileSystem();
}

namespace
{
std::string s_WriterError;
// Keeps the text of the latest error and ignores other log types. The callback is a plain
// function, so the text goes to a file-level string, which a case must clear before it registers.
void RecordWriterError(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeError)
        s_WriterError = message;
}
}

TEST_F(DisplaySurfaceGLESTest, AFileThatCannotBeWrittenIsReportedByTheWriter)
{
    const bool madeFileSystem = !IsFileSystemCreated();
    CreateFileSystem();
    Recreate(0, -1, -1);
    Surface().captureAllowed = 1;
    s_WriterError.clear();
    RegisterLogMessageCallback(&RecordWriterError);
    RequestScreenshot("no-such-folder/shot.png", 0);
    const float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ClearFrameAndPresent(color);
    // The callback stays registered until the writer is done, because the failure is logged by the
    // writer and not by the present.
    WaitForScreenshotWriter();
    UnregisterLogMessageCallback(&RecordWriterError);
    EXPECT_EQ("Failed to store screen shot", s_WriterError);
    if (madeFileSystem)
        DestroyFileSystem();
}
