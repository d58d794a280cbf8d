#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <string>
#include <vector>

namespace FMOD
{
// A mixing group: its head unit sums its channels and sub-groups (through its DSP chain) and feeds
// the parent group's chain. Volume and pitch multiply down the tree.
class ChannelGroup
{
public:
    Result addGroup(ChannelGroup* group);
    Result addDSP(DSP* dsp, DSPConnection** connection);
    Result getDSPHead(DSP** dsp);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setPitch(float pitch);
    Result getPitch(float* pitch);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result stop();
    Result getParentGroup(ChannelGroup** group);
    Result getNumGroups(int* count);
    Result getGroup(int index, ChannelGroup** group);
    Result getNumChannels(int* count);
    Result getChannel(int index, Channel** channel);
    Result getName(char* name, int length);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result release();

    // Layer-internal.
    ChannelGroup(System* system, const char* name);
    ~ChannelGroup();
    DSP* GetTail() const;
    float GetEffectiveVolume() const;
    float GetEffectivePitch() const;
    bool IsEffectivelyPaused() const;
    // Whether a channel plays in this group or in any group below it, under one lock.
    bool IsAnythingPlaying();
    void Detach();
    // A group whose gain its own units apply keeps its volume as a stored value only.
    // Under the system's lock: the mixer thread reads it for a group already in the graph.
    void SetVolumeHeard(bool heard);
    // The gain the group's head applies: 0 when muted.
    float HeardVolume() const { return m_Mute ? 0.0f : m_VolumeHeard ? m_Volume : 1.0f; }

    System* m_System;
    std::string m_Name;
    ChannelGroup* m_Parent = nullptr;
    std::vector<ChannelGroup*> m_Groups;
    // The playing channels that feed this group, in slot order.
    std::vector<Channel*> m_Members;
    DSP* m_Head = nullptr;
    std::vector<DSP*> m_Chain;
    float m_Volume = 1.0f;
    float m_Pitch = 1.0f;
    bool m_VolumeHeard = true;
    bool m_Mute = false;
    bool m_Paused = false;
    void* m_UserData = nullptr;
};
} // namespace FMOD
