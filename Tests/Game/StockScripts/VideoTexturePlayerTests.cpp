// The video-texture script over the shell's video plug-in, before any play and on a file the
// plug-in cannot decode: a url it refuses starts nothing, no frame means no texture (a kept one
// dropped), and the answers stay those of a player that is not ready.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "Classes/VideoPlayerScripting.h"
#include "Classes/VideoRunLoop.h"
#include "Game/StockScripts/VideoTexturePlayer.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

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
}
