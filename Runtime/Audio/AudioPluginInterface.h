// The fixed structures through which an audio effect (a native plug-in's or one of the engine's
// own) is described and through which its functions see their instance. Their layouts are what
// the plug-ins are built against, so every offset is checked.
#pragma once

#include <cstddef>
#include <cstdint>

struct AudioPluginEffectState;
struct AudioHostBlock;

using AudioPluginCreateCallback = int (*)(AudioPluginEffectState* state);
using AudioPluginReleaseCallback = int (*)(AudioPluginEffectState* state);
using AudioPluginResetCallback = int (*)(AudioPluginEffectState* state);
using AudioPluginProcessCallback = int (*)(AudioPluginEffectState* state, float* in, float* out, uint32_t length,
    int32_t inChannels, int32_t outChannels);
using AudioPluginSetPositionCallback = int (*)(AudioPluginEffectState* state, uint32_t position);
using AudioPluginSetFloatParameterCallback = int (*)(AudioPluginEffectState* state, int32_t index, float value);
using AudioPluginGetFloatParameterCallback = int (*)(AudioPluginEffectState* state, int32_t index, float* value,
    char* valueText);
using AudioPluginDistanceAttenuationCallback = int (*)(AudioPluginEffectState* state, float distance,
    float attenuation, float* result);

struct AudioPluginParameterDefinition
{
    char name[16];
    char unit[16];
    const char* description;
    float min;
    float max;
    float defaultValue;
    uint8_t reserved[12];
};

struct AudioPluginEffectDefinition
{
    static constexpr uint32_t kFlagSideChainTarget = 1u << 0;
    static constexpr uint32_t kFlagSpatializer = 1u << 1;

    uint32_t structSize;
    uint32_t paramStructSize;
    uint32_t reserved8[3];
    uint32_t numParameters;
    uint32_t flags;
    uint32_t reserved28;
    char name[32];
    AudioPluginCreateCallback create;
    AudioPluginReleaseCallback release;
    AudioPluginResetCallback reset;
    AudioPluginProcessCallback process;
    AudioPluginSetPositionCallback setPosition;
    AudioPluginParameterDefinition* parameterDefinitions;
    AudioPluginSetFloatParameterCallback setFloatParameter;
    AudioPluginGetFloatParameterCallback getFloatParameter;
    uint8_t reserved128[8];
};

// Written by the audio source, read by a spatializer effect.
struct AudioPluginSpatializerData
{
    float listenerMatrix[16];
    float sourceMatrix[16];
    float spatialBlend;
    float reverbZoneMix;
    float spread;
    float stereoPan;
    AudioPluginDistanceAttenuationCallback distanceAttenuation;
};

class AudioPluginEffect;
namespace FMOD
{
class DSP;
}

struct AudioPluginEffectState
{
    static constexpr uint32_t kVisibleSize = 80;
    static constexpr uint32_t kHostAPIVersion = 0x10300;
    // Bits 0 and 1 mirror the host block's state flags; the mixer sets the muted bit from the main
    // thread while the unit runs, so both change the word by atomic read-modify-writes only.
    static constexpr uint32_t kFlagMuted = 1u << 2;
    static constexpr uint32_t kFlagSideChainTarget = 1u << 3;

    uint32_t structSize;
    uint32_t sampleRate;
    uint64_t currentDSPTick;
    uint64_t previousDSPTick;
    float* sideChainBuffer;
    void* effectData;
    uint32_t flags;
    uint32_t reserved44;
    AudioHostBlock* hostState;
    AudioPluginSpatializerData* spatializerData;
    uint32_t dspBufferLength;
    uint32_t hostAPIVersion;
    uint8_t reserved72[40];
    AudioPluginEffect* effect;
    FMOD::DSP* dsp;
};

static_assert(sizeof(AudioPluginParameterDefinition) == 64, "parameter definition layout");
static_assert(offsetof(AudioPluginParameterDefinition, defaultValue) == 48, "parameter definition layout");
static_assert(sizeof(AudioPluginEffectDefinition) == 136, "effect definition layout");
static_assert(offsetof(AudioPluginEffectDefinition, create) == 64, "effect definition layout");
static_assert(offsetof(AudioPluginEffectDefinition, parameterDefinitions) == 104, "effect definition layout");
static_assert(offsetof(AudioPluginEffectDefinition, getFloatParameter) == 120, "effect definition layout");
static_assert(sizeof(AudioPluginSpatializerData) == 152, "spatializer data layout");
static_assert(sizeof(AudioPluginEffectState) == 128, "effect state layout");
static_assert(offsetof(AudioPluginEffectState, hostState) == 48, "effect state layout");
static_assert(offsetof(AudioPluginEffectState, hostAPIVersion) == 68, "effect state layout");
static_assert(offsetof(AudioPluginEffectState, effect) == 112, "effect state layout");
