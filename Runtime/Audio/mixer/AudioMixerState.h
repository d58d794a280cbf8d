// The live side of one mixer: sound-layer objects, the states its own units process with, and the
// values the per-frame update moves toward the current snapshot. The main thread writes the floats
// the mixer thread reads as relaxed atomics, one float per store, read once per block.
#pragma once

#include <atomic>
#include <cstdint>

namespace FMOD
{
class ChannelGroup;
class DSP;
class DSPConnection;
}
struct AudioMixerConstant;

constexpr int kAudioMixerMeterChannels = 8;

struct FaderState
{
    static constexpr int32_t kFlagApplyGain = 1 << 0;
    static constexpr int32_t kFlagMetering = 1 << 1;
    static constexpr int32_t kFlagSuspensionMonitor = 1 << 2;

    std::atomic<float> gain; // target, written by the main thread
    float currentGain;
    float rmsSmoothing;
    float peakDecay;
    float holdDecay;
    std::atomic<float> outputLevel; // smoothed power, read by the suspension check
    int32_t holdTime;
    std::atomic<int32_t> flags;
    std::atomic<int32_t> suspensionCountdown;
    struct Channel
    {
        float peak, peakHold, rms, rmsHold, peakHoldCounter, rmsHoldCounter;
    } channels[kAudioMixerMeterChannels];
    float maxPeak, maxPeakHold, maxRMS, maxRMSHold;
};

struct DuckVolumeState
{
    float envelope;
    float currentGain;
    std::atomic<float> parameters[7];
};

struct AudioMixerEffectMemory
{
    FMOD::DSP* dsp;
    FMOD::DSPConnection* wetConnection;
    FMOD::DSPConnection* dryConnection;
    std::atomic<float> wetLevel; // linear
    float currentSendLevel;
    float* sideChainBuffer;
};

struct AudioMixerMemory
{
    FMOD::ChannelGroup** groupChannelGroups;
    FMOD::DSP** vuFaders;
    FaderState* embeddedFaders;
    FaderState* vuStates;
    AudioMixerEffectMemory* effects;
    uint32_t valueCount;
    float* startValues;
    float* currentValues;
    float* lastAppliedValues;
    uint8_t* changed;
    float* exposedOverrides; // −∞ = not overridden
    float transitionProgress;
    float transitionDuration;
    float* blendTargets;
    uint8_t blending;
    int32_t snapshotIndex;
    uint8_t* groupMuted;
    FMOD::ChannelGroup* muteGroup;
    float* sideChainBuffers;
    const AudioMixerConstant* constant;
    // Per group, the pass-through unit below a lowest effect with a dry path, or null.
    FMOD::DSP** groupInputUnits;
};
