/*
 * Lets the sound layer run a plug-in's effect definition as a DSP unit. AudioPluginEffect builds a
 * unit description whose functions are the callbacks below, and CreateDSP gives each unit its own
 * zeroed state, handed over through the description's user data. A callback fetches that state
 * from the unit and forwards to the matching function of the definition, if there is one. Every
 * state holds a reference on its effect, so the definition outlives the unit; the release callback
 * gives the reference back and frees the state.
 */
#include "Runtime/Audio/AudioPluginEffect.h"

#include <atomic>
#include <cstring>

#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Finds the instance state of a unit; a failing lookup answers its own result.
FMOD::Result AudioPluginGetState(FMOD::DSPState* dspState, AudioPluginEffectState** state)
{
    void* userData = nullptr;
    const FMOD::Result result = dspState->instance->getUserData(&userData);
    if (result != FMOD::kResultOK)
        return result;
    *state = static_cast<AudioPluginEffectState*>(userData);
    // A unit whose user data is null, as it is once the release callback has run, stops here
    // before any definition function is called.
    return *state ? FMOD::kResultOK : FMOD::kErrInvalidHandle;
}

// A definition function that answers non-zero is "not supported" to the sound layer.
FMOD::Result AudioPluginMapResult(int answer)
{
    return answer == 0 ? FMOD::kResultOK : FMOD::kErrPluginUnsupported;
}

const AudioPluginEffectDefinition& AudioPluginDefinitionOf(const AudioPluginEffectState* state)
{
    return state->effect->GetDefinition();
}

void AudioPluginRefreshFromHost(AudioPluginEffectState* state)
{
    AudioHostBlock& host = *state->hostState;
    std::atomic_ref<uint32_t> flags(state->flags);
    const uint32_t hostFlags = std::atomic_ref<uint32_t>(host.stateFlags).load(std::memory_order_relaxed) & 3u;
    // The AND drops low bits the host has cleared and the OR adds those it has set; the upper bits
    // are never rewritten. With flags 0101 and host bits 10, the AND leaves 0100 and the OR gives
    // 0110, so the muted bit survives even if it is set between the two steps.
    flags.fetch_and(~3u | hostFlags, std::memory_order_relaxed);
    flags.fetch_or(hostFlags, std::memory_order_relaxed);
    state->currentDSPTick = host.dspClock;
    state->sampleRate = uint32_t(std::atomic_ref<int32_t>(host.outputSampleRate).load(std::memory_order_relaxed));
    state->dspBufferLength = uint32_t(host.dspBufferLength);
}

// The instance's state refreshed from the host, for the callbacks that run the plug-in's own
// code; the error finding it met otherwise.
FMOD::Result AudioPluginRefreshedState(FMOD::DSPState* dspState, AudioPluginEffectState*& state)
{
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found == FMOD::kResultOK)
        AudioPluginRefreshFromHost(state);
    return found;
}

FMOD::Result AudioPluginCreate(FMOD::DSPState* dspState)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginRefreshedState(dspState, state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    if (definition.flags & AudioPluginEffectDefinition::kFlagSpatializer)
    {
        // Allocated before the definition's create function runs, so a spatializer can already
        // read the data there.
        state->spatializerData = static_cast<AudioPluginSpatializerData*>(
            VORNA_CALLOC(kMemAudio, 1, sizeof(AudioPluginSpatializerData)));
        // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix; with the zeroed rest, both
        // matrices start as identity.
        for (int i = 0; i < 4; ++i)
            state->spatializerData->listenerMatrix[i * 5] = state->spatializerData->sourceMatrix[i * 5] = 1.0f;
    }
    state->dsp = dspState->instance;
    dspState->pluginData = state;
    return definition.create ? AudioPluginMapResult(definition.create(state)) : FMOD::kResultOK;
}

FMOD::Result AudioPluginRelease(FMOD::DSPState* dspState)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found != FMOD::kResultOK)
        return found;
    // The unit forgets its state first, so a later callback gets an invalid-handle error instead
    // of freed memory.
    dspState->instance->setUserData(nullptr);
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    const FMOD::Result result = definition.release ? AudioPluginMapResult(definition.release(state)) : FMOD::kResultOK;
    if (state->spatializerData)
        VORNA_FREE(kMemAudio, state->spatializerData);
    // This may delete the effect, and `definition` with it, so it has to follow the definition's
    // release function. The state goes last because the effect is reached through it. All of this
    // happens even when the plug-in's release reports failure.
    state->effect->Release();
    VORNA_FREE(kMemAudio, state);
    return result;
}

// Unlike create and process, this callback does not refresh the state: the plug-in sees the clock,
// rate and host flags left by the last refresh. The position and parameter callbacks work the same
// way.
FMOD::Result AudioPluginReset(FMOD::DSPState* dspState)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    return definition.reset ? AudioPluginMapResult(definition.reset(state)) : FMOD::kResultOK;
}

FMOD::Result AudioPluginSetPosition(FMOD::DSPState* dspState, uint32_t position)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    return definition.setPosition ? AudioPluginMapResult(definition.setPosition(state, position)) : FMOD::kResultOK;
}

FMOD::Result AudioPluginSetParameter(FMOD::DSPState* dspState, int32_t index, float value)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    return definition.setFloatParameter ? AudioPluginMapResult(definition.setFloatParameter(state, index, value))
                                        : FMOD::kResultOK;
}

FMOD::Result AudioPluginGetParameter(FMOD::DSPState* dspState, int32_t index, float* value, char* valueText)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginGetState(dspState, &state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    return definition.getFloatParameter
               ? AudioPluginMapResult(definition.getFloatParameter(state, index, value, valueText))
               : FMOD::kResultOK;
}

FMOD::Result AudioPluginProcess(FMOD::DSPState* dspState, float* in, float* out, uint32_t length, int32_t inChannels,
    int32_t outChannels)
{
    AudioPluginEffectState* state = nullptr;
    const FMOD::Result found = AudioPluginRefreshedState(dspState, state);
    if (found != FMOD::kResultOK)
        return found;
    const AudioPluginEffectDefinition& definition = AudioPluginDefinitionOf(state);
    // A side-chain target hears what arrived since its previous block; after a gap that data is stale.
    const uint32_t flags = std::atomic_ref<uint32_t>(state->flags).load(std::memory_order_relaxed);
    float* sideChain = (flags & AudioPluginEffectState::kFlagSideChainTarget) ? state->sideChainBuffer : nullptr;
    const size_t sideChainBytes = size_t(length) * size_t(inChannels) * sizeof(float);
    // Blocks are consecutive when the clock has advanced by exactly one block length. With a
    // length of 1024 and a previous tick of 4096, tick 5120 follows, while 6144 means a block was
    // skipped and the side chain is silenced before the plug-in reads it.
    const bool follows = state->currentDSPTick == state->previousDSPTick + length;
    if (sideChain && !follows)
        std::memset(sideChain, 0, sideChainBytes);
    FMOD::Result result = FMOD::kResultOK;
    if (definition.process)
        result = AudioPluginMapResult(definition.process(state, in, out, length, inChannels, outChannels));
    // Exactly one of the two clears runs per block. Here the plug-in has consumed the data, so the
    // buffer is emptied for the next block; clearing it earlier would make the plug-in hear
    // silence.
    if (sideChain && follows)
        std::memset(sideChain, 0, sideChainBytes);
    // Stored whatever the plug-in answered, so one failing block does not make the next look like
    // a gap.
    state->previousDSPTick = state->currentDSPTick;
    return result;
}
} // namespace

AudioPluginEffect::AudioPluginEffect(const AudioPluginEffectDefinition& definition) : m_Definition(definition)
{
    std::memcpy(m_Description.name, definition.name, sizeof(m_Description.name));
    m_Description.name[sizeof(m_Description.name) - 1] = 0;
    const uint32_t count = definition.numParameters;
    m_Description.numParameters = int32_t(count);
    // The member copy still points at the plug-in's own table. It is dropped before the count is
    // tested, since otherwise an effect without parameters would have its destructor free memory
    // it does not own.
    m_Definition.parameterDefinitions = nullptr;
    if (count > 0)
    {
        m_Parameters = static_cast<FMOD::DSPParameterDesc*>(VORNA_CALLOC(kMemAudio, count, sizeof(FMOD::DSPParameterDesc)));
        m_Definition.parameterDefinitions = static_cast<AudioPluginParameterDefinition*>(
            VORNA_MALLOC(kMemAudio, count * sizeof(AudioPluginParameterDefinition)));
        // A count without a table gives zeroed entries, so the loop below always has something to
        // read.
        if (definition.parameterDefinitions)
            std::memcpy(m_Definition.parameterDefinitions, definition.parameterDefinitions,
                count * sizeof(AudioPluginParameterDefinition));
        else
            std::memset(m_Definition.parameterDefinitions, 0, count * sizeof(AudioPluginParameterDefinition));
        for (uint32_t i = 0; i < count; ++i)
        {
            const AudioPluginParameterDefinition& source = m_Definition.parameterDefinitions[i];
            FMOD::DSPParameterDesc& target = m_Parameters[i];
            target.defaultValue = source.defaultValue;
            if (source.description)
            {
                // The text is copied with its terminator, so "Gain" takes 5 bytes. The destructor
                // frees these copies through m_Parameters; the description pointers in the
                // definition table remain the plug-in's and must not be freed.
                const size_t length = std::strlen(source.description) + 1;
                char* text = static_cast<char*>(VORNA_MALLOC(kMemAudio, length));
                std::memcpy(text, source.description, length);
                target.description = text;
            }
            std::memcpy(target.label, source.unit, sizeof(target.label));
            target.label[sizeof(target.label) - 1] = 0;
            target.min = source.min;
            target.max = source.max;
            std::memcpy(target.name, source.name, sizeof(target.name));
            target.name[sizeof(target.name) - 1] = 0;
        }
    }
    m_Description.paramDesc = m_Parameters;
    m_Description.create = AudioPluginCreate;
    m_Description.release = AudioPluginRelease;
    m_Description.reset = AudioPluginReset;
    m_Description.read = AudioPluginProcess;
    m_Description.setPosition = AudioPluginSetPosition;
    m_Description.setParameter = AudioPluginSetParameter;
    m_Description.getParameter = AudioPluginGetParameter;
}

AudioPluginEffect::~AudioPluginEffect()
{
    for (int32_t i = 0; i < m_Description.numParameters; ++i)
        if (m_Parameters[i].description)
            VORNA_FREE(kMemAudio, const_cast<char*>(m_Parameters[i].description));
    if (m_Parameters)
        VORNA_FREE(kMemAudio, m_Parameters);
    if (m_Definition.parameterDefinitions)
        VORNA_FREE(kMemAudio, m_Definition.parameterDefinitions);
}

void AudioPluginEffect::Release()
{
    // The count starts at 1 for the creator, so a new effect needs no AddReference. The object may
    // be gone after this call.
    if (--m_ReferenceCount == 0)
        VORNA_DELETE(this, kMemAudio);
}

void AudioPluginEffectRef::Set(const AudioPluginEffectDefinition& definition)
{
    // Built before the old effect is released, because `definition` may be a reference into that
    // very effect.
    AudioPluginEffect* created = VORNA_NEW(AudioPluginEffect, kMemAudio)(definition);
    Reset();
    m_Effect = created;
}

void AudioPluginEffectRef::Assign(const AudioPluginEffectRef& other)
{
    if (other.m_Effect)
        other.m_Effect->AddReference();
    Reset();
    m_Effect = other.m_Effect;
    m_CreationFailed = other.m_CreationFailed;
    m_Alive = other.m_Alive;
    m_BuiltInDSPType = other.m_BuiltInDSPType;
}

void AudioPluginEffectRef::Reset()
{
    if (m_Effect)
        m_Effect->Release();
    // An empty handle makes a second Reset, or the destructor after it, drop nothing twice.
    m_Effect = nullptr;
}

FMOD::DSP* AudioPluginEffectRef::CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer,
    AudioPluginSpatializerData** spatializerData) const
{
    if (!m_Effect || !system)
        return nullptr;
    AudioPluginEffectState* state =
        static_cast<AudioPluginEffectState*>(VORNA_CALLOC(kMemAudio, 1, sizeof(AudioPluginEffectState)));
    // The plug-in is told of only 80 of the state's 128 bytes; `effect` and `dsp`, from offset 112
    // on, are for the host side.
    state->structSize = AudioPluginEffectState::kVisibleSize;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->hostState = &GetAudioHostBlock();
    state->hostAPIVersion = AudioPluginEffectState::kHostAPIVersion;
    if (m_Effect->GetDefinition().flags & AudioPluginEffectDefinition::kFlagSideChainTarget)
        state->flags |= AudioPluginEffectState::kFlagSideChainTarget;
    state->effect = m_Effect;
    // This reference belongs to the state, not to the handle: the unit may live on after the
    // handle is reset.
    m_Effect->AddReference();

    // The layer copies the description's user data into the unit: that is how callbacks find the state.
    FMOD::DSPDescription& description = m_Effect->GetDescription();
    description.userData = state;
    FMOD::DSP* dsp = nullptr;
    const FMOD::Result result = system->createDSP(&description, &dsp);
    // The description is shared by every unit of the effect, so the pointer is valid only during
    // createDSP and must not linger after it.
    description.userData = nullptr;
    if (result != FMOD::kResultOK || !dsp)
    {
        // The create callback allocates this data before the definition's create function can
        // fail, so it may exist even though no unit came out. The handle's own reference keeps the
        // effect alive through the release below.
        if (state->spatializerData)
            VORNA_FREE(kMemAudio, state->spatializerData);
        m_Effect->Release();
        VORNA_FREE(kMemAudio, state);
        return nullptr;
    }
    // Written only for spatializers, so the caller should set its pointer to null beforehand. The
    // data still belongs to the unit and is freed by its release callback.
    if (spatializerData && state->spatializerData)
        *spatializerData = state->spatializerData;
    return dsp;
}
