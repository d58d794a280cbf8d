// The component that plays sound at a game object's position: its stored settings with their
// construction and reset values, the consistency order, the transfer with the converting reads of
// older data, and the setters with their clamps and refusals.
#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioBehaviour.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Math/AnimationCurve.h"

class AudioClip;

// No mixer group class is registered: the reference is stored and remapped but never resolved.
struct AudioMixerGroupReference
{
    static constexpr int32_t kClassID = -1;
    static constexpr const char* kClassName = "AudioMixerGroup";
};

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
    // Playing is not built yet, so enabling and disabling join and leave no list.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // --- Setters (clamped; stored when the value differs) ---
    void SetVolume(float volume);
    void SetPitch(float pitch);
    void SetPriority(int32_t priority);
    void SetDopplerLevel(float level);
    void SetMinDistance(float distance);
    void SetMaxDistance(float distance);
    void SetLoop(bool loop) { m_Loop = loop; }
    void SetMute(bool mute) { m_Mute = mute; }
    void SetAudioClip(AudioClip* clip);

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

    // The rolloff curve that version-1 data describes with a volume, a volume range and a factor.
    static void BuildLegacyRolloffCurve(AnimationCurve& curve, float volume, float minVolume, float maxVolume,
                                        float rolloffFactor, float maxDistance);

private:
    template<class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);

    PPtr<AudioMixerGroupReference> m_OutputAudioMixerGroup;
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
};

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
