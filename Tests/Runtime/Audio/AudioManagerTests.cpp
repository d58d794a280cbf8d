/*
 * Takes an AudioManager through its settings, start-up, restart, pause clock, change notices and
 * error reports, and checks an approximation from AudioMath. Most tests set public fields and call
 * AwakeFromLoad, which starts the sound system, restarts it when a setting that matters has
 * changed, or leaves it off when audio is disabled. Results are then read from the FMOD system
 * itself, so they show what took effect and not just what was asked for. Two tests store the
 * settings and read them back, one in the manager's own layout and one with fields missing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
TEST_F(AudioManagerTest, DefaultsAndClamps)
{
    EXPECT_EQ(m_Manager.m_Volume, 1.0f);
    EXPECT_EQ(m_Manager.m_DefaultSpeakerMode, 2);
    EXPECT_EQ(m_Manager.m_VirtualVoiceCount, 512);
    EXPECT_EQ(m_Manager.m_RealVoiceCount, 32);
    EXPECT_TRUE(m_Manager.m_VirtualizeEffects);
    EXPECT_FALSE(m_Manager.m_DisableAudio);
    // The first row goes past one end of each range and the second past the other; the third lies
    // inside and must come through unchanged. Sample rates, for example, are held to 0 to 96000,
    // so 100000 becomes 96000 and -1 becomes 0.
    const struct
    {
        int32_t speakerMode, sampleRate, realVoices, virtualVoices, bufferSize;
        float volume, rolloff;
        int32_t wantSpeaker, wantRate, wantReal, wantVirtual, wantBuffer;
        float wantVolume, wantRolloff;
    } cases[] = {
        {0, 100000, 0, 0, -5, -1.0f, 11.0f, 1, 96000, 1, 1, 0, 0.0f, 10.0f},
        {9, -1, 300, 5000, 9000, 2.0f, -1.0f, 7, 0, 255, 4095, 8192, 1.0f, 0.0f},
        {5, 44100, 16, 256, 512, 0.5f, 2.0f, 5, 44100, 16, 256, 512, 0.5f, 2.0f},
    };
    for (const auto& c : cases)
    {
        m_Manager.m_DefaultSpeakerMode = c.speakerMode;
        m_Manager.m_SampleRate = c.sampleRate;
        m_Manager.m_RealVoiceCount = c.realVoices;
        m_Manager.m_VirtualVoiceCount = c.virtualVoices;
        m_Manager.m_DSPBufferSize = c.bufferSize;
        m_Manager.m_Volume = c.volume;
        m_Manager.m_RolloffScale = c.rolloff;
        // One call checks all the fields together, so they are all set beforehand.
        m_Manager.CheckConsistency();
        EXPECT_EQ(m_Manager.m_DefaultSpeakerMode, c.wantSpeaker);
        EXPECT_EQ(m_Manager.m_SampleRate, c.wantRate);
        EXPECT_EQ(m_Manager.m_RealVoiceCount, c.wantReal);
        EXPECT_EQ(m_Manager.m_VirtualVoiceCount, c.wantVirtual);
        EXPECT_EQ(m_Manager.m_DSPBufferSize, c.wantBuffer);
        EXPECT_EQ(m_Manager.m_Volume, c.wantVolume);
        EXPECT_EQ(m_Manager.m_RolloffScale, c.wantRolloff);
    }
}

TEST_F(AudioManagerTest, BinaryRoundTripKeepsEverySetting)
{
    // The values differ from the defaults tested above wherever those are known, so a setting lost
    // on the way would show up as its default.
    m_Manager.m_Volume = 0.25f;
    m_Manager.m_RolloffScale = 3.0f;
    m_Manager.m_DopplerFactor = 4.0f;
    m_Manager.m_DefaultSpeakerMode = 6;
    m_Manager.m_SampleRate = 22050;
    m_Manager.m_DSPBufferSize = 256;
    m_Manager.m_VirtualVoiceCount = 100;
    m_Manager.m_RealVoiceCount = 7;
    m_Manager.m_SpatializerPlugin = "Spat";
    m_Manager.m_DisableAudio = true;
    m_Manager.m_VirtualizeEffects = false;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(m_Manager, bytes, 0);
    // Three floats, five ints, the string (length, 4 characters), two bools aligned to 4.
    EXPECT_EQ(bytes.size(), 3u * 4 + 5 * 4 + 4 + 4 + 4);
    // Read into a second manager, so that matching values can only have come from the bytes.
    AudioManager read(kMemManager, kCreateObjectDefault);
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_EQ(read.m_Volume, 0.25f);
    EXPECT_EQ(read.m_RolloffScale, 3.0f);
    EXPECT_EQ(read.m_DopplerFactor, 4.0f);
    EXPECT_EQ(read.m_DefaultSpeakerMode, 6);
    EXPECT_EQ(read.m_SampleRate, 22050);
    EXPECT_EQ(read.m_DSPBufferSize, 256);
    EXPECT_EQ(read.m_VirtualVoiceCount, 100);
    EXPECT_EQ(read.m_RealVoiceCount, 7);
    EXPECT_EQ(read.m_SpatializerPlugin, "Spat");
    EXPECT_TRUE(read.m_DisableAudio);
    EXPECT_FALSE(read.m_VirtualizeEffects);
}

TEST_F(AudioManagerTest, StartBuildsTheGroupTreeAndTheMasterDSPCountsTheClock)
{
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    EXPECT_EQ(GetFMODSystem(), m_Manager.m_FMODSystem);
    FMOD::ChannelGroup* master = m_Manager.m_ChannelGroup_FMODMaster;
    FMOD::ChannelGroup* parent = nullptr;
    // Each group that follows the volume sits below its partner that ignores it, and both partners
    // sit below the master. Volume set on the lower group therefore leaves sounds played directly
    // in the upper one untouched.
    m_Manager.GetChannelGroup_FX_UseVolume()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Manager.GetChannelGroup_FX_IgnoreVolume());
    m_Manager.GetChannelGroup_NoFX_UseVolume()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Manager.GetChannelGroup_NoFX_IgnoreVolume());
    m_Manager.GetChannelGroup_FX_IgnoreVolume()->getParentGroup(&parent);
    EXPECT_EQ(parent, master);
    m_Manager.GetChannelGroup_NoFX_IgnoreVolume()->getParentGroup(&parent);
    EXPECT_EQ(parent, master);
    FMOD::DSP* head = nullptr;
    master->getDSPHead(&head);
    FMOD::DSP* first = nullptr;
    // Input 0 of the master group's head has to be the manager's own DSP, since that is what
    // advances the clocks checked below.
    head->getInput(0, &first, nullptr);
    EXPECT_EQ(first, m_Manager.m_MasterDSP);

    // The host clock is compared by difference, so it need not start at 0; the manager's own clock
    // is expected to.
    const uint64_t hostStart = GetAudioHostBlock().dspClock;
    ASSERT_EQ(m_Manager.m_FMODSystem->renderBlocks(3, nullptr), FMOD::kResultOK);
    // Three blocks of 1024 frames advance the clock to 3072.
    EXPECT_EQ(m_Manager.GetDSPClock(), 3u * FMOD::System::kBlockFrames);
    EXPECT_EQ(GetAudioHostBlock().dspClock - hostStart, 3u * FMOD::System::kBlockFrames);
    EXPECT_EQ(GetAudioHostBlock().outputSampleRate, 48000);
    float volume = 0.0f;
    m_Manager.GetChannelGroup_FX_UseVolume()->getVolume(&volume);
    EXPECT_EQ(volume, 1.0f);
    EXPECT_TRUE(GetAudioTestLog().empty());
}

TEST_F(AudioManagerTest, DisabledAudioNeverStarts)
{
    m_Manager.m_DisableAudio = true;
    // The awake still runs in full but creates no system, so the global pointer stays null and the
    // clock reads 0.
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_FALSE(m_Manager.IsStarted());
    EXPECT_EQ(GetFMODSystem(), nullptr);
    EXPECT_EQ(m_Manager.GetDSPClock(), 0u);
}

TEST_F(AudioManagerTest, NoDriverGivesTheNoSoundOutputAndSuccess)
{
    // Has to come before the awake, because start-up is what picks the output.
    AudioManager::SetInitialOutput(0);
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    int drivers = -1;
    m_Manager.m_FMODSystem->getNumDrivers(&drivers);
    int32_t output = -1;
    m_Manager.m_FMODSystem->getOutput(&output);
    // The output depends on the machine running the test. Where a driver exists, only a successful
    // start and the absence of a failure message are checked.
    if (drivers == 0)
    {
        EXPECT_EQ(output, FMOD::kOutputNoSound);
    }
    EXPECT_FALSE(LogContains("FMOD failed"));
}

TEST_F(AudioManagerTest, RefusedSpeakerModeWarnsAndFallsBackToStereo)
{
    // Limits the layer to stereo before start-up, so that the requested mode 5 is refused. The
    // start must still succeed, with a warning.
    AudioManager::SetMaximumSpeakerModeForTests(FMOD::kSpeakerModeStereo);
    m_Manager.m_DefaultSpeakerMode = 5;
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    EXPECT_TRUE(LogContains("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo."));
    int32_t mode = 0;
    m_Manager.m_FMODSystem->getSpeakerMode(&mode);
    EXPECT_EQ(mode, FMOD::kSpeakerModeStereo);
}

TEST_F(AudioManagerTest, RestartOnChangedSettingsKeepsTheDefaultBufferLength)
{
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    // The length found at the first start is remembered here, because a setting of 0 means "use
    // the default" and later starts need to know what that was.
    EXPECT_EQ(m_Manager.m_DefaultDSPBufferLength, 1024);
    m_Manager.m_DSPBufferSize = 512;
    // A second awake with a changed buffer size restarts the system; the remembered default must
    // not follow it to 512.
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    uint32_t length = 0;
    m_Manager.m_FMODSystem->getDSPBufferSize(&length, nullptr);
    EXPECT_EQ(length, 512u);
    EXPECT_EQ(m_Manager.m_DefaultDSPBufferLength, 1024);
    // Back to 0: the length read the first time, not the 512 now in place.
    m_Manager.m_DSPBufferSize = 0;
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    m_Manager.m_FMODSystem->getDSPBufferSize(&length, nullptr);
    EXPECT_EQ(length, 1024u);
    // Only the virtualize-effects flag: no restart.
    FMOD::ChannelGroup* group = m_Manager.GetChannelGroup_FX_UseVolume();
    m_Manager.m_VirtualizeEffects = !m_Manager.m_VirtualizeEffects;
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    // A restart would build new groups, so the same pointer shows that the running system was
    // kept.
    EXPECT_EQ(m_Manager.GetChannelGroup_FX_UseVolume(), group);
    // Although nothing restarted, the flag must still reach the active settings.
    EXPECT_EQ(m_Manager.m_Active.virtualizeEffects, m_Manager.m_VirtualizeEffects);
}

// Ticks that pass under either kind of pause are added up: two blocks under SetPause and one under
// SetListenerPause make 3072. The first block, rendered without a pause, doesn't count.
TEST_F(AudioManagerTest, ScheduledStartTicksCountPausesForAbsoluteDelays)
{
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    m_Manager.m_FMODSystem->renderBlocks(1, nullptr);
    m_Manager.SetPause(true);
    m_Manager.m_FMODSystem->renderBlocks(2, nullptr);
    // The second pause begins before the first one ends, so there is no moment without a pause
    // between them. No block is rendered while both are set.
    m_Manager.SetListenerPause(true);
    m_Manager.SetPause(false);
    m_Manager.m_FMODSystem->renderBlocks(1, nullptr);
    m_Manager.SetListenerPause(false);
    EXPECT_EQ(m_Manager.GetAccumulatedPauseTicks(), 3u * 1024);
    EXPECT_TRUE(m_Manager.IsAudioPaused(false) == false);
    // A positive time is absolute: 1.5 * 48000 = 72000, plus the 3072 paused ticks, gives 75072.
    // The current tick of 4096 plays no part.
    EXPECT_EQ(m_Manager.ComputeScheduledStartTick(1.5, 4096, 48000), 72000u + 3 * 1024);
    // A negative time is a delay from the current tick: 4096 + 0.5 * 48000 = 28096. Paused ticks
    // are left out, since the current tick already lies after them.
    EXPECT_EQ(m_Manager.ComputeScheduledStartTick(-0.5, 4096, 48000), 4096u + 24000);
}

int s_AudioNotifications = 0;
// Announces another change from inside the notice, so without a limit the two functions would call
// each other forever.
void RecursiveConfigurationHandler(bool)
{
    ++s_AudioNotifications;
    AudioManager& manager = GetAudioManager();
    manager.m_ConfigurationChanged = true;
    manager.NotifyConfigurationChanged();
}

// The first notice runs the handler, whose own notice runs it a second time; the third is refused
// with a message. The handler has then run twice, and the depth falls back to 0 as the calls
// return.
TEST_F(AudioManagerTest, ThirdNestedConfigurationNoticeIsRefused)
{
    s_AudioNotifications = 0;
    GetEngineCallbackRegistry().audioConfigurationChanged.Register(&RecursiveConfigurationHandler);
    m_Manager.m_ConfigurationChanged = true;
    m_Manager.NotifyConfigurationChanged();
    // The registry is global, so the handler is taken out before the checks and can't be called by
    // later tests.
    GetEngineCallbackRegistry().audioConfigurationChanged.Unregister(&RecursiveConfigurationHandler);
    EXPECT_EQ(s_AudioNotifications, 2);
    EXPECT_TRUE(LogContains("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                            "have been aborted after two recursions."));
    EXPECT_EQ(m_Manager.m_NotificationDepth, 0);
}

TEST_F(AudioManagerTest, CallErrorsNameTheCallAndTheErrorText)
{
    // A success returns true and its text is not needed. For a failure, the text passed in is
    // joined directly to the error's own, which is why it ends in a space.
    EXPECT_TRUE(m_Manager.ValidateFMODResult(FMOD::kResultOK, "unused ... "));
    EXPECT_FALSE(m_Manager.ValidateFMODResult(FMOD::kErrFileNotFound, "FMOD failed to initialize ... "));
    EXPECT_TRUE(LogContains("FMOD failed to initialize ... File not found."));
    EXPECT_EQ(m_Manager.m_LastErrorCode, FMOD::kErrFileNotFound);
    EXPECT_EQ(m_Manager.m_LastErrorText, "File not found.");
}

TEST(AudioMath, ApproxOneMinusPowStaysWithinItsErrorBound)
{
    // An exponent divisor of 0 or less can't go through 1 / b, so the result is fixed at 1.
    EXPECT_EQ(ApproxOneMinusPow(0.5f, 0.0f), 1.0f);
    EXPECT_EQ(ApproxOneMinusPow(0.5f, -2.0f), 1.0f);
    // The loop stops short of 1, covering 0 to about 0.95.
    for (float a = 0.0f; a < 0.99f; a += 0.05f)
        for (float b : {0.25f, 0.5f, 1.0f, 2.0f, 8.0f})
        {
            // The exact value is 1 - (1 - a)^(1 / b). For a = 0.5 and b = 0.5 that is 1 - 0.25 =
            // 0.75, and the approximation may differ from it by 0.006.
            const double exact = 1.0 - std::pow(1.0 - double(a), 1.0 / b);
            EXPECT_NEAR(ApproxOneMinusPow(a, b), exact, 6e-3) << a << " " << b;
        }
}
} // namespace

namespace
{
TEST_F(AudioManagerTest, RefusedSampleRateIsRetriedWithTheDriverRate)
{
    // The layer refuses rates below 8000 with 37; start-up retries with the rate it read.
    m_Manager.m_SampleRate = 4000;
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    ASSERT_TRUE(m_Manager.IsStarted());
    int rate = 0;
    m_Manager.m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The rate in use is the driver's, not the 4000 asked for, and the refused first attempt
    // leaves no failure in the log.
    EXPECT_EQ(rate, 48000);
    EXPECT_FALSE(LogContains("FMOD failed"));
}

// The stored form with "Doppler Factor" and the two flags missing.
struct PartialAudioSettings
{
    float volume = 0.5f;
    float rolloff = 2.0f;
    int32_t speakerMode = 1;
    int32_t sampleRate = 44100;
    int32_t bufferSize = 256;
    int32_t virtualVoices = 64;
    int32_t realVoices = 8;
    core::string spatializer = "S";
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The names are what the converting read matches on, so they must be spelled exactly as
        // the manager spells them, including those with spaces.
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(rolloff, "Rolloff Scale");
        transfer.Transfer(speakerMode, "Default Speaker Mode");
        transfer.Transfer(sampleRate, "m_SampleRate");
        transfer.Transfer(bufferSize, "m_DSPBufferSize");
        transfer.Transfer(virtualVoices, "m_VirtualVoiceCount");
        transfer.Transfer(realVoices, "m_RealVoiceCount");
        transfer.Transfer(spatializer, "m_SpatializerPlugin");
    }
};

TEST_F(AudioManagerTest, ConvertingReadTakesFieldsByNameAndLeavesMissingOnes)
{
    PartialAudioSettings stored;
    TypeTree tree(kMemTypeTree);
    // The type tree and the bytes are both produced by the same Transfer method, so the tree
    // describes the layout of the data exactly.
    TypeTreeBuildTransfer build(tree, 0);
    build.TransferRoot(stored, "AudioManager");
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    write.TransferRoot(stored, "AudioManager");
    // Writing must be completed before the bytes are read or their size is used.
    write.GetWriter().CompleteWriting();

    // These three have no stored counterpart. They get values of their own, with both flags
    // opposite to their defaults, so a read that reset missing fields would be noticed.
    m_Manager.m_DopplerFactor = 7.0f;
    m_Manager.m_DisableAudio = true;
    m_Manager.m_VirtualizeEffects = false;
    MemoryCacheReader source(bytes);
    ConvertingReadTransfer read;
    // The reader needs both the stored layout and the data source before the transfer starts.
    read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    read.GetReader().InitRead(source, 0, bytes.size());
    m_Manager.TransferSafeRead(read);
    EXPECT_EQ(m_Manager.m_Volume, 0.5f);
    EXPECT_EQ(m_Manager.m_RolloffScale, 2.0f);
    EXPECT_EQ(m_Manager.m_DefaultSpeakerMode, 1);
    EXPECT_EQ(m_Manager.m_SampleRate, 44100);
    EXPECT_EQ(m_Manager.m_RealVoiceCount, 8);
    EXPECT_EQ(m_Manager.m_SpatializerPlugin, "S");
    // The missing fields keep what the manager held before the read.
    EXPECT_EQ(m_Manager.m_DopplerFactor, 7.0f);
    EXPECT_TRUE(m_Manager.m_DisableAudio);
    EXPECT_FALSE(m_Manager.m_VirtualizeEffects);
}
} // namespace
