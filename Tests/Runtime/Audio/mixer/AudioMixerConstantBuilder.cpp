/*
 * Collects groups, effects, snapshots and names in vectors, then Build lays them out in one zeroed
 * block through Place. Records refer to each other by the indices the Add calls return, so a group
 * is added before its effects and child groups. Volumes, pitches, wet levels and parameters share
 * one value table, and each snapshot carries a full copy of it. Build leaves the collected input
 * unchanged, so a test can alter a flag and build again.
 */
#include "Tests/Runtime/Audio/mixer/AudioMixerConstantBuilder.h"

#include <algorithm>
#include <cstring>
#include <tuple>

uint32_t AudioMixerConstantBuilder::AddValue(float value)
{
    m_Values.push_back(value);
    return uint32_t(m_Values.size() - 1);
}

// Takes two slots, volume before pitch: the first group gets 0 and 1, and a second added right
// after it gets 2 and 3.
uint32_t AudioMixerConstantBuilder::AddGroup(const char* name, int32_t parent, float volumeDecibels)
{
    AudioMixerGroupConstant group = {};
    group.parentIndex = parent;
    group.volumeIndex = AddValue(volumeDecibels);
    group.pitchIndex = AddValue(1.0f);
    m_Groups.push_back(group);
    m_GroupNames.push_back(name);
    return uint32_t(m_Groups.size() - 1);
}

void AudioMixerConstantBuilder::SetGroupFlags(uint32_t group, bool mute, bool solo, bool bypassEffects)
{
    m_Groups[group].mute = mute;
    m_Groups[group].solo = solo;
    m_Groups[group].bypassEffects = bypassEffects;
}

// The wet level takes its slot before the parameters. After two groups (slots 0 to 3), an effect
// with a wet level and two parameters gets 4, then 5 and 6; without the wet level its parameters
// start at 4.
uint32_t AudioMixerConstantBuilder::AddEffect(int32_t type, uint32_t group, const float* wetDecibels,
    std::vector<float> parameters, uint32_t sendTarget)
{
    Effect effect = {};
    effect.constant.type = type;
    effect.constant.groupIndex = group;
    effect.constant.sendTarget = sendTarget;
    effect.constant.wetLevelIndex = wetDecibels ? AddValue(*wetDecibels) : kAudioMixerNone;
    effect.constant.linkedEffect = kAudioMixerNone;
    for (float value : parameters)
        effect.parameters.push_back(AddValue(value));
    m_Effects.push_back(effect);
    return uint32_t(m_Effects.size() - 1);
}

void AudioMixerConstantBuilder::AddSnapshot(int32_t transitionType, std::vector<std::pair<uint32_t, float>> changes,
    std::vector<std::pair<uint32_t, int32_t>> overrides)
{
    m_Snapshots.push_back({transitionType, std::move(changes), std::move(overrides)});
}

// Sizes are rounded up to 8 bytes so that whatever follows is aligned: three uint32_t take 12
// bytes and advance m_Used by 16. A count of zero advances nothing. The total must stay within the
// size Build gave the block.
template <typename T>
T* AudioMixerConstantBuilder::Place(size_t count)
{
    const size_t bytes = (count * sizeof(T) + 7) & ~size_t(7);
    T* at = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(m_Block.data()) + m_Used);
    m_Used += bytes;
    return at;
}

namespace
{
// Ends each name with a zero byte, the last one too: "A" and "B" give four bytes.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined.append(name).push_back('\0');
    return joined;
}
} // namespace

const AudioMixerConstant& AudioMixerConstantBuilder::Build()
{
    // Sized generously once: everything lands in one block, so every offset stays inside it.
    m_Block.assign(1 << 16, 0);
    m_Used = 0;
    AudioMixerConstant* constant = Place<AudioMixerConstant>(1);
    constant->groupCount = uint32_t(m_Groups.size());
    AudioMixerGroupConstant* groups = Place<AudioMixerGroupConstant>(m_Groups.size());
    std::copy(m_Groups.begin(), m_Groups.end(), groups);
    constant->groups.Set(groups);
    AudioMixerGUID* guids = Place<AudioMixerGUID>(m_Groups.size());
    // The index makes each ID unique within a mixer, but group 1 has the same ID in every mixer
    // built here, so an ID identifies a group only together with its mixer.
    for (uint32_t g = 0; g < m_Groups.size(); ++g)
        guids[g] = {{0x6D697800u, g, g * 7u + 1u, 0xC0FFEEu}};
    constant->groupGUIDs.Set(guids);

    constant->effectCount = uint32_t(m_Effects.size());
    AudioMixerEffectConstant* effects = Place<AudioMixerEffectConstant>(m_Effects.size());
    for (size_t e = 0; e < m_Effects.size(); ++e)
    {
        effects[e] = m_Effects[e].constant;
        effects[e].parameterCount = uint32_t(m_Effects[e].parameters.size());
        uint32_t* indices = Place<uint32_t>(m_Effects[e].parameters.size());
        std::copy(m_Effects[e].parameters.begin(), m_Effects[e].parameters.end(), indices);
        // With no parameters `indices` is the address of whatever is placed next, so null is
        // stored instead.
        effects[e].parameterIndices.Set(m_Effects[e].parameters.empty() ? nullptr : indices);
    }
    constant->effects.Set(effects);
    constant->sideChainBufferCount = m_SideChainBuffers;

    // Works on a copy: inserting snapshot 0 into the member would add another one at each build.
    std::vector<Snapshot> snapshots = m_Snapshots;
    snapshots.insert(snapshots.begin(), Snapshot{0, {}, {}});
    constant->snapshotCount = uint32_t(snapshots.size());
    AudioMixerSnapshotConstant* placed = Place<AudioMixerSnapshotConstant>(snapshots.size());
    for (size_t s = 0; s < snapshots.size(); ++s)
    {
        AudioMixerSnapshotConstant& snapshot = placed[s];
        snapshot.valueCount = uint32_t(m_Values.size());
        float* values = Place<float>(m_Values.size());
        std::copy(m_Values.begin(), m_Values.end(), values);
        // Applied over the full copy, so slots without a change keep the value they were added
        // with.
        for (const auto& change : snapshots[s].changes)
            values[change.first] = change.second;
        snapshot.values.Set(values);
        snapshot.transitionType = snapshots[s].type;
        snapshot.overrideCount = uint32_t(snapshots[s].overrides.size());
        int32_t* types = Place<int32_t>(snapshot.overrideCount);
        uint32_t* indices = Place<uint32_t>(snapshot.overrideCount);
        for (uint32_t o = 0; o < snapshot.overrideCount; ++o)
        {
            indices[o] = snapshots[s].overrides[o].first;
            types[o] = snapshots[s].overrides[o].second;
        }
        snapshot.overrideTypes.Set(snapshot.overrideCount ? types : nullptr);
        snapshot.overrideIndices.Set(snapshot.overrideCount ? indices : nullptr);
    }
    constant->snapshots.Set(placed);

    // Both name lists are stored alike, and the size counts the closing zero bytes.
    for (auto [names, size, buffer] : {std::make_tuple(&m_GroupNames, &constant->groupNameBufferSize,
                                           &constant->groupNameBuffer),
             std::make_tuple(&m_PluginNames, &constant->effectNameBufferSize, &constant->effectNameBuffer)})
    {
        const std::string joined = JoinNames(*names);
        char* text = Place<char>(joined.size());
        std::memcpy(text, joined.data(), joined.size());
        *size = uint32_t(joined.size());
        buffer->Set(joined.empty() ? nullptr : text);
    }
    constant->exposedParameterCount = uint32_t(m_Exposed.size());
    uint32_t* exposed = Place<uint32_t>(m_Exposed.size());
    std::copy(m_Exposed.begin(), m_Exposed.end(), exposed);
    constant->exposedParameterIndices.Set(m_Exposed.empty() ? nullptr : exposed);
    return *constant;
}
