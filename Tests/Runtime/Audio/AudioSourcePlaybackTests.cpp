/*
 * Follows sources from Play to the end of their voices, using a started manager, generated tone
 * clips and blocks rendered by hand. Play leaves the main channel paused in the manager's
 * schedule, and the manager's update starts it; one-shots start without waiting. Rendering moves
 * the mixer and the DSP clock, while voice ends are delivered to sources in a later manager
 * update, so the order of Play, Update and Render in each test matters. Later tests cover the
 * per-frame 3D pass, group routing, refused plays and a spatializer plug-in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/NativePluginList.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
class AudioSourcePlaybackTest : public AudioSceneTest
{
protected:
    void SetUp() override
    {
        AudioSceneTest::SetUp();
        // Audio runs before any source exists. A fatal failure here makes gtest skip the test
        // body.
        ASSERT_TRUE(Start());
    }
    AudioSource& MakeSource(const char* name, AudioClip* clip)
    {
        GameObject& gameObject = MakeObject(name);
        // The component is added dormant, so play-on-awake can be switched off and the clip set
        // before activation wakes the source. Activating first would start playback on its own. A
        // null clip is allowed, for sources that have none.
        AudioSource& source = static_cast<AudioSource&>(AddDormant(gameObject, AudioSource::kClassID));
        source.SetPlayOnAwake(false);
        source.SetAudioClip(clip);
        gameObject.SetActive(true);
        return source;
    }
    AudioListener& MakeListener(const Vector3f& position)
    {
        GameObject& gameObject = MakeObject("ears");
        // Placed before the listener component exists, so the listener starts out at this point
        // and has not moved there.
        gameObject.GetTransform()->SetPosition(position);
        return *static_cast<AudioListener*>(AddComponentByClassID(gameObject, AudioListener::kClassID));
    }
    static uint32_t Position(const SoundChannel& channel)
    {
        uint32_t position = 0;
        // Counted in the clip's samples, not in output frames: 0.25 seconds of a 44100 Hz clip is
        // 11025. The channel must still have its FMOD voice.
        channel->GetFMODChannel()->getPosition(&position, FMOD::kTimeUnitPCM);
        return position;
    }
    static uint64_t StartDelay(const SoundChannel& channel)
    {
        uint32_t high = 0;
        uint32_t low = 0;
        channel->getDelay(FMOD::kDelayDSPClockStart, &high, &low);
        // FMOD gives the 64-bit clock as two halves. The high one is widened before the shift,
        // because shifting a 32-bit value by 32 is undefined.
        return (uint64_t(high) << 32) | low;
    }
    static void SetSingleKey(AnimationCurve& curve, float value)
    {
        // One key gives the same value at any distance, so a test can fix a curve-driven setting
        // without placing the source.
        const Keyframe key(0.0f, value);
        curve.Assign(&key, &key + 1);
    }
    int OutputRate() const
    {
        int rate = 0;
        // Only the rate is wanted; the other outputs are passed as null.
        m_Manager.m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
        return rate;
    }
};

TEST_F(AudioSourcePlaybackTest, APlayWaitsPausedForTheManagersUpdateWhileItAlreadyCountsAsPlaying)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    source.Play(0.0);
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.GetMainChannel()->m_Paused);
    // The source waits in the manager's schedule and is not yet live, though IsPlaying already
    // says true so that callers need not wait a frame.
    EXPECT_TRUE(source.m_ScheduledNode.IsInList());
    EXPECT_FALSE(m_Manager.IsSourceLive(source));
    // Two blocks rendered before the update stay silent, as the channel is still paused.
    EXPECT_LT(Peak(2), 1e-6f);

    // Takes the source off the schedule, makes it live and unpauses the channel.
    m_Manager.Update();
    EXPECT_FALSE(source.m_ScheduledNode.IsInList());
    EXPECT_TRUE(m_Manager.IsSourceLive(source));
    EXPECT_FALSE(source.HasScheduledStart()); // delay 0 starts at once
    EXPECT_FALSE(source.GetMainChannel()->m_Paused);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(Peak(2), 0.4f);
    EXPECT_TRUE(GetAudioTestLog().empty());
}

TEST_F(AudioSourcePlaybackTest, PlayResumesAPausedChannelAndRestartsAPlayingOneFromTheStartPosition)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    // Set before Play, it is the position the play starts from, and it is kept for later plays as
    // well.
    source.SetSecPosition(0.25f);
    source.Play(0.0);
    m_Manager.Update();
    EXPECT_EQ(Position(source.GetMainChannel()), 11025u);
    Render(4);
    const uint32_t beforePause = Position(source.GetMainChannel());
    EXPECT_GT(beforePause, 11025u);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    Render(2);
    // Rendering goes on, but a paused channel does not advance.
    EXPECT_EQ(Position(source.GetMainChannel()), beforePause);

    // A copy of the handle, used to tell whether the next plays reuse this playback or make a new
    // one.
    const SoundChannel paused = source.GetMainChannel();
    source.Play(0.0);
    EXPECT_TRUE(source.GetMainChannel().SharesDataWith(paused));
    EXPECT_FALSE(source.GetMainChannel()->m_Paused); // resumed at once, not scheduled again
    EXPECT_FALSE(source.m_ScheduledNode.IsInList());
    Render(1);
    EXPECT_GT(Position(source.GetMainChannel()), beforePause);

    // The channel is playing now, not paused, so this Play stops it and schedules a new one. The
    // position goes back to 11025, not to 0.
    source.Play(0.0);
    EXPECT_FALSE(source.GetMainChannel().SharesDataWith(paused));
    EXPECT_FALSE(paused.IsValid()); // the old playback was stopped
    m_Manager.Update();
    EXPECT_EQ(Position(source.GetMainChannel()), 11025u);
}

TEST_F(AudioSourcePlaybackTest, OneShotsStartAtOnceNeverLoopAndOutliveAStopWithoutThem)
{
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("a", &clip);
    source.SetLoop(true);
    source.PlayOneShot(clip, 0.5f);
    ASSERT_EQ(source.GetOneShotCount(), 1u);
    // Live at once: no manager update has run since the one-shot was started.
    EXPECT_TRUE(m_Manager.IsSourceLive(source));
    EXPECT_TRUE(source.IsPlaying());
    std::vector<SoundChannel> shots;
    source.ForEachOneShot([&](const SoundChannel& channel) { shots.push_back(channel); });
    ASSERT_EQ(shots.size(), 1u);
    FMOD::Channel* channel = shots[0]->GetFMODChannel();
    ASSERT_NE(channel, nullptr);
    // Starts as true, so that the check proves getPaused wrote false.
    bool paused = true;
    channel->getPaused(&paused);
    EXPECT_FALSE(paused);
    float volume = 0.0f;
    channel->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    // Setting the loop again while the one-shot runs must not reach its voice either.
    source.SetLoop(true);
    uint32_t mode = 0;
    channel->getMode(&mode);
    EXPECT_EQ(mode & FMOD::kModeLoopNormal, 0u);
    // The tone peaks above 0.4 at full volume, so at half volume more than 0.2 is expected.
    EXPECT_GT(Peak(2), 0.2f);

    source.Play(0.0);
    // false spares the one-shots: only the main channel goes, and the source stays live because of
    // the one still running.
    source.Stop(false);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(source.GetOneShotCount(), 1u);
    EXPECT_TRUE(m_Manager.IsSourceLive(source));
    // true ends the one-shots as well, and with the last one gone the source is no longer live.
    source.Stop(true);
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_FALSE(m_Manager.IsSourceLive(source));
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourcePlaybackTest, AOneShotThatEndsLeavesTheList)
{
    AudioClip& clip = MakeToneClip(2048);
    AudioSource& source = MakeSource("a", &clip);
    source.PlayOneShot(clip, 1.0f);
    // 2048 samples at 44100 Hz last about 2229 frames at 48000 Hz, so four blocks of 1024 run well
    // past the end.
    Render(4);
    m_Manager.Update(); // delivers the end
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    source.Play(0.0);
    // A main channel needs this extra update to start at all; the one after the rendering delivers
    // its end.
    m_Manager.Update();
    Render(4);
    m_Manager.Update();
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_FALSE(source.IsPlaying());
}

// Covers the time between the mixer ending a voice and the manager delivering that end. The source
// still holds a valid channel whose FMOD voice is gone, so calls on it must report an invalid
// handle without logging an error.
TEST_F(AudioSourcePlaybackTest, AVoiceThatEndedBeforeItsEndWasDeliveredIsQueriedAsNotPlaying)
{
    AudioClip& clip = MakeToneClip(2048);
    AudioSource& source = MakeSource("a", &clip);
    source.Play(0.0);
    m_Manager.Update();
    Render(4); // the voice ends in the mixer; its end waits for the manager's update
    const SoundChannel ended = source.GetMainChannel();
    ASSERT_TRUE(ended.IsValid());
    // Starts as true: the call returns an error and must still write false, because IsPlaying
    // depends on it.
    bool playing = true;
    EXPECT_EQ(ended->isPlaying(&playing), FMOD::kErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_FALSE(source.IsPlaying());
    // A frame's calls on a voice the output thread has just ended.
    EXPECT_EQ(ended->setPan(0.5f), FMOD::kErrInvalidHandle);
    EXPECT_EQ(ended->set3DDopplerLevel(0.5f), FMOD::kErrInvalidHandle);
    m_Manager.Update(); // the source's 3D update queries the voice before the end is delivered
    EXPECT_FALSE(ended.IsValid());
    EXPECT_TRUE(GetAudioTestLog().empty());

    // Stopped in that state (as a scene torn down then stops its sources), it has stopped already.
    source.Play(0.0);
    m_Manager.Update();
    Render(4);
    // Confirms that the end is still undelivered; otherwise the Stop below would test an ordinary
    // stopped source.
    ASSERT_TRUE(source.GetMainChannel().IsValid());
    source.Stop(true);
    m_Manager.Update();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(GetAudioTestLog().empty());
}

TEST_F(AudioSourcePlaybackTest, AGlobalPauseDuringAScheduledStartMovesTheStartByThePause)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    Render(1);
    const uint64_t clock = m_Manager.GetDSPClock();
    // A negative delay means that many seconds from now, here 0.05 seconds, or 2400 frames at
    // 48000 Hz.
    source.Play(-0.05);
    m_Manager.Update();
    ASSERT_TRUE(source.HasScheduledStart());
    const uint64_t start = StartDelay(source.GetMainChannel());
    EXPECT_EQ(start, clock + uint64_t(0.05 * OutputRate()));
    // The DSP clock runs on during the pause, so a start left alone would fall due too early. Four
    // blocks are rendered, and the start moves by 4 * 1024 = 4096 frames.
    m_Manager.SetPause(true);
    Render(4);
    m_Manager.SetPause(false);
    EXPECT_EQ(StartDelay(source.GetMainChannel()), start + 4u * FMOD::System::kBlockFrames);
    // A stop clears the schedule.
    source.Stop(true);
    EXPECT_FALSE(source.HasScheduledStart());
}

TEST_F(AudioSourcePlaybackTest, SettingTheSameClipKeepsPlayingAndAnotherClipStopsEverything)
{
    AudioClip& first = MakeToneClip();
    AudioClip& second = MakeToneClip();
    AudioSource& source = MakeSource("a", &first);
    source.Play(0.0);
    source.PlayOneShot(first, 1.0f);
    m_Manager.Update();
    // Setting the clip already in use must leave the main channel and the one-shot alone.
    source.SetAudioClip(&first);
    EXPECT_TRUE(source.GetMainChannel().IsValid());
    EXPECT_EQ(source.GetOneShotCount(), 1u);
    // A different clip ends both, since setting a clip stops one-shots along with the main
    // channel.
    source.SetAudioClip(&second);
    EXPECT_FALSE(source.GetMainChannel().IsValid());
    EXPECT_EQ(source.GetOneShotCount(), 0u);
    EXPECT_EQ(source.GetAudioClip(), &second);
}

TEST_F(AudioSourcePlaybackTest, ReverbSendAndSpreadFollowTheCurves)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    source.Play(0.0);
    m_Manager.Update();
    const struct
    {
        float mix;
        int32_t level;
    } cases[] = {{1.0f, 0}, {1.1f, 1000}, {0.5f, -602}, {0.0f, -10000}};
    for (const auto& c : cases)
    {
        // The constant curve makes the mix equal c.mix wherever the source is; the level reaches
        // the channel with the 3D update that follows.
        SetSingleKey(source.GetReverbZoneMixCustomCurve(), c.mix);
        source.UpdateAllChannels3D();
        EXPECT_EQ(source.GetMainChannel()->GetParameterBuffer().reverbproperties.direct, c.level) << c.mix;
    }
    source.SetBypassReverbZones(true);
    // A mix of 1 would normally give level 0, so the -10000 below can only come from the bypass.
    SetSingleKey(source.GetReverbZoneMixCustomCurve(), 1.0f);
    source.UpdateAllChannels3D();
    EXPECT_EQ(source.GetMainChannel()->GetParameterBuffer().reverbproperties.direct, -10000);

    SetSingleKey(source.GetSpreadCustomCurve(), 0.5f);
    // Outside the pan range; the channel must receive -1.
    source.SetPan2D(-4.0f);
    source.UpdateAllChannels3D();
    EXPECT_EQ(source.GetMainChannel()->GetParameterBuffer().spread, 180.0f);
    EXPECT_EQ(source.GetMainChannel()->GetParameterBuffer().pan, -1.0f);
}

TEST_F(AudioSourcePlaybackTest, ASourceRushingAwayAtTheSpeedOfSoundGetsTheDopplerFloor)
{
    MakeListener(Vector3f(0.0f, 0.0f, 0.0f));
    AudioSource& source = MakeSource("a", &MakeToneClip());
    // A pan level of 1 makes the source fully 3D, so the Doppler factor is applied without
    // blending towards 1.
    SetSingleKey(source.GetPanLevelCustomCurve(), 1.0f);
    source.Play(0.0);
    m_Manager.Update();
    EXPECT_FLOAT_EQ(source.GetMainChannel()->m_DopplerPitch, 1.0f);
    const float inverse = m_Time->GetInvDeltaTime();
    // The inverse frame time is a divisor in the next step.
    ASSERT_GT(inverse, 0.0f);
    // Moving 340 / inverse units within one frame is a speed of 340 units a second away from the
    // listener, which gives a ratio of 0.
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(340.0f / inverse, 0.0f, 0.0f));
    source.UpdateAllChannels3D();
    EXPECT_FLOAT_EQ(source.GetMainChannel()->m_DopplerPitch, 1e-6f);
    // Without a listener there is no Doppler shift.
    DestroyObjectHighLevel(m_Objects.front());
    // Taken off the list so that the destroyed object is not left there as a dangling entry.
    m_Objects.erase(m_Objects.begin());
    // This jump back would shift the pitch if a listener were there, so the 1 below is not due to
    // standing still.
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    source.UpdateAllChannels3D();
    EXPECT_EQ(source.GetMainChannel()->m_DopplerPitch, 1.0f);
}

TEST_F(AudioSourcePlaybackTest, OnlyTheFirstChannelOfAPassSeesTheMovement)
{
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("a", &clip);
    source.Play(0.0);
    m_Manager.Update();
    // Added after the update, so it is still in its first pass when the source moves.
    source.PlayOneShot(clip, 1.0f);
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    // The pass visits the one-shot before the main channel. The first visit computes the velocity
    // and stores the new position, so the second sees no movement.
    source.UpdateAllChannels3D();
    std::vector<SoundChannel> shots;
    source.ForEachOneShot([&](const SoundChannel& channel) { shots.push_back(channel); });
    ASSERT_EQ(shots.size(), 1u);
    // One unit in one frame, divided by the frame time, is the inverse frame time itself.
    EXPECT_FLOAT_EQ(shots[0]->GetParameterBuffer().vel.x, m_Time->GetInvDeltaTime());
    EXPECT_EQ(source.GetMainChannel()->GetParameterBuffer().vel.x, 0.0f);
    EXPECT_EQ(source.GetLastPosition().x, 1.0f);
}

// A frame's pass sets each channel's volume once, after the last channel's 3D update.
TEST_F(AudioSourcePlaybackTest, EveryChannelOfAFramesPassGetsTheSourcesVolumeAndItsAttenuation)
{
    MakeListener(Vector3f(0.0f, 0.0f, 0.0f));
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("a", &clip);
    // Looping keeps the main channel from ending while the test runs.
    source.SetLoop(true);
    source.Play(0.0);
    m_Manager.Update();
    source.PlayOneShot(clip, 0.5f);
    source.PlayOneShot(clip, 0.25f);
    source.SetVolume(0.8f);
    // Four units from the listener gives an attenuation of 1 / 4 = 0.25.
    source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    m_Manager.Update();
    // The main channel gets the source's volume directly. One-shots are entered with 0, a marker
    // that is replaced in the loop by their own expected value.
    std::vector<std::pair<SoundChannel, float>> channels = {{source.GetMainChannel(), 0.8f}};
    source.ForEachOneShot([&](const SoundChannel& shot) { channels.push_back({shot, 0.0f}); });
    ASSERT_EQ(channels.size(), 3u);
    for (auto& [channel, expected] : channels)
    {
        // The one-shot scales 0.5 and 0.25 give 0.8 * 0.5 = 0.4 and 0.8 * 0.25 = 0.2. Attenuation
        // is not part of this volume; it is kept apart in m_DistanceAttenuation.
        if (expected == 0.0f)
            expected = 0.8f * channel->m_OneShotVolumeScale;
        float volume = 0.0f;
        ASSERT_EQ(channel->GetFMODChannel()->getVolume(&volume), FMOD::kResultOK);
        EXPECT_FLOAT_EQ(volume, expected);
        EXPECT_FLOAT_EQ(channel->m_DistanceAttenuation.load(), 0.25f) << "logarithmic rolloff at 4 units";
        EXPECT_EQ(channel->GetParameterBuffer().pos.y, 4.0f);
    }
    // Drops the test's own handles before the source stops its channels.
    channels.clear();
    source.Stop(true);
}

TEST_F(AudioSourcePlaybackTest, TheRolloffModesGiveTheDistanceAttenuationTheMixerUses)
{
    MakeListener(Vector3f(0.0f, 0.0f, 0.0f));
    AudioSource& source = MakeSource("a", &MakeToneClip());
    // Logarithmic is minimum over distance: 2 / 8 = 0.25. Linear is the remaining part of the
    // range: (11 - 6) / (11 - 1) = 0.5, and an empty range gives 1. Custom reads the curve at 5 /
    // 10. An unknown mode such as 7 does not attenuate.
    const struct
    {
        int32_t mode;
        float minimum;
        float maximum;
        float distance;
        float gain;
    } cases[] = {
        {AudioSource::kRolloffLogarithmic, 1.0f, 500.0f, 0.0f, 1.0f}, // divisor floored at 0.000001
        {AudioSource::kRolloffLogarithmic, 2.0f, 500.0f, 8.0f, 0.25f},
        {AudioSource::kRolloffLinear, 1.0f, 11.0f, 6.0f, 0.5f},
        {AudioSource::kRolloffLinear, 3.0f, 3.0f, 6.0f, 1.0f},
        {AudioSource::kRolloffCustom, 0.0f, 10.0f, 5.0f, 0.5f}, // the reset curve (0, 1)-(1, 0)
        {7, 1.0f, 10.0f, 5.0f, 1.0f},
    };
    // Brings back the default curve that the custom case relies on. Play-on-awake is switched off
    // again after it.
    source.Reset();
    source.SetPlayOnAwake(false);
    source.Play(0.0);
    m_Manager.Update();
    FMOD::Channel* channel = source.GetMainChannel()->GetFMODChannel();
    for (const auto& c : cases)
    {
        source.SetRolloffMode(c.mode);
        source.SetMinDistance(c.minimum);
        source.SetMaxDistance(c.maximum);
        source.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, c.distance, 0.0f));
        // Computed straight from the source's settings and position, before any channel has been
        // updated.
        EXPECT_FLOAT_EQ(source.GetDistanceAttenuation(), c.gain) << c.mode << " " << c.distance;
        source.UpdateAllChannels3D();
        // The callback answers with the value the 3D update stored on the channel. The distance
        // argument is 0 in each case, and the expected gain still comes back.
        EXPECT_FLOAT_EQ(AudioManagerRolloffCallback(channel, 0.0f), c.gain) << c.mode << " " << c.distance;
    }
}

TEST_F(AudioSourcePlaybackTest, RoutingSendsTheDryGroupThroughTheWetGroupUnlessEffectsAreBypassed)
{
    AudioSource& source = MakeSource("a", &MakeToneClip());
    source.Play(0.0);
    // The same pointer is reused for each query, so every check relies on the getParentGroup call
    // just before it.
    FMOD::ChannelGroup* parent = nullptr;
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, source.GetWetGroup());
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Manager.GetChannelGroup_FX_UseVolume());

    // Both bypasses are needed for this result: the first takes the dry group out from under the
    // wet one, the second moves the output to the manager's group without listener effects.
    source.SetBypassEffects(true);
    source.SetBypassListenerEffects(true);
    source.ApplyOutputRouting();
    source.GetDryGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Manager.GetChannelGroup_NoFX_UseVolume());
    source.GetWetGroup()->getParentGroup(&parent);
    EXPECT_EQ(parent, m_Manager.GetChannelGroup_NoFX_UseVolume());

    // Disabling gives the groups back; the next play makes them again.
    source.GetGameObject().SetActive(false);
    EXPECT_EQ(source.GetDryGroup(), nullptr);
    EXPECT_EQ(source.GetWetGroup(), nullptr);
    EXPECT_FALSE(m_Manager.IsSourceLive(source));
    source.GetGameObject().SetActive(true);
    source.Play(0.0);
    EXPECT_NE(source.GetDryGroup(), nullptr);
}

TEST_F(AudioSourcePlaybackTest, PlaysThatCannotHappenSayWhy)
{
    AudioSource& disabled = MakeSource("off", &MakeToneClip());
    // Only the component is disabled; its object stays active, and the play is still refused
    // before a channel is made.
    disabled.SetEnabled(false);
    disabled.Play(0.0);
    EXPECT_TRUE(LogContains("Can not play a disabled audio source"));
    EXPECT_FALSE(disabled.GetMainChannel().IsValid());

    // The message must name the object, so that its user can find the source lacking a clip.
    AudioSource& empty = MakeSource("Silent Box", nullptr);
    empty.Play(0.0);
    EXPECT_TRUE(LogContains(
        "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (Silent Box)."));
    EXPECT_FALSE(empty.IsPlaying());

    // With audio disabled a play does nothing at all.
    m_Manager.m_DisableAudio = true;
    // The same play logged a message above, so an unchanged count shows that the disabled check
    // comes first.
    const size_t logged = GetAudioTestLog().size();
    empty.Play(0.0);
    EXPECT_EQ(GetAudioTestLog().size(), logged);
    m_Manager.m_DisableAudio = false;
}

TEST_F(AudioSourcePlaybackTest, PlayOnAwakeStartsWhenTheSourceWakes)
{
    GameObject& gameObject = MakeObject("awake");
    // Play-on-awake is not touched here, so this relies on it being on by default.
    AudioSource& source = static_cast<AudioSource&>(AddDormant(gameObject, AudioSource::kClassID));
    source.SetAudioClip(&MakeToneClip());
    EXPECT_FALSE(source.IsPlaying());
    gameObject.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
    // A play started by waking goes through the schedule like any other, so this update is needed
    // before there is sound.
    m_Manager.Update();
    EXPECT_GT(Peak(2), 0.2f);
}
// A spatializer plug-in that halves the engine's distance attenuation.
int SpatializerTestAttenuation(AudioPluginEffectState*, float, float attenuation, float* result)
{
    *result = attenuation * 0.5f;
    return 0;
}
int SpatializerTestCreate(AudioPluginEffectState* state)
{
    // Present when the effect runs as a spatializer. Setting the callback here lets the plug-in
    // change the distance attenuation the engine computed.
    if (state->spatializerData)
        state->spatializerData->distanceAttenuation = &SpatializerTestAttenuation;
    return 0;
}
AudioPluginEffectDefinition s_SpatializerTestDefinition;
// The query hands out an array of pointers, so a single definition still needs one; it is static
// because the pointer is used after the query returns.
AudioPluginEffectDefinition* s_SpatializerTestList[] = {&s_SpatializerTestDefinition};
int SpatializerTestQuery(void* out)
{
    *static_cast<AudioPluginEffectDefinition***>(out) = s_SpatializerTestList;
    return 1;
}

TEST_F(AudioSourcePlaybackTest, ASpatializerTakesThePanningAndShapesTheVolumeThroughItsAttenuation)
{
    // Cleared first because the definition is static and would carry values over if the test is
    // repeated in one process.
    s_SpatializerTestDefinition = {};
    s_SpatializerTestDefinition.structSize = sizeof(AudioPluginEffectDefinition);
    s_SpatializerTestDefinition.paramStructSize = sizeof(AudioPluginParameterDefinition);
    std::strncpy(s_SpatializerTestDefinition.name, "Spatial", sizeof(s_SpatializerTestDefinition.name) - 1);
    s_SpatializerTestDefinition.flags = AudioPluginEffectDefinition::kFlagSpatializer;
    s_SpatializerTestDefinition.create = &SpatializerTestCreate;
    NativePluginRecord record;
    record.audioEffectQuery = &SpatializerTestQuery;
    RegisterNativePlugin(record);

    // The source stays at the origin, so the distance is 5 units.
    AudioListener& listener = MakeListener(Vector3f(0.0f, 0.0f, 5.0f));
    AudioClip& clip = MakeToneClip();
    AudioSource& source = MakeSource("a", &clip);
    SetSingleKey(source.GetPanLevelCustomCurve(), 1.0f);
    source.SetPan2D(0.5f);
    // A name that no plug-in has: switching spatialization on must log the failure and leave the
    // source without a spatializer DSP.
    m_Manager.m_SpatializerPlugin = "Missing";
    source.SetSpatialize(true);
    EXPECT_TRUE(LogContains("Audio source failed to initialize audio spatializer. An audio spatializer is specified in the "
                            "audio project settings, but the associated plugin was not found or initialized properly."));
    EXPECT_EQ(source.GetSpatializerDSP(), nullptr);

    m_Manager.m_SpatializerPlugin = "Spatial";
    // The spatialize flag survived the failed attempt, so Play creates the DSP now that the name
    // matches.
    source.Play(0.0);
    ASSERT_NE(source.GetSpatializerDSP(), nullptr);
    AudioPluginSpatializerData* data = source.GetSpatializerData();
    ASSERT_NE(data, nullptr);
    source.PlayOneShot(clip, 0.5f);
    m_Manager.Update();
    // A reference into the main channel, so it must not be used after the Stop at the end of the
    // test.
    const SoundChannelInstance& channel = *source.GetMainChannel().GetInstance();
    // Pan level and pan are zeroed on the channel, or the sound would be panned twice: by the
    // mixer and by the plug-in. The real values, 1 and 0.5, go to the plug-in's data instead.
    EXPECT_EQ(channel.GetParameterBuffer().panlevel, 0.0f);
    EXPECT_EQ(channel.GetParameterBuffer().pan, 0.0f);
    EXPECT_EQ(data->spatialBlend, 1.0f);
    EXPECT_EQ(data->stereoPan, 0.5f);
    // Element 14 is the z translation of the listener's world-to-local matrix; a listener at z = 5
    // gives -5.
    EXPECT_EQ(data->listenerMatrix[14], listener.GetWorldToLocal().m_Data[14]);
    EXPECT_EQ(data->listenerMatrix[14], -5.0f);
    // Logarithmic rolloff at 5 units is 0.2; the plug-in halves it, and the volume follows.
    EXPECT_FLOAT_EQ(source.GetDistanceAttenuation(), 0.1f);
    // The attenuation goes into the volume here, unlike for a source without a spatializer, where
    // it is left to the mixer.
    EXPECT_FLOAT_EQ(channel.m_Volume, 0.1f);
    std::vector<SoundChannel> shots;
    source.ForEachOneShot([&](const SoundChannel& shot) { shots.push_back(shot); });
    ASSERT_EQ(shots.size(), 1u);
    float shotVolume = 0.0f;
    shots[0]->GetFMODChannel()->getVolume(&shotVolume);
    EXPECT_FLOAT_EQ(shots[0]->m_Volume, 0.1f) << "a one-shot of the pass gets the same attenuated volume";
    // 0.1 from the pass times the one-shot's own scale of 0.5.
    EXPECT_FLOAT_EQ(shotVolume, 0.05f) << "scaled by its own volume";
    shots.clear();
    // The mixer's own rolloff is left to the plug-in.
    EXPECT_EQ(channel.m_DistanceAttenuation.load(), 1.0f);

    // Switching off removes the DSP together with its data, so the data pointer fetched above must
    // not be used from here on.
    source.SetSpatialize(false);
    EXPECT_EQ(source.GetSpatializerDSP(), nullptr);
    EXPECT_EQ(source.GetSpatializerData(), nullptr);
    source.Stop(true);
    // The registry outlives this test; left in, the plug-in would appear in later enumerations.
    UnregisterNativePlugin(&SpatializerTestQuery);
}
} // namespace
