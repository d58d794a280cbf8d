// The movie layer on fixture movies: assets and their tracks, refused locations, the reader's
// frames and time range, the player's clock, seeks, end and item notices, and its audio on the
// sound layer's loopback output at the mix's volume.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/FFmpegLibraries.h"

// Runs the movie layer on small generated movies while the test itself holds the clock and the
// main queue. The tests that open a movie create a MovieTestRunLoop, load an asset through
// LoadedAsset, and put either a reader or an item with a player on top of it. Load completions and
// status changes are waited for with PumpUntil before results are read, and playback time moves
// only through Advance. Pixels are compared with the fixture's own colours within a tolerance,
// sound by the level of the loopback output. The check of the FFmpeg function table stands apart
// and needs no movie.
extern "C"
{
#include <libavformat/version_major.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswresample/version_major.h>
#include <libswscale/version_major.h>
}
#include "Platform/Video/MediaAsset.h"
#include "Platform/Video/MediaAssetReader.h"
#include "Platform/Video/MediaAudioStream.h"
#include "Platform/Video/MediaPlayer.h"
#include "Platform/Video/MediaPlayerItem.h"
#include "Tests/Platform/Video/LoopbackSoundForTests.h"
#include "Tests/Platform/Video/MovieLayerForTests.h"

namespace
{
// Asks for two keys and pumps until the completion has run, so callers get an asset whose load is
// over, whether it succeeded or failed. The duration key is left out on purpose of the list, which
// a test below relies on.
std::shared_ptr<MediaAsset> LoadedAsset(const std::string& path, MovieTestRunLoop& loop)
{
    std::shared_ptr<MediaAsset> asset = MediaAsset::Create(MediaURL::FileURL(path));
    bool done = false;
    asset->LoadValuesAsynchronously({"tracks", "playable"}, [&] { done = true; });
    // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(loop.PumpUntil([&] { return done; }));
    return asset;
}

// Compares four bytes in the order given, alpha included, so expected needs at least four entries
// laid out like the pixel. The limit is inclusive and holds per channel: with a tolerance of 6,
// 250 against 244 passes and 250 against 243 fails.
bool NearColour(const uint8_t* pixel, const std::vector<uint8_t>& expected, int tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(pixel[i]) - int(expected[i])) > tolerance)
            return false;
    return true;
}
} // namespace

// The layer opens FFmpeg's libraries itself: each function it found is the one of that name in a
// library of the major version its headers are (a wrong name, library or version fails here).
TEST(MovieLayer, TheFunctionsTheLayerOpensAreFFmpegsOwnOfTheirNamesAndVersions)
{
    std::string failure;
    const FFmpegLibraries* ffmpeg = LoadFFmpegLibraries(failure);
    ASSERT_NE(nullptr, ffmpeg) << failure;
    // AV_STRINGIFY expands its argument before quoting it, and the neighbouring literals join: a
    // header major version of 59 would give "libavutil.so.59".
    const std::vector<std::string> versions = {"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
                                               "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
                                               "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR)};
    // dladdr leads from the address back to the nearest symbol and the file it was loaded from.
    // The file is matched by substring, since its name may carry directories in front and further
    // version numbers behind. The ASSERT leaves only this lambda, so the remaining functions are
    // still checked.
    auto expectOwn = [&versions](const char* name, void* function) {
        Dl_info info = {};
        ASSERT_NE(0, dladdr(function, &info)) << name;
        EXPECT_STREQ(name, info.dli_sname);
        // A null file name becomes an empty string, which contains none of the versions and so
        // fails the check instead of crashing the string's constructor.
        const std::string file = info.dli_fname != nullptr ? info.dli_fname : "";
        EXPECT_TRUE(std::any_of(versions.begin(), versions.end(), [&file](const std::string& version) { return file.find(version) != std::string::npos; }))
            << name << " from " << file;
    };
// The list macro applies this to each of its names, used once as text and once as the table's
// member, so a function added to the list is checked here too. The semicolon belongs to the macro
// because the list is expanded without one.
#define VORNA_EXPECT_OWN(name) expectOwn(#name, reinterpret_cast<void*>(ffmpeg->name));
    VORNA_FFMPEG_FUNCTIONS(VORNA_EXPECT_OWN)
#undef VORNA_EXPECT_OWN
}

TEST(MovieLayer, AnAssetLoadsItsTracksAndDurationAndRefusedOrMissingMoviesFail)
{
    MovieTestRunLoop loop;
    std::shared_ptr<MediaAsset> asset = LoadedAsset(FixtureMoviePath({}, "colours"), loop);
    MediaError error;
    EXPECT_EQ(asset->StatusOfValue("tracks", &error), MediaKeyStatus::Loaded);
    EXPECT_EQ(asset->StatusOfValue("playable", &error), MediaKeyStatus::Loaded);
    // LoadedAsset did not ask for this key, so it stays Unknown although the tracks are loaded and
    // GetDuration answers below.
    EXPECT_EQ(asset->StatusOfValue("duration", &error), MediaKeyStatus::Unknown);
    EXPECT_TRUE(asset->IsPlayable());
    const std::vector<MediaTrack> video = asset->GetTracks(true);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_EQ(video[0].naturalSize.width, 64.0);
    EXPECT_EQ(video[0].naturalSize.height, 32.0);
    EXPECT_EQ(asset->GetTracks(false).size(), 1u);
    EXPECT_NEAR(asset->GetDuration().Seconds(), 2.0, 0.05);

    struct Case
    {
        std::string url;
        const char* reason;
    };
    // The first location has an accepted scheme and fails when it is opened; the other two are
    // turned down for their scheme, with another reason.
    const Case cases[] = {
        {"file:///nowhere/none.mp4", "No such file"},
        {"ftp://127.0.0.1/movie.mp4", "Only file and https URLs"},
        {"rtmp://127.0.0.1/live", "Only file and https URLs"},
    };
    for (const Case& c : cases)
    {
        std::shared_ptr<MediaAsset> refused = MediaAsset::Create(MediaURL::Parse(c.url));
        bool done = false;
        // The completion runs for a failed load as well, so waiting for it is enough and the
        // outcome is read from the key's status.
        refused->LoadValuesAsynchronously({"tracks"}, [&] { done = true; });
        ASSERT_TRUE(loop.PumpUntil([&] { return done; }));
        MediaError failure;
        EXPECT_EQ(refused->StatusOfValue("tracks", &failure), MediaKeyStatus::Failed) << c.url;
        EXPECT_NE(failure.failureReason.find(c.reason), std::string::npos) << c.url << ": " << failure.failureReason;
        EXPECT_FALSE(refused->IsPlayable());
    }
    // Text without a scheme gives no asset at all, unlike the refused locations above, which give
    // one that fails on load.
    EXPECT_FALSE(MediaAsset::Create(MediaURL::Parse("movie.mp4")));
}

// Frames lie 0.25 s apart, so the pass from 0.0 expects frames 0 to 3 and the pass from 1.0 frames
// 4 to 7. Each pass makes a new reader on the same asset.
TEST(MovieLayer, TheReaderGivesEveryFrameInOrderWithinItsTimeRange)
{
    MovieTestRunLoop loop;
    const MovieFixture movie;
    std::shared_ptr<MediaAsset> asset = LoadedAsset(FixtureMoviePath(movie, "colours"), loop);
    for (const double start : {0.0, 1.0})
    {
        MediaError error;
        std::unique_ptr<MediaAssetReader> reader = MediaAssetReader::Create(asset, error);
        ASSERT_TRUE(reader) << error.description;
        // Start and length in quarters of a second: a start of 1.0 becomes 4/4 with a length of
        // 4/4, from 1 s up to but not including 2 s.
        reader->SetTimeRange(MakeMediaTime(int64_t(start * 4), 4), MakeMediaTime(4, 4));
        MediaAssetReaderTrackOutput output(asset->GetTracks(true)[0]);
        MediaAssetReaderTrackOutput second(asset->GetTracks(true)[0]);
        ASSERT_TRUE(reader->CanAddOutput(output));
        reader->AddOutput(output);
        // The second output is refused only because the first has been added, so this check has to
        // follow AddOutput.
        EXPECT_FALSE(reader->CanAddOutput(second));
        ASSERT_TRUE(reader->StartReading());
        EXPECT_EQ(reader->GetStatus(), MediaReaderStatus::Reading);
        // One second of frames from the start: four of them.
        for (int frame = int(start * 4); frame < int(start * 4) + 4; ++frame)
        {
            std::shared_ptr<MediaSampleBuffer> sample = output.CopyNextSampleBuffer();
            ASSERT_TRUE(sample) << frame;
            EXPECT_NEAR(sample->presentationTime.Seconds(), frame * 0.25, 1e-6);
            ASSERT_TRUE(sample->imageBuffer);
            EXPECT_EQ(sample->imageBuffer->GetWidth(), 64u);
            EXPECT_EQ(sample->imageBuffer->GetHeight(), 32u);
            // Row 16, column 32 at four bytes a pixel. The row step comes from the buffer because
            // rows may be longer than 64 * 4 bytes.
            const uint8_t* middle = sample->imageBuffer->GetBaseAddress() + 16 * sample->imageBuffer->GetBytesPerRow() + 32 * 4;
            EXPECT_TRUE(NearColour(middle, MovieColourBGRA(movie.colours[size_t(frame)]), 6))
                << frame << ": " << int(middle[0]) << " " << int(middle[1]) << " " << int(middle[2]);
        }
        // A null sample marks the end of the range, and the status has then moved from Reading to
        // Completed.
        EXPECT_FALSE(output.CopyNextSampleBuffer());
        EXPECT_EQ(reader->GetStatus(), MediaReaderStatus::Completed);
    }
}

TEST(MovieLayer, ThePlayersClockRunsWithTheRateStopsAtTheEndAndTheItemSaysSoOnce)
{
    MovieTestRunLoop loop;
    std::shared_ptr<MediaAsset> asset = LoadedAsset(FixtureMoviePath({}, "colours"), loop);
    std::shared_ptr<MediaPlayerItem> item = MediaPlayerItem::Create(asset);
    std::vector<MediaItemStatus> statuses;
    // The true asks for a call at once with the present status, which is why the list checked
    // below starts with Unknown.
    item->AddStatusObserver([&](MediaItemStatus status) { statuses.push_back(status); }, true);
    int ends = 0;
    item->AddPlayedToEndObserver([&] { ++ends; });
    std::shared_ptr<MediaPlayer> player = MediaPlayer::Create(item);
    std::vector<std::shared_ptr<MediaPlayerItem>> currents;
    player->AddCurrentItemObserver([&](const std::shared_ptr<MediaPlayerItem>& current) { currents.push_back(current); }, true);
    ASSERT_EQ(currents.size(), 1u);
    EXPECT_EQ(currents[0], item);
    ASSERT_TRUE(loop.PumpUntil([&] { return item->GetStatus() == MediaItemStatus::ReadyToPlay; }));
    EXPECT_EQ(statuses, (std::vector<MediaItemStatus>{MediaItemStatus::Unknown, MediaItemStatus::ReadyToPlay}));

    // The clock moves on before Play, and the position must stay at 0.
    loop.Advance(5.0);
    EXPECT_EQ(player->GetCurrentTime().Seconds(), 0.0);
    player->Play();
    loop.Advance(0.5);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 0.5, 1e-6);
    player->Pause();
    loop.Advance(0.5);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 0.5, 1e-6);
    player->SeekToTime(MakeMediaTime(3, 2));
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), 1.5, 1e-6);
    player->Play();
    // From 1.5 s, sixty ticks would lead to 2.5 s, past the end near 2 s. The position is held at
    // the duration, and the ticks after the end must not raise a second notice.
    for (int tick = 0; tick < 60; ++tick)
        loop.Advance(1.0 / 60.0);
    EXPECT_NEAR(player->GetCurrentTime().Seconds(), item->GetDuration().Seconds(), 1e-6);
    EXPECT_EQ(player->GetRate(), 0.0f);
    EXPECT_EQ(ends, 1);
    // The view's frame at the end is the last one.
    std::shared_ptr<CVPixelBuffer> frame = player->CopyFrameForView();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(NearColour(frame->GetBaseAddress(), MovieColourBGRA(MovieFixture().colours.back()), 6));
    // A quarter of a second is where frame 1 begins, so the view gets the second colour even after
    // the movie had ended.
    player->SeekToTime(MakeMediaTime(1, 4));
    frame = player->CopyFrameForView();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(NearColour(frame->GetBaseAddress(), MovieColourBGRA(MovieFixture().colours[1]), 6));
    player->ReplaceCurrentItem(nullptr);
    ASSERT_EQ(currents.size(), 2u);
    EXPECT_EQ(currents[1], nullptr);
}

// The poll's microseconds are the current time's value, rounded as MakeMediaTimeWithSeconds rounds
// (half away from zero), at rest after seeks to awkward fractions and while playing at a rate.
TEST(MovieLayer, TheCurrentMicrosecondsAreTheCurrentTimesValueRoundedLikeAnySecondsTime)
{
    MovieTestRunLoop loop;
    std::shared_ptr<MediaAsset> asset = LoadedAsset(FixtureMoviePath({}, "colours"), loop);
    std::shared_ptr<MediaPlayerItem> item = MediaPlayerItem::Create(asset);
    std::shared_ptr<MediaPlayer> player = MediaPlayer::Create(item);
    ASSERT_TRUE(loop.PumpUntil([&] { return item->GetStatus() == MediaItemStatus::ReadyToPlay; }));
    const int32_t scale = MediaPlayer::kCurrentTimescale;
    // The first two fall on half a microsecond (0.5 and 1.5), thirds never come out even, and
    // 999999999/1000000000 rounds up to a whole second.
    const MediaTime seeks[] = {MakeMediaTime(1, 2000000), MakeMediaTime(3, 2000000), MakeMediaTime(1, 3), MakeMediaTime(2, 3),
                               MakeMediaTime(123457, 1000000000), MakeMediaTime(999999999, 1000000000), MakeMediaTime(7, 10),
                               MakeMediaTime(0, 1), MakeMediaTime(1, 1)};
    for (const MediaTime& seek : seeks)
    {
        player->SeekToTime(seek);
        const int64_t expected = MakeMediaTimeWithSeconds(seek.Seconds(), scale).value;
        EXPECT_EQ(player->CurrentMicroseconds(), expected) << seek.value << "/" << seek.timescale;
        EXPECT_EQ(player->GetCurrentTime().value, expected);
        EXPECT_EQ(player->GetCurrentTime().timescale, scale);
    }
    player->SeekToTime(MakeMediaTime(0, 1));
    const double start = loop.Now();
    player->SetRate(1.5f);
    // Expected values come from the whole time since the start, so a clock that added up rounded
    // steps would drift away from them. After 0.3 microseconds at rate 1.5 the position is 0.45
    // and rounds to 0; 0.1 more makes it 0.6, which rounds to 1.
    for (const double step : {0.0000003, 0.0000001, 1.0 / 3.0, 0.0000005, 1.0 / 7.0})
    {
        loop.Advance(step);
        const int64_t expected = MakeMediaTimeWithSeconds((loop.Now() - start) * 1.5, scale).value;
        EXPECT_EQ(player->CurrentMicroseconds(), expected);
    }
}

// The tone at full and at half volume through the loopback output: the level halves.
TEST(MovieLayer, TheFirstAudioTrackPlaysOnTheSoundLayerAtItsMixsVolume)
{
    LoopbackSoundForTests sound;
    ASSERT_TRUE(sound.Start());
    {
        // The inner scope ends the player, item and loop before the loopback sound they play on.
        MovieTestRunLoop loop;
        MovieFixture movie;
        // Without colours the fixture has no video track, hence the empty track list and the null
        // view frame.
        movie.colours.clear();
        std::shared_ptr<MediaAsset> asset = LoadedAsset(FixtureMoviePath(movie, "tone"), loop);
        EXPECT_TRUE(asset->GetTracks(true).empty());
        std::shared_ptr<MediaPlayerItem> item = MediaPlayerItem::Create(asset);
        std::shared_ptr<MediaPlayer> player = MediaPlayer::Create(item);
        ASSERT_TRUE(loop.PumpUntil([&] { return item->GetStatus() == MediaItemStatus::ReadyToPlay; }));
        ASSERT_TRUE(player->GetAudioStream());
        EXPECT_FALSE(player->CopyFrameForView());
        player->Play();
        const auto level = [&] { return sound.Level(); };
        // The first blocks hold the encoder's start; the steady tone follows.
        level();
        const double full = level();
        // A sine's effective level is its amplitude divided by the square root of two: an
        // amplitude of 0.5 would read about 0.354.
        EXPECT_NEAR(full, movie.toneAmplitude / std::sqrt(2.0), 0.05);
        // The mix names the track by its ID and is set during playback; the next measured level
        // must already follow it.
        item->SetAudioMix({{asset->GetTracks(false)[0].trackID, 0.5f}});
        const double half = level();
        EXPECT_NEAR(half / full, 0.5, 0.05);
        player->Pause();
        EXPECT_LT(level(), 0.01);
    }
}
