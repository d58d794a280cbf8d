/*
 * Applies a fader's gain to a block, then optionally meters the result and watches it for silence,
 * as the flags in FaderState ask. ProcessFader reads the flags and the target gain once per block,
 * so a change takes effect from the next block on. ComputeMeteringCoefficients has to run on a
 * state before its metering or suspension flag is of use, as both depend on the values it derives
 * from the sample rate.
 */
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/mixer/AudioMixerUnits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void ComputeMeteringCoefficients(FaderState& state, int32_t sampleRate)
{
    const float rate = float(sampleRate);
    state.rmsSmoothing = ApproxOneMinusPow(1.0f - 0.01f, 0.3f * rate);
    state.peakDecay = 1.0f - ApproxOneMinusPow(1.0f - 0.1f, 1.7f * rate);
    // The factor per frame for a fall to 10^-0.5, about 0.316, in one second. Decay begins only
    // after holdTime, which is 96000 frames at 48000 Hz.
    state.holdDecay = AudioFastPow2(3.322996f * (-0.5f / rate));
    state.holdTime = int32_t(2.0f * rate);
}

namespace
{
// The metering values, copied out of the state so that the block's stores cannot alias them.
struct MeterCoefficients
{
    float rmsSmoothing, peakDecay, holdDecay, holdTime;
};

// A level and its hold: the hold follows the level up at once, then waits out the hold time
// before decaying.
inline void FollowHold(float level, float& hold, float& counter, const MeterCoefficients& k)
{
    if (hold < level)
    {
        // Each new maximum restarts the full hold time.
        hold = level;
        counter = k.holdTime;
        return;
    }
    if (counter <= 0.0f)
        hold = hold * k.holdDecay + 1e-16f;
    counter -= 1.0f;
}

// Each channel's levels move frame by frame independently of the others, so each channel runs
// through the block in turn with its levels in locals; the maxima over the channels are those
// after the block's last frame.
void Meter(FaderState& state, const float* out, uint32_t frames, int32_t channels)
{
    if (frames == 0)
        return;
    const int32_t metered = std::min(channels, kAudioMixerMeterChannels);
    const MeterCoefficients k = {state.rmsSmoothing, state.peakDecay, state.holdDecay, float(state.holdTime)};
    float maxPeak = 0.0f, maxPeakHold = 0.0f, maxRMS = 0.0f, maxRMSHold = 0.0f;
    for (int32_t c = 0; c < metered; ++c)
    {
        FaderState::Channel m = state.channels[c];
        const float* x = out + c;
        for (uint32_t frame = 0; frame < frames; ++frame, x += channels)
        {
            const float sample = *x;
            m.rms += (sample * sample - m.rms) * k.rmsSmoothing + 1e-16f;
            FollowHold(m.rms, m.rmsHold, m.rmsHoldCounter, k);
            // The peak rises at once to a louder sample but falls only by peakDecay per frame. The
            // tiny addend keeps a fading level from sinking into denormal numbers, which are slow
            // to compute with.
            float a = std::fabs(sample);
            if (m.peak > a)
                a = m.peak * k.peakDecay + 1e-16f;
            m.peak = a;
            FollowHold(m.peak, m.peakHold, m.peakHoldCounter, k);
        }
        state.channels[c] = m;
        maxPeak = std::max(maxPeak, m.peak);
        maxPeakHold = std::max(maxPeakHold, m.peakHold);
        maxRMS = std::max(maxRMS, m.rms);
        maxRMSHold = std::max(maxRMSHold, m.rmsHold);
    }
    state.maxPeak = maxPeak;
    state.maxPeakHold = maxPeakHold;
    state.maxRMS = maxRMS;
    state.maxRMSHold = maxRMSHold;
}

// Smooths the squared sample of the loudest channel in each frame, so one active channel is enough
// to keep the level up. The countdown set by SetAudioMixerSuspended drops by the frames of each
// block and stops at 0: with 1024 frames, 48000 becomes 46976, and 500 becomes 0.
void MonitorSuspension(FaderState& state, const float* out, uint32_t frames, int32_t channels)
{
    float level = state.outputLevel.load(std::memory_order_relaxed);
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        float d = 0.0f;
        for (int32_t c = 0; c < channels; ++c)
            d = std::max(d, std::fabs(out[size_t(frame) * channels + c]));
        level += (d * d - level) * state.rmsSmoothing + 1e-16f;
    }
    state.outputLevel.store(level, std::memory_order_relaxed);
    const int32_t countdown = state.suspensionCountdown.load(std::memory_order_relaxed);
    if (countdown > 0)
        state.suspensionCountdown.store(std::max(0, countdown - int32_t(frames)), std::memory_order_relaxed);
}
} // namespace

void ProcessFader(FaderState& state, const float* in, float* out, uint32_t frames, int32_t channels)
{
    const int32_t flags = state.flags.load(std::memory_order_relaxed);
    const float gain = state.gain.load(std::memory_order_relaxed);
    if ((flags & FaderState::kFlagApplyGain) && std::fabs(gain - 1.0f) >= 0.001f)
    {
        float e = state.currentGain;
        // The gain moves in a straight line over the block to avoid an audible step: from 1.0 to
        // 0.5 in 1000 frames it changes by -0.0005 per frame. An empty block must not divide by
        // zero.
        const float step = frames > 0 ? (gain - state.currentGain) / float(frames) : 0.0f;
        for (uint32_t frame = 0; frame < frames; ++frame, e += step)
            for (int32_t c = 0; c < channels; ++c)
                out[size_t(frame) * channels + c] = in[size_t(frame) * channels + c] * e;
        state.currentGain = e;
    }
    else if (in != out)
        std::memcpy(out, in, sizeof(float) * frames * size_t(channels));
    // Runs on the output, after the gain, so the meters show what leaves the fader.
    if (flags & FaderState::kFlagMetering)
        Meter(state, out, frames, channels);
    if (flags & FaderState::kFlagSuspensionMonitor)
        MonitorSuspension(state, out, frames, channels);
}
