/*
 * Drives an AudioClip from the choice of its open mode through file loading, queued data,
 * downloads and movie sound to playback. The fixture tests share one manager, m_Manager, and one
 * clip, which MakeClip produces and TearDown destroys; those that need a running sound system call
 * Start before anything else. Loaded tones reach the clip through a temporary file named in
 * m_Resource, or through FakeDownload, whose bytes and finished state the test sets by hand.
 * Expectations look at load states, channel validity, the recorded log and, for movie sound, the
 * rendered samples.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/FMOD/FMODSystem.h"
#include "Tools/ContentBuilder/Builder/ToneWav.h"

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/Object.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
class AudioClipTest : public AudioManagerTest
{
protected:
    // Call this once per test: the pointer is kept in m_Clip, and a second call would overwrite
    // it, leaving the first clip out of TearDown's reach.
    AudioClip& MakeClip()
    {
        m_Clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *m_Clip;
    }
    void TearDown() override
    {
        // The clip goes before the base fixture is torn down. A test that destroys its clip itself
        // has to set m_Clip to null, or it would be destroyed twice here.
        if (m_Clip)
            DestroySingleObject(m_Clip);
        AudioManagerTest::TearDown();
    }
    AudioClip* m_Clip = nullptr;
};

TEST_F(AudioClipTest, ModeFollowsFormatLoadTypeAndChannels)
{
    // Each row sets all six inputs again, so one clip serves every row and nothing carries over
    // from the row before.
    const struct
    {
        bool tracker;
        bool background;
        int32_t channels;
        // The first two rows differ only in length: the same streaming clip is expected as a
        // compressed sample at 0.3 seconds and as a stream at 3.0.
        float length;
        int32_t loadType;
        // Rows three and four differ only here: with six channels in memory, format 2 is expected
        // to stream and format 0 to stay a compressed sample.
        int32_t compression;
        uint32_t mode;
    } cases[] = {
        // A short stereo clip marked streaming opens as a compressed sample.
        {false, false, 2, 0.3f, AudioClip::kStreaming, 1, 0x52 | FMOD::kModeCreateCompressedSample},
        {false, false, 2, 3.0f, AudioClip::kStreaming, 1, 0x52 | FMOD::kModeCreateStream},
        // Six channels compressed in memory with a compression format stream.
        {false, false, 6, 3.0f, AudioClip::kCompressedInMemory, 2, 0x52 | FMOD::kModeCreateStream},
        {false, false, 6, 3.0f, AudioClip::kCompressedInMemory, 0, 0x52 | FMOD::kModeCreateCompressedSample},
        // Hardware formats, background loading.
        {false, true, 1, 1.0f, AudioClip::kDecompressOnLoad, 4, 0x32 | FMOD::kModeCreateSample | FMOD::kModeNonBlocking},
        // A tracker clip with background loading opens blocking with accurate time.
        {true, true, 2, 10.0f, AudioClip::kDecompressOnLoad, 0, 0x52 | FMOD::kModeAccurateTime | FMOD::kModeCreateSample},
    };
    AudioClip& clip = MakeClip();
    for (const auto& c : cases)
    {
        clip.m_IsTrackerFormat = c.tracker;
        clip.m_LoadInBackground = c.background;
        clip.m_Channels = c.channels;
        clip.m_Length = c.length;
        clip.m_LoadType = c.loadType;
        clip.m_CompressionFormat = c.compression;
        EXPECT_EQ(clip.GetMode(), c.mode) << c.channels << " " << c.length << " " << c.loadType;
    }
    // Only the last row combines a tracker clip with background loading, so six GetMode calls
    // leave exactly one message.
    EXPECT_EQ(LogCount("At present background loading of tracked music files is not supported"), 1);
    clip.m_IsTrackerFormat = true;
    // Clears the background request left by the last row before the stream flags are asked for.
    clip.m_LoadInBackground = false;
    clip.m_LoadType = AudioClip::kCompressedInMemory;
    EXPECT_EQ(clip.GetStreamFlags(), SoundHandle::kSoundFlagInstancePerChannel);
    clip.m_IsTrackerFormat = false;
    clip.m_LoadType = AudioClip::kDecompressOnLoad;
    EXPECT_EQ(clip.GetStreamFlags(), 0u);
}

// The lookup ignores case, as "OGG" and "Mp2" show, and answers 0 for an extension it doesn't
// know, for an empty one and for one far longer than any real extension.
TEST(AudioClipTypes, ExtensionsNameTheirSoundTypes)
{
    const struct
    {
        const char* extension;
        int32_t type;
    } cases[] = {{"ogg", 14}, {"OGG", 14}, {"mp3", 13}, {"Mp2", 13}, {"wav", 20}, {"it", 10}, {"xm", 21}, {"s3m", 17},
        {"mod", 12}, {"flac", 0}, {"", 0}, {"averyverylongextension", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioClip::GetAudioTypeFromExtension(c.extension), c.type) << c.extension;
    // These are the numbers the table above gives for it, mod, s3m and xm.
    for (int32_t type : {10, 12, 17, 21})
        EXPECT_TRUE(AudioClip::IsTrackerAudioType(type));
    // Type 0 is included so that an unrecognised extension is not taken for a tracker file.
    for (int32_t type : {13, 14, 20, 0})
        EXPECT_FALSE(AudioClip::IsTrackerAudioType(type));
}

// A request is met in full or not at all. With 4000 bytes queued, asking for 4096 fails and leaves
// all 4000; asking for 1000 then succeeds, copies the front of the queue and leaves 3000.
TEST_F(AudioClipTest, QueuedAudioDataIsTakenOnlyWhenEnoughIsThere)
{
    AudioClip& clip = MakeClip();
    std::vector<uint8_t> out(4096);
    void* destination = out.data();
    // Nothing has been queued yet, so the clip still counts as non-legacy and the call is logged
    // as well as refused. The stream record is looked at only after QueueAudioData.
    EXPECT_FALSE(clip.GetQueuedAudioData(&destination, 4096));
    EXPECT_TRUE(LogContains("Trying to call bool AudioClip::GetQueuedAudioData(void **, unsigned int) on non-legacy AudioClip!"));
    std::vector<uint8_t> queued(4000);
    // The bytes count up and wrap at 256, so a byte's value shows its place: the last one taken is
    // 999 % 256 = 231 and the next in the queue is 1000 % 256 = 232.
    for (size_t i = 0; i < queued.size(); ++i)
        queued[i] = uint8_t(i);
    clip.QueueAudioData(queued.data(), 4000);
    EXPECT_FALSE(clip.GetQueuedAudioData(&destination, 4096));
    EXPECT_EQ(clip.GetStreamRecord()->queue.size(), 4000u);
    EXPECT_TRUE(clip.GetQueuedAudioData(&destination, 1000));
    EXPECT_EQ(out[999], uint8_t(999));
    EXPECT_EQ(clip.GetStreamRecord()->queue.size(), 3000u);
    EXPECT_EQ(clip.GetStreamRecord()->queue[0], uint8_t(1000 % 256));
}

TEST_F(AudioClipTest, SoundPreparedByTheLoaderIsIntegratedInTheAwake)
{
    ASSERT_TRUE(Start());
    const std::string path = testing::TempDir() + "audio_clip_prepared.resource";
    const std::vector<uint8_t> wav = MakeToneWav(44100, 440.0f, 0.5f, 4410);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    AudioClip& clip = MakeClip();
    clip.m_Resource.m_Source = path.c_str();
    clip.m_Resource.m_Size = wav.size();
    // Recording starts before the loading-thread step, so sounds created there and in the awake
    // that follows are counted together.
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    // The order matters: this step prepares the sound and AwakeFromLoad takes it over. If the
    // awake opened the file again, the count below would exceed two.
    clip.AwakeFromLoadOnLoadingThread();
    clip.AwakeFromLoad(kAwakeFromLoadDefault);
    int creates = 0;
    // Searching backwards from position 0 matches only at the start of the string, so this is a
    // prefix test; each match adds one.
    for (const std::string& call : m_Manager.m_FMODSystem->TakeCallRecord())
        creates += call.rfind("System::createSound", 0) == 0;
    EXPECT_EQ(creates, 2); // the engine's suggestion refused once, then detected: one sound
    EXPECT_EQ(clip.GetLoadState(), SoundHandle::kLoadStateLoaded);
    // Destroyed here and not in TearDown, so that the sound is gone before its file is removed.
    DestroySingleObject(m_Clip);
    m_Clip = nullptr;
    std::remove(path.c_str());
}

TEST_F(AudioClipTest, ARestartUnloadsEveryClipsSoundAndThePlayAfterItLoadsAgain)
{
    ASSERT_TRUE(Start());
    const std::string path = testing::TempDir() + "audio_clip_restart.resource";
    const std::vector<uint8_t> wav = MakeToneWav(44100, 440.0f, 0.5f, 4410);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    AudioClip& clip = MakeClip();
    clip.m_Resource.m_Source = path.c_str();
    clip.m_Resource.m_Size = wav.size();
    ASSERT_TRUE(clip.EnsureLoaded());
    // This channel is held across the restart to show that an old handle turns invalid.
    SoundChannel playing = clip.CreateChannel(false, 0);
    ASSERT_TRUE(playing.IsValid());
    m_Manager.ShutdownReinitializeAndReload();
    ASSERT_TRUE(m_Manager.IsStarted());
    EXPECT_FALSE(playing.IsValid()); // stopped with the old system
    EXPECT_EQ(clip.GetLoadState(), SoundHandle::kLoadStateNone);
    // No explicit load comes first: CreateChannel brings the sound back by itself. The temporary
    // file must therefore stay in place until after this call.
    EXPECT_TRUE(clip.CreateChannel(false, 0).IsValid());
    EXPECT_EQ(clip.GetLoadState(), SoundHandle::kLoadStateLoaded);
    DestroySingleObject(m_Clip);
    m_Clip = nullptr;
    std::remove(path.c_str());
}

TEST_F(AudioClipTest, EveryOperationAnswersAtOnceWhileAudioIsDisabled)
{
    // Set before the clip is made, so the clip never meets enabled audio. The resource named below
    // need not exist, because no operation gets as far as opening it.
    m_Manager.m_DisableAudio = true;
    AudioClip& clip = MakeClip();
    clip.m_Resource.m_Source = "anything.resource";
    // A frequency is stored on purpose: the 0 expected from GetFrequency then comes from audio
    // being disabled and not from an empty field.
    clip.m_Frequency = 44100;
    EXPECT_FALSE(clip.EnsureLoaded());
    EXPECT_FALSE(clip.Reload());
    EXPECT_FALSE(clip.CreateChannel(false, 0).IsValid());
    EXPECT_EQ(clip.GetFrequency(), 0);
    EXPECT_EQ(clip.GetLoadState(), SoundHandle::kLoadStateNone);
    // The clip's own address serves merely as a pointer that isn't null; the setter is expected to
    // drop it.
    clip.SetMoviePlayback(&clip);
    EXPECT_EQ(clip.GetMoviePlayback(), nullptr);
    // Being disabled is no error, so none of the refused calls may log.
    EXPECT_TRUE(GetAudioTestLog().empty());
}
} // namespace

#include "Runtime/Audio/AudioWWWStream.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// A download that the test feeds; counts its partial-data locks.
class FakeDownload : public IWWWStream
{
public:
    bool IsDone() const override { return m_Done; }
    // Counts locks still held, not calls made: it returns to 0 only when each lock has been
    // matched by an unlock.
    void LockPartialData() override { ++m_Locks; }
    void UnlockPartialData() override { --m_Locks; }
    uint32_t GetEstimatedSize() const override { return m_EstimatedSize; }
    const uint8_t* GetData() const override { return m_Bytes.data(); }
    uint32_t GetSize() const override { return uint32_t(m_Bytes.size()); }

    // The bytes that have arrived so far. GetData points into this vector, so replace its contents
    // only between reads.
    std::vector<uint8_t> m_Bytes;
    // The full size the download expects, which may be larger than what m_Bytes holds.
    uint32_t m_EstimatedSize = 0;
    bool m_Done = false;
    int m_Locks = 0;
};

TEST(AudioWWWFiles, CallbacksReadWhatHasArrived)
{
    FakeDownload download;
    download.m_EstimatedSize = 1000;
    // The file callbacks take the stream's address in place of a file name. Casting to IWWWStream
    // first matters, because the callback sees only an untyped address and must get that of the
    // interface.
    const char* name = reinterpret_cast<const char*>(static_cast<IWWWStream*>(&download));
    uint32_t size = 0;
    void* handle = nullptr;
    void* userData = nullptr;
    EXPECT_EQ(AudioWWWFileOpen(name, 0, &size, &handle, &userData), FMOD::kErrNotReady); // nothing yet
    EXPECT_EQ(AudioWWWFileOpen(nullptr, 0, &size, &handle, &userData), FMOD::kErrInvalidParam);
    download.m_Bytes.assign(500, 7);
    ASSERT_EQ(AudioWWWFileOpen(name, 0, &size, &handle, &userData), FMOD::kResultOK);
    // Opening reports the estimated 1000 bytes, although only 500 have arrived.
    EXPECT_EQ(size, 1000u);
    uint8_t buffer[600];
    uint32_t read = 0;
    EXPECT_EQ(AudioWWWFileRead(handle, buffer, 300, &read, userData), FMOD::kResultOK);
    EXPECT_EQ(read, 300u);
    // The first read took 300 of the 500 bytes, so this one delivers the remaining 200 and reports
    // the end of file along with them.
    EXPECT_EQ(AudioWWWFileRead(handle, buffer, 300, &read, userData), FMOD::kErrFileEOF);
    EXPECT_EQ(read, 200u);
    EXPECT_EQ(AudioWWWFileSeek(handle, 600, userData), FMOD::kErrFileCouldNotSeek); // beyond what arrived
    // A seek inside the arrived bytes works even after the end was reached and after a refused
    // seek, and reading goes on from there.
    EXPECT_EQ(AudioWWWFileSeek(handle, 100, userData), FMOD::kResultOK);
    EXPECT_EQ(AudioWWWFileRead(handle, buffer, 10, &read, userData), FMOD::kResultOK);
    // Checked after successes and refusals alike: an early return that kept the lock would leave
    // this above 0.
    EXPECT_EQ(download.m_Locks, 0);
    EXPECT_EQ(AudioWWWFileClose(handle, userData), FMOD::kResultOK);
    EXPECT_EQ(AudioWWWFileClose(nullptr, nullptr), FMOD::kErrInvalidParam);
}

TEST_F(AudioClipTest, DownloadsAreTypedByTheirURLAndPlayOnceComplete)
{
    ASSERT_TRUE(Start());
    AudioClip& clip = MakeClip();
    // A local object, so a refused InitStream must not free it; it is used for two refusals in a
    // row.
    FakeDownload refused;
    EXPECT_FALSE(clip.InitStream(&refused, "http://example.invalid/sound.flac", nullptr, false, false, 0));
    EXPECT_TRUE(LogContains("Unable to determine the audio type from the URL (http://example.invalid/sound.flac) . Please "
                            "specify the type."));
    // The upper-case extension is still recognised as a tracker type, and this time the refusal is
    // about streaming, not about an unknown type.
    EXPECT_FALSE(clip.InitStream(&refused, "http://example.invalid/song.XM", nullptr, true, false, 0));
    EXPECT_TRUE(LogContains("Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime"));

    // Allocated on the heap, unlike the refused one, and not freed by the test once the clip has
    // accepted it.
    FakeDownload* download = VORNA_NEW(FakeDownload, kMemAudio)();
    download->m_Bytes = MakeToneWav(44100, 440.0f, 0.5f, 4410);
    download->m_EstimatedSize = uint32_t(download->m_Bytes.size());
    ASSERT_TRUE(clip.InitStream(download, "http://example.invalid/tone.WAV", nullptr, false, false, 0));
    EXPECT_EQ(clip.GetStreamRecord()->audioType, 20);
    EXPECT_FALSE(clip.m_Sound.IsValid()); // not done yet: the clip tries again later
    download->m_Done = true;
    // InitStream has already succeeded, so the finished download needs only a Reload to become a
    // loaded sound.
    ASSERT_TRUE(clip.Reload());
    EXPECT_EQ(clip.GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_EQ(clip.GetFrequency(), 44100);
    EXPECT_TRUE(clip.CreateChannel(false, 0).IsValid());
}
} // namespace

#include <cmath>

namespace
{
TEST_F(AudioClipTest, MovieAudioPlaysWhatIsQueuedAndSilenceWhenNothingIs)
{
    ASSERT_TRUE(Start());
    AudioClip& clip = MakeClip();
    // Only the address of this variable is used, as an identity to compare.
    int movie = 0;
    clip.SetMoviePlayback(&movie);
    EXPECT_EQ(clip.GetMoviePlayback(), &movie);
    // The test never sets a rate: 22050 comes from SetMoviePlayback, and the samples below are
    // made to match it.
    EXPECT_EQ(clip.m_Frequency, 22050);
    ASSERT_TRUE(clip.Reload());
    // Half a second of a 16-bit 441 Hz sine at 22050 Hz.
    std::vector<int16_t> pcm(11025);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(16384.0 * std::sin(2.0 * M_PI * 441.0 * double(i) / 22050.0));
    // The size is in bytes: 11025 samples of two bytes make 22050.
    clip.QueueAudioData(pcm.data(), unsigned(pcm.size() * 2));
    SoundChannel channel = clip.CreateChannel(false, 0);
    ASSERT_TRUE(channel.IsValid());
    std::vector<float> samples;
    Render(8, &samples);
    double sum = 0.0;
    // Stepping by two takes one channel of the stereo output, 4096 samples from the first four
    // blocks. A peak of 16384 / 32768 = 0.5 gives a root mean square of 0.5 / sqrt(2), about
    // 0.354.
    for (size_t i = 0; i < 4 * 1024 * 2; i += 2)
        sum += double(samples[i]) * samples[i];
    EXPECT_NEAR(std::sqrt(sum / (4 * 1024)), 0.5 / std::sqrt(2.0), 0.05);
    // The half second is consumed at the mixer's pace; what is left is less than one block's read.
    Render(24);
    // At an output rate of 48000 Hz, a block of 1024 frames uses about 1024 * 22050 / 48000 = 470
    // source samples, so fewer than 473 two-byte samples may remain.
    ASSERT_LT(clip.GetStreamRecord()->queue.size(), 2u * 473u);
    // The request is exactly as large as the queue, since a larger one would be refused and leave
    // the remainder to be heard.
    std::vector<uint8_t> rest(clip.GetStreamRecord()->queue.size());
    void* restData = rest.data();
    clip.GetQueuedAudioData(&restData, unsigned(rest.size()));
    // With nothing queued the stream waits in silence instead of failing.
    std::vector<float> later;
    Render(4, &later);
    float loudest = 0.0f;
    for (float sample : later)
        loudest = std::max(loudest, std::fabs(sample));
    EXPECT_EQ(loudest, 0.0f);
    // Running out of data must not end the channel, or movie sound that is queued late could not
    // resume on it.
    EXPECT_TRUE(channel.IsValid());
    channel->Stop();
}
} // namespace
