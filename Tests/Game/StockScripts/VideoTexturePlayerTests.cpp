// The video-texture script over the shell's video plug-in: before any play and on a file the
// plug-in cannot decode (a url it refuses starts nothing, no frame means no texture, a kept one
// dropped, and the answers stay those of a player that is not ready), and movies it plays on GLES.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Classes/Video/VideoPlayerScripting.h"
#include "Classes/Video/VideoRunLoop.h"
#include "Game/StockScripts/VideoTexturePlayer.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Platform/Video/BundleMovieForTests.h"
#include "Tests/Platform/Video/MovieFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

namespace
{
std::string s_Console;
bool CaptureConsole(int, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof(text), format, args);
    s_Console += text;
    return false;
}

Managed::Ref<System::String> Text(const std::string& text)
{
    return System::String::New(text.c_str());
}

class VideoTexturePlayerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        RegisterVideoTexturePlayerCalls();
        InstallVideoRunLoop(&m_Loop);
        VideoPlayerScripting::ResetForTests();
        s_Console.clear();
        SetPrintConsoleHook(&CaptureConsole);
    }
    void TearDown() override
    {
        VideoPlayerScripting::ResetForTests();
        InstallVideoRunLoop(nullptr);
        SetPrintConsoleHook(nullptr);
        WorldTest::TearDown();
    }
    // The loader works on its own thread: turns of the loop until the console shows the text.
    bool PumpUntilConsoleHas(const char* text)
    {
        for (int i = 0; i < 3000 && s_Console.find(text) == std::string::npos; ++i)
        {
            m_Loop.RunOneTurn();
            usleep(1000);
        }
        return s_Console.find(text) != std::string::npos;
    }

    ShellRunLoop m_Loop;
};

TEST_F(VideoTexturePlayerTest, BeforeAnyPlayNothingIsReadyAndARefusedUrlStartsNothing)
{
    EXPECT_FALSE(VideoTexturePlayer::IsReady());
    EXPECT_EQ(VideoTexturePlayer::GetDuration(), 0.0);
    EXPECT_EQ(VideoTexturePlayer::GetWidth(), 0);
    EXPECT_EQ(VideoTexturePlayer::GetHeight(), 0);
    EXPECT_TRUE(VideoTexturePlayer::CanPlayToTexture(Text("movies/intro.mp4").Get()));
    for (const char* refused : {"../intro.mp4", "/etc/passwd", "https://example.com/intro.mp4", ""})
    {
        EXPECT_FALSE(VideoTexturePlayer::CanPlayToTexture(Text(refused).Get())) << refused;
        VideoTexturePlayer::Play(Text(refused).Get());
        EXPECT_FALSE(VideoPlayerScripting::Instance().GetPlayer()) << refused;
    }

    // A frame asked for before playback: none, and a texture kept from before is let go.
    Managed::Ref<VideoTexturePlayer> player = Managed::New<VideoTexturePlayer>();
    Managed::Ref<VornaEngine::Texture2D> kept = Managed::New<VornaEngine::Texture2D>();
    kept->ConstructSized(4, 4);
    player->frameTexture = kept;
    EXPECT_FALSE(player->GetFrameTexture());
    EXPECT_FALSE(player->frameTexture);
    // Dropped, not destroyed.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(kept.Get()));
    VornaEngine::Object::DestroyImmediateDefault(kept.Get());
}

TEST_F(VideoTexturePlayerTest, AFileThePlugInCannotDecodeLeavesThePlayerNotReadyAndNoFrame)
{
    const std::string name = "undecodable-" + std::to_string(getpid()) + ".mp4";
    const std::string path = GetBundlePath() + "/" + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("not a movie at all, only text that no demuxer takes for one", file);
    std::fclose(file);

    // The plug-in judges by the path: a bundle file may play to a texture until it is opened.
    ASSERT_TRUE(VideoTexturePlayer::CanPlayToTexture(Text(name).Get()));
    VideoTexturePlayer::Play(Text(name).Get());
    ASSERT_TRUE(VideoPlayerScripting::Instance().GetPlayer());
    EXPECT_TRUE(PumpUntilConsoleHas("Error")) << s_Console;
    Managed::Ref<VideoTexturePlayer> player = Managed::New<VideoTexturePlayer>();
    for (int turn = 0; turn < 3; ++turn)
    {
        m_Loop.RunOneTurn();
        EXPECT_FALSE(VideoTexturePlayer::IsReady());
        EXPECT_EQ(VideoTexturePlayer::GetWidth(), 0);
        EXPECT_FALSE(player->GetFrameTexture());
    }
    unlink(path.c_str());
}

// Movies the test encodes, played through the script on GLES: each frame's texture drawn on a
// quad over the 64 × 64 target and read back, and a second movie of another size given a texture
// of its own size.
namespace videotexturegles
{
using forwardlooptest::Pixel;

void NoSleep(double) {}

class VideoTextureGLESTest : public VideoTexturePlayerTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        VideoTexturePlayerTest::SetUp();
        m_Loop.SetClock(&GetPlatformSeconds, &NoSleep);
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        StartForwardLoop(64, 64);
        GLES::SetShellSurfaceDevice(m_Device);
        SetRenderingAPIFromShell(3);
    }
    void TearDown() override
    {
        VideoPlayerScripting::ResetForTests();
        SetRenderingAPIFromShell(0);
        GLES::SetShellSurfaceDevice(nullptr);
        DestroySceneAndStop(m_GLObjects, m_Assets);
        // One frame takes up the time the case moved the clock on by, so the next case's frames
        // are 0.02 s again.
        RunFrames(1);
        VideoTexturePlayerTest::TearDown();
    }
    // The texture drawn over the whole target by a pass that samples it.
    std::vector<Pixel> DrawAndReadBack(VornaEngine::Texture2D& texture, const std::string& frame)
    {
        static const char kCopy[] =
            GLES_TEST_PROGRAM(GLES_TEST_UV_VERTEX, GLES_TEST_TEXTURE_FRAGMENT);
        forwardlooptest::PassDescription copy{kCopy, Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        if (m_CopyShader == nullptr)
            m_CopyShader = &m_Scene.NewShader({copy});
        auto* image = static_cast<::Texture2D*>(GetCachedPtrFromScriptingObject(&texture));
        BlitWithMaterial(*GetGlobalShaderPassContext(), image, m_Target, m_Scene.NewMaterial(*m_CopyShader, nullptr, Vector4f(1, 1, 1, 1)), -1,
                         true, -1, Vector2f(1, 1), Vector2f(0, 0));
        return ReadBackFrame(frame.c_str());
    }
    // Plays the movie through the script until it is ready at its width (the one player of the
    // plug-in loads a second movie in place of the first); the clock then at its start.
    void PlayUntilReady(const BundleMovie& file, int32_t width)
    {
        VideoTexturePlayer::Play(Text(file.Name()).Get());
        auto ready = [&] { return VideoTexturePlayer::IsReady() && VideoTexturePlayer::GetWidth() == width; };
        for (int i = 0; i < 3000 && !ready(); ++i)
        {
            m_Loop.RunOneTurn();
            usleep(1000);
        }
        ASSERT_TRUE(ready()) << s_Console;
    }

    std::vector<GameObject*> m_GLObjects;
    std::vector<Object*> m_Assets;
    forwardlooptest::ForwardLoopScene m_Scene{m_GLObjects, m_Assets};
    Shader* m_CopyShader = nullptr;
};

bool Near(const Pixel& pixel, uint32_t rgb)
{
    const int32_t expected[3] = {int32_t(rgb >> 16 & 0xFF), int32_t(rgb >> 8 & 0xFF), int32_t(rgb & 0xFF)};
    for (int32_t c = 0; c < 3; ++c)
        if (std::abs(int32_t(pixel[size_t(c)]) - expected[c]) > 8)
            return false;
    return true;
}

TEST_F(VideoTextureGLESTest, EachFrameShowsItsColourOnAQuadAndAMovieOfAnotherSizeGetsANewTexture)
{
    const MovieFixture movie;
    BundleMovie file("script-colours", movie);
    PlayUntilReady(file, 64);
    EXPECT_NEAR(VideoTexturePlayer::GetDuration(), 2.0, 0.05);
    EXPECT_EQ(VideoTexturePlayer::GetWidth(), 64);
    EXPECT_EQ(VideoTexturePlayer::GetHeight(), 32);
    Managed::Ref<VideoTexturePlayer> player = Managed::New<VideoTexturePlayer>();
    double elapsed = 0.0;
    Managed::Ref<VornaEngine::Texture2D> first;
    for (size_t frame = 1; frame < movie.colours.size(); ++frame)
    {
        // Halfway between the frame's time and the next one's, on the world's clock.
        const double due = (double(frame) - 0.5) * 0.25;
        AdvanceClock(due - elapsed);
        elapsed = due;
        Managed::Ref<VornaEngine::Texture2D> texture = player->GetFrameTexture();
        ASSERT_TRUE(texture) << frame;
        // One texture for the movie, re-pointed at each frame.
        if (frame == 1)
            first = texture;
        EXPECT_EQ(texture.Get(), first.Get());
        EXPECT_EQ(texture->GetWidth(), 64);
        EXPECT_EQ(texture->GetHeight(), 32);
        const std::vector<Pixel> pixels = DrawAndReadBack(*texture, "video-texture-frame-" + std::to_string(frame));
        EXPECT_TRUE(Near(At(pixels, 32, 32), movie.colours[frame])) << frame << ": " << forwardlooptest::Describe(At(pixels, 32, 32));
    }

    // The same script on a smaller movie: a texture of that movie's size.
    MovieFixture small;
    small.width = 32;
    small.height = 16;
    small.toneHertz = 0.0;
    // Magenta throughout, so that whichever frame is due it differs from the last movie's last frame.
    small.colours.assign(4, 0xFF00FF);
    BundleMovie second("script-small", small);
    PlayUntilReady(second, 32);
    AdvanceClock(0.375);
    Managed::Ref<VornaEngine::Texture2D> texture = player->GetFrameTexture();
    ASSERT_TRUE(texture) << s_Console;
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_EQ(texture->GetHeight(), 16);
    const std::vector<Pixel> pixels = DrawAndReadBack(*texture, "video-texture-small");
    EXPECT_TRUE(Near(At(pixels, 32, 32), 0xFF00FF)) << forwardlooptest::Describe(At(pixels, 32, 32));
    VornaEngine::Object::DestroyImmediateDefault(first.Get());
    VornaEngine::Object::DestroyImmediateDefault(texture.Get());
}
}
}
