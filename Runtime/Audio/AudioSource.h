// The component that plays sound at a game object's position: its stored settings with their
// construction and reset values, the consistency order, the transfer with the converting reads of
// older data, the setters with their clamps and refusals, and playback: one main channel, the
// one-shots, scheduled starts, pauses and the per-channel 3D update.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioClip;
struct AudioPluginSpatializerData;

class AudioSource : public AudioBehaviour
{
    DECLARE_OBJECT_CLASS(AudioSource, AudioBehaviour, 82)
public:
    static constexpr int32_t kCurrentVersion = 4;
    static constexpr uint32_t kPlayOnAwakeMetaFlag = 0x800;

    enum RolloffMode : int32_t
    {
        kRolloffLogarithmic = 0,
        kRolloffLinear = 1,
        kRolloffCustom = 2,
    };

    AudioSource(MemoryLabel label, ObjectCreationMode mode);
    ~AudioSource() override;

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    void Update() override;
    void FixedUpdate() override;

    // --- Playback ---
    // `delay`: 0 at the next manager update, positive an absolute DSP time, negative seconds from now.
    void Play(double delay);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    void SetSecPosition(float seconds);
    void ApplyAllProperties();
    void ApplyOutputRouting();
    void ApplyPauseState();
    void UpdateEffectsActivity(bool force);
    void OnChannelEnded(const SoundChannel& channel);
    // Stops everything and gives back the groups and DSPs; the next play makes them again.
    void Cleanup();
    // Puts the game object's script filter DSPs at the head of the wet group, in component order.
    void AttachFilterDSPs();

    // --- 3D ---
    void UpdateAllChannels3D();
    void UpdateChannel3D(const SoundChannel& channel);
    float GetDistanceAttenuation() const;
    // GetDistanceAttenuation at the listener's `distance`.
    float DistanceAttenuationAt(float distance) const;
    // The gain of the rolloff mode at `distance`, 0 … 1.
    float EvaluateRolloff(float distance) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- Setters (clamped; stored when the value differs) ---
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int32_t priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetLoop(bool loop);
    void SetMute(bool mute);
    void SetSpatialize(bool spatialize);
    void SetAudioClip(AudioClip* clip);
    void SetOutputAudioMixerGroup(AudioMixerGroup* group) { m_OutputAudioMixerGroup = group; }
    void SetBypassEffects(bool bypass) { m_BypassEffects = bypass; }
    void SetBypassListenerEffects(bool bypass) { m_BypassListenerEffects = bypass; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    void SetPan2D(float pan) { m_Pan2D = pan; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    AnimationCurve& GetPanLevelCustomCurve() { return m_PanLevelCustomCurve; }
    AnimationCurve& GetSpreadCustomCurve() { return m_SpreadCustomCurve; }
    AnimationCurve& GetReverbZoneMixCustomCurve() { return m_ReverbZoneMixCustomCurve; }
    AnimationCurve& GetRolloffCustomCurve() { return m_RolloffCustomCurve; }

    float GetVolume() const { return m_Volume; }
    float GetPitch() const { return m_Pitch; }
    int32_t GetPriority() const { return m_Priority; }
    float GetDopplerLevel() const { return m_DopplerLevel; }
    float GetMinDistance() const { return m_MinDistance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    float GetPan2D() const { return m_Pan2D; }
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    bool GetLoop() const { return m_Loop; }
    bool GetMute() const { return m_Mute; }
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    int32_t GetAudioClipInstanceID() const { return m_AudioClip.GetInstanceID(); }
    const AnimationCurve& GetRolloffCustomCurve() const { return m_RolloffCustomCurve; }
    const AnimationCurve& GetPanLevelCustomCurve() const { return m_PanLevelCustomCurve; }
    const AnimationCurve& GetSpreadCustomCurve() const { return m_SpreadCustomCurve; }
    const AnimationCurve& GetReverbZoneMixCustomCurve() const { return m_ReverbZoneMixCustomCurve; }
    bool NeedsLegacy2DUpgrade() const { return m_NeedsLegacy2DUpgrade; }
    bool GetSpatialize() const { return m_Spatialize; }
    AudioClip* GetAudioClip() const;
    AudioMixerGroup* GetOutputAudioMixerGroup() const { return m_OutputAudioMixerGroup; }
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    size_t GetOneShotCount() const;
    // Calls `function` with every live one-shot channel, newest first.
    template<class Function>
    void ForEachOneShot(Function function) const;
    bool HasScheduledStart() const { return m_HasScheduledStart; }
    bool IsUserPaused() const { return m_UserPaused; }
    double GetScheduledDelay() const { return m_ScheduledDelay; }
    FMOD::ChannelGroup* GetDryGroup() const { return m_dryGroup; }
    FMOD::ChannelGroup* GetWetGroup() const { return m_wetGroup; }
    FMOD::DSP* GetSpatializerDSP() const { return m_SpatializerDSP; }
    AudioPluginSpatializerData* GetSpatializerData() const { return m_SpatializerData; }
    FMOD::DSP* GetPlayingDSP() const { return m_PlayingDSP; }
    const Vector3f& GetLastPosition() const { return m_LastPosition; }

    // Manager links: the live list, and the scheduled list with the delay of the last play.
    ListNode<AudioSource> m_LiveNode{this};
    ListNode<AudioSource> m_ScheduledNode{this};
    double m_ScheduledDelay = 0.0;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;

    // The rolloff curve that version-1 data describes with a volume, a volume range and a factor.
    static void BuildLegacyRolloffCurve(AnimationCurve& curve, float volume, float minVolume, float maxVolume,
                                        float rolloffFactor, float maxDistance);

private:
    struct OneShot
    {
        ListNode<OneShot> link{this};
        SoundChannel channel;
    };

    template<class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);
    // Steps 1 to 4 of a play; false when the play goes no further.
    bool PrepareToPlay();
    bool PlayFilterAsSound();
    void SetupGroupsAndSpatializer();
    // The filter DSPs of the game object's script components (made when `create`); true when any.
    bool GetFilterDSPs(dynamic_array<FMOD::DSP*>& dsps, bool create) const;
    void ShiftScheduledTimes(uint64_t ticks);
    void ReleaseMainChannel();
    // Calls `function` with the live main channel, then every live one-shot channel.
    template<class Function>
    void ForEachChannel(Function function);
    Vector3f GetTransformPosition() const;
    void SetChannelVolume(SoundChannelInstance& instance) const;
    // The channel's 3D settings for this frame, but not the source's volumes; whether it played.
    bool Update3DOfChannel(const SoundChannel& channel);

    PPtr<AudioMixerGroup> m_OutputAudioMixerGroup;
    PPtr<AudioClip> m_AudioClip;
    AnimationCurve m_PanLevelCustomCurve{kMemAudio};
    AnimationCurve m_ReverbZoneMixCustomCurve{kMemAudio};
    AnimationCurve m_SpreadCustomCurve{kMemAudio};
    AnimationCurve m_RolloffCustomCurve{kMemAudio};
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_Pan2D = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    bool m_PlayOnAwake = true;
    bool m_NeedsLegacy2DUpgrade = false;

    SoundChannel m_Channel;
    ListElement m_OneShots;
    FMOD::ChannelGroup* m_dryGroup = nullptr;
    FMOD::ChannelGroup* m_wetGroup = nullptr;
    FMOD::DSP* m_SpatializerDSP = nullptr;
    AudioPluginSpatializerData* m_SpatializerData = nullptr;
    FMOD::DSP* m_PlayingDSP = nullptr;
    bool m_UserPaused = true;
    uint64_t m_PauseDSPClock = 0;
    uint32_t m_StartPosition = 0;
    Vector3f m_LastPosition{0.0f, 0.0f, 0.0f};
    int32_t m_VelocityUpdateMode = 0;
    bool m_IgnoreListenerVolume = false;
    bool m_IgnoreListenerPause = false;
};

template<class Function>
void AudioSource::ForEachOneShot(Function function) const
{
    for (const ListElement* node = m_OneShots.next; node != &m_OneShots;)
    {
        const OneShot* shot = static_cast<const ListNode<OneShot>*>(node)->owner;
        node = node->next;
        if (shot->channel.IsValid())
            function(shot->channel);
    }
}

template<class TransferFunction>
void AudioSource::TransferVersion1(TransferFunction& transfer)
{
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 0.1f;
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlag);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(minVolume, "m_MinVolume");
    transfer.Transfer(maxVolume, "m_MaxVolume");
    transfer.Transfer(rolloffFactor, "m_RolloffFactor");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Align();
    BuildLegacyRolloffCurve(m_RolloffCustomCurve, m_Volume, minVolume, maxVolume, rolloffFactor, m_MaxDistance);
    m_RolloffMode = kRolloffCustom;
}

template<class TransferFunction>
void AudioSource::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kCurrentVersion);
    if (!transfer.IsCurrentVersion())
        m_NeedsLegacy2DUpgrade = true;
    if (transfer.IsOldVersion(1))
    {
        TransferVersion1(transfer);
        return;
    }
    transfer.Transfer(m_OutputAudioMixerGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_AudioClip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake", kPlayOnAwakeMetaFlag);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    // From version 3 on the curves run over the distance divided by the maximum distance.
    if (transfer.IsOldVersion(2) && m_MaxDistance > 0.0f)
    {
        const float factor = 1.0f / m_MaxDistance;
        m_RolloffCustomCurve.ScaleTime(factor);
        m_PanLevelCustomCurve.ScaleTime(factor);
        m_SpreadCustomCurve.ScaleTime(factor);
    }
}
