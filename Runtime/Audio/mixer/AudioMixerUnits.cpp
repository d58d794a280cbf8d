/*
 * Supplies the process callbacks of the mixer's own units and wraps them in effect definitions. A
 * Send copies its input through and adds a scaled copy to a side-chain buffer, which a Receive
 * mixes into its signal and then empties. The main thread sets the send level through an atomic,
 * and the callback ramps toward it.
 */
#include "Runtime/Audio/mixer/AudioMixerUnits.h"

#include <cstring>


namespace
{
int FaderProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    ProcessFader(*static_cast<FaderState*>(state->effectData), in, out, length, channels);
    return 0;
}

int SendProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    // The unit's data here is the effect's record in the mixer memory, while a fader unit gets a
    // FaderState, so the pointer attached to a unit must match its kind.
    AudioMixerEffectMemory& effect = *static_cast<AudioMixerEffectMemory*>(state->effectData);
    const size_t samples = size_t(length) * size_t(channels);
    const float target = effect.wetLevel.load(std::memory_order_relaxed);
    // The ramp is spread over the interleaved samples: from 0 to 1 over 256 stereo frames, each of
    // the 512 samples adds 1/512.
    const float step = samples > 0 ? (target - effect.currentSendLevel) / float(samples) : 0.0f;
    float level = effect.currentSendLevel;
    float* sideChain = state->sideChainBuffer;
    for (size_t i = 0; i < samples; ++i, level += step)
    {
        out[i] = in[i];
        if (sideChain)
            sideChain[i] += in[i] * level;
    }
    // Storing the target itself keeps rounding from the summed steps out of the next block.
    effect.currentSendLevel = target;
    return 0;
}

int ReceiveProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    const size_t samples = size_t(length) * size_t(channels);
    float* sideChain = state->sideChainBuffer;
    for (size_t i = 0; i < samples; ++i)
        out[i] = in[i] + (sideChain ? sideChain[i] : 0.0f);
    // Taken, so that the sends' next block starts from silence instead of piling up.
    if (sideChain)
        std::memset(sideChain, 0, sizeof(float) * samples);
    return 0;
}
} // namespace

AudioPluginEffectDefinition MakeAudioMixerUnitDefinition(const char* name, AudioPluginProcessCallback process)
{
    // The zeroed struct also ends the name, since the copy below leaves the last byte alone.
    AudioPluginEffectDefinition definition = {};
    definition.structSize = 136;
    definition.paramStructSize = 64;
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    definition.process = process;
    return definition;
}

AudioPluginEffectRef MakeAudioMixerUnitEffect(AudioMixerUnit unit)
{
    AudioPluginEffectRef effect;
    switch (unit)
    {
    case AudioMixerUnit::kEmbeddedFader: effect.Set(MakeAudioMixerUnitDefinition("EmbeddedFader", FaderProcess)); break;
    case AudioMixerUnit::kVUFader: effect.Set(MakeAudioMixerUnitDefinition("VUFader", FaderProcess)); break;
    case AudioMixerUnit::kSend: effect.Set(MakeAudioMixerUnitDefinition("Send", SendProcess)); break;
    case AudioMixerUnit::kReceive: effect.Set(MakeAudioMixerUnitDefinition("Receive", ReceiveProcess)); break;
    case AudioMixerUnit::kDuckVolume: effect.Set(MakeDuckVolumeDefinition()); break;
    }
    return effect;
}
