#include "Runtime/Audio/AudioSource.h"

#include <cmath>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioSource, s_AudioSourceTransfer);

const char* const kAudioSourceSourcePath = "Runtime/Audio/AudioSource";

void InitializeAudioSourceClass()
{
    RegisterObjectTransferFunctions(AudioSource::kClassID, &s_AudioSourceTransfer);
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

float AudioSourceClamp(float value, float low, float high)
{
    return value < low ? low : (value > high ? high : value);
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioSource, &InitializeAudioSourceClass, nullptr, &CleanupAudioSourceClass)

AudioSource::AudioSource(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
    // A constructed source is 3D with an empty rolloff curve until data or the check fills it.
    AudioSourceSetSingleKey(m_PanLevelCustomCurve, 1.0f);
    AudioSourceSetSingleKey(m_ReverbZoneMixCustomCurve, 1.0f);
    AudioSourceSetSingleKey(m_SpreadCustomCurve, 0.0f);
}

AudioSource::~AudioSource() = default;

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
    m_Volume = AudioSourceClamp(m_Volume, 0.0f, 1.0f);
    m_Priority = m_Priority < 0 ? 0 : (m_Priority > 256 ? 256 : m_Priority);
    m_Pitch = AudioSourceClamp(m_Pitch, -3.0f, 3.0f);
    m_DopplerLevel = AudioSourceClamp(m_DopplerLevel, 0.0f, 5.0f);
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

void AudioSource::SetVolume(float volume)
{
    m_Volume = AudioSourceClamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        LogMessage("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", 0, kAudioSourceSourcePath,
                   __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        LogMessage("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", 0, kAudioSourceSourcePath,
                   __LINE__, kLogModeWarning, GetInstanceID());
        return;
    }
    if (const AudioClip* clip = m_AudioClip.Get())
    {
        if (pitch < 0.0f && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0)
        {
            LogMessage("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only supported "
                       "for AudioClips which are stored in an uncompressed format or will be decompressed at load time.",
                       0, kAudioSourceSourcePath, __LINE__, kLogModeWarning, GetInstanceID());
            return;
        }
    }
    m_Pitch = pitch;
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = priority < 0 ? 0 : (priority > 256 ? 256 : priority);
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = AudioSourceClamp(level, 0.0f, 5.0f);
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = distance <= 0.0f ? 0.0f : distance;
}

void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = distance < m_MinDistance ? m_MinDistance : distance;
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    const PPtr<AudioClip> next(clip);
    if (next != m_AudioClip)
        m_AudioClip = next;
}
