/*
 * Runs each mixer processor twice over the same generated signal, once as a whole block and once
 * one frame per call on a second state object, and expects identical samples and state. The tests
 * hold because the meters, the detector and the gain live in the state passed in, so splitting a
 * block must not change what is carried from one frame to the next. Comparisons are exact rather
 * than within a tolerance, so a reordering of float arithmetic in only one of the two paths can
 * fail them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerUnits.h"

namespace
{
// Three channels rising from silence past full scale and falling back, so that every level
// follows up, holds, and decays (and Duck Volume's gain passes below, through and above its knee).
std::vector<float> RisingAndFallingBlock(uint32_t frames, int32_t channels)
{
    // Samples are interleaved: channel c of frame f is at f * channels + c. The cast widens the
    // product before it is multiplied.
    std::vector<float> block(size_t(frames) * channels);
    for (uint32_t f = 0; f < frames; ++f)
        for (int32_t c = 0; c < channels; ++c)
        {
            // With 200 frames, frame 50 gets 3 * 50 / 100 = 1.5, frame 99 gets 2.97, and frames
            // from 100 on stay at 0.02. With a single frame the condition is false, so the
            // division by zero is not reached.
            const float envelope = f < frames / 2 ? 3.0f * float(f) / float(frames / 2) : 0.02f;
            block[size_t(f) * channels + c] = envelope * std::sin(0.3f * float(f) + float(c));
        }
    return block;
}

// Compares the first channels entries one by one, hold counters included, then the maxima over the
// channels. The channel number is printed on failure.
void ExpectSameMeters(const FaderState& a, const FaderState& b, int32_t channels)
{
    for (int32_t c = 0; c < channels; ++c)
    {
        const FaderState::Channel& x = a.channels[c];
        const FaderState::Channel& y = b.channels[c];
        EXPECT_EQ(x.peak, y.peak) << c;
        EXPECT_EQ(x.peakHold, y.peakHold) << c;
        EXPECT_EQ(x.rms, y.rms) << c;
        EXPECT_EQ(x.rmsHold, y.rmsHold) << c;
        EXPECT_EQ(x.peakHoldCounter, y.peakHoldCounter) << c;
        EXPECT_EQ(x.rmsHoldCounter, y.rmsHoldCounter) << c;
    }
    EXPECT_EQ(a.maxPeak, b.maxPeak);
    EXPECT_EQ(a.maxPeakHold, b.maxPeakHold);
    EXPECT_EQ(a.maxRMS, b.maxRMS);
    EXPECT_EQ(a.maxRMSHold, b.maxRMSHold);
}
} // namespace

// A block's levels are those of its frames taken one at a time.
TEST(AudioMixerUnits, AMeteredBlockLeavesTheLevelsOfItsFramesOneByOne)
{
    const uint32_t frames = 200;
    const int32_t channels = 3;
    const std::vector<float> in = RisingAndFallingBlock(frames, channels);
    FaderState whole{}, byFrame{};
    for (FaderState* fader : {&whole, &byFrame})
    {
        ComputeMeteringCoefficients(*fader, 48000);
        // Set after the coefficients are computed, so that 7 stands whatever that call writes.
        fader->holdTime = 7; // short enough for the holds to decay within the block
        fader->flags.store(FaderState::kFlagMetering, std::memory_order_relaxed);
    }
    std::vector<float> out(in.size()), outByFrame(in.size());
    ProcessFader(whole, in.data(), out.data(), frames, channels);
    // Each call advances both pointers by one interleaved frame, and the levels travel in byFrame.
    for (uint32_t f = 0; f < frames; ++f)
        ProcessFader(byFrame, in.data() + f * channels, outByFrame.data() + f * channels, 1, channels);
    EXPECT_EQ(out, in) << "without the gain flag the block passes unchanged";
    EXPECT_EQ(outByFrame, in);
    ExpectSameMeters(whole, byFrame, channels);
    EXPECT_GT(whole.maxPeakHold, whole.maxPeak) << "the holds decayed less than the peaks";

    FaderState empty{};
    empty.flags.store(FaderState::kFlagMetering, std::memory_order_relaxed);
    // A preset level shows whether a call with zero frames resets or decays anything.
    empty.maxPeak = 0.25f;
    ProcessFader(empty, in.data(), out.data(), 0, channels);
    EXPECT_EQ(empty.maxPeak, 0.25f) << "an empty block leaves the meters";
}

// Duck Volume's detector and gain carry across blocks exactly, whatever the block size.
TEST(AudioMixerUnits, ADuckedBlockIsItsSamplesDuckedOneFrameAtATime)
{
    const uint32_t frames = 400;
    const int32_t channels = 2;
    const std::vector<float> in = RisingAndFallingBlock(frames, channels);
    AudioPluginEffectDefinition definition = MakeDuckVolumeDefinition();
    AudioPluginEffectState whole{}, byFrame{};
    std::vector<float> out[2], sideChain[2];
    for (int i = 0; i < 2; ++i)
    {
        AudioPluginEffectState& state = i == 0 ? whole : byFrame;
        // Must come first: the parameters and the DuckVolumeState read below are reached through
        // the state that create fills.
        definition.create(&state);
        definition.setFloatParameter(&state, 2, 0.0001f); // attack
        definition.setFloatParameter(&state, 3, 0.001f); // release
        out[i].assign(in.size(), 0.0f);
        // Each run needs its own copy, because processing zeroes the side chain it reads.
        sideChain[i] = RisingAndFallingBlock(frames, channels);
    }
    DuckVolumeState& a = *static_cast<DuckVolumeState*>(whole.effectData);
    DuckVolumeState& b = *static_cast<DuckVolumeState*>(byFrame.effectData);
    ProcessDuckVolume(a, in.data(), sideChain[0].data(), out[0].data(), frames, channels, 48000);
    for (uint32_t f = 0; f < frames; ++f)
        ProcessDuckVolume(b, in.data() + f * channels, sideChain[1].data() + f * channels,
            out[1].data() + f * channels, 1, channels, 48000);
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(a.envelope, b.envelope);
    EXPECT_EQ(a.currentGain, b.currentGain);
    EXPECT_EQ(sideChain[0], std::vector<float>(in.size(), 0.0f)) << "the side chain is taken";
    size_t ducked = 0;
    // A sample whose input is 0 is not counted, since 0 < 0 is false, so silence cannot satisfy
    // the check.
    for (size_t i = 0; i < in.size(); ++i)
        ducked += std::fabs(out[0][i]) < 0.5f * std::fabs(in[i]);
    EXPECT_GT(ducked, 0u) << "the loud part ducked";
    // a and b refer into effectData, so the release comes after their last use.
    definition.release(&whole);
    definition.release(&byFrame);
}
