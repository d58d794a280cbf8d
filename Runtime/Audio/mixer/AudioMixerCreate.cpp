/*
 * Builds the running form of a mixer from its constant block: a tree of FMOD channel groups, the
 * effect units in them, and the arrays that hold its values. CreateAudioMixerRuntime drives the
 * work, and the helpers above it make and wire units, sharing their state through
 * AudioMixerMemory. The stages depend on their order: groups before units, side-chain slices
 * before sends, all units before the dry paths. Units from AddOwnUnit stay bypassed until the
 * wiring is done. If an array cannot be allocated, the half-made mixer goes to
 * DestroyAudioMixerRuntime and the caller gets null.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <cmath>
#include <limits>

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Audio/mixer/AudioMixerCalls.h"
#include "Runtime/Audio/mixer/AudioMixerUnits.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
void LogMixerError(const core::string& text)
{
    LogMessage(text.c_str(), 0, "Runtime/Audio/mixer/AudioMixerCreate.cpp", __LINE__, kLogModeError);
}

template <typename T>
T* AllocateArray(Kinetra::memory::Allocator& allocator, size_t count)
{
    return static_cast<T*>(AllocateMixerArray(allocator, count, sizeof(T), alignof(T)));
}

// The engine's own unit of `unit` kind with `effectData`, bypassed and at the head of `group`'s chain.
FMOD::DSP* AddOwnUnit(FMOD::System* system, FMOD::ChannelGroup* group, AudioMixerUnit unit, void* effectData,
    float* sideChain)
{
    FMOD::DSP* dsp = MakeAudioMixerUnitEffect(unit).CreateDSP(system, effectData, sideChain, nullptr);
    if (!dsp)
        return nullptr;
    // Bypassed before it joins the chain, because FMOD may already be mixing while the rest of the
    // graph is still being wired; CreateAudioMixerRuntime lifts the bypass near its end.
    MIXER_CALL(dsp->setBypass(true));
    MIXER_CALL(group->addDSP(dsp, nullptr));
    return dsp;
}

// Decides which effects own a slice of the shared side-chain memory: ducks, receives, and plug-ins
// whose definition sets the side-chain flag. A send is left out because CreateEffectUnit points it
// at the slice of its target.
bool TakesSideChainSlice(const AudioMixerConstant& constant, const AudioMixerEffectConstant& effect)
{
    if (effect.type == kAudioMixerEffectDuckVolume || effect.type == kAudioMixerEffectReceive)
        return true;
    const AudioPluginEffectRef* plugin = FindPluginEffectDefinition(constant, effect.type);
    return plugin && (plugin->GetDefinition()->flags & AudioPluginEffectDefinition::kFlagSideChainTarget);
}

// The unit of one effect, or null; `reportMissing` is cleared where no instantiation error belongs.
FMOD::DSP* CreateEffectUnit(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::System* system,
    uint32_t index, bool& reportMissing)
{
    const AudioMixerEffectConstant& effect = constant.effects.Get()[index];
    AudioMixerEffectMemory& record = memory.effects[index];
    FMOD::ChannelGroup* group = memory.groupChannelGroups[effect.groupIndex];
    switch (effect.type)
    {
    case kAudioMixerEffectDuckVolume:
        return AddOwnUnit(system, group, AudioMixerUnit::kDuckVolume, nullptr, record.sideChainBuffer);
    case kAudioMixerEffectReceive:
        return AddOwnUnit(system, group, AudioMixerUnit::kReceive, &record, record.sideChainBuffer);
    case kAudioMixerEffectSend:
    {
        // A send without a usable target gives no unit and no message: its target is past the
        // effect list, or is an effect that holds no slice.
        reportMissing = false;
        if (effect.sendTarget >= constant.effectCount || !memory.effects[effect.sendTarget].sideChainBuffer)
            return nullptr;
        // The send borrows its target's slice. All slices are handed out before the first unit is
        // created, so a send may stand before its target in the effect list.
        record.sideChainBuffer = memory.effects[effect.sendTarget].sideChainBuffer;
        return AddOwnUnit(system, group, AudioMixerUnit::kSend, &record, record.sideChainBuffer);
    }
    case kAudioMixerEffectEmbeddedFader:
    {
        FaderState& fader = memory.embeddedFaders[effect.groupIndex];
        // Remains the rate in use if FMOD cannot report one.
        int sampleRate = FMOD::System::kDefaultRate;
        MIXER_CALL(system->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr));
        ComputeMeteringCoefficients(fader, sampleRate);
        // The group's gain moves from the VU fader to this unit; with the flag set on both it
        // would be applied twice. Clearing it there also tells CreateAudioMixerRuntime whether the
        // group still needs a VU fader.
        fader.flags.fetch_or(FaderState::kFlagApplyGain, std::memory_order_relaxed);
        memory.vuStates[effect.groupIndex].flags.fetch_and(~FaderState::kFlagApplyGain, std::memory_order_relaxed);
        return AddOwnUnit(system, group, AudioMixerUnit::kEmbeddedFader, &fader, nullptr);
    }
    default:
        break;
    }
    // FMOD's own effects: types from 1 up to the first plug-in number pass through unchanged, and
    // a negative type that the switch did not take is created as type 1. Type 0 goes on to the
    // plug-in lookup, which finds nothing for it.
    if (effect.type < 0 || (effect.type > 0 && effect.type < kAudioMixerEffectFirstPlugin))
    {
        FMOD::DSP* dsp = nullptr;
        if (MIXER_CALL(system->createDSPByType(effect.type < 0 ? 1 : effect.type, &dsp)) != FMOD::kResultOK)
        {
            // reportMissing stays set here, so the caller logs its instantiation error after this
            // message.
            LogMixerError("Could not initialise internal audio effect");
            return nullptr;
        }
        MIXER_CALL(group->addDSP(dsp, nullptr));
        return dsp;
    }
    const AudioPluginEffectRef* plugin = FindPluginEffectDefinition(constant, effect.type);
    if (!plugin)
    {
        const char* name = effect.type >= kAudioMixerEffectFirstPlugin
            ? FindNameInBuffer(constant.effectNameBuffer.Get(), constant.effectNameBufferSize,
                  uint32_t(effect.type - kAudioMixerEffectFirstPlugin))
            : nullptr;
        // A type without a name (0, or past the buffer) has nothing to look for.
        if (!name)
            return nullptr;
        // The message below already names the effect, so the caller's general error is switched
        // off.
        reportMissing = false;
        LogMixerError(FormatString("Audio effect %s could not be found. Check that the project contains the correct "
                                   "native audio plugin libraries and that the importer settings are set up correctly.",
            name));
        return nullptr;
    }
    FMOD::DSP* dsp = plugin->CreateDSP(system, nullptr, record.sideChainBuffer, nullptr);
    if (!dsp)
    {
        LogMixerError(FormatString("Audio effect %s could not be found. Check that the project contains the correct "
                                   "native audio plugin libraries and that the importer settings are set up correctly.",
            plugin->GetDefinition()->name));
        return nullptr;
    }
    MIXER_CALL(group->addDSP(dsp, nullptr));
    return dsp;
}

// The number shown in the instantiation error. A negative type reads 1, the same number
// CreateEffectUnit passes to FMOD for it; a plug-in type reads 0; a built-in type keeps its own.
int32_t InstantiationTypeNumber(int32_t type)
{
    if (type < 0)
        return 1;
    return type >= kAudioMixerEffectFirstPlugin ? 0 : type;
}

// An effect is split only if it has a wet level index and is not a duck, receive or send.
// AddGroupInputUnits and ConnectWetAndDry both ask here, so they agree on which effects need an
// input to branch from.
bool HasWetAndDryPaths(const AudioMixerEffectConstant& effect)
{
    const bool ownRouting = effect.type == kAudioMixerEffectDuckVolume || effect.type == kAudioMixerEffectReceive ||
        effect.type == kAudioMixerEffectSend;
    return !ownRouting && effect.wetLevelIndex != kAudioMixerNone;
}

// A group's lowest unit sums its channels and sub-groups, so it has no single input to take a dry
// path from: a pass-through unit put below the group's first effect (which ends up lowest, each
// later unit going above it) when that effect splits into wet and dry.
void AddGroupInputUnits(const AudioMixerConstant& constant, AudioMixerMemory& memory, FMOD::System* system)
{
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        const AudioMixerEffectConstant* first = nullptr;
        for (uint32_t e = 0; !first && e < constant.effectCount; ++e)
            if (constant.effects.Get()[e].groupIndex == g)
                first = &constant.effects.Get()[e];
        FMOD::ChannelGroup* group = memory.groupChannelGroups[g];
        if (!first || !group || !HasWetAndDryPaths(*first))
            continue;
        FMOD::DSP* unit = nullptr;
        // Only a unit that was both created and added is recorded, for DestroyAudioMixerRuntime to
        // release later. One that was created but not added has no other holder, so it is released
        // at once.
        if (MIXER_CALL(system->createDSPByType(FMOD::kDSPTypeMixer, &unit)) == FMOD::kResultOK &&
            MIXER_CALL(group->addDSP(unit, nullptr)) == FMOD::kResultOK)
            memory.groupInputUnits[g] = unit;
        else if (unit)
            MIXER_CALL(unit->release());
    }
}

// Lays a dry path around one effect by feeding the unit's input directly to the unit's output as
// well. In a chain of input unit, effect and fader, the fader then sums the effect (wet) and the
// input unit (dry). Both connections are kept in the record, so each can have its own level.
void ConnectWetAndDry(const AudioMixerConstant& constant, AudioMixerMemory& memory, uint32_t index)
{
    const AudioMixerEffectConstant& effect = constant.effects.Get()[index];
    AudioMixerEffectMemory& record = memory.effects[index];
    // An effect without a unit counts as fully dry; one with a unit starts fully wet.
    record.wetLevel.store(record.dsp ? 1.0f : 0.0f, std::memory_order_relaxed);
    if (!record.dsp || !HasWetAndDryPaths(effect))
        return;
    FMOD::DSP* input = nullptr;
    FMOD::DSP* output = nullptr;
    MIXER_CALL(record.dsp->getInput(0, &input, nullptr));
    MIXER_CALL(record.dsp->getOutput(0, &output, &record.wetConnection));
    if (input && output)
        MIXER_CALL(output->addInput(input, &record.dryConnection));
}
} // namespace

// Returns memory that the caller owns and gives back to DestroyAudioMixerRuntime with the same
// constant, whose counts drive the teardown, and the same allocator. The result is null when there
// is no system, no group or no snapshot, or when the mixer's arrays cannot be allocated.
AudioMixerMemory* CreateAudioMixerRuntime(const AudioMixerConstant& constant, FMOD::System* system,
    Kinetra::memory::Allocator& allocator, int32_t startSnapshot, bool suspensionEnabled)
{
    if (constant.snapshotCount == 0 || constant.groupCount == 0 || !system)
    {
        LogMixerError("AudioMixer: the mixer has no group or no snapshot and cannot be created.");
        return nullptr;
    }
    // Clamped into the snapshot list: with 3 snapshots, -1 becomes 0 and 7 becomes 2.
    const int32_t snapshot = startSnapshot < 0 ? 0
        : startSnapshot >= int32_t(constant.snapshotCount) ? int32_t(constant.snapshotCount) - 1
                                                          : startSnapshot;
    const AudioMixerSnapshotConstant& first = constant.snapshots.Get()[0];
    const uint32_t groups = constant.groupCount;
    const uint32_t values = first.valueCount;

    AudioMixerMemory* memory = AllocateArray<AudioMixerMemory>(allocator, 1);
    if (!memory)
        return nullptr;
    // Only the address is kept, so the constant block has to outlive the mixer.
    memory->constant = &constant;
    memory->valueCount = values;
    memory->groupChannelGroups = AllocateArray<FMOD::ChannelGroup*>(allocator, groups);
    memory->vuFaders = AllocateArray<FMOD::DSP*>(allocator, groups);
    memory->embeddedFaders = AllocateArray<FaderState>(allocator, groups);
    memory->vuStates = AllocateArray<FaderState>(allocator, groups);
    memory->effects = AllocateArray<AudioMixerEffectMemory>(allocator, constant.effectCount);
    memory->groupMuted = AllocateArray<uint8_t>(allocator, groups);
    memory->groupInputUnits = AllocateArray<FMOD::DSP*>(allocator, groups);
    memory->startValues = AllocateArray<float>(allocator, values);
    memory->currentValues = AllocateArray<float>(allocator, values);
    memory->lastAppliedValues = AllocateArray<float>(allocator, values);
    memory->changed = AllocateArray<uint8_t>(allocator, values);
    memory->blendTargets = AllocateArray<float>(allocator, values);
    memory->exposedOverrides = AllocateArray<float>(allocator, constant.exposedParameterCount);
    // A count of zero is no failure even if its array is null: a mixer without effects, values or
    // exposed parameters is still created.
    const bool allocated = memory->groupChannelGroups && memory->vuFaders && memory->embeddedFaders &&
        memory->vuStates && memory->groupMuted && memory->groupInputUnits &&
        (constant.effectCount == 0 || memory->effects) &&
        (values == 0 || (memory->startValues && memory->currentValues && memory->lastAppliedValues &&
                            memory->changed && memory->blendTargets)) &&
        (constant.exposedParameterCount == 0 || memory->exposedOverrides);
    if (!allocated)
    {
        LogMixerError("AudioMixer: out of memory while creating the mixer.");
        // muteGroup and sideChainBuffers have not been assigned at this point, so the null tests
        // in DestroyAudioMixerRuntime rely on the record starting out cleared.
        DestroyAudioMixerRuntime(memory, constant, system, allocator);
        return nullptr;
    }

    // This silent group has two uses: it is the parent of group 0 until RouteAudioMixerOutput
    // moves that to a real output, and GetGroupChannelGroup returns it in place of a muted group.
    MIXER_CALL(system->createChannelGroup("MuteGroup", &memory->muteGroup));
    if (memory->muteGroup)
        MIXER_CALL(memory->muteGroup->setMute(true));

    int sampleRate = 48000;
    int outputChannels = 8;
    MIXER_CALL(system->getSoftwareFormat(&sampleRate, nullptr, &outputChannels, nullptr, nullptr, nullptr));
    uint32_t blockLength = 0;
    MIXER_CALL(system->getDSPBufferSize(&blockLength, nullptr));

    for (uint32_t g = 0; g < groups; ++g)
    {
        FaderState& vu = memory->vuStates[g];
        vu.flags.store(FaderState::kFlagApplyGain, std::memory_order_relaxed);
        // Group 0 is the only one whose VU state meters, so only it needs coefficients here. The
        // suspension monitor enabled further down reads its smoothing value too.
        if (g == 0)
        {
            ComputeMeteringCoefficients(vu, sampleRate);
            vu.flags.fetch_or(FaderState::kFlagMetering, std::memory_order_relaxed);
        }
        const char* name = FindNameInBuffer(constant.groupNameBuffer.Get(), constant.groupNameBufferSize, g);
        MIXER_CALL(system->createChannelGroup(name ? name : "", &memory->groupChannelGroups[g]));
        if (memory->groupChannelGroups[g])
            memory->groupChannelGroups[g]->SetVolumeHeard(false);
    }
    const AudioMixerGroupConstant* groupConstants = constant.groups.Get();
    // A second pass, so that every parent has been created by the time it is looked up. Group 0
    // goes under the mute group; with 4 groups, a parent index of -1 or 9 puts a group under group
    // 0.
    for (uint32_t g = 0; g < groups; ++g)
    {
        const int32_t parent = groupConstants[g].parentIndex;
        FMOD::ChannelGroup* parentGroup = g == 0 ? memory->muteGroup
            : parent >= 0 && uint32_t(parent) < groups ? memory->groupChannelGroups[parent]
                                                       : memory->groupChannelGroups[0];
        if (parentGroup && memory->groupChannelGroups[g])
            MIXER_CALL(parentGroup->addGroup(memory->groupChannelGroups[g]));
    }

    // One slice holds one block of interleaved output: 1024 frames of 2 channels make 2048 floats,
    // so the second effect to take a slice starts at float 2048.
    const size_t slice = size_t(blockLength) * size_t(outputChannels);
    memory->sideChainBuffers = AllocateArray<float>(allocator, size_t(constant.sideChainBufferCount) * slice);
    uint32_t slicesTaken = 0;
    // Slices go out in effect order until sideChainBufferCount is used up; later effects of these
    // kinds get none.
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        if (slicesTaken < constant.sideChainBufferCount && TakesSideChainSlice(constant, constant.effects.Get()[e]))
            memory->effects[e].sideChainBuffer = memory->sideChainBuffers + slice * slicesTaken++;

    // Has to run before the effects are created: each unit added later goes on top, and these must
    // end up lowest.
    AddGroupInputUnits(constant, *memory, system);
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const AudioMixerEffectConstant& effect = constant.effects.Get()[e];
        bool reportMissing = true;
        // An effect whose group does not exist gets no unit, and since reportMissing is still true
        // the error below is logged for it.
        if (effect.groupIndex < groups && memory->groupChannelGroups[effect.groupIndex])
            memory->effects[e].dsp = CreateEffectUnit(constant, *memory, system, e, reportMissing);
        if (!memory->effects[e].dsp && reportMissing)
            LogMixerError(FormatString("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform "
                                       "does not seem to support it.\n",
                InstantiationTypeNumber(effect.type)));
    }
    // Follows the effects for two reasons: the VU fader has to sit above them at the head of the
    // chain, and an embedded fader may have cleared the gain flag. A group with an embedded fader
    // then gets no VU fader, except group 0, which still has its metering flag.
    for (uint32_t g = 0; g < groups; ++g)
        if (memory->groupChannelGroups[g] &&
            (memory->vuStates[g].flags.load(std::memory_order_relaxed) &
                (FaderState::kFlagApplyGain | FaderState::kFlagMetering)))
            memory->vuFaders[g] = AddOwnUnit(system, memory->groupChannelGroups[g], AudioMixerUnit::kVUFader,
                &memory->vuStates[g], nullptr);
    // Dry paths come after the last unit is added, because they join the direct neighbours of an
    // effect, and a unit inserted later would change which units those are.
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        ConnectWetAndDry(constant, *memory, e);

    memory->snapshotIndex = snapshot;
    memory->transitionProgress = 1.0f;
    for (uint32_t v = 0; v < values; ++v)
    {
        memory->startValues[v] = first.values.Get()[v];
        // No finite value equals minus infinity, so whatever is first compared with this entry
        // counts as different.
        memory->lastAppliedValues[v] = -std::numeric_limits<float>::infinity();
    }
    for (uint32_t x = 0; x < constant.exposedParameterCount; ++x)
        memory->exposedOverrides[x] = -std::numeric_limits<float>::infinity();

    // The graph is complete, so the units that AddOwnUnit left bypassed may start to process.
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        if (memory->effects[e].dsp)
            MIXER_CALL(memory->effects[e].dsp->setBypass(false));
    for (uint32_t g = 0; g < groups; ++g)
        if (memory->vuFaders[g])
            MIXER_CALL(memory->vuFaders[g]->setBypass(false));
    if (suspensionEnabled)
        memory->vuStates[0].flags.fetch_or(FaderState::kFlagSuspensionMonitor, std::memory_order_relaxed);
    UpdateAudioMixerRuntime(constant, *memory, system, 0.0f, 10000.0f);
    return memory;
}
