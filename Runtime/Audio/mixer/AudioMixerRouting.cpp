/*
 * Steers a mixer that is already running and finally takes it down. Bypass, mute, output and
 * suspension act on the units and groups held in AudioMixerMemory, while the constant block is
 * only read. A unit or group pointer may be null where creation failed, so it is tested before a
 * call is made on it. DestroyAudioMixerRuntime also accepts the half-built memory that
 * CreateAudioMixerRuntime hands it on failure.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <atomic>
#include <cstring>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Audio/AudioPluginEnumeration.h"
#include "Runtime/Audio/mixer/AudioMixerCalls.h"

void ApplyEffectBypassRule(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t index)
{
    const AudioMixerEffectConstant& effect = constant.effects.Get()[index];
    FMOD::DSP* dsp = memory.effects[index].dsp;
    if (!dsp)
        return;
    const float wet = memory.effects[index].wetLevel.load(std::memory_order_relaxed);
    // The kinds that may be bypassed at all: types from 0 up, and a send while its wet level is 0.
    // A send at 0.5 keeps running even if its group or the effect itself asks for bypass, and
    // other negative types are never bypassed here.
    const bool a = effect.type >= 0 || (effect.type == kAudioMixerEffectSend && wet == 0.0f);
    const bool b = wet == 0.0f || constant.groups.Get()[effect.groupIndex].bypassEffects || effect.bypass;
    bool bypass = false;
    // The current state is read first, so FMOD is called to change it only when it differs.
    if (MIXER_CALL(dsp->getBypass(&bypass)) == FMOD::kResultOK && bypass != (a && b))
        MIXER_CALL(dsp->setBypass(a && b));
}

void UpdateEffectBypass(const AudioMixerConstant& constant, AudioMixerMemory& memory)
{
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        ApplyEffectBypassRule(constant, memory, e);
}

void RouteAudioMixerOutput(const AudioMixerConstant&, AudioMixerMemory& memory, FMOD::ChannelGroup* output)
{
    // Takes group 0 out of the mute group, where CreateAudioMixerRuntime put it. With a null
    // output it stays where it is.
    if (output && memory.groupChannelGroups[0])
        MIXER_CALL(output->addGroup(memory.groupChannelGroups[0]));
}

int32_t FindGroupIndexByGUID(const AudioMixerConstant& constant, const AudioMixerGUID& guid)
{
    const AudioMixerGUID* guids = constant.groupGUIDs.Get();
    // The first match wins, and a constant without identifiers gives -1.
    for (uint32_t g = 0; guids && g < constant.groupCount; ++g)
        if (std::memcmp(guids[g].words, guid.words, sizeof(guid.words)) == 0)
            return int32_t(g);
    return -1;
}

FMOD::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, AudioMixerMemory& memory,
    const AudioMixerGUID& guid)
{
    const int32_t index = FindGroupIndexByGUID(constant, guid);
    if (index < 0)
        return nullptr;
    // Channels played into the mute group are silent, so a muted group needs no handling by the
    // caller.
    return memory.groupMuted[index] ? memory.muteGroup : memory.groupChannelGroups[index];
}

void SetGroupMuted(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t groupIndex, bool muted)
{
    if (groupIndex >= constant.groupCount)
        return;
    memory.groupMuted[groupIndex] = muted;
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const AudioMixerEffectConstant& effect = constant.effects.Get()[e];
        FMOD::DSP* dsp = memory.effects[e].dsp;
        if (effect.groupIndex != groupIndex || effect.type < 0 || !dsp)
            continue;
        void* userData = nullptr;
        // Only plug-in units carry an effect state; built-in units have none.
        if (MIXER_CALL(dsp->getUserData(&userData)) != FMOD::kResultOK || !userData)
            continue;
        // The flags are a plain integer that the mixing thread may read at the same time, hence
        // the atomic view; the other bits stay as they are.
        std::atomic_ref<uint32_t> flags(static_cast<AudioPluginEffectState*>(userData)->flags);
        if (muted)
            flags.fetch_or(AudioPluginEffectState::kFlagMuted, std::memory_order_relaxed);
        else
            flags.fetch_and(~AudioPluginEffectState::kFlagMuted, std::memory_order_relaxed);
    }
}

void SetAudioMixerSuspended(AudioMixerMemory& memory, bool suspended)
{
    // The head of group 0 is its VU fader, as CreateAudioMixerRuntime adds that unit last.
    FMOD::DSP* head = nullptr;
    if (!memory.groupChannelGroups[0] || MIXER_CALL(memory.groupChannelGroups[0]->getDSPHead(&head)) != FMOD::kResultOK ||
        !head)
        return;
    bool active = false;
    if (!suspended && MIXER_CALL(head->getActive(&active)) == FMOD::kResultOK && active)
    {
        FMOD::System* system = nullptr;
        int sampleRate = FMOD::System::kDefaultRate;
        if (MIXER_CALL(head->getSystemObject(&system)) == FMOD::kResultOK && system)
            MIXER_CALL(system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr));
        // As many frames as the sample rate, which is one second of output for MonitorSuspension
        // to count down.
        memory.vuStates[0].suspensionCountdown.store(sampleRate, std::memory_order_relaxed);
    }
    MIXER_CALL(head->setActive(!suspended));
}

const AudioPluginEffectRef* FindPluginEffectDefinition(const AudioMixerConstant& constant, int32_t effectType)
{
    if (effectType < kAudioMixerEffectFirstPlugin)
        return nullptr;
    // A plug-in type is an index into the mixer's own name list, not into the loaded plug-ins: the
    // first plug-in number plus 5 means entry 5. The match therefore goes by name, and the result
    // points into the enumerated array, which the caller does not own.
    const char* name = FindNameInBuffer(constant.effectNameBuffer.Get(), constant.effectNameBufferSize,
        uint32_t(effectType - kAudioMixerEffectFirstPlugin));
    if (!name)
        return nullptr;
    int count = 0;
    const AudioPluginEffectRef* effects = EnumerateAudioPluginEffects(&count);
    for (int i = 0; i < count; ++i)
    {
        const AudioPluginEffectDefinition* definition = effects[i].GetDefinition();
        if (definition && std::strcmp(definition->name, name) == 0)
            return &effects[i];
    }
    return nullptr;
}

void DestroyAudioMixerRuntime(AudioMixerMemory* memory, const AudioMixerConstant& constant, FMOD::System* system,
    Kinetra::memory::Allocator& allocator)
{
    if (!memory)
        return;
    // Units are released before the groups that contain them. Each array is tested as well,
    // because a failed creation may have left it null.
    for (uint32_t e = 0; memory->effects && e < constant.effectCount; ++e)
        if (memory->effects[e].dsp)
            MIXER_CALL(memory->effects[e].dsp->release());
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        if (memory->vuFaders && memory->vuFaders[g])
            MIXER_CALL(memory->vuFaders[g]->release());
        if (memory->groupInputUnits && memory->groupInputUnits[g])
            MIXER_CALL(memory->groupInputUnits[g]->release());
        if (memory->groupChannelGroups && memory->groupChannelGroups[g])
            MIXER_CALL(memory->groupChannelGroups[g]->release());
    }
    if (memory->muteGroup)
        MIXER_CALL(memory->muteGroup->release());
    // The released units held pointers into the fader states, effect records and side-chain
    // buffers, so FMOD gets an update before that memory is freed below.
    if (system)
        MIXER_CALL(system->update());
    for (void* block : {(void*)memory->groupChannelGroups, (void*)memory->vuFaders, (void*)memory->embeddedFaders,
             (void*)memory->vuStates, (void*)memory->effects, (void*)memory->startValues, (void*)memory->currentValues,
             (void*)memory->lastAppliedValues, (void*)memory->changed, (void*)memory->exposedOverrides,
             (void*)memory->blendTargets, (void*)memory->groupMuted, (void*)memory->sideChainBuffers,
             (void*)memory->groupInputUnits})
        if (block)
            allocator.Deallocate(block);
    // Freed last, since the array pointers above are read from it.
    allocator.Deallocate(memory);
}
