#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioSource, s_AudioSourceTransfer);

void InitializeAudioSourceClass()
{
    RegisterObjectTransferFunctions(AudioSource::kClassID, &s_AudioSourceTransfer);
    // A script added at run time brings its filter DSP into the wet group at once.
    RegisterMessageHandler(AudioSource::kClassID, kOnDidAddComponent,
        &MessageThunkNoData<AudioSource, &AudioSource::AttachFilterDSPs>, 2);
}

void CleanupAudioSourceClass()
{
    RegisterObjectTransferFunctions(AudioSource::kClassID, nullptr);
}

void AudioSourceSetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// An empty curve gets its default; a single key's value is clamped to [0, upper].
void AudioSourceFixCurve(AnimationCurve& curve, float emptyValue, float upper)
{
    if (curve.GetKeyCount() == 0)
    {
        AudioSourceSetSingleKey(curve, emptyValue);
        return;
    }
    if (curve.GetKeyCount() == 1)
    {
        Keyframe key = curve.GetKey(0);
        key.value = std::fmin(std::fmax(key.value, 0.0f), upper);
        curve.Assign(&key, &key + 1);
    }
}

} // namespace

IMPLEMENT_OBJECT_CLASS(AudioSource, &InitializeAudioSourceClass, nullptr, &CleanupAudioSourceClass)

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    MakeEmptyList(m_OneShots);
    // A constructed source is 3D with an empty rolloff curve until data or the check fills it.
    AudioSourceSetSingleKey(m_PanLevelCustomCurve, 1.0f);
    AudioSourceSetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
    AudioSourceSetSingleKey(m_SpreadCustomCurve, 0.0f);
}

AudioSource::~AudioSource()
{
    m_LiveNode.RemoveFromList();
    m_ScheduledNode.RemoveFromList();
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->m_AudioSource = nullptr;
    // Channels that still play end on their own; they must not reach a source that is gone.
    while (!IsListEmpty(m_OneShots))
    {
        OneShot* shot = static_cast<ListNode<OneShot>*>(m_OneShots.next)->owner;
        if (SoundChannelInstance* instance = shot->channel.GetInstance())
            instance->m_AudioSource = nullptr;
        shot->link.RemoveFromList();
        VORNA_DELETE(shot, kMemAudio);
    }
}

void AudioSource::Reset()
{
    Super::Reset();
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_Pan2D = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = false;
    m_Mute = false;
    m_Spatialize = false;
    m_BypassEffects = false;
    m_BypassListenerEffects = false;
    m_BypassReverbZones = false;
    m_PlayOnAwake = true;
    m_RolloffCustomCurve.Assign(nullptr, nullptr);
    m_PanLevelCustomCurve.Assign(nullptr, nullptr);
    m_SpreadCustomCurve.Assign(nullptr, nullptr);
    m_ReverbZoneMixCustomCurve.Assign(nullptr, nullptr);
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_Priority = m_Priority < 0 ? 0 : (m_Priority > 256 ? 256 : m_Priority);
    m_Pitch = std::clamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = std::clamp(m_DopplerLevel, 0.0f, 5.0f);
    m_MinDistance = m_MinDistance < 0.0f ? 0.0f : m_MinDistance;
    m_MaxDistance = m_MaxDistance < m_MinDistance ? m_MinDistance + 1e-6f : m_MaxDistance;

    if (m_RolloffCustomCurve.GetKeyCount() == 0)
    {
        const Keyframe keys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
        m_RolloffCustomCurve.Assign(keys, keys + 2);
    }
    else
        AudioSourceFixCurve(m_RolloffCustomCurve, 0.0f, 1.0f);
    AudioSourceFixCurve(m_PanLevelCustomCurve, 0.0f, 1.0f);
    AudioSourceFixCurve(m_SpreadCustomCurve, 0.0f, 1.0f);
    AudioSourceFixCurve(m_ReverbZoneMixCustomCurve, 1.0f, 1.1f);

    // Older data without a 3D clip becomes 2D.
    if (m_NeedsLegacy2DUpgrade && m_PanLevelCustomCurve.GetKeyCount() == 1)
    {
        const AudioClip* clip = m_AudioClip.Get();
        if (clip != nullptr && !clip->m_Legacy3D)
        {
            AudioSourceSetSingleKey(m_PanLevelCustomCurve, 0.0f);
            dynamic_array<Keyframe> keys(m_ReverbZoneMixCustomCurve.GetKeys());
            keys[0].value = 0.0f;
            m_ReverbZoneMixCustomCurve.Assign(keys.begin(), keys.end());
        }
    }
}

void AudioSource::BuildLegacyRolloffCurve(AnimationCurve& curve, float volume, float minVolume, float maxVolume,
                                          float rolloffFactor, float maxDistance)
{
    const auto gain = [&](float t) {
        const float denominator = 1.0f + (t - 1.0f) * rolloffFactor;
        float g = denominator > 0.0f ? volume / denominator : volume;
        if (g > maxVolume)
            g = maxVolume;
        if (g < minVolume)
            g = minVolume;
        return g;
    };
    curve.Assign(nullptr, nullptr);
    curve.AddKey(Keyframe(0.0f, gain(0.0f)));
    for (float t = 0.1f; t < maxDistance; t *= 2.0f)
    {
        const float step = t / 10.0f;
        Keyframe key(t, gain(t));
        key.inSlope = (gain(t) - gain(t - step)) / step;
        key.outSlope = (gain(t + step) - gain(t)) / step;
        curve.AddKey(key);
    }
    curve.AddKey(Keyframe(maxDistance, gain(maxDistance)));
}
