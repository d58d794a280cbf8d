// The video player's frame query on a 1280 x 720 movie played to GLES textures: when a new frame
// is due (the frame taken from the reader, which converted it on its thread, and uploaded into a
// cache texture) against a raw glTexSubImage2D of that size into an existing texture, both ending
// in glFinish, each query timed alone after a pause that lets the reader decode ahead as it does
// while a movie plays (the queries once came back to back, faster than the movie's frames, so
// the measured side waited out the decoding of every frame); and a poll with no frame due against a plain poll: a call that reads the platform
// clock, turns it into the movie's time as a player does (from a base time at a base reading, at
// a rate, kept within the duration, rounded to microseconds), compares that with the last time and
// hands back the held texture (a poll must find the movie's time; the plain call it once was did
// nothing). The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Classes/Video/VideoPlayer.h"
#include "Classes/Video/VideoRunLoop.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Platform/Video/MovieFixture.h"

namespace
{
constexpr int kWidth = 1280, kHeight = 720, kFramesPerSecond = 30, kFrames = 32;
// Frames timed per run: fewer than the movie has, so no query meets its end.
constexpr int kTimedFrames = 24;
// Longer than the reader takes to decode and convert a frame of the movie, even on a loaded core.
constexpr int kDecodeAheadMilliseconds = 40;

double s_Now = 10.0;
double BenchClock()
{
    return s_Now;
}
void NoSleep(double) {}
bool QuietConsole(int, const char*, va_list)
{
    return false;
}

struct PlayerFixture
{
    ShellRunLoop loop;
    GfxDeviceGLES* device = nullptr;
    std::shared_ptr<VideoPlayer> player;
    std::string path = "/tmp/vorna-video-benchmark-" + std::to_string(getpid()) + ".mp4";
    GLuint texture = 0;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight * 4, 128);

    PlayerFixture()
    {
        SetPrintConsoleHook(&QuietConsole);
        MovieFixture movie;
        movie.width = kWidth;
        movie.height = kHeight;
        movie.framesPerSecond = kFramesPerSecond;
        movie.toneHertz = 0.0;
        movie.colours.clear();
        for (int i = 0; i < kFrames; ++i)
            movie.colours.push_back(i % 2 == 0 ? 0x2040C0 : 0xC04020);
        WriteMovieFixture(path, movie);
        SetupGLESContextFromShell(3);
        SetRenderingAPIFromShell(3);
        device = static_cast<GfxDeviceGLES*>(CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x));
        GLES::SetShellSurfaceDevice(device);
        SetPlatformClock(&BenchClock);
        loop.SetClock(&BenchClock, &NoSleep);
        InstallVideoRunLoop(&loop);
        player = VideoPlayer::Create();
        player->LoadVideo(MediaURL::FileURL(path));
        for (int i = 0; i < 5000 && !player->ReadyToPlay(); ++i)
        {
            loop.RunOneTurn();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        player->PlayToTexture();
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~PlayerFixture()
    {
        glDeleteTextures(1, &texture);
        player.reset();
        InstallVideoRunLoop(nullptr);
        SetPlatformClock(nullptr);
        GLES::SetShellSurfaceDevice(nullptr);
        SetRenderingAPIFromShell(0);
        SetPrintConsoleHook(nullptr);
        unlink(path.c_str());
    }
    // The next frame falls due and is queried.
    void QueryNewFrame()
    {
        s_Now += 1.0 / kFramesPerSecond;
        benchmark::DoNotOptimize(player->CurFrameTexture());
        glFinish();
    }
    void UploadRaw()
    {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
    }
    // Back to the start, with the reader's first frames decoded.
    void Rewind()
    {
        player->Rewind();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

PlayerFixture& Fixture()
{
    static PlayerFixture fixture;
    return fixture;
}

struct PlainMovieClock
{
    double baseTime = 0.0, baseClock = 0.0, rate = 1.0, duration = 0.0;
    int64_t lastMicroseconds = -1;
};
PlainMovieClock s_PlainClock;

__attribute__((noinline)) uintptr_t PlainPoll(uintptr_t texture)
{
    PlainMovieClock& clock = s_PlainClock;
    const double seconds = std::min(std::max(0.0, clock.baseTime + (GetPlatformSeconds() - clock.baseClock) * clock.rate), clock.duration);
    const int64_t microseconds = std::llround(seconds * 1e6);
    if (microseconds != clock.lastMicroseconds)
        clock.lastMicroseconds = microseconds;
    return texture;
}
} // namespace

static void BM_CurFrameTextureNewFrameAgainstTexSubImage(benchmark::State& state)
{
    PlayerFixture& fixture = Fixture();
    for (auto _ : state)
    {
        fixture.Rewind();
        fixture.QueryNewFrame();
        double measured = 0.0, baseline = 0.0;
        for (int i = 0; i < kTimedFrames; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(kDecodeAheadMilliseconds));
            measured += SecondsFor([&] { fixture.QueryNewFrame(); }, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(kDecodeAheadMilliseconds));
            baseline += SecondsFor([&] { fixture.UploadRaw(); }, 1);
        }
        state.counters["speedup"] = baseline / measured;
    }
}
BENCHMARK(BM_CurFrameTextureNewFrameAgainstTexSubImage)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_CurFrameTexturePollAgainstPlainCall(benchmark::State& state)
{
    PlayerFixture& fixture = Fixture();
    fixture.Rewind();
    fixture.QueryNewFrame();
    uintptr_t handle = 0;
    s_PlainClock.baseClock = s_Now - 1.0 / kFramesPerSecond;
    s_PlainClock.duration = fixture.player->DurationSeconds();
    for (auto _ : state)
        ReportSpeedup(state, [&] { benchmark::DoNotOptimize(handle = fixture.player->CurFrameTexture()); },
                      [&] { benchmark::DoNotOptimize(PlainPoll(handle)); }, 100000);
}
BENCHMARK(BM_CurFrameTexturePollAgainstPlainCall)->Unit(benchmark::kMillisecond);
