/*
 * Lowers a signal as the level of its side chain rises, and describes itself to the host as a
 * plug-in effect. The host sets parameters through callbacks that store them as atomics in
 * DuckVolumeState. DuckProcess passes that state to ProcessDuckVolume, which reads the parameters
 * once per block and carries the envelope and gain over to the next block.
 * MakeDuckVolumeDefinition ties the parameter table and the callbacks together.
 */
#include "Runtime/Audio/AudioMath.h"
#include "Runtime/Audio/mixer/AudioMixerUnits.h"

#include <cmath>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace
{
// The order is shared with the rows of kDuckParameters and with the index the host passes to
// DuckSetFloat and DuckGetFloat, so a new entry needs its row at the same position.
enum DuckParameter
{
    kDuckThreshold,
    kDuckRatio,
    kDuckAttack,
    kDuckRelease,
    kDuckMakeUp,
    kDuckKnee,
    kDuckSidechainMix,
    kDuckParameterCount
};

struct DuckParameterRow
{
    const char* name;
    const char* unit;
    const char* description;
    float min, max, defaultValue, displayScale, displayExponent;
};

const DuckParameterRow kDuckParameters[kDuckParameterCount] = {
    {"Threshold", "dB", "Sidechain threshold above which ducking is applied", -80.0f, 0.0f, -10.0f, 1.0f, 1.0f},
    {"Ratio", "%", "Ducking ratio", 0.2f, 10.0f, 2.0f, 1.0f, 1.0f},
    {"Attack Time", "s", "Attack time for sidechain level detector", 0.0f, 10.0f, 0.1f, 1.0f, 3.0f},
    {"Release Time", "s", "Release time for sidechain level detector", 0.0f, 10.0f, 0.3f, 1.0f, 3.0f},
    {"Make-up Gain", "dB", "Make-up gain", -80.0f, 40.0f, 0.0f, 1.0f, 1.0f},
    {"Knee", "dB", "Sharpness of compression curve knee", 0.0f, 50.0f, 10.0f, 1.0f, 1.0f},
    {"Sidechain Mix", "%",
        "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain signal.", 0.0f,
        1.0f, 1.0f, 100.0f, 1.0f},
};

// 10^x through the fast power of two.
float FastPow10(float x)
{
    // The factor is about log2(10): x = 1 becomes 2^3.32, roughly 10.
    return AudioFastPow2(3.322996f * x);
}

int DuckCreate(AudioPluginEffectState* state)
{
    // Cleared memory starts the envelope and the gain at zero; only the parameters need other
    // values.
    DuckVolumeState* duck = static_cast<DuckVolumeState*>(VORNA_CALLOC(kMemAudio, 1, sizeof(DuckVolumeState)));
    for (int i = 0; i < kDuckParameterCount; ++i)
        duck->parameters[i].store(kDuckParameters[i].defaultValue, std::memory_order_relaxed);
    state->effectData = duck;
    return 0;
}

int DuckRelease(AudioPluginEffectState* state)
{
    VORNA_FREE(kMemAudio, state->effectData);
    state->effectData = nullptr;
    return 0;
}

int DuckSetFloat(AudioPluginEffectState* state, int32_t index, float value)
{
    if (index >= 0 && index < kDuckParameterCount)
        static_cast<DuckVolumeState*>(state->effectData)->parameters[index].store(value, std::memory_order_relaxed);
    return 0;
}

int DuckGetFloat(AudioPluginEffectState* state, int32_t index, float* value, char*)
{
    if (index < 0 || index >= kDuckParameterCount || !value)
        return 1;
    *value = static_cast<DuckVolumeState*>(state->effectData)->parameters[index].load(std::memory_order_relaxed);
    return 0;
}

int DuckProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    ProcessDuckVolume(*static_cast<DuckVolumeState*>(state->effectData), in, state->sideChainBuffer, out, length,
        channels, state->sampleRate);
    return 0;
}

// Static because the definition returned by MakeDuckVolumeDefinition keeps a pointer to it.
AudioPluginParameterDefinition s_DuckParameterDefinitions[kDuckParameterCount];
} // namespace

void ProcessDuckVolume(DuckVolumeState& state, const float* in, float* sideChain, float* out, uint32_t frames,
    int32_t channels, uint32_t sampleRate)
{
    float p[kDuckParameterCount];
    for (int i = 0; i < kDuckParameterCount; ++i)
        p[i] = state.parameters[i].load(std::memory_order_relaxed);
    // One envelope runs over the interleaved samples of all channels, so times are counted in
    // samples rather than frames: 2 channels at 48000 Hz with an attack of 0.1 s give 9600 steps.
    const float perSecond = float(channels) * float(sampleRate);
    const float attack = ApproxOneMinusPow(1.0f - 0.00999999f, perSecond * p[kDuckAttack]);
    const float release = ApproxOneMinusPow(1.0f - 0.00999999f, perSecond * p[kDuckRelease]);
    const float makeUp = FastPow10(0.05f * p[kDuckMakeUp]);
    const float knee = p[kDuckKnee];
    const float lowerKnee = FastPow10(-0.1f * knee);
    // The inverse of the threshold as a power, so that threshold * envelope is 1 exactly at the
    // threshold: -10 dB gives 10, and an envelope of 0.1 then gives u = 1. lowerKnee is on the
    // same scale, 0.1 for a knee of 10 dB.
    const float threshold = FastPow10(-0.1f * p[kDuckThreshold]);
    // Halved because the envelope is a power while the gain scales amplitude. A ratio of 2 gives
    // -0.25: at 20 dB over the threshold u is 100, and 100^-0.25 is 0.316, or -10 dB.
    const float power = (1.0f / p[kDuckRatio] - 1.0f) * 0.5f;
    // Keeps the division in the knee branch off zero when the knee is 0.
    const float kneeScale = knee > 0.0f ? knee : 1.0f;
    const size_t samples = size_t(frames) * size_t(channels);
    const float sideChainMix = p[kDuckSidechainMix];
    // The envelope stays in a local: the output's stores could otherwise alias it.
    float envelope = state.envelope;
    float gain = state.currentGain;
    for (size_t i = 0; i < samples; ++i)
    {
        const float x = in[i];
        const float y = sideChain ? sideChain[i] : 0.0f;
        const float mixed = x + (y - x) * sideChainMix;
        // The small floor keeps the envelope above zero, so that the logarithms taken of it stay
        // finite even in silence.
        const float v = mixed * mixed + 1e-11f;
        envelope += (v - envelope) * (envelope < v ? attack : release) + 1e-16f;
        const float u = threshold * envelope;
        if (u < lowerKnee)
            gain = makeUp;
        else if (u < 1.0f / lowerKnee)
        {
            // k runs from 0 at the lower edge of the knee to twice the knee at the upper edge, so
            // the curve meets both neighbouring branches without a jump. With a knee of 10 and a
            // ratio of 2, u = 10 gives k = 20 and an exponent of -0.25, the same gain as 10^-0.25
            // in the last branch.
            const float k = 10.0f * std::log10(u) + knee;
            gain = makeUp * FastPow10(k * k * power * 0.025f / kneeScale);
        }
        else
            gain = makeUp * std::pow(u, power);
        out[i] = x * gain;
    }
    state.envelope = envelope;
    state.currentGain = gain;
    // Taken, as a receive takes it: the sends' next block starts from silence.
    if (sideChain)
        std::memset(sideChain, 0, sizeof(float) * samples);
}

void ReadDuckVolumeLevels(const DuckVolumeState& state, float levels[2])
{
    // The envelope is a power and the gain an amplitude, hence the factors 10 and 20: an envelope
    // of 0.01 reads -20 dB, a gain of 0.5 about -6 dB.
    levels[0] = 10.0f * std::log10(state.envelope);
    levels[1] = 20.0f * std::log10(state.currentGain);
}

AudioPluginEffectDefinition MakeDuckVolumeDefinition()
{
    for (int i = 0; i < kDuckParameterCount; ++i)
    {
        AudioPluginParameterDefinition& d = s_DuckParameterDefinitions[i];
        d = {};
        // The record was just cleared and the copy stops one byte short, so a long name is cut but
        // still ends in a zero.
        std::strncpy(d.name, kDuckParameters[i].name, sizeof(d.name) - 1);
        std::strncpy(d.unit, kDuckParameters[i].unit, sizeof(d.unit) - 1);
        d.description = kDuckParameters[i].description;
        d.min = kDuckParameters[i].min;
        d.max = kDuckParameters[i].max;
        d.defaultValue = kDuckParameters[i].defaultValue;
        // The display scale and exponent ride in the record's spare bytes, where editors read them.
        std::memcpy(d.reserved, &kDuckParameters[i].displayScale, sizeof(float));
        std::memcpy(d.reserved + sizeof(float), &kDuckParameters[i].displayExponent, sizeof(float));
    }
    AudioPluginEffectDefinition definition = MakeAudioMixerUnitDefinition("Duck Volume", DuckProcess);
    definition.numParameters = kDuckParameterCount;
    definition.flags = AudioPluginEffectDefinition::kFlagSideChainTarget;
    definition.create = DuckCreate;
    definition.release = DuckRelease;
    definition.parameterDefinitions = s_DuckParameterDefinitions;
    definition.setFloatParameter = DuckSetFloat;
    definition.getFloatParameter = DuckGetFloat;
    return definition;
}
