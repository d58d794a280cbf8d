// Writes a mixer constant as one relocatable block from a few calls, so that each test's mixer
// is a small fixture. Value slots are handed out in call order: a group's volume (dB) and pitch,
// an effect's wet level (dB, when it has one) and its parameters.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

class AudioMixerConstantBuilder
{
public:
    // The group's index; -1 as parent makes the master (the first group must be it).
    uint32_t AddGroup(const char* name, int32_t parent, float volumeDecibels = 0.0f);
    void SetGroupFlags(uint32_t group, bool mute, bool solo, bool bypassEffects = false);
    // The effect's index; a wet level only when `wetDecibels` is given.
    uint32_t AddEffect(int32_t type, uint32_t group, const float* wetDecibels = nullptr,
        std::vector<float> parameters = {}, uint32_t sendTarget = kAudioMixerNone);
    void AddPluginName(const char* name) { m_PluginNames.push_back(name); }
    // A snapshot after snapshot 0 (the values given so far): those values with `changes` applied.
    void AddSnapshot(int32_t transitionType, std::vector<std::pair<uint32_t, float>> changes,
        std::vector<std::pair<uint32_t, int32_t>> overrides = {});
    void SetSideChainBufferCount(uint32_t count) { m_SideChainBuffers = count; }
    void ExposeValue(uint32_t valueIndex) { m_Exposed.push_back(valueIndex); }

    uint32_t GroupVolumeValue(uint32_t group) const { return m_Groups[group].volumeIndex; }
    uint32_t EffectWetValue(uint32_t effect) const { return m_Effects[effect].constant.wetLevelIndex; }
    uint32_t EffectParameterValue(uint32_t effect, uint32_t parameter) const
    {
        return m_Effects[effect].parameters[parameter];
    }

    // The constant, valid while the builder lives and until the next Build.
    const AudioMixerConstant& Build();
    // The bytes of the last built block, for a mixer object's stored copy.
    size_t BuiltSize() const { return m_Used; }

private:
    struct Effect
    {
        AudioMixerEffectConstant constant;
        std::vector<uint32_t> parameters;
    };
    struct Snapshot
    {
        int32_t type;
        std::vector<std::pair<uint32_t, float>> changes;
        std::vector<std::pair<uint32_t, int32_t>> overrides;
    };
    uint32_t AddValue(float value);
    template <typename T>
    T* Place(size_t count);

    std::vector<AudioMixerGroupConstant> m_Groups;
    std::vector<std::string> m_GroupNames;
    std::vector<Effect> m_Effects;
    std::vector<std::string> m_PluginNames;
    std::vector<float> m_Values;
    std::vector<Snapshot> m_Snapshots;
    std::vector<uint32_t> m_Exposed;
    uint32_t m_SideChainBuffers = 0;
    std::vector<uint64_t> m_Block;
    size_t m_Used = 0;
};
