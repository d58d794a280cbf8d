/*
 * Plays generated waves and small processing units through a loopback system and checks what comes
 * out, by level, by exact sample, by count of sounding frames, by callbacks and by the call
 * record. A test typically starts a channel paused, sets it up, lets it go and renders a fixed
 * number of blocks, so results do not hang on real time. End and virtual-voice callbacks that fall
 * due while rendering wait for the system's update, whereas a stop runs the end callback at once.
 * The counters and lists the channel callbacks fill are file-wide, so a test that reads one resets
 * it first.
 */
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace FMOD;

namespace
{
class FMODMixerTest : public FMODLoopbackTest
{
protected:
    // Adds the open-from-memory flag itself, so callers pass only the loop and dimension flags.
    // The default loops, so a voice does not run out while blocks are rendered. A failed open is
    // recorded with EXPECT because ASSERT cannot be used in a function that returns a value.
    Sound* CreateWav(const std::vector<uint8_t>& wav, uint32_t mode = kModeLoopNormal | kMode2D)
    {
        CreateSoundExInfo info;
        info.length = uint32_t(wav.size());
        Sound* sound = nullptr;
        EXPECT_EQ(m_System->createSound(reinterpret_cast<const char*>(wav.data()), mode | kModeOpenMemory, &info, &sound),
            kResultOK);
        return sound;
    }
};

TEST_F(FMODMixerTest, SineThroughGroupAtHalfVolumeHasExpectedRMS)
{
    Sound* sound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.8f, 48000));
    ChannelGroup* group = nullptr;
    ASSERT_EQ(m_System->createChannelGroup("Half", &group), kResultOK);
    ASSERT_EQ(m_Master->addGroup(group), kResultOK);
    ASSERT_EQ(group->setVolume(0.5f), kResultOK);
    Channel* channel = nullptr;
    // Started paused, so that the first frame heard already goes through the group.
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kResultOK);
    ASSERT_EQ(channel->setChannelGroup(group), kResultOK);
    ASSERT_EQ(channel->setPaused(false), kResultOK);
    std::vector<float> samples;
    ASSERT_EQ(m_System->renderBlocks(8, &samples), kResultOK);
    ASSERT_EQ(samples.size(), 8u * System::kBlockFrames * 2);
    // A mono sound at pan 0 reaches both sides at gain 1: RMS = 0.8 × 0.5 / √2.
    const double expected = 0.8 * 0.5 / std::sqrt(2.0);
    // The second argument picks the side and the third the first frame measured, so the first
    // block is left out. Expected is about 0.283, give or take 0.003.
    EXPECT_NEAR(StereoRMS(samples, 0, System::kBlockFrames), expected, expected * 0.01);
    EXPECT_NEAR(StereoRMS(samples, 1, System::kBlockFrames), expected, expected * 0.01);
}

// A unit with one sounding input hands that input's block on only at full mix; a lowered
// connection mix, a second voice or a muted voice beside it still change the block.
TEST_F(FMODMixerTest, ConnectionMixAndVoiceCountShapeTheBlock)
{
    Sound* sound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.8f, 48000));
    const double full = 0.8 / std::sqrt(2.0);
    // The same sine started twice in the same frame adds in phase, so two voices double the RMS
    // instead of raising it by √2. Their peak is then 1.6, so the level also shows that the
    // samples are not clipped at 1.
    struct Case
    {
        float mix;
        int voices;
        bool pauseSecond;
        double rms;
    };
    for (const Case& c : {Case{1.0f, 1, false, full}, Case{0.5f, 1, false, full * 0.5}, Case{1.0f, 2, false, full * 2.0},
                          Case{0.25f, 2, true, full * 0.25}})
    {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix << ", voices " << c.voices << ", second paused " << c.pauseSecond);
        std::vector<Channel*> channels;
        for (int v = 0; v < c.voices; ++v)
        {
            Channel* channel = nullptr;
            ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kResultOK);
            channels.push_back(channel);
        }
        DSP* head = nullptr;
        ASSERT_EQ(channels[0]->getDSPHead(&head), kResultOK);
        DSPConnection* connection = nullptr;
        // Only the first voice's link is changed. It is set in every case, also at 1, because a
        // link keeps its mix when its slot is used again.
        ASSERT_EQ(head->getInput(0, nullptr, &connection), kResultOK);
        ASSERT_EQ(connection->setMix(c.mix), kResultOK);
        // All voices are let go with no block rendered in between, so they start in the same frame
        // and stay in phase.
        for (size_t v = 0; v < channels.size(); ++v)
            ASSERT_EQ(channels[v]->setPaused(v == 1 && c.pauseSecond), kResultOK);
        std::vector<float> samples;
        ASSERT_EQ(m_System->renderBlocks(4, &samples), kResultOK);
        EXPECT_NEAR(StereoRMS(samples, 0, System::kBlockFrames), c.rms, c.rms * 0.01);
        EXPECT_NEAR(StereoRMS(samples, 1, System::kBlockFrames), c.rms, c.rms * 0.01);
        for (Channel* channel : channels)
            channel->stop();
    }
}

// A block made by a played unit: a ramp of small steps with both signs.
Result RampRead(DSPState*, float*, float* out, uint32_t length, int32_t, int32_t outChannels)
{
    // Length counts frames, so the loop covers length times channels interleaved samples. The
    // values climb from -0.048 to 0.048 and start again every 97 samples; as 97 is odd, the left
    // and right sides swap places in the ramp from one run to the next.
    for (uint32_t i = 0; i < length * uint32_t(outChannels); ++i)
        out[i] = 0.001f * float(int(i % 97) - 48);
    return kResultOK;
}

// A unit on a voice's chain: three quarters of what it hears.
Result ThreeQuartersRead(DSPState*, float* in, float* out, uint32_t length, int32_t, int32_t outChannels)
{
    // Input and output are read with one index, which relies on both having the same channel
    // count.
    for (uint32_t i = 0; i < length * uint32_t(outChannels); ++i)
        out[i] = in[i] * 0.75f;
    return kResultOK;
}

// However a voice reaches the group's mix (straight from its generator, through a lowered link,
// a unit on its chain, as a played unit, muted), two voices together make, sample for sample,
// the sum of the blocks each makes alone.
TEST_F(FMODMixerTest, TwoVoicesMixToTheExactSumOfEachAlone)
{
    Sound* mono = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.6f, 48000));
    Sound* stereo = CreateWav(MakeSineWav(2, 44100, 310.0f, 0.45f, 44100));
    // The route a voice takes to the group's mix; start() turns each kind into calls on the
    // channel.
    enum Kind
    {
        kPlain,
        kHalfLink,
        kThroughUnit,
        kPlayedUnit,
        kMuted
    };
    // Holds the units made for the current rendering, so that render() can release them once their
    // channels have stopped.
    std::vector<DSP*> units;
    auto makeUnit = [&](DSPReadCallback read) {
        DSPDescription description;
        std::strcpy(description.name, "Shaper");
        description.read = read;
        DSP* dsp = nullptr;
        EXPECT_EQ(m_System->createDSP(&description, &dsp), kResultOK);
        units.push_back(dsp);
        return dsp;
    };
    // Voice 0 plays the mono sine panned left and sped up, voice 1 the stereo one panned right.
    auto start = [&](Kind kind, int voice) {
        Channel* channel = nullptr;
        if (kind == kPlayedUnit)
            EXPECT_EQ(m_System->playDSP(kChannelFree, makeUnit(RampRead), true, &channel), kResultOK);
        else
            EXPECT_EQ(m_System->playSound(kChannelFree, voice == 0 ? mono : stereo, true, &channel), kResultOK);
        // The two voices differ in pan, and the sounds in rate and channel count as well, so a
        // mix-up between them would change the sum.
        channel->setPan(voice == 0 ? -0.3f : 0.4f);
        if (kind != kPlayedUnit)
            channel->setFrequency(voice == 0 ? 52000.0f : 44100.0f);
        // The slot's link to its generator keeps its mix from the slot's last voice.
        DSP* head = nullptr;
        DSPConnection* link = nullptr;
        EXPECT_EQ(channel->getDSPHead(&head), kResultOK);
        EXPECT_EQ(head->getInput(0, nullptr, &link), kResultOK);
        link->setMix(kind == kHalfLink ? 0.5f : 1.0f);
        if (kind == kThroughUnit)
            EXPECT_EQ(channel->addDSP(makeUnit(ThreeQuartersRead), nullptr), kResultOK);
        channel->setMute(kind == kMuted);
        return channel;
    };
    // Plays the given voices together for three blocks and returns the mix. It stops the channels
    // before it releases the units on them and then empties the list, so the next rendering starts
    // with no voice or unit left over.
    auto render = [&](std::initializer_list<std::pair<Kind, int>> voices) {
        std::vector<Channel*> channels;
        for (const auto& [kind, voice] : voices)
            channels.push_back(start(kind, voice));
        // Let go only after every voice is set up, so that all of them begin at the first frame of
        // the first block.
        for (Channel* channel : channels)
            channel->setPaused(false);
        // The mixer's own blocks, before the output device resamples them.
        std::vector<float> samples(3 * System::kBlockFrames * 2);
        for (size_t block = 0; block < 3; ++block)
            m_System->RenderBlock(samples.data() + block * System::kBlockFrames * 2);
        for (Channel* channel : channels)
            channel->stop();
        for (DSP* dsp : units)
            dsp->release();
        units.clear();
        return samples;
    };
    for (const auto& [first, second] : {std::pair{kPlain, kPlain}, std::pair{kPlain, kHalfLink}, std::pair{kThroughUnit, kPlain},
             std::pair{kPlain, kPlayedUnit}, std::pair{kMuted, kPlain}, std::pair{kThroughUnit, kPlayedUnit}})
    {
        SCOPED_TRACE(testing::Message() << "kinds " << first << " and " << second);
        // A voice keeps its number when it plays alone, and with it its sound, pan and rate, so
        // its block can be compared with its share of the mix.
        const std::vector<float> alone0 = render({{first, 0}});
        const std::vector<float> alone1 = render({{second, 1}});
        const std::vector<float> both = render({{first, 0}, {second, 1}});
        ASSERT_EQ(both.size(), alone0.size());
        ASSERT_EQ(both.size(), alone1.size());
        size_t differing = 0;
        for (size_t i = 0; i < both.size(); ++i)
        {
            const float sum = alone0[i] + alone1[i];
            // Compares the bits, which is stricter than ==: 0.0 and -0.0 count as different.
            differing += std::memcmp(&both[i], &sum, sizeof(float)) != 0;
        }
        EXPECT_EQ(differing, 0u);
        // Silence would also equal the sum of two silences, so both sides must be heard. In the
        // muted pair the sound comes from the second voice alone.
        EXPECT_GT(StereoRMS(both, 0, 0), 0.01);
        EXPECT_GT(StereoRMS(both, 1, 0), 0.01);
    }
}

TEST_F(FMODMixerTest, VolumeAndPitchMultiplyDownTheTree)
{
    ChannelGroup* parent = nullptr;
    ChannelGroup* child = nullptr;
    m_System->createChannelGroup("Parent", &parent);
    m_System->createChannelGroup("Child", &child);
    m_Master->addGroup(parent);
    parent->addGroup(child);
    parent->setVolume(0.5f);
    child->setVolume(0.5f);
    parent->setPitch(2.0f);
    child->setPitch(0.25f);
    // Volume is 0.5 × 0.5 = 0.25 and pitch 2 × 0.25 = 0.5. The two pitches differ so that taking
    // either one alone would fail.
    EXPECT_FLOAT_EQ(child->GetEffectiveVolume(), 0.25f);
    EXPECT_FLOAT_EQ(child->GetEffectivePitch(), 0.5f);
    // Moving the child drops the old parent's factors.
    m_Master->addGroup(child);
    // Starts at -1, so that a count the call never wrote cannot pass for 0.
    int count = -1;
    parent->getNumGroups(&count);
    EXPECT_EQ(count, 0);
    EXPECT_FLOAT_EQ(child->GetEffectiveVolume(), 0.5f);
}

TEST_F(FMODMixerTest, ChannelsStartPausedAndSilent)
{
    Sound* sound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.5f, 48000));
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kResultOK);
    std::vector<float> samples;
    m_System->renderBlocks(2, &samples);
    // A paused channel must give exact zeros, not merely a low level.
    EXPECT_EQ(StereoRMS(samples, 0, 0), 0.0);
    channel->setPaused(false);
    // Emptied before it is used again, so that the silent blocks cannot pull down the second
    // level, which should be near 0.5 / √2 = 0.354.
    samples.clear();
    m_System->renderBlocks(2, &samples);
    EXPECT_GT(StereoRMS(samples, 0, System::kBlockFrames), 0.3);
}

TEST_F(FMODMixerTest, DSPClockCountsRenderedFramesAndStartDelayIsFrameExact)
{
    // Both halves of the 64-bit clock start at 1, so the zeros checked below must have been
    // written by the call.
    uint32_t high = 1;
    uint32_t low = 1;
    m_System->getDSPClock(&high, &low);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(low, 0u);
    std::vector<uint8_t> wav = MakeSineWav(1, 48000, 0.0f, 0.0f, 4096);
    // A constant 0.5 signal makes the first audible frame easy to find.
    for (size_t i = 44; i < wav.size(); i += 2)
    {
        // The samples are 16-bit little-endian after a 44-byte header: bytes 00 40 make 0x4000 =
        // 16384, and 16384 / 32768 = 0.5.
        wav[i] = 0x00;
        wav[i + 1] = 0x40;
    }
    Sound* sound = CreateWav(wav);
    Channel* channel = nullptr;
    m_System->playSound(kChannelFree, sound, true, &channel);
    // 100 frames into the fourth block, so a start rounded to either edge of that block would miss
    // the two frames of slack allowed below.
    const uint64_t start = 3 * System::kBlockFrames + 100;
    // The start time is given as high and low halves of the clock; it is small enough for the high
    // half to be 0. It is set while the channel is still paused, before any frame can sound.
    ASSERT_EQ(channel->setDelay(kDelayDSPClockStart, 0, uint32_t(start)), kResultOK);
    channel->setPaused(false);
    std::vector<float> samples;
    m_System->renderBlocks(5, &samples);
    m_System->getDSPClock(&high, &low);
    EXPECT_EQ(low, 5 * System::kBlockFrames);
    size_t first = 0;
    // Looks at the left sample of each frame. If nothing sounds, the search stops at the end of
    // the rendering and the check below fails.
    while (first < samples.size() / 2 && samples[first * 2] == 0.0f)
        ++first;
    EXPECT_NEAR(double(first), double(start), 2.0);
}

// A sound that does not loop sounds to its last frame and no further, whatever its rate, in
// mono and in stereo; one that loops fills the block.
TEST_F(FMODMixerTest, ASoundThatDoesNotLoopEndsAtItsLastFrameAtAnyRate)
{
    // Without a loop the count is 1000 × 48000 / frequency. The looping case reads 2048 × 36000 /
    // 48000 = 1536 source frames, more than the sound has, so it fills both blocks only if it
    // wraps.
    struct Case
    {
        int channels;
        float frequency;
        uint32_t mode;
        size_t soundingFrames;
    };
    // 1000 frames at 48000 Hz: heard 1000 frames at their own rate, 2000 at half, 500 at double.
    for (const Case& c : {Case{1, 48000.0f, kModeLoopOff, 1000}, Case{2, 24000.0f, kModeLoopOff, 2000},
                          Case{1, 96000.0f, kModeLoopOff, 500}, Case{2, 36000.0f, kModeLoopNormal, 2048}})
    {
        SCOPED_TRACE(testing::Message() << c.channels << " channels at " << c.frequency << " Hz, mode " << c.mode);
        std::vector<uint8_t> wav = MakeSineWav(c.channels, 48000, 0.0f, 0.0f, 1000);
        // A constant 0.5 signal, so that every sounding frame is heard.
        for (size_t i = 44; i < wav.size(); i += 2)
        {
            wav[i] = 0x00;
            wav[i + 1] = 0x40;
        }
        Sound* sound = CreateWav(wav, c.mode | kMode2D);
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kResultOK);
        channel->setFrequency(c.frequency);
        channel->setPaused(false);
        std::vector<float> samples;
        ASSERT_EQ(m_System->renderBlocks(2, &samples), kResultOK);
        size_t sounding = 0;
        // A frame counts only while both sides sound, so one side falling silent early ends the
        // count.
        while (sounding < samples.size() / 2 && samples[sounding * 2] != 0.0f && samples[sounding * 2 + 1] != 0.0f)
            ++sounding;
        EXPECT_EQ(sounding, c.soundingFrames);
        // From the first silent frame on, everything must be exactly zero, which rules out a gap
        // followed by more sound. The looping case leaves nothing to check here.
        for (size_t i = sounding * 2; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], 0.0f) << "sample " << i;
        channel->stop();
        sound->release();
    }
}

// A negative frequency plays the sound backwards from its position: one that does not loop down
// to its first frame and no further, one that loops on from its loop end; every sample read lies
// inside the sound (the walk once read far before its first frame).
TEST_F(FMODMixerTest, ANegativeFrequencyPlaysTheSoundBackwards)
{
    // At half rate the position steps by 0.5 from 999 to 0, which makes 999 / 0.5 + 1 = 1999
    // frames; one more would lie before the first frame. The looping case steps by 2, so its 2048
    // frames walk back over about 4096 source frames and wrap several times.
    struct Case
    {
        float frequency;
        uint32_t mode;
        size_t soundingFrames;
    };
    // From frame 999 down to frame 0: 1000 frames at the sound's own rate, 1999 at half its rate.
    for (const Case& c : {Case{-48000.0f, kModeLoopOff, 1000}, Case{-24000.0f, kModeLoopOff, 1999},
                          Case{-96000.0f, kModeLoopNormal, 2048}})
    {
        SCOPED_TRACE(testing::Message() << c.frequency << " Hz, mode " << c.mode);
        // 1000 mono frames rising from 1 / 2048 by 1 / 2048 a frame.
        std::vector<uint8_t> wav = MakeSineWav(1, 48000, 0.0f, 0.0f, 1000);
        for (size_t frame = 0; frame < 1000; ++frame)
        {
            // Frame 0 gets 16, and 16 / 32768 = 1 / 2048, so even the first frame differs from
            // silence. Frame 999 gets 16000, which is still positive as a signed 16-bit value.
            const uint16_t value = uint16_t((frame + 1) * 16);
            wav[44 + frame * 2] = uint8_t(value & 0xff);
            wav[44 + frame * 2 + 1] = uint8_t(value >> 8);
        }
        Sound* sound = CreateWav(wav, c.mode | kMode2D);
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, true, &channel), kResultOK);
        // Set before the channel is let go: played backwards from frame 0, a sound that does not
        // loop would have nothing before it to play.
        channel->setPosition(999, kTimeUnitPCM);
        channel->setFrequency(c.frequency);
        channel->setPaused(false);
        std::vector<float> samples;
        ASSERT_EQ(m_System->renderBlocks(2, &samples), kResultOK);
        size_t sounding = 0;
        while (sounding < samples.size() / 2 && samples[sounding * 2] > 0.0f)
            ++sounding;
        EXPECT_EQ(sounding, c.soundingFrames);
        for (size_t i = sounding * 2; i < samples.size(); ++i)
            ASSERT_EQ(samples[i], 0.0f) << "sample " << i;
        // Falling between wraps, never above the last frame's level or below the first's.
        ASSERT_GT(sounding, 0u);
        // The first frame heard is the last frame of the sound, 1000 / 2048 or about 0.488.
        EXPECT_NEAR(samples[0], 1000.0f / 2048.0f, 1e-4f);
        for (size_t frame = 1; frame < sounding; ++frame)
        {
            // Blending two neighbouring frames stays between their levels, so a value outside
            // these bounds would come from a read outside the sound. The small margin covers
            // rounding.
            ASSERT_GE(samples[frame * 2], 1.0f / 2048.0f - 1e-6f) << "frame " << frame;
            ASSERT_LE(samples[frame * 2], 1000.0f / 2048.0f + 1e-6f) << "frame " << frame;
            // A loop jumps from the lowest level back to the highest at each wrap, so a steady
            // fall is asked only of the sounds that do not loop.
            if (c.mode == kModeLoopOff)
                ASSERT_LE(samples[frame * 2], samples[(frame - 1) * 2]) << "frame " << frame;
        }
        channel->stop();
        sound->release();
    }
}

// Tallies kept by CountingRead. It reaches them through the unit's user data, so the object must
// live as long as the unit can still be called.
struct CountingUnit
{
    int calls = 0;
    uint64_t frames = 0;
    bool inputEqualsOutput = true;
};

// Leaves the output untouched, so input and output can only match if the block was already copied
// across before the call. The flag never turns true again once a block differs, and the channel
// counts are compared first because memcmp uses one size for both buffers.
Result CountingRead(DSPState* state, float* in, float* out, uint32_t length, int32_t inChannels, int32_t outChannels)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    CountingUnit* unit = static_cast<CountingUnit*>(userData);
    ++unit->calls;
    unit->frames += length;
    unit->inputEqualsOutput = unit->inputEqualsOutput && inChannels == outChannels &&
                              std::memcmp(in, out, sizeof(float) * length * outChannels) == 0;
    return kResultOK;
}

TEST_F(FMODMixerTest, ReadCallbackSeesEachBlockOnceAndPassesAudioThrough)
{
    CountingUnit counter;
    DSPDescription description;
    std::strcpy(description.name, "Counter");
    description.read = CountingRead;
    description.userData = &counter;
    DSP* dsp = nullptr;
    ASSERT_EQ(m_System->createDSP(&description, &dsp), kResultOK);
    // On the master group the unit hears the whole mix, and is called once for each block
    // rendered.
    ASSERT_EQ(m_Master->addDSP(dsp, nullptr), kResultOK);
    Sound* sound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.5f, 48000));
    Channel* channel = nullptr;
    m_System->playSound(kChannelFree, sound, false, &channel);
    std::vector<float> samples;
    m_System->renderBlocks(6, &samples);
    EXPECT_EQ(counter.calls, 6);
    EXPECT_EQ(counter.frames, 6u * System::kBlockFrames);
    EXPECT_TRUE(counter.inputEqualsOutput);
    EXPECT_NEAR(StereoRMS(samples, 0, System::kBlockFrames), 0.5 / std::sqrt(2.0), 0.01);
    // Bypassed, the unit is skipped.
    dsp->setBypass(true);
    // No buffer is given, as only the call count matters here.
    m_System->renderBlocks(2, nullptr);
    EXPECT_EQ(counter.calls, 6);
    EXPECT_EQ(dsp->release(), kResultOK);
    // One more block after the release shows that the unit has also left the master's chain: the
    // count stays at 6.
    m_System->renderBlocks(1, nullptr);
    EXPECT_EQ(counter.calls, 6);
}

TEST_F(FMODMixerTest, LinearPanAndMute)
{
    Sound* sound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.5f, 48000));
    Channel* channel = nullptr;
    m_System->playSound(kChannelFree, sound, false, &channel);
    // Panning right leaves the right side at full level and lowers the left to 1 - 0.5 = 0.5 of
    // it: about 0.354 against 0.177.
    channel->setPan(0.5f);
    std::vector<float> samples;
    m_System->renderBlocks(4, &samples);
    const double full = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(StereoRMS(samples, 0, System::kBlockFrames), full * 0.5, 0.01);
    EXPECT_NEAR(StereoRMS(samples, 1, System::kBlockFrames), full, 0.01);
    channel->setMute(true);
    samples.clear();
    m_System->renderBlocks(3, &samples);
    // The first block after muting is not judged; from the second on the voice must be practically
    // silent.
    EXPECT_LT(StereoRMS(samples, 1, System::kBlockFrames), 1e-6);
}

int s_EndCallbacks = 0;
int s_VirtualCallbacks = 0;

// Tells the two kinds of notice apart by type and passes over the rest, so one function serves
// both the end and the virtual-voice tests.
Result CountingChannelCallback(Channel*, int32_t type, void*, void*)
{
    if (type == kChannelCallbackEnd)
        ++s_EndCallbacks;
    else if (type == kChannelCallbackVirtualVoice)
        ++s_VirtualCallbacks;
    return kResultOK;
}

TEST_F(FMODMixerTest, EndCallbackWaitsForUpdateAndStopRunsItAtOnce)
{
    s_EndCallbacks = 0;
    Sound* shortSound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.5f, 500), kMode2D | kModeLoopOff);
    Channel* ending = nullptr;
    m_System->playSound(kChannelFree, shortSound, false, &ending);
    ending->setCallback(CountingChannelCallback);
    // The sound has 500 frames and ends inside the first block. That makes the handle invalid at
    // once, while the end callback is still owed.
    m_System->renderBlocks(2, nullptr);
    // Starts as true, so the false seen below was written by the call even though it returns an
    // error.
    bool playing = true;
    EXPECT_EQ(ending->isPlaying(&playing), kErrInvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(s_EndCallbacks, 0);
    m_System->update();
    EXPECT_EQ(s_EndCallbacks, 1);

    Channel* stopped = nullptr;
    // Left paused, so that only the stop can end it. The count then goes from 1 to 2 without an
    // update.
    m_System->playSound(kChannelFree, shortSound, true, &stopped);
    stopped->setCallback(CountingChannelCallback);
    EXPECT_EQ(stopped->stop(), kResultOK);
    EXPECT_EQ(s_EndCallbacks, 2);
    EXPECT_EQ(stopped->setVolume(0.5f), kErrInvalidHandle);
}

// What an end callback sees: the user data of the playback that ended, still readable and clearable.
std::vector<void*> s_EndedUserData;
// Uses the channel from inside its own end callback, where both user data calls must still
// succeed. Clearing after reading shows that the pointer can be dropped at that point.
Result RecordingEndCallback(Channel* channel, int32_t type, void*, void*)
{
    if (type != kChannelCallbackEnd)
        return kResultOK;
    void* userData = nullptr;
    EXPECT_EQ(channel->getUserData(&userData), kResultOK);
    EXPECT_EQ(channel->setUserData(nullptr), kResultOK);
    s_EndedUserData.push_back(userData);
    return kResultOK;
}

TEST_F(FMODMixerTest, ASlotWithAnEndCallbackOwedIsNotHandedOutAgain)
{
    s_EndedUserData.clear();
    Sound* shortSound = CreateWav(MakeSineWav(1, 48000, 1000.0f, 0.5f, 500), kMode2D | kModeLoopOff);
    // Only the addresses matter: they tell which playback a callback belongs to.
    int first = 1;
    int second = 2;
    Channel* ending = nullptr;
    m_System->playSound(kChannelFree, shortSound, false, &ending);
    ending->setUserData(&first);
    ending->setCallback(RecordingEndCallback);
    m_System->renderBlocks(2, nullptr); // ended; its callback waits for the update
    Channel* next = nullptr;
    // Played while the first callback is still owed. If the same slot came back, the user data and
    // callback set next would replace the first playback's, and its end would be reported with the
    // second's pointer.
    ASSERT_EQ(m_System->playSound(kChannelFree, shortSound, true, &next), kResultOK);
    EXPECT_NE(next, ending);
    next->setUserData(&second);
    next->setCallback(RecordingEndCallback);
    m_System->update();
    ASSERT_EQ(s_EndedUserData.size(), 1u);
    EXPECT_EQ(s_EndedUserData[0], &first);
    // The stop runs the second callback directly, so the list holds the two playbacks in the order
    // they ended.
    next->stop();
    ASSERT_EQ(s_EndedUserData.size(), 2u);
    EXPECT_EQ(s_EndedUserData[1], &second);
}

// Makes its own system, because it needs room for just two sounding voices, and so releases it
// itself. Three voices compete and the lower number wins: 10 and 50 stay real, 200 becomes
// virtual.
TEST(FMODVoices, OnlySoftwareChannelsAreRealTheRestVirtualByPriority)
{
    System* system = CreateLoopbackSystem(8, 2);
    ASSERT_NE(system, nullptr);
    s_VirtualCallbacks = 0;
    std::vector<uint8_t> wav = MakeSineWav(1, 48000, 1000.0f, 0.5f, 48000);
    CreateSoundExInfo info;
    info.length = uint32_t(wav.size());
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), kModeOpenMemory | kModeLoopNormal, &info, &sound), kResultOK);
    Channel* channels[3] = {};
    // The voice that should lose is neither first nor last, so the order of starting cannot
    // explain the outcome.
    const int priorities[3] = {10, 200, 50};
    for (int i = 0; i < 3; ++i)
    {
        system->playSound(kChannelFree, sound, true, &channels[i]);
        channels[i]->setPriority(priorities[i]);
        channels[i]->setCallback(CountingChannelCallback);
        channels[i]->setPaused(false);
    }
    system->renderBlocks(1, nullptr);
    bool isVirtual[3];
    for (int i = 0; i < 3; ++i)
        channels[i]->isVirtual(&isVirtual[i]);
    EXPECT_FALSE(isVirtual[0]);
    EXPECT_TRUE(isVirtual[1]);
    EXPECT_FALSE(isVirtual[2]);
    // The voice is already virtual after the block, but its notice waits for the update, and only
    // the one voice that changed sends one.
    EXPECT_EQ(s_VirtualCallbacks, 0);
    system->update();
    EXPECT_EQ(s_VirtualCallbacks, 1);
    system->release();
}

TEST_F(FMODMixerTest, CallRecordListsCallsWithArgumentsInOrder)
{
    // Switched on only around the calls to be listed, so the fixture's own setup stays out of the
    // record.
    m_System->SetCallRecordEnabled(true);
    ChannelGroup* group = nullptr;
    m_System->createChannelGroup("Rec", &group);
    group->setVolume(0.25f);
    m_Master->addGroup(group);
    m_System->SetCallRecordEnabled(false);
    const std::vector<std::string> record = m_System->TakeCallRecord();
    // Each entry names the object first and then the arguments. The calls must appear in the order
    // made, with the volume written as plain 0.25.
    const std::vector<std::string> expected = {"System::createChannelGroup(Rec)", "ChannelGroup::setVolume(Rec, 0.25)",
        "ChannelGroup::addGroup(ChannelGroup Master, Rec)"};
    EXPECT_EQ(record, expected);
}
} // namespace
