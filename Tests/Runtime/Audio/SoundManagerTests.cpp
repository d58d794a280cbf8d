/*
 * Tests how SoundManager loads, shares and releases sounds and how its channels behave before and
 * after they are bound to an FMOD channel. The fixture writes a tone into a resource file at an
 * offset, and the tests open it through Load, blocking or in the background. Holding the
 * background opens freezes a load in its unfinished state; FinishLoads lifts the hold, waits and
 * runs the update in which the manager takes over the results. What the layer was asked to do is
 * read from its call record, which is emptied by each reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundClipInterface.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"
#include "Tools/ContentBuilder/Builder/ToneWav.h"

namespace
{
// A minimal clip with fixed answers, which describe the tone that the fixture writes: 4800 samples
// at 48000 Hz are 0.1 s. The resource and the handle are public so that tests can change them
// directly.
class TestClip : public SoundClipInterface
{
public:
    const StreamedResource& GetSoundResource() const override { return m_Resource; }
    int32_t GetSoundInstanceID() const override { return 4242; }
    int32_t GetSoundCompressionFormat() const override { return 0; }
    int32_t GetSoundFrequency() const override { return 48000; }
    float GetSoundLength() const override { return 0.1f; }
    bool GetPreloadAudioData() const override { return true; }
    void ReleaseSoundHandleIfSame(const SoundHandle& handle) override
    {
        // Compares the data behind the handles, so a clip that has moved on to another instance
        // keeps its handle.
        if (m_Handle.SharesDataWith(handle))
            m_Handle.Release();
    }
    void RestoreFromAssetFile() override {}
    void UnloadAudioData() override {}

    StreamedResource m_Resource;
    SoundHandle m_Handle;
};

// Sounds from a resource file holding some bytes, then the tone.
class SoundManagerTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        m_Path = testing::TempDir() + "sound_manager_test.resource";
        // 4800 samples at 48000 per second make a tone of 0.1 s, short enough to play to its end
        // within a few rendered blocks.
        const std::vector<uint8_t> tone = MakeToneWav(48000, 1000.0f, 0.5f, 4800);
        std::ofstream file(m_Path, std::ios::binary);
        // The lead is not valid sound data, so a load that ignored the offset of 100 would not
        // find the tone.
        const std::string lead(100, 'x');
        file.write(lead.data(), std::streamsize(lead.size()));
        file.write(reinterpret_cast<const char*>(tone.data()), std::streamsize(tone.size()));
        // Closing flushes the data, which has to be on disk before the first load.
        file.close();
        m_Clip.m_Resource.m_Source = m_Path.c_str();
        m_Clip.m_Resource.m_Offset = 100;
        m_Clip.m_Resource.m_Size = tone.size();
        ASSERT_TRUE(Start());
        m_Sounds = m_Manager.GetSoundManager();
        ASSERT_NE(m_Sounds, nullptr);
    }

    void TearDown() override
    {
        // The clip's handle is let go while the sound manager behind it still exists.
        m_Clip.m_Handle.Release();
        // A test that stopped early may have left the hold on, so it is lifted before the system
        // is shut down.
        m_Manager.m_FMODSystem->HoldBackgroundOpens(false);
        AudioManagerTest::TearDown();
        // Removed last, when no sound can have the file open any more.
        std::remove(m_Path.c_str());
    }

    SoundHandle Load(uint32_t mode, uint32_t flags = 0)
    {
        // The handle is only returned and not stored in the clip. A test that wants the clip to
        // own the sound assigns it to m_Clip.m_Handle.
        return m_Sounds->GetHandle(m_Clip.m_Resource, -1, mode, flags, &m_Clip, false);
    }

    // Lets the background opens finish, then runs the manager's frame update.
    void FinishLoads()
    {
        // The hold must be lifted before the wait, or the wait would have nothing to end it. The
        // update comes last, because load states move on there.
        m_Manager.m_FMODSystem->HoldBackgroundOpens(false);
        m_Manager.m_FMODSystem->WaitForBackgroundOpens();
        m_Sounds->Update();
    }

    std::vector<std::string> TakeChannelCalls()
    {
        std::vector<std::string> calls;
        // Taking the record empties it but leaves recording on, so two calls in a row report
        // separate stretches of time.
        for (const std::string& call : m_Manager.m_FMODSystem->TakeCallRecord())
            if (call.rfind("Channel::", 0) == 0 || call.rfind("System::playSound", 0) == 0)
                calls.push_back(call.substr(0, call.find('(')));
        return calls;
    }

    std::string m_Path;
    TestClip m_Clip;
    SoundManager* m_Sounds = nullptr;
};

TEST_F(SoundManagerTest, LoadStatesOfBlockingBackgroundAndFailingOpens)
{
    SoundHandle blocking = Load(FMOD::kModeCreateSample);
    // A blocking open is finished when GetHandle returns, with no update needed.
    EXPECT_EQ(blocking.GetLoadState(), SoundHandle::kLoadStateLoaded);
    EXPECT_EQ(blocking->GetFrequency(), 48000.0f);

    m_Manager.m_FMODSystem->HoldBackgroundOpens(true);
    SoundHandle background = Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    EXPECT_EQ(background.GetLoadState(), SoundHandle::kLoadStateLoadingContainer);
    // The frequency reads 0 until the sound is open, although the clip could name its own.
    EXPECT_EQ(background->GetFrequency(), 0.0f);
    // An update during the hold must not change the state.
    m_Sounds->Update();
    EXPECT_EQ(background.GetLoadState(), SoundHandle::kLoadStateLoadingContainer);
    FinishLoads();
    EXPECT_EQ(background.GetLoadState(), SoundHandle::kLoadStateLoaded);
    // Both handles are still alive and each has a loaded sound of its own, though they came from
    // the same resource.
    EXPECT_EQ(m_Sounds->CountLoaded(), 2u);

    // With a missing file the two modes fail differently. The background load first returns a
    // handle and loses it in an update, while the blocking one returns an invalid handle at once
    // and logs the error.
    m_Clip.m_Resource.m_Source = "/no/such/file.resource";
    SoundHandle failing = Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    FinishLoads();
    EXPECT_EQ(failing.GetLoadState(), SoundHandle::kLoadStateNone); // failed, queued and released
    EXPECT_FALSE(failing.CreateChannel(false).IsValid());

    SoundHandle refused = Load(FMOD::kModeCreateSample);
    EXPECT_FALSE(refused.IsValid());
    EXPECT_TRUE(LogContains("Error: Cannot create FMOD::Sound instance for resource /no/such/file.resource, (File not found.)"));
}

TEST_F(SoundManagerTest, LastHandleDroppedWhileLoadingIsReleasedOnceLoaded)
{
    m_Manager.m_FMODSystem->HoldBackgroundOpens(true);
    // The returned handle is a temporary and dies at the end of this statement, while the open is
    // still held.
    Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    EXPECT_EQ(m_Sounds->CountLoading(), 1u);
    EXPECT_EQ(m_Sounds->CountDisposed(), 0u); // never queued while the layer opens it
    FinishLoads();
    // Two updates have run by the check below, the one in FinishLoads and this one. The sum of
    // zero says that the sound is gone by then, not which update released it.
    m_Sounds->Update();
    EXPECT_EQ(m_Sounds->CountLoading() + m_Sounds->CountLoaded() + m_Sounds->CountDisposed(), 0u);
}

TEST_F(SoundManagerTest, PendingChannelStoppedBeforeTheLoadNeverStarts)
{
    m_Manager.m_FMODSystem->HoldBackgroundOpens(true);
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    // A channel can be made while the sound is still loading. It is valid, but reports that it is
    // not playing.
    SoundChannel channel = m_Clip.m_Handle.CreateChannel(false);
    ASSERT_TRUE(channel.IsValid());
    bool playing = true;
    channel->isPlaying(&playing);
    EXPECT_FALSE(playing);
    channel->Stop();
    // Recording starts just before the load completes, so a late start of the stopped channel
    // would show up.
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    FinishLoads();
    // Nobody wants the sound any more: queued and released in the same update.
    EXPECT_EQ(m_Sounds->CountLoaded() + m_Sounds->CountDisposed(), 0u);
    EXPECT_FALSE(m_Clip.m_Handle.IsValid());
    EXPECT_FALSE(channel.IsValid());
    // An empty record passes too; only a started sound is an error.
    for (const std::string& call : TakeChannelCalls())
        EXPECT_NE(call, "System::playSound");
}

TEST_F(SoundManagerTest, InstancePerChannelMovesTheCallersHandle)
{
    // With this flag an instance serves one channel. The first channel takes the present instance,
    // and the second makes the manager open another and move the caller's handle to it.
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample, SoundHandle::kSoundFlagInstancePerChannel);
    SoundHandle::Instance* first = m_Clip.m_Handle.GetInstance();
    SoundChannel one = m_Clip.m_Handle.CreateChannel(false);
    ASSERT_TRUE(one.IsValid());
    EXPECT_EQ(m_Clip.m_Handle.GetInstance(), first);
    SoundChannel two = m_Clip.m_Handle.CreateChannel(false);
    ASSERT_TRUE(two.IsValid());
    EXPECT_NE(m_Clip.m_Handle.GetInstance(), first);
    EXPECT_EQ(one->GetSound().GetInstance(), first); // the first instance lives on through its channel
    EXPECT_EQ(m_Sounds->CountLoaded(), 2u);
    // Channel one was the last user of the first instance, so the next update releases it. The
    // second instance stays, held by the clip and by channel two.
    one->Stop();
    m_Sounds->Update();
    EXPECT_EQ(m_Sounds->CountLoaded(), 1u);
}

TEST_F(SoundManagerTest, UnloadClipWaitsForAnOpenHeldByTheLoader)
{
    m_Manager.m_FMODSystem->HoldBackgroundOpens(true);
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    FMOD::System* system = m_Manager.m_FMODSystem;
    // UnloadClip blocks this thread until the open is done, so another thread has to lift the hold
    // in the meantime. The short sleep lets the unload begin to wait first.
    std::thread release([system] {
        Thread::Sleep(0.05);
        system->HoldBackgroundOpens(false);
    });
    m_Sounds->UnloadClip(&m_Clip);
    // Joined before any check, since destroying a joinable std::thread would end the process.
    release.join();
    EXPECT_FALSE(m_Clip.m_Handle.IsValid());
    EXPECT_EQ(m_Sounds->CountLoading() + m_Sounds->CountLoaded() + m_Sounds->CountDisposed(), 0u);
}

TEST_F(SoundManagerTest, BufferedParametersReachTheLayerInTheApplyOrder)
{
    m_Manager.m_FMODSystem->HoldBackgroundOpens(true);
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample | FMOD::kModeNonBlocking);
    SoundChannel channel = m_Clip.m_Handle.CreateChannel(false);
    const FMOD::Vector position{1.0f, 0.0f, 0.0f};
    // The parameters are set in a mixed order on a channel that has no FMOD channel yet, so they
    // are kept in its buffer. The order of the calls must not matter for the order in which they
    // are applied.
    channel->set3DSpread(90.0f);
    channel->set3DAttributes(&position, nullptr);
    channel->setDelay(FMOD::kDelayDSPClockStart, 0, 4096);
    channel->SetPositionPCM(100);
    channel->setMute(false);
    channel->set3DMinMaxDistance(-1.0f, 5.0f);
    // Volume and pitch are written straight to the members, without a call to the layer, and still
    // have to arrive when the channel is bound.
    channel->m_Volume = 0.5f;
    channel->m_Pitch = 2.0f;
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    FinishLoads();
    // The fixed order of binding: user data and callback first, then the buffered parameters, then
    // volume and pitch, which reaches the layer as a frequency. The pause state comes last, after
    // all other settings are in place.
    const std::vector<std::string> expected = {"System::playSound", "Channel::setUserData", "Channel::setCallback",
        "Channel::getFrequency", "Channel::setMute", "Channel::setPosition", "Channel::setDelay",
        "Channel::set3DAttributes", "Channel::set3DMinMaxDistance", "Channel::set3DSpread", "Channel::setVolume",
        "Channel::setFrequency", "Channel::setPaused"};
    EXPECT_EQ(TakeChannelCalls(), expected);

    // The buffer sent (-1, 5) as it was given; a bound channel clamps the direct call.
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    // Directly on a bound channel the distance -1 becomes 0 and the spread 400 becomes 360 on the
    // way to the layer.
    channel->set3DMinMaxDistance(-1.0f, 5.0f);
    channel->set3DSpread(400.0f);
    const std::vector<std::string> record = m_Manager.m_FMODSystem->TakeCallRecord();
    bool sentClampedDistance = false;
    bool sentClampedSpread = false;
    for (const std::string& call : record)
    {
        // Looks for the clamped values at the end of the recorded call, so the object that the
        // call names does not matter.
        sentClampedDistance |= call.find("set3DMinMaxDistance") != std::string::npos && call.find(", 0, 5)") != std::string::npos;
        sentClampedSpread |= call.find("set3DSpread") != std::string::npos && call.find(", 360)") != std::string::npos;
    }
    EXPECT_TRUE(sentClampedDistance);
    EXPECT_TRUE(sentClampedSpread);
    // The buffer keeps the numbers as the caller gave them; only the call to the layer is clamped.
    EXPECT_EQ(channel->GetParameterBuffer().minDist, -1.0f);
    EXPECT_EQ(channel->GetParameterBuffer().spread, 400.0f);
    // This error stems from the buffered call, which passed on -1 and was turned down by the
    // layer.
    EXPECT_TRUE(LogContains("Error executing channel->set3DMinMaxDistance(minDist, maxDist) (An invalid parameter was passed "
                            "to this function.)"));
    // Both start with values other than the expected ones, so the check fails if getDelay leaves
    // them alone.
    uint32_t high = 1;
    uint32_t low = 0;
    channel->getDelay(FMOD::kDelayDSPClockStart, &high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 4096u);
}

// The frame update asks only a channel whose seek is still waiting, and retries it until it lands.
TEST_F(SoundManagerTest, TheFrameUpdateRetriesAWaitingSeekAndLeavesOtherChannelsAlone)
{
    // A blocking load, so both channels are bound to FMOD channels as soon as they are made.
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample);
    SoundChannel waiting = m_Clip.m_Handle.CreateChannel(false);
    SoundChannel settled = m_Clip.m_Handle.CreateChannel(false);
    ASSERT_NE(waiting->GetFMODChannel(), nullptr);
    ASSERT_NE(settled->GetFMODChannel(), nullptr);
    FMOD::Sound* sound = waiting->GetFMODChannel()->m_Sound;
    ASSERT_NE(sound, nullptr);
    const auto setOpenState = [&](int32_t state) {
        const auto lock = m_Manager.m_FMODSystem->LockForCalls(); // the mixer's thread reads it
        sound->m_OpenState = state;
    };
    setOpenState(FMOD::kOpenStateLoading); // as a stream still opening answers a seek
    waiting->SetPositionPCM(100);
    // Only the channel that was asked to seek is marked, although both come from the same handle.
    EXPECT_TRUE(waiting->HasPendingSeek());
    EXPECT_FALSE(settled->HasPendingSeek());
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    m_Sounds->Update();
    EXPECT_EQ(TakeChannelCalls(), std::vector<std::string>{"Channel::setPosition"}) << "only the waiting channel is asked";
    EXPECT_TRUE(waiting->HasPendingSeek()) << "still not ready";

    // Now the layer accepts the seek, so the next update sends it once more and clears the mark.
    setOpenState(FMOD::kOpenStateReady);
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    m_Sounds->Update();
    EXPECT_EQ(TakeChannelCalls(), std::vector<std::string>{"Channel::setPosition"});
    EXPECT_FALSE(waiting->HasPendingSeek());
    // Recording is still on, so the empty list below means that no channel call was made at all.
    m_Sounds->Update();
    EXPECT_EQ(TakeChannelCalls(), std::vector<std::string>{}) << "nothing waits any more";
    m_Manager.m_FMODSystem->SetCallRecordEnabled(false);
    uint32_t position = 0;
    waiting->GetFMODChannel()->getPosition(&position, FMOD::kTimeUnitPCM);
    EXPECT_EQ(position, 100u);
    waiting->Stop();
    settled->Stop();
}

// A unit on a channel whose seek callback runs what the test gives it.
FMOD::Result RunSeekReaction(FMOD::DSPState* state, uint32_t)
{
    // The unit's user data points to the test's std::function. It is not copied, so the function
    // has to outlive the unit.
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    std::function<void()>& reaction = *static_cast<std::function<void()>*>(userData);
    // Calling an empty std::function would throw, so it is skipped.
    if (reaction)
        reaction();
    return FMOD::kResultOK;
}

// That unit on the channel, running the reaction; null when the layer refused it.
FMOD::DSP* AddSeekReaction(FMOD::System& system, FMOD::Channel& channel, std::function<void()>& reaction)
{
    FMOD::DSPDescription description;
    std::strcpy(description.name, "SeekReaction");
    description.setPosition = RunSeekReaction;
    description.userData = &reaction;
    FMOD::DSP* unit = nullptr;
    if (system.createDSP(&description, &unit) != FMOD::kResultOK)
        return nullptr;
    if (channel.addDSP(unit, nullptr) == FMOD::kResultOK)
        return unit;
    // A unit that could not be attached is released here. One that is returned belongs to the
    // caller, who releases it after use.
    unit->release();
    return nullptr;
}

// The frame update asks the waiting channels in the order they were made, while channels end and
// join during its walk (from a unit's callback when a seek lands) and once it has closed the gaps
// the ended ones left.
TEST_F(SoundManagerTest, TheFrameUpdateKeepsTheChannelOrderWhileChannelsEndAndJoinDuringIt)
{
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample);
    // The last argument true asks for a separate sound of the same resource. The test needs two
    // sounds whose open states can be set independently, and the check below makes sure that it
    // has them.
    SoundHandle other = m_Sounds->GetHandle(m_Clip.m_Resource, -1, FMOD::kModeCreateSample, 0, &m_Clip, true);
    ASSERT_TRUE(other.IsValid());
    ASSERT_NE(other->m_Sound, m_Clip.m_Handle->m_Sound);
    const auto setOpenState = [&](FMOD::Sound* sound, int32_t state) {
        // The mixer's thread reads the state too, so it is changed under the lock.
        const auto lock = m_Manager.m_FMODSystem->LockForCalls();
        sound->m_OpenState = state;
    };
    std::vector<SoundChannel> channels;
    std::vector<int> slots; // the layer's channel index of each
    const auto start = [&](SoundHandle& sound) {
        channels.push_back(sound.CreateChannel(false));
        ASSERT_NE(channels.back()->GetFMODChannel(), nullptr);
        // Copied at once, because a channel that has ended can no longer be asked for its index.
        slots.push_back(channels.back()->GetFMODChannel()->m_Index);
    };
    // Refused while the channel's sound opens: the seek waits for the update.
    const auto seekWhileOpening = [&](SoundChannel& channel, uint32_t position) {
        FMOD::Sound* sound = channel->GetSound()->m_Sound;
        // Marks the whole sound as opening, and with it each channel that plays it, until the
        // state is set to ready again.
        setOpenState(sound, FMOD::kOpenStateLoading);
        channel->SetPositionPCM(position);
        ASSERT_TRUE(channel->HasPendingSeek());
    };
    const auto seeksAsked = [&] {
        std::vector<int> asked;
        for (const std::string& call : m_Manager.m_FMODSystem->TakeCallRecord())
            if (call.rfind("Channel::setPosition(", 0) == 0)
                asked.push_back(std::stoi(call.substr(std::strlen("Channel::setPosition("))));
        return asked;
    };
    for (int i = 0; i < 6; ++i)
        start(m_Clip.m_Handle);
    for (SoundChannel& channel : channels)
        seekWhileOpening(channel, 100);

    // When channel 1's seek lands, its unit ends channels 0 (already asked), 2 (the next) and 4,
    // and starts channel 6 on the other sound, still opening.
    bool reacted = false;
    std::function<void()> reaction = [&] {
        // std::exchange sets the flag and returns its old value, so the body runs once. A repeat
        // would try to stop channels that are gone and would add another one.
        if (std::exchange(reacted, true))
            return;
        for (int i : {0, 2, 4})
            channels[size_t(i)]->Stop();
        // Appends channel 6 while the manager is in the middle of its walk over the channels. Its
        // sound is then marked as opening, so its seek is refused.
        start(other);
        seekWhileOpening(channels.back(), 100);
    };
    FMOD::DSP* unit = AddSeekReaction(*m_Manager.m_FMODSystem, *channels[1]->GetFMODChannel(), reaction);
    ASSERT_NE(unit, nullptr);

    // Only the first sound becomes ready, so the seeks of channels 0 to 5 can land while that of
    // channel 6 cannot.
    setOpenState(m_Clip.m_Handle->m_Sound, FMOD::kOpenStateReady);
    m_Manager.m_FMODSystem->SetCallRecordEnabled(true);
    m_Sounds->Update();
    // Channel 6's own refused seek comes from the reaction, then the walk reaches it at the end.
    EXPECT_EQ(seeksAsked(), (std::vector<int>{slots[0], slots[1], slots[6], slots[3], slots[5], slots[6]}));
    for (int i : {0, 2, 4})
        EXPECT_FALSE(channels[size_t(i)].IsValid());
    // Seven were made and 0, 2 and 4 ended, which leaves 1, 3, 5 and 6.
    EXPECT_EQ(m_Sounds->CountChannels(), 4u);

    // The gaps closed, the survivors keep their order, ahead of channel 6 and a channel made now.
    for (int i : {1, 3, 5})
        seekWhileOpening(channels[size_t(i)], 200);
    // Ready for a moment, so that channel 7 is bound when it starts. Its own seek then marks the
    // sound as opening again.
    setOpenState(other->m_Sound, FMOD::kOpenStateReady);
    start(other);
    seekWhileOpening(channels.back(), 100);
    seeksAsked(); // drops the refused seeks just made
    m_Sounds->Update();
    // Both sounds are marked as opening during this update, so all five seeks are refused and no
    // reaction changes the list. The order shown is purely that of the channel list.
    EXPECT_EQ(seeksAsked(), (std::vector<int>{slots[1], slots[3], slots[5], slots[6], slots[7]}));
    EXPECT_EQ(m_Sounds->CountChannels(), 5u);

    m_Manager.m_FMODSystem->SetCallRecordEnabled(false);
    setOpenState(m_Clip.m_Handle->m_Sound, FMOD::kOpenStateReady);
    setOpenState(other->m_Sound, FMOD::kOpenStateReady);
    for (SoundChannel& channel : channels)
        if (SoundChannelInstance* instance = channel.GetInstance())
            instance->Stop();
    // The unit is released only after its channel has stopped, and while the reaction it points to
    // still exists.
    EXPECT_EQ(unit->release(), FMOD::kResultOK);
    EXPECT_EQ(m_Sounds->CountChannels(), 0u);
}

// A unit's callback may stop the very channel whose seek it hears: the update leaves that channel
// alone from then on (it is gone) and goes on to the next.
TEST_F(SoundManagerTest, AChannelStoppedByItsOwnSeekIsNotTouchedAfterIt)
{
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample);
    SoundChannel first = m_Clip.m_Handle.CreateChannel(false);
    SoundChannel second = m_Clip.m_Handle.CreateChannel(false);
    ASSERT_NE(first->GetFMODChannel(), nullptr);
    ASSERT_NE(second->GetFMODChannel(), nullptr);
    FMOD::Sound* sound = first->GetFMODChannel()->m_Sound;
    const auto setOpenState = [&](int32_t state) {
        const auto lock = m_Manager.m_FMODSystem->LockForCalls();
        sound->m_OpenState = state;
    };
    // Both channels play this one sound, so a single state holds back both seeks.
    setOpenState(FMOD::kOpenStateLoading);
    first->SetPositionPCM(100);
    second->SetPositionPCM(200);
    // Captures the handle by reference and ends the channel from within its own setPosition call,
    // while the update is still working on it.
    std::function<void()> reaction = [&] { first->Stop(); };
    FMOD::DSP* unit = AddSeekReaction(*m_Manager.m_FMODSystem, *first->GetFMODChannel(), reaction);
    ASSERT_NE(unit, nullptr);

    setOpenState(FMOD::kOpenStateReady);
    m_Sounds->Update();
    EXPECT_FALSE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    // The second seek was sent in the same update, so the walk went on after the first channel
    // vanished.
    EXPECT_FALSE(second->HasPendingSeek());
    uint32_t position = 0;
    second->GetFMODChannel()->getPosition(&position, FMOD::kTimeUnitPCM);
    EXPECT_EQ(position, 200u);
    EXPECT_EQ(m_Sounds->CountChannels(), 1u);
    // One more update must get along with the list after the ended channel has left it.
    m_Sounds->Update();
    second->Stop();
    // The unit outlives the channel it was attached to and is still the test's to release.
    EXPECT_EQ(unit->release(), FMOD::kResultOK);
    EXPECT_EQ(m_Sounds->CountChannels(), 0u);
}

TEST_F(SoundManagerTest, OneShotVolumeAndTheEndOfPlayback)
{
    m_Clip.m_Handle = Load(FMOD::kModeCreateSample);
    // The channel starts paused, which leaves time to check the volume before any sound is used
    // up. It is let go further down through m_Paused and UpdatePauseState.
    SoundChannel channel = m_Clip.m_Handle.CreateChannel(true);
    ASSERT_TRUE(channel.IsValid());
    FMOD::Channel* fmodChannel = channel->GetFMODChannel();
    ASSERT_NE(fmodChannel, nullptr);
    channel->m_Volume = 0.8f;
    channel->m_OneShotVolumeScale = 0.5f;
    channel->m_IsOneShot = true;
    // Setting the members alone sends nothing; this call works out the product and passes it on.
    // For a one-shot that is 0.8 × 0.5 = 0.4.
    channel->UpdateVolume();
    float volume = 0.0f;
    fmodChannel->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.4f);
    // Without the one-shot mark the scale of 0.5 is left out and the plain 0.8 arrives.
    channel->m_IsOneShot = false;
    channel->UpdateVolume();
    fmodChannel->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.8f);

    channel->m_Paused = false;
    channel->UpdatePauseState();
    // Both handles refer to the same channel instance, so the end of playback has to invalidate
    // the copy as well.
    SoundChannel copy = channel;
    Render(8); // 0.1 s of sound ends within the first blocks
    // The end of the sound reaches the channel by way of the layer's update, after the blocks have
    // been mixed.
    m_Manager.m_FMODSystem->update();
    EXPECT_FALSE(channel.IsValid());
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(m_Sounds->CountChannels(), 0u);
    EXPECT_TRUE(m_Clip.m_Handle.IsValid()); // a sample stays with its clip
}

TEST(SoundUserData, TagsAreTheCRCOfTheSignatureTexts)
{
    // The tag is computed from the text, so any edit of the text changes the tag. The lengths
    // catch an added or lost character.
    EXPECT_EQ(std::strlen(SoundHandle::Instance::kUserDataString), 88u);
    EXPECT_EQ(std::strlen(SoundChannelInstance::kUserDataString), 87u);
    // The tag is what tells the owner types apart in a user data record, so two types must not
    // share one.
    EXPECT_NE(SoundUserDataGeneric::GetTag<SoundHandle::Instance>(), SoundUserDataGeneric::GetTag<SoundChannelInstance>());
    EXPECT_EQ(SoundUserDataGeneric::ComputeTag("123456789"), 0xCBF43926u); // the standard check value
    // Any address will do as the owner, since it is only compared and never used as a channel.
    int owner = 0;
    SoundUserDataGeneric record{SoundUserDataGeneric::GetTag<SoundChannelInstance>(), &owner, nullptr};
    EXPECT_EQ(SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(&record), static_cast<void*>(&owner));
    // Asking for the wrong type yields null and not a pointer of the wrong type.
    EXPECT_EQ(SoundUserDataGeneric::OwnerOf<SoundHandle::Instance>(&record), nullptr);
}
} // namespace

namespace
{
#ifdef NDEBUG
// A release build refuses a call from another thread and says so once per operation.
TEST_F(SoundManagerTest, CallsOffTheMainThreadAreRefusedAndLoggedOnce)
{
    SoundHandle handle = Load(FMOD::kModeCreateSample);
    ASSERT_EQ(handle.GetLoadState(), SoundHandle::kLoadStateLoaded);
    // Both start as loaded, so the result none can only come from the calls on the other thread.
    SoundHandle::LoadState states[2] = {SoundHandle::kLoadStateLoaded, SoundHandle::kLoadStateLoaded};
    std::thread other([&] {
        states[0] = handle.GetLoadState();
        states[1] = handle.GetLoadState();
    });
    // The join also makes the thread's writes to the array visible here.
    other.join();
    EXPECT_EQ(states[0], SoundHandle::kLoadStateNone);
    EXPECT_EQ(states[1], SoundHandle::kLoadStateNone);
    // Two refused calls may leave one message at most. None is accepted too, because the message
    // may have been used up earlier in the same process.
    EXPECT_LE(LogCount("Function SoundHandle::LoadState SoundHandleAPI::GetLoadState() const may only be called from main "
                       "thread!"),
        1);
    // The refusal changes nothing in the handle: the main thread still sees the sound as loaded.
    EXPECT_EQ(handle.GetLoadState(), SoundHandle::kLoadStateLoaded);
}
#endif
} // namespace
