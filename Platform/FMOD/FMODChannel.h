#pragma once

#include "Platform/FMOD/FMODCommon.h"

#include <vector>

namespace FMOD
{
// One voice slot. Handed out by System::playSound and System::playDSP; once it stops, calls on it
// answer "invalid handle" until the slot is played again.
class Channel
{
public:
    Result stop();
    Result setPaused(bool paused);
    Result getPaused(bool* paused);
    Result setVolume(float volume);
    Result getVolume(float* volume);
    Result setFrequency(float frequency);
    Result getFrequency(float* frequency);
    Result setPan(float pan);
    Result getPan(float* pan);
    Result setMute(bool mute);
    Result getMute(bool* mute);
    Result setPriority(int priority);
    Result getPriority(int* priority);
    Result setPosition(uint32_t position, uint32_t timeUnit);
    Result getPosition(uint32_t* position, uint32_t timeUnit);
    Result setMode(uint32_t mode);
    Result getMode(uint32_t* mode);
    Result setLoopCount(int count);
    Result getLoopCount(int* count);
    Result setDelay(int32_t delayType, uint32_t clockHigh, uint32_t clockLow);
    Result getDelay(int32_t delayType, uint32_t* clockHigh, uint32_t* clockLow);
    Result setChannelGroup(ChannelGroup* group);
    Result getChannelGroup(ChannelGroup** group);
    Result setReverbProperties(const ReverbChannelProperties* properties);
    Result getReverbProperties(ReverbChannelProperties* properties);
    Result set3DAttributes(const Vector* position, const Vector* velocity);
    Result get3DAttributes(Vector* position, Vector* velocity);
    Result set3DDopplerLevel(float level);
    Result get3DDopplerLevel(float* level);
    Result set3DMinMaxDistance(float minDistance, float maxDistance);
    Result get3DMinMaxDistance(float* minDistance, float* maxDistance);
    Result set3DPanLevel(float level);
    Result get3DPanLevel(float* level);
    Result set3DSpread(float angle);
    Result get3DSpread(float* angle);
    Result isPlaying(bool* playing);
    Result isVirtual(bool* isVirtual);
    Result getAudibility(float* audibility);
    Result getCurrentSound(Sound** sound);
    Result getDSPHead(DSP** dsp);
    Result addDSP(DSP* dsp, DSPConnection** connection);
    Result setCallback(ChannelCallback callback);
    Result setUserData(void* userData);
    Result getUserData(void** userData);
    Result getIndex(int* index);

    // Layer-internal.
    Channel(System* system, int index);
    ~Channel();
    void Start(Sound* sound, DSP* source, ChannelGroup* group, bool paused);
    void Finish(bool fromStop);
    // Leaves the current group (if any) and feeds `group` (none for null), in its member list too.
    void MoveToGroup(ChannelGroup* group);
    // Runs the end callback now (on the caller's thread) if one is owed.
    void DeliverEnd();
    float GetAudibility() const;
    void Generate(float* out, uint32_t frames, int32_t channels, uint64_t clock);
    // Generate's walk for a negative frequency: the frames it made (fewer than count once a sound
    // that does not loop reached its start).
    uint32_t GenerateBackwards(float* target, int32_t channels, uint32_t count, double step, float gain, float left,
                               float right, bool loops);

    System* m_System;
    int m_Index;
    bool m_Playing = false;
    bool m_Virtual = false;
    bool m_EndPending = false;
    // Ended in the mixer with a callback owed: the slot is not handed out again until it ran, so a
    // late end callback never reaches the slot's next playback.
    bool m_EndQueued = false;
    // While the end callback runs, the channel still answers for its user data.
    bool m_InEndCallback = false;
    Sound* m_Sound = nullptr;
    DSP* m_SourceDSP = nullptr;
    ChannelGroup* m_Group = nullptr;
    DSP* m_Head = nullptr;
    DSP* m_Generator = nullptr;
    std::vector<DSP*> m_Chain;
    bool m_Paused = true;
    bool m_Mute = false;
    float m_Volume = 1.0f;
    float m_Frequency = 0.0f;
    float m_Pan = 0.0f;
    int m_Priority = 128;
    double m_Position = 0.0;
    uint32_t m_Mode = 0;
    int m_LoopCount = -1;
    uint64_t m_StartClock = 0;
    uint64_t m_EndClock = 0;
    uint64_t m_PauseClock = 0;
    ReverbChannelProperties m_Reverb;
    Vector m_Position3D;
    Vector m_Velocity3D;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 10000.0f;
    float m_PanLevel = 1.0f;
    float m_Spread = 0.0f;
    ChannelCallback m_Callback = nullptr;
    void* m_UserData = nullptr;
    std::vector<float> m_Scratch;
};
} // namespace FMOD
