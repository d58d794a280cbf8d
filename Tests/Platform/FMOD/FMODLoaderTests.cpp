/*
 * Checks how sounds are opened: in the background, from a missing file, released while still
 * queued, too long to hold, and as a stream against a sample. The background tests steer the
 * loader with HoldBackgroundOpens and WaitForBackgroundOpens, so a sound can be looked at in a
 * known state. The non-blocking callback leaves its count and last result in file-wide atomics,
 * and the fixture sets the count back to 0 before each test.
 */
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

using namespace FMOD;

namespace
{
// Atomic, so that a callback run on a loader thread can be read from the test's thread without a
// data race.
std::atomic<int> s_NonBlockCalls{0};
std::atomic<Result> s_NonBlockResult{kResultOK};
Result RecordNonBlock(Sound*, Result result)
{
    ++s_NonBlockCalls;
    s_NonBlockResult = result;
    return kResultOK;
}

class FMODLoaderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_NonBlockCalls = 0;
        m_System = CreateLoopbackSystem();
        ASSERT_NE(m_System, nullptr);
    }
    void TearDown() override { m_System->release(); }

    // Writes the callback and user data into the caller's record and adds the non-blocking flag.
    // kResultOK from here means only that the open was accepted: a missing file gives it too, and
    // its error comes later through getOpenState and the callback.
    Result OpenInBackground(const char* nameOrData, uint32_t mode, CreateSoundExInfo& info, Sound** sound)
    {
        info.nonBlockCallback = RecordNonBlock;
        info.userData = &m_UserData;
        return m_System->createSound(nameOrData, mode | kModeNonBlocking, &info, sound);
    }

    // Gives -1 if getOpenState leaves the state unset. The call's own return value goes to result
    // when asked for; for a failed open that is the load's error.
    int32_t OpenState(Sound* sound, Result* result = nullptr)
    {
        int32_t state = -1;
        const Result answer = sound->getOpenState(&state, nullptr, nullptr, nullptr);
        if (result)
            *result = answer;
        return state;
    }

    System* m_System = nullptr;
    int m_UserData = 0;
};

TEST_F(FMODLoaderTest, BackgroundOpenLoadsWhileTheCallerGoesOn)
{
    const std::vector<uint8_t> wav = MakeSineWav(1, 48000, 1000.0f, 0.5f, 4800);
    // Held before the open is asked for; otherwise the load could finish before the checks for the
    // loading state.
    m_System->HoldBackgroundOpens(true);
    CreateSoundExInfo info;
    info.length = uint32_t(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(OpenInBackground(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kModeCreateSample, info, &sound),
        kResultOK);
    ASSERT_NE(sound, nullptr);
    void* userData = nullptr;
    sound->getUserData(&userData);
    EXPECT_EQ(userData, &m_UserData); // the creation record's from the start
    EXPECT_EQ(OpenState(sound), kOpenStateLoading);
    Channel* channel = nullptr;
    EXPECT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kErrNotReady);

    // The hold comes off before the wait, so that the queued open can run and be waited for.
    m_System->HoldBackgroundOpens(false);
    m_System->WaitForBackgroundOpens();
    EXPECT_EQ(OpenState(sound), kOpenStateReady);
    EXPECT_EQ(s_NonBlockCalls, 1);
    EXPECT_EQ(s_NonBlockResult, kResultOK);
    uint32_t length = 0;
    sound->getLength(&length, kTimeUnitPCM);
    EXPECT_EQ(length, 4800u);
    EXPECT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kResultOK);
    sound->release();
}

TEST_F(FMODLoaderTest, FailedBackgroundOpenReportsItsResult)
{
    CreateSoundExInfo info;
    Sound* sound = nullptr;
    ASSERT_EQ(OpenInBackground("/no/such/sound.wav", kModeCreateSample, info, &sound), kResultOK);
    m_System->WaitForBackgroundOpens();
    Result result = kResultOK;
    EXPECT_EQ(OpenState(sound, &result), kOpenStateError);
    EXPECT_EQ(result, kErrFileNotFound);
    EXPECT_EQ(s_NonBlockResult, kErrFileNotFound);
    sound->release();
}

TEST_F(FMODLoaderTest, ReleasingASoundStillQueuedDropsItsOpen)
{
    const std::vector<uint8_t> wav = MakeSineWav(1, 48000, 1000.0f, 0.5f, 480);
    m_System->HoldBackgroundOpens(true);
    CreateSoundExInfo info;
    info.length = uint32_t(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(OpenInBackground(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory, info, &sound), kResultOK);
    EXPECT_EQ(sound->release(), kResultOK);
    // Letting the loader run and waiting for it gives a callback that was still to come its
    // chance; only then does a count of 0 prove the open was dropped.
    m_System->HoldBackgroundOpens(false);
    m_System->WaitForBackgroundOpens();
    EXPECT_EQ(s_NonBlockCalls, 0);
}

// The length counts bytes, not frames or samples, so it goes to memset as it is.
Result SilentUserRead(Sound*, void* data, uint32_t length)
{
    std::memset(data, 0, length);
    return kResultOK;
}

TEST_F(FMODLoaderTest, AUserSampleTooLongToHoldIsRefused)
{
    CreateSoundExInfo info;
    // Stereo float takes 8 bytes a frame, so this asks for about 537 million frames, some three
    // hours at 48000 Hz.
    info.length = 0xFFFFFFFFu;
    info.numChannels = 2;
    info.defaultFrequency = 48000;
    info.format = kFormatPCMFloat;
    info.pcmReadCallback = SilentUserRead;
    Sound* sound = nullptr;
    EXPECT_EQ(m_System->createSound(nullptr, kModeOpenUser | kModeCreateSample, &info, &sound), kErrMemory);
    EXPECT_EQ(sound, nullptr);
    // As a stream it plays on without end.
    ASSERT_EQ(m_System->createSound(nullptr, kModeOpenUser | kModeCreateStream, &info, &sound), kResultOK);
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kResultOK);
    ASSERT_EQ(m_System->renderBlocks(4, nullptr), kResultOK);
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), kResultOK);
    EXPECT_TRUE(playing);
    sound->release();
}

// A stream plays through its read-ahead buffer exactly as the same sound decoded whole, across the
// buffer's wrap, a loop and a jump.
TEST_F(FMODLoaderTest, StreamThroughTheReadAheadMatchesTheSample)
{
    const int frames = 48000 * 2;
    const std::vector<uint8_t> wav = MakeSineWav(1, 44100, 440.0f, 0.5f, frames);
    CreateSoundExInfo info;
    info.length = uint32_t(wav.size());
    Sound* sample = nullptr;
    Sound* stream = nullptr;
    const char* data = reinterpret_cast<const char*>(wav.data());
    ASSERT_EQ(m_System->createSound(data, kModeOpenMemory | kModeLoopNormal, &info, &sample), kResultOK);
    ASSERT_EQ(m_System->createStream(data, kModeOpenMemory | kModeLoopNormal, &info, &stream), kResultOK);

    std::vector<float> rendered[2];
    for (int pass = 0; pass < 2; ++pass)
    {
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, pass == 0 ? sample : stream, false, &channel), kResultOK);
        for (int block = 0; block < 120; ++block)
        {
            // The jump falls before the same block in both passes, so the two renderings stay
            // comparable sample by sample.
            if (block == 70)
                channel->setPosition(1000, kTimeUnitPCM);
            ASSERT_EQ(m_System->renderBlocks(1, &rendered[pass]), kResultOK);
            // Waiting only now and then lets the stream be read both just after the loader has
            // caught up and while it may still be behind; the output must be the same either way.
            if (pass == 1 && block % 3 == 0)
                m_System->WaitForBackgroundOpens(); // let the loader fill in between some blocks
        }
        // The sample's voice has to end here, or it would sound on into the stream's pass.
        channel->stop();
    }
    ASSERT_EQ(rendered[0].size(), rendered[1].size());
    size_t differing = 0;
    for (size_t i = 0; i < rendered[0].size(); ++i)
        differing += rendered[0][i] != rendered[1][i];
    EXPECT_EQ(differing, 0u);
    // Two silent renderings would also match. The sine's level is 0.5 / √2, about 0.354, so 0.2
    // shows that sound came out.
    EXPECT_GT(StereoRMS(rendered[1], 0, 0), 0.2);
    stream->release();
    sample->release();
}
} // namespace
