// Sound channels: one playback of a sound. The object exists before the sound layer has a channel
// for it (while its sound loads), records every parameter its owner sets and applies them in a
// fixed order once the channel arrives; owners reach it through weak SoundChannel handles, which
// read empty once the sound layer has reported the end of playback.
#pragma once

#include <atomic>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/sound/SoundHandle.h"

class AudioSource;
class SoundChannelInstance;
class SoundManager;

class SoundChannel
{
public:
    SoundChannel() = default;
    SoundChannel(const SoundChannel& other);
    SoundChannel& operator=(const SoundChannel& other);
    ~SoundChannel();

    static SoundChannel Create(const SoundHandle& sound, bool paused);
    SoundChannelInstance* operator->() const;
    SoundChannelInstance* GetInstance() const;
    bool IsValid() const { return GetInstance() != nullptr; }
    bool SharesDataWith(const SoundChannel& other) const { return m_Data == other.m_Data; }

private:
    friend class SoundChannelInstance;
    explicit SoundChannel(SoundWeakData<SoundChannelInstance>* data);

    SoundWeakData<SoundChannelInstance>* m_Data = nullptr;
};

class SoundChannelSharedDefs
{
};

class SoundChannelInstance : public SoundChannelSharedDefs
{
public:
    static constexpr const char* kUserDataString =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundChannelInstance]";

    // The last value passed for each parameter, with a mark for those passed while unbound.
    struct ParameterBuffer
    {
        enum Pending : uint32_t
        {
            kPendingPosition3D = 1u << 0,
            kPendingVelocity3D = 1u << 1,
            kPendingDopplerLevel = 1u << 2,
            kPendingMinMaxDistance = 1u << 3,
            kPendingPanLevel = 1u << 4,
            kPendingSpread = 1u << 5,
            kPendingGroup = 1u << 6,
            kPendingDelayBase = 1u << 7, // + delay type (4 bits)
            kPendingPan = 1u << 11,
            kPendingPositionPCM = 1u << 12,
            kPendingPriority = 1u << 13,
            kPendingReverb = 1u << 14,
            kPendingMute = 1u << 15,
            kPendingLoop = 1u << 16
        };

        // First: the manager's update of every channel reads it each frame.
        uint32_t pending = 0;
        bool anyPending = false;
        FMOD::Vector pos;
        FMOD::Vector vel;
        float dopplerlevel = 0.0f;
        float minDist = 0.0f;
        float maxDist = 0.0f;
        float panlevel = 0.0f;
        float spread = 0.0f;
        FMOD::ChannelGroup* group = nullptr;
        uint32_t delayhi[4] = {};
        uint32_t delaylo[4] = {};
        float pan = 0.0f;
        uint32_t position_pcm = 0;
        int32_t priority = 0;
        FMOD::ReverbChannelProperties reverbproperties;
        bool mute = false;
        bool loop = false;

        void Mark(uint32_t bits)
        {
            pending |= bits;
            anyPending = true;
        }
        void Apply(FMOD::Channel* channel);
    };

    SoundChannelInstance(const SoundHandle& sound, bool paused);
    virtual ~SoundChannelInstance();
    SoundChannelInstance(const SoundChannelInstance&) = delete;
    SoundChannelInstance& operator=(const SoundChannelInstance&) = delete;

    void SetFMODChannel(FMOD::Channel* channel);
    FMOD::Channel* GetFMODChannel() const { return m_FMODChannel; }
    void ApplyBufferedParameters();
    void UpdateVolume();
    void UpdatePitch();
    void UpdatePauseState();
    void Stop();
    void Update();
    // Whether Update has work: a seek waiting for the layer's channel.
    bool HasPendingSeek() const { return (m_Buffer.pending & ParameterBuffer::kPendingPositionPCM) && m_FMODChannel; }
    static FMOD::Result FMODChannelCallback(FMOD::Channel* channel, int32_t type, void* commandData1, void* commandData2);

    FMOD::Result set3DAttributes(const FMOD::Vector* position, const FMOD::Vector* velocity);
    FMOD::Result set3DDopplerLevel(float level);
    FMOD::Result set3DMinMaxDistance(float minDistance, float maxDistance);
    FMOD::Result set3DPanLevel(float level);
    FMOD::Result set3DSpread(float angle);
    FMOD::Result setChannelGroup(FMOD::ChannelGroup* group);
    FMOD::Result setDelay(int32_t delayType, uint32_t delayHigh, uint32_t delayLow);
    FMOD::Result setMute(bool mute);
    FMOD::Result setPan(float pan);
    FMOD::Result setPriority(int priority);
    FMOD::Result setReverbProperties(const FMOD::ReverbChannelProperties* properties);
    FMOD::Result SetPositionPCM(uint32_t samples);
    FMOD::Result SetLoop(bool loop);
    FMOD::Result getDelay(int32_t delayType, uint32_t* delayHigh, uint32_t* delayLow) const;
    FMOD::Result getReverbProperties(FMOD::ReverbChannelProperties* properties) const;
    FMOD::Result isPlaying(bool* playing) const;
    FMOD::Result isVirtual(bool* isVirtual) const;

    const SoundHandle& GetSound() const { return m_Sound; }
    SoundChannel GetHandle() const;
    bool IsPending() const { return m_PendingLink.IsInList(); }
    bool WasStoppedBeforeStart() const { return m_StoppedBeforeStart; }
    // Tells the source this channel plays for, once, that the channel has ended.
    void DetachAudioSource();
    const ParameterBuffer& GetParameterBuffer() const { return m_Buffer; }

    // The manager whose channel array holds this channel at m_ManagerSlot; null for none.
    SoundManager* m_Manager = nullptr;
    // The layer's channel and the pending marks share the object's second 16-byte block, so one
    // cache line: the manager's update reads them alone of every channel each frame.
    FMOD::Channel* m_FMODChannel = nullptr;
    ParameterBuffer m_Buffer;
    SoundUserDataGeneric m_UserData;
    SoundHandle m_Sound;
    ListNode<SoundChannelInstance> m_InstanceLink{this};
    ListNode<SoundChannelInstance> m_PendingLink{this};
    float m_Volume = 1.0f;
    float m_OneShotVolumeScale = 1.0f;
    float m_Pitch = 1.0f;
    float m_DopplerPitch = 1.0f;
    float m_BaseFrequency = 1.0f;
    bool m_Paused;
    bool m_StoppedBeforeStart = false;
    // The owning audio source (not owned), told when the channel ends; null for none.
    AudioSource* m_AudioSource = nullptr;
    bool m_IsOneShot = false;
    SoundWeakData<SoundChannelInstance>* m_WeakData;
    uint32_t m_ManagerSlot = 0;
    // The source's distance attenuation at its last 3D update, read by the mixer's rolloff callback.
    std::atomic<float> m_DistanceAttenuation{1.0f};
};
