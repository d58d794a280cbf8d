/*
 * Exercises the audio module against a started manager from the shared fixture, and once on its
 * own without it. The recording test drives the block renderer by owed time and then checks the
 * WAV bytes from disk, so the recording has to be finished and the module destroyed before the
 * file is read. The forwarding test compares the module's answers with the manager's state, then
 * empties the manager slot to check the fallback answers.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/ManagerContext.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
uint32_t ReadLittle32(const std::vector<uint8_t>& bytes, size_t at)
{
    // Each byte is widened to uint32_t before its shift, so a top byte of 0x80 or more does not
    // shift into the sign bit of an int. The caller must make sure that at + 3 lies inside the
    // vector.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

TEST_F(AudioManagerTest, RecordingRendersEachFramesShareIntoAWavFile)
{
    const std::string path = testing::TempDir() + "audio_module_recording.wav";
    // A file left by an earlier run must not pass for this run's recording.
    std::remove(path.c_str());
    {
        AudioModule module(path.c_str());
        ASSERT_TRUE(Start());
        const uint64_t clockBefore = m_Manager.GetDSPClock();
        // With blocks of 1024 frames, 23 blocks take 23552 of the 24000 frames and 448 remain.
        module.RecordFrameShare(0.5); // 24000 frames owed: 23 whole blocks now, the rest carried
        module.RecordFrameShare(0.02); // 960 more with the 448 carried: one more block
        EXPECT_EQ(m_Manager.GetDSPClock() - clockBefore, 24u * FMOD::System::kBlockFrames);
        module.FinishRecording();
    }
    // The inner scope has ended, so the module is gone and the file holds its final header and
    // samples.
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A 44-byte header, then 24 * 1024 frames of 4 bytes each: 98348 bytes. This is an ASSERT
    // because the reads below index the header without checking bounds.
    ASSERT_EQ(bytes.size(), 44u + 24u * FMOD::System::kBlockFrames * 2 * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The size at offset 4 leaves out the 8 bytes up to and including itself: 98348 - 8 = 98340.
    EXPECT_EQ(ReadLittle32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(ReadLittle32(bytes, 24), 48000u);
    EXPECT_EQ(ReadLittle32(bytes, 40), bytes.size() - 44);
    std::remove(path.c_str());
}

TEST_F(AudioManagerTest, TheModulesOperationsForwardToTheManagerAndAnswerWithoutOne)
{
    AudioModule module("");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(module.IsAudioDisabled());
    module.SetPause(true);
    EXPECT_TRUE(m_Manager.IsAudioPaused(true));
    module.SetPause(false);
    module.SetListenerPause(true);
    // The two calls differ under a listener pause: with true the answer leaves that pause out,
    // while a global pause counts there too.
    EXPECT_TRUE(m_Manager.IsAudioPaused(false));
    EXPECT_FALSE(m_Manager.IsAudioPaused(true));
    module.SetListenerPause(false);
    EXPECT_EQ(module.GetNumOutputDrivers(), m_Manager.GetNumOutputDrivers());
    EXPECT_EQ(module.SetDSPBypass(nullptr, true), FMOD::kErrInvalidParam);
    EXPECT_EQ(module.GetFilterDSP(nullptr), nullptr);
    EXPECT_EQ(module.GetOrCreateFilterDSP(nullptr), nullptr);
    module.DestroyAudioCustomFilter(nullptr);
    // The media registry is empty: its walks do nothing.
    module.UpdateMediaPlayers();
    module.PauseMediaPlayers();
    module.StopMediaPlayers();
    module.ResumeMediaPlayers();
    module.ResetMediaPlayers();
    m_Manager.m_DisableAudio = true;
    EXPECT_TRUE(module.IsAudioDisabled());
    m_Manager.m_DisableAudio = false;

    // From here the module finds no manager and has to fall back: disabled, no drivers, and calls
    // that return without effect.
    SetManagerInContext(kAudioManagerSlot, nullptr);
    EXPECT_TRUE(module.IsAudioDisabled());
    EXPECT_FALSE(module.SetOutputDevice(nullptr));
    EXPECT_EQ(module.GetNumOutputDrivers(), 0);
    module.SetPause(true);
    module.AwakeAudioManager(0);
    // The slot is refilled for the rest of the fixture's life. The check after it shows that the
    // SetPause(true) made without a manager never reached this one.
    SetManagerInContext(kAudioManagerSlot, &m_Manager);
    EXPECT_FALSE(m_Manager.IsAudioPaused(true));
}

TEST_F(AudioManagerTest, RecordingToAPlaceThatCannotBeWrittenLogsOnce)
{
    AudioModule module("/nonexistent-folder/recording.wav");
    ASSERT_TRUE(Start());
    module.RecordFrameShare(0.1);
    // Each call owes about 4800 frames, enough for whole blocks, so both have data to write. The
    // failed open is still reported once, not per call.
    module.RecordFrameShare(0.1);
    EXPECT_EQ(LogCount("-audio-wav could not open '/nonexistent-folder/recording.wav' for writing."), 1);
}
} // namespace

TEST(AudioModuleFormats, KnownTypesButMPEGAreSupportedWhateverTheCase)
{
    const struct
    {
        const char* extension;
        bool supported;
    } cases[] = {
        {"ogg", true}, {"WAV", true}, {"it", true}, {"Xm", true}, {"s3m", true}, {"mod", true},
        {"mp3", false}, {"MP2", false}, {"flac", false}, {"", false}, {nullptr, false}, {"averylongextension", false},
    };
    // No fixture and no started manager: the answer depends on the extension text alone.
    AudioModule module("");
    for (const auto& c : cases)
        EXPECT_EQ(module.IsFormatSupportedByExtension(c.extension), c.supported) << (c.extension ? c.extension : "null");
}
