// The shell's video player and its script plug-in on a movie the test encodes: the aspect test,
// the answers before any play, the paths scripts give, each frame's texture read back on GLES and
// on Metal, queries at one time, past the end and after seeks, the route change that restarts a
// stopped player, the volume the plug-in sets, and a movie without video.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellViewDrawingMetal.h"
#include "Classes/Views/ShellWindow.h"
#include "Classes/Video/VideoPlayer.h"
#include "Classes/Video/VideoPlayerScripting.h"
#include "Classes/Video/VideoRunLoop.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Video/MediaAudioStream.h"
#include "Platform/Video/MediaDemuxer.h"
#include "Platform/Video/MediaPlayer.h"
#include "Platform/Video/MediaPlayerItem.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Tests/LoopbackHttpServerForTests.h"
#include "Tests/Platform/Video/LoopbackSoundForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Platform/Video/BundleMovieForTests.h"
#include "Tests/Platform/Video/MovieFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace videoplayertests
{
double s_Now = 50.0;
double TestClock()
{
    return s_Now;
}
void NoSleep(double) {}

std::string s_VideoConsole;
bool CaptureVideoConsole(int, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    s_VideoConsole += text;
    return false;
}

// The plug-in on a run loop whose clock the case moves, the console captured.
class VideoPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetPlatformClock(&TestClock);
        m_Loop.SetClock(&TestClock, &NoSleep);
        InstallVideoRunLoop(&m_Loop);
        VideoPlayerScripting::ResetForTests();
        VideoPlayer::ResetAudioRouteChangedForTests();
        s_VideoConsole.clear();
        SetPrintConsoleHook(&CaptureVideoConsole);
    }
    void TearDown() override
    {
        VideoPlayerScripting::ResetForTests();
        VideoPlayer::ResetAudioRouteChangedForTests();
        InstallVideoRunLoop(nullptr);
        SetPlatformClock(nullptr);
        SetPrintConsoleHook(nullptr);
        SetRenderingAPIFromShell(0);
    }
    // Runs the loop's turns until the condition holds (the loader works on its own thread).
    bool PumpUntil(const std::function<bool()>& condition)
    {
        return PumpShellLoopUntil(m_Loop, condition);
    }
    void Advance(double seconds)
    {
        s_Now += seconds;
        m_Loop.RunOneTurn();
    }

    ShellRunLoop m_Loop;
};

// The GL texture's pixel at its middle, BGRA.
std::vector<uint8_t> ReadGLTexture(ApiGLES& api, GLuint texture)
{
    GLuint framebuffer = 0;
    api.glGenFramebuffers(1, &framebuffer);
    GLES::BindShellFramebuffer(0, framebuffer);
    GLES::BindShellFramebuffer(1, framebuffer);
    api.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    uint8_t rgba[4] = {};
    api.glReadPixels(32, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLES::BindShellFramebuffer(0, 0);
    GLES::BindShellFramebuffer(1, 0);
    api.glDeleteFramebuffers(1, &framebuffer);
    GLES::MarkShellBindingsChanged();
    return {rgba[2], rgba[1], rgba[0], rgba[3]};
}

bool Near(const std::vector<uint8_t>& pixel, const std::vector<uint8_t>& expected)
{
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(int(pixel[i]) - int(expected[i])) > 8)
            return false;
    return true;
}
} // namespace videoplayertests

using namespace videoplayertests;

TEST(VideoPlayerAspect, TheVideoAndScreenShareAnAspectWhenTheScaledSidesRoundBackToThemselves)
{
    struct Case
    {
        MediaSize video, screen;
        bool same;
    };
    const Case cases[] = {
        {{1920, 1080}, {1334, 750}, true},
        {{1920, 1080}, {1136, 640}, false},
        {{1920, 1080}, {1024, 768}, false},
        {{1024, 768}, {2048, 1536}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VideoPlayer::CheckScalingModeAspectFill(c.video, c.screen), c.same) << c.screen.width << "x" << c.screen.height;
}

TEST_F(VideoPlayerTest, BeforeAnyPlayTheEntriesAnswerNothingAndPathsResolveSafely)
{
    EXPECT_FALSE(VideoPlayerIsReady());
    EXPECT_EQ(VideoPlayerGetDuration(), 0.0f);
    int32_t width = 7, height = 7;
    VideoPlayerGetVideoSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(VideoPlayerGetFrameTexture(), 0);
    EXPECT_FALSE(VideoPlayerScripting::Instance().GetPlayer());

    EXPECT_EQ(ResolveVideoPlayerPath("intro.mp4").path, GetBundlePath() + "/intro.mp4");
    EXPECT_TRUE(VideoPlayerCanPlayToTexture("movies/intro.mp4"));
    EXPECT_TRUE(VideoPlayerCanPlayToTexture("a..b.mp4"));
    EXPECT_EQ(ResolveVideoPlayerPath("https://example.com/intro.mp4").text, "https://example.com/intro.mp4");
    EXPECT_FALSE(VideoPlayerCanPlayToTexture("https://example.com/intro.mp4"));
    EXPECT_TRUE(VideoPlayerCanPlayToTexture("file:///movies/intro.mp4"));
    for (const char* refused : {"/etc/passwd", "../intro.mp4", "movies/../../intro.mp4", "movies/..", ""})
    {
        EXPECT_TRUE(ResolveVideoPlayerPath(refused).IsEmpty()) << refused;
        EXPECT_FALSE(VideoPlayerCanPlayToTexture(refused)) << refused;
    }
    VideoPlayerPlay("../intro.mp4");
    EXPECT_FALSE(VideoPlayerScripting::Instance().GetPlayer());
}

// Each frame at the times it is due, as GLES and Metal textures; the frame kept is the first one
// after the player's time.
TEST_F(VideoPlayerTest, EachFramesTextureHoldsItsColourOnEitherAPI)
{
    const MovieFixture movie;
    BundleMovie file("colours", movie);
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    GfxDeviceGLES* gles = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3);
    ASSERT_NE(gles, nullptr);
    GLES::SetShellSurfaceDevice(gles);
    ASSERT_TRUE(SelectMetalDevice());
    for (const int32_t api : {3, 4})
    {
        SCOPED_TRACE(api == 4 ? "Metal" : "GLES");
        SetRenderingAPIFromShell(api);
        VideoPlayerScripting::ResetForTests();
        VideoPlayerPlay(file.Name().c_str());
        const std::shared_ptr<VideoPlayer> player = VideoPlayerScripting::Instance().GetPlayer();
        ASSERT_TRUE(player);
        EXPECT_EQ(VideoPlayerGetDuration(), 0.0f);
        ASSERT_TRUE(PumpUntil([] { return VideoPlayerIsReady(); })) << s_VideoConsole;
        EXPECT_NEAR(VideoPlayerGetDuration(), 2.0f, 0.05f);
        int32_t width = 0, height = 0;
        VideoPlayerGetVideoSize(&width, &height);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 32);
        EXPECT_TRUE(player->IsPlaying());
        const double start = s_Now;
        intptr_t previous = 0;
        for (size_t frame = 1; frame < movie.colours.size(); ++frame)
        {
            s_Now = start + (double(frame) - 0.5) * 0.25;
            const intptr_t handle = VideoPlayerGetFrameTexture();
            ASSERT_NE(handle, 0) << frame;
            // A second query at the same time reads nothing and answers the same texture.
            EXPECT_EQ(VideoPlayerGetFrameTexture(), handle);
            const std::vector<uint8_t> pixel = api == 4 ? [&] {
                std::vector<uint8_t> bgra(4);
                EXPECT_TRUE(reinterpret_cast<MetalTexture*>(handle)->GetBytes(bgra.data(), 4, {32, 16, 1, 1}, 0));
                return bgra;
            }()
                                                        : ReadGLTexture(gles->GetApi(), GLuint(handle));
            EXPECT_TRUE(Near(pixel, MovieColourBGRA(movie.colours[frame])))
                << frame << ": " << int(pixel[0]) << " " << int(pixel[1]) << " " << int(pixel[2]);
            if (api == 4)
            {
                EXPECT_EQ(reinterpret_cast<MetalTexture*>(handle)->GetPixelFormat(), MetalPixelFormat::BGRA8Unorm);
            }
            previous = handle;
        }
        EXPECT_NE(previous, 0);
        // Past the last frame the reader is done: no texture.
        s_Now = start + 1.9;
        EXPECT_EQ(VideoPlayerGetFrameTexture(), 0);
        EXPECT_EQ(VideoPlayerGetFrameTexture(), 0);
    }
    VideoPlayerScripting::ResetForTests();
    SetRenderingAPIFromShell(0);
    GLES::SetShellSurfaceDevice(nullptr);
    GfxDevice* device = gles;
    glestest::DestroyDevice(device);
}

TEST_F(VideoPlayerTest, SeeksLandOnWholeSecondsAndTheFramesFollowTheSeekBack)
{
    const MovieFixture movie;
    BundleMovie file("seeks", movie);
    ASSERT_TRUE(SelectMetalDevice());
    SetRenderingAPIFromShell(4);
    VideoPlayerPlay(file.Name().c_str());
    const std::shared_ptr<VideoPlayer> player = VideoPlayerScripting::Instance().GetPlayer();
    ASSERT_TRUE(PumpUntil([] { return VideoPlayerIsReady(); })) << s_VideoConsole;
    const double start = s_Now;
    s_Now = start + 1.6;
    ASSERT_NE(VideoPlayerGetFrameTexture(), 0);
    player->SeekTo(1.4f);
    EXPECT_EQ(player->GetPlayer()->GetCurrentTime().Seconds(), 1.0);
    // Back to 0.5 s: the next frame due is the one after it, read from there.
    player->SeekToTimestamp(MakeMediaTime(1, 2));
    s_Now += 0.1;
    const intptr_t handle = VideoPlayerGetFrameTexture();
    ASSERT_NE(handle, 0);
    std::vector<uint8_t> bgra(4);
    ASSERT_TRUE(reinterpret_cast<MetalTexture*>(handle)->GetBytes(bgra.data(), 4, {32, 16, 1, 1}, 0));
    EXPECT_TRUE(Near(bgra, MovieColourBGRA(movie.colours[3]))) << int(bgra[0]) << " " << int(bgra[1]) << " " << int(bgra[2]);
}

TEST_F(VideoPlayerTest, AfterARouteChangeAFrameQueryRestartsAStoppedPlayer)
{
    BundleMovie file("route", MovieFixture());
    ASSERT_TRUE(SelectMetalDevice());
    SetRenderingAPIFromShell(4);
    VideoPlayerPlay(file.Name().c_str());
    const std::shared_ptr<VideoPlayer> player = VideoPlayerScripting::Instance().GetPlayer();
    ASSERT_TRUE(PumpUntil([] { return VideoPlayerIsReady(); })) << s_VideoConsole;
    player->Pause();
    s_Now += 0.3;
    VideoPlayerGetFrameTexture();
    EXPECT_FALSE(player->IsPlaying());
    PostAudioRouteChange();
    ASSERT_TRUE(PumpUntil([] { return VideoPlayer::AudioRouteChanged(); }));
    VideoPlayerGetFrameTexture();
    EXPECT_TRUE(player->IsPlaying());
}

// The plug-in plays at full volume; half of it halves the tone's level on the loopback output.
TEST_F(VideoPlayerTest, HalfTheVolumeHalvesTheTonesLevelAndAMovieWithoutVideoBuildsNoReader)
{
    MovieFixture tone;
    tone.colours.clear();
    BundleMovie file("tone", tone);
    LoopbackSoundForTests sound;
    ASSERT_TRUE(sound.Start());
    ASSERT_TRUE(SelectMetalDevice());
    SetRenderingAPIFromShell(4);
    VideoPlayerPlay(file.Name().c_str());
    const std::shared_ptr<VideoPlayer> player = VideoPlayerScripting::Instance().GetPlayer();
    ASSERT_TRUE(PumpUntil([] { return VideoPlayerIsReady(); })) << s_VideoConsole;
    EXPECT_NE(s_VideoConsole.find("[prepareReader]Error: no video track\n"), std::string::npos) << s_VideoConsole;
    EXPECT_EQ(VideoPlayerGetFrameTexture(), 0);
    ASSERT_TRUE(PumpUntil([&] { return player->GetPlayer()->GetAudioStream() != nullptr; }));
    const auto level = [&] { return sound.Level(); };
    // The movie is not playing (no reader); the tone plays once it does.
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->PlayVideoPlayer());
    level();
    const double full = level();
    EXPECT_NEAR(full, tone.toneAmplitude / std::sqrt(2.0), 0.05);
    EXPECT_TRUE(player->SetAudioVolume(0.5f));
    EXPECT_NEAR(level() / full, 0.5, 0.05);
    // A system that closes under a playing movie takes its stream along.
    MediaAudioStream::ReleaseStreamsOn(sound.System());
    EXPECT_EQ(player->GetPlayer()->GetAudioStream()->GetChannel(), nullptr);
}

// A "://" path is the URL as given: an https movie whose server passes the certificate check
// plays, but not to a texture; one whose certificate is not trusted does not load.
TEST_F(VideoPlayerTest, AnHttpsMovieLoadsOverVerifiedTlsButCannotPlayToATexture)
{
    std::string bytes;
    {
        BundleMovie file("served", MovieFixture());
        FILE* in = std::fopen((GetBundlePath() + "/" + file.Name()).c_str(), "rb");
        ASSERT_NE(in, nullptr);
        char chunk[4096];
        for (size_t read = 0; (read = std::fread(chunk, 1, sizeof(chunk), in)) > 0;)
            bytes.append(chunk, read);
        std::fclose(in);
    }
    LoopbackTlsIdentity identity("127.0.0.1");
    LoopbackHttpServer server(&identity);
    // Byte ranges as the movie's reader asks for them.
    server.SetHandler([&](const LoopbackHttpRequest& request) {
        LoopbackHttpAnswer answer;
        answer.headers.push_back({"Content-Type", "video/mp4"});
        answer.headers.push_back({"Accept-Ranges", "bytes"});
        size_t from = 0;
        const std::string range = request.Header("Range");
        if (range.compare(0, 6, "bytes=") == 0)
            from = std::min(size_t(std::strtoull(range.c_str() + 6, nullptr, 10)), bytes.size());
        if (!range.empty())
        {
            answer.status = 206;
            answer.headers.push_back({"Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(bytes.size() - 1) + "/" +
                                                           std::to_string(bytes.size())});
        }
        answer.body = bytes.substr(from);
        return answer;
    });
    const std::string url = server.URL("/movie.mp4");
    ASSERT_TRUE(SelectMetalDevice());
    SetRenderingAPIFromShell(4);
    EXPECT_FALSE(VideoPlayerCanPlayToTexture(url.c_str()));

    VideoPlayerPlay(url.c_str());
    ASSERT_TRUE(PumpUntil([] { return s_VideoConsole.find("[prepareAsset]Error") != std::string::npos; })) << s_VideoConsole;
    EXPECT_FALSE(VideoPlayerIsReady());

    s_VideoConsole.clear();
    SetMovieCertificateAuthorityFile(identity.GetCAFile());
    VideoPlayerPlay(url.c_str());
    ASSERT_TRUE(PumpUntil([] { return VideoPlayerIsReady(); })) << s_VideoConsole;
    EXPECT_NE(s_VideoConsole.find("[prepareReader]Error: non-file url. no video to texture.\n"), std::string::npos) << s_VideoConsole;
    EXPECT_EQ(VideoPlayerGetFrameTexture(), 0);
    SetMovieCertificateAuthorityFile("");
    VideoPlayerScripting::ResetForTests();
    server.Stop();
}

// The frame beneath the shell's views on one device: cleared to grey, the views drawn over it as
// the device's present draws them, then read back as BGRA rows.
struct ViewFrameDevice
{
    const char* name;
    int32_t api;
    // Starts the device; false when it cannot.
    bool (*start)();
    std::vector<uint8_t> (*draw)(int32_t& width, int32_t& height);
    void (*stop)();
};

GfxDeviceGLES* s_ViewGLES = nullptr;
GfxDeviceMetal* s_ViewMetal = nullptr;
GfxDevice* s_ViewDeviceBefore = nullptr;
constexpr uint32_t kViewMetalSize = 64;

const ViewFrameDevice kViewFrameDevices[] = {
    {"GLES", 3,
     [] {
         if (!SetupGLESContextFromShell(3))
             return false;
         s_ViewGLES = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, 3);
         GLES::SetShellSurfaceDevice(s_ViewGLES);
         return s_ViewGLES != nullptr;
     },
     [](int32_t& width, int32_t& height) {
         width = GetShellGLESDrawableWidth(), height = GetShellGLESDrawableHeight();
         ApiGLES& api = s_ViewGLES->GetApi();
         GLES::BindShellFramebuffer(0, GetShellGLESHostFramebuffer());
         api.glViewport(0, 0, width, height);
         const float grey[4] = {0.2f, 0.2f, 0.2f, 1.0f};
         api.Clear(GL_COLOR_BUFFER_BIT, grey, false, 0, 1.0f);
         DrawShellViewsGLES(*s_ViewGLES, width, height, 32.0, 32.0);
         std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
         GLES::BindShellFramebuffer(1, GetShellGLESHostFramebuffer());
         api.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
         GLES::MarkShellBindingsChanged();
         for (size_t i = 0; i < pixels.size(); i += 4)
             std::swap(pixels[i], pixels[i + 2]);
         return pixels;
     },
     [] {
         ReleaseShellViewDrawingGLES();
         GLES::SetShellSurfaceDevice(nullptr);
         GfxDevice* device = s_ViewGLES;
         glestest::DestroyDevice(device);
         s_ViewGLES = nullptr;
     }},
    {"Metal", kShellApiMetal,
     [] {
         std::unique_ptr<MetalHeadlessDisplay> display = MetalHeadlessDisplay::Create(kViewMetalSize, kViewMetalSize);
         s_ViewMetal = display ? GfxDeviceMetal::Create(std::move(display)) : nullptr;
         s_ViewDeviceBefore = CurrentGfxDeviceUnchecked();
         if (s_ViewMetal != nullptr)
             InstallGfxDevice(s_ViewMetal);
         return s_ViewMetal != nullptr;
     },
     [](int32_t& width, int32_t& height) {
         width = height = int32_t(kViewMetalSize);
         s_ViewMetal->BeginFrame();
         const float grey[4] = {0.2f, 0.2f, 0.2f, 1.0f};
         s_ViewMetal->Clear(GfxClearFlags::Color, grey, 1.0f, 0);
         const std::shared_ptr<MetalTexture> target = s_ViewMetal->GetDisplay().GetMainColorTexture();
         CollectShellViewsForMetal(width, height, 32.0, 32.0);
         DrawShellViewsMetal(*s_ViewMetal, target);
         s_ViewMetal->EndFrame();
         s_ViewMetal->FinishCommands();
         std::vector<uint8_t> pixels(size_t(kViewMetalSize) * kViewMetalSize * 4);
         EXPECT_TRUE(target && target->GetBytes(pixels.data(), kViewMetalSize * 4, {0, 0, kViewMetalSize, kViewMetalSize}, 0));
         // The headless display's texture is RGBA.
         if (target && target->GetPixelFormat() == MetalPixelFormat::RGBA8Unorm)
             for (size_t i = 0; i < pixels.size(); i += 4)
                 std::swap(pixels[i], pixels[i + 2]);
         return pixels;
     },
     [] {
         ReleaseShellViewDrawingMetal();
         InstallGfxDevice(s_ViewDeviceBefore);
         VORNA_DELETE(s_ViewMetal, kMemGfxDevice);
         s_ViewMetal = nullptr;
     }},
};

TEST_F(VideoPlayerTest, AViewPlayingTheMovieDrawsItsFramesFittedOverThePresentedFrameOnEachDevice)
{
    const MovieFixture movie;
    BundleMovie file("view", movie);
    for (const ViewFrameDevice& device : kViewFrameDevices)
    {
        SCOPED_TRACE(device.name);
        ASSERT_TRUE(device.start());
        SetRenderingAPIFromShell(device.api);
        {
            // The 64 x 32 movie fitted into a 32 x 32 point screen: a band across its middle.
            ShellWindow window({0.0, 0.0, 32.0, 32.0});
            VideoPlayerView view({0.0, 0.0, 32.0, 32.0});
            window.AddSubview(&view);
            window.MakeKeyAndVisible();
            const std::shared_ptr<VideoPlayer> player = VideoPlayer::Create();
            ASSERT_TRUE(player->LoadVideo(MediaURL::FileURL(GetBundlePath() + "/" + file.Name())));
            ASSERT_TRUE(PumpUntil([&] { return player->ReadyToPlay(); })) << s_VideoConsole;
            ASSERT_TRUE(player->PlayToView(view));
            EXPECT_TRUE(view.IsAnimating());
            const double start = s_Now;
            for (size_t frame : {size_t(1), size_t(3)})
            {
                s_Now = start + (double(frame) + 0.5) * 0.25;
                m_Loop.RunOneTurn();
                int32_t width = 0, height = 0;
                std::vector<uint8_t> pixels = device.draw(width, height);
                ASSERT_EQ(size_t(width) * size_t(height) * 4, pixels.size());
                std::vector<uint8_t> rgba = pixels;
                for (size_t i = 0; i < rgba.size(); i += 4)
                    std::swap(rgba[i], rgba[i + 2]);
                WriteFramePNG(std::string("movie-view-frame-") + device.name + "-" + std::to_string(frame), width, height, rgba);
                // The band's middle shows the frame, above and below the frame beneath.
                auto bgra = [&](int32_t x, int32_t y) {
                    const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
                    return std::vector<uint8_t>{p[0], p[1], p[2], 255};
                };
                EXPECT_TRUE(Near(bgra(width / 2, height / 2), MovieColourBGRA(movie.colours[frame]))) << frame;
                EXPECT_TRUE(Near(bgra(width / 2, height / 8), MovieColourBGRA(0x333333))) << frame << " below the band";
                EXPECT_TRUE(Near(bgra(width / 2, height - height / 8), MovieColourBGRA(0x333333))) << frame << " above the band";
            }
            EXPECT_EQ(2u, view.GetShownFrameCount());
            player->UnloadPlayer();
        }
        SetRenderingAPIFromShell(0);
        device.stop();
    }
}
