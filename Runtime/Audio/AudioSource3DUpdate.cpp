// The spatial half of the audio source: each channel's position and velocity, pan level, spread,
// stereo pan, reverb send and Doppler pitch from the source's curves and the active listener, the
// spatializer's matrices, and the distance attenuation.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>

#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/Audio/AudioSource3DMath.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
const char* const kAudioSource3DPath = "Runtime/Audio/AudioSource";

// Every checked call here is on a voice, which may have just ended.
void AudioSource3DCheck(FMOD::Result result, int line, const char* text)
{
    ReportChannelCall(result, kAudioSource3DPath, line, text);
}

FMOD::Vector AudioSource3DVector(const Vector3f& v)
{
    return FMOD::Vector{v.x, v.y, v.z};
}
} // namespace

Vector3f AudioSource::GetTransformPosition() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    return transform ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
}

void AudioSource::Update()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFrame && IsAddedToManager())
        UpdateAllChannels3D();
}

void AudioSource::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed && IsAddedToManager())
        UpdateAllChannels3D();
}

// A channel's volume depends only on the source (its volume, distance and blend), so a pass gives
// every channel its volume once, after the last channel's update, as each update would.
void AudioSource::UpdateAllChannels3D()
{
    bool updated = false;
    ForEachOneShot([&](const SoundChannel& channel) { updated |= Update3DOfChannel(channel); });
    if (m_Channel.IsValid())
        updated |= Update3DOfChannel(m_Channel);
    if (updated)
        SetVolume(m_Volume);
}

void AudioSource::UpdateChannel3D(const SoundChannel& channel)
{
    if (Update3DOfChannel(channel))
        SetVolume(m_Volume);
}

bool AudioSource::Update3DOfChannel(const SoundChannel& channel)
{
    SoundChannelInstance* instance = channel.GetInstance();
    const GameObject* gameObject = GetGameObjectPtr();
    if (!instance || !gameObject)
        return false;
    const AudioManager& manager = GetAudioManager();
    const Vector3f position = GetTransformPosition();
    // Only a body on the source's own game object gives its velocity; else the movement since the last update.
    constexpr int32_t kRigidbodyClassID = 54;
    Vector3f velocity;
    Vorna::Component* body = gameObject->QueryComponentByClassID(kRigidbodyClassID);
    if (IPhysics* physics = body ? GetPhysicsModule() : nullptr)
        velocity = physics->GetRigidbodyVelocity(*reinterpret_cast<Rigidbody*>(body));
    else
        velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    const AudioListener* listener = manager.GetActiveAudioListener();
    const float distance = listener ? Magnitude(position - listener->GetLastPosition()) : 0.0f;
    const float blend = std::clamp(AudioSourceCurveAtDistance(m_PanLevelCustomCurve, distance, m_MaxDistance), 0.0f, 1.0f);
    {
        // The channel's calls as one burst: each re-enters the layer's lock instead of taking it.
        FMOD::System* system = manager.GetFMODSystem();
        const auto burst = system ? system->LockForCalls() : std::unique_lock<FMOD::SystemLock>();
        bool playing = false;
        if (instance->isPlaying(&playing) == FMOD::kErrInvalidHandle)
            return false;
        const FMOD::Vector fmodPosition = AudioSource3DVector(position);
        const FMOD::Vector fmodVelocity = AudioSource3DVector(velocity);
        instance->set3DAttributes(&fmodPosition, &fmodVelocity);

        const float degrees = AudioSourceSpreadDegrees(AudioSourceCurveAtDistance(m_SpreadCustomCurve, distance, m_MaxDistance));
        const float stereoPan = std::clamp(m_Pan2D, -1.0f, 1.0f);
        if (m_SpatializerDSP)
        {
            AudioSource3DCheck(instance->set3DPanLevel(0.0f), 832, "channel->set3DPanLevel(0.0f)");
            AudioSource3DCheck(instance->set3DSpread(degrees), 833, "channel->set3DSpread(spread * 360.0f)");
            AudioSource3DCheck(instance->setPan(0.0f), 834, "channel->setPan(0.0f)");
        }
        else
        {
            AudioSource3DCheck(instance->set3DPanLevel(blend), 838, "channel->set3DPanLevel(spatialBlendLevel)");
            AudioSource3DCheck(instance->set3DSpread(degrees), 839, "channel->set3DSpread(spread * 360.0f)");
            AudioSource3DCheck(instance->setPan(stereoPan), 840, "channel->setPan(stereoPan)");
        }
        if (m_SpatializerData)
        {
            m_SpatializerData->spatialBlend = blend;
            m_SpatializerData->spread = degrees;
            m_SpatializerData->stereoPan = stereoPan;
        }

        const float mix = m_BypassReverbZones
            ? 0.0f
            : std::clamp(AudioSourceCurveAtDistance(m_ReverbZoneMixCustomCurve, distance, m_MaxDistance), 0.0f, 1.1f);
        FMOD::ReverbChannelProperties props;
        AudioSource3DCheck(instance->getReverbProperties(&props), 865, "channel->getReverbProperties (&props)");
        props.direct = AudioSourceReverbLevel(mix);
        AudioSource3DCheck(instance->setReverbProperties(&props), 874, "channel->setReverbProperties(&props)");
        if (m_SpatializerData)
            m_SpatializerData->reverbZoneMix = mix;

        instance->m_DopplerPitch = listener
            ? AudioSourceDopplerFactor(position, velocity, listener->GetLastPosition(), listener->GetVelocity(), blend,
                  m_DopplerLevel, manager.m_DopplerFactor)
            : 1.0f;
        instance->UpdatePitch();
    }

    if (m_SpatializerDSP && m_SpatializerData)
    {
        const Matrix4x4f source = gameObject->GetTransform()->GetLocalToWorldMatrix();
        const Matrix4x4f& ears = listener ? listener->GetWorldToLocal() : source;
        std::copy(source.m_Data, source.m_Data + 16, m_SpatializerData->sourceMatrix);
        std::copy(ears.m_Data, ears.m_Data + 16, m_SpatializerData->listenerMatrix);
    }
    // A later channel of the same pass sees no movement.
    m_LastPosition = position;
    // What the mixer's rolloff callback answers for this channel until the next update.
    instance->m_DistanceAttenuation.store(m_SpatializerDSP ? 1.0f : DistanceAttenuationAt(distance), std::memory_order_relaxed);
    return true;
}

float AudioSource::GetDistanceAttenuation() const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const AudioListener* listener = manager ? manager->GetActiveAudioListener() : nullptr;
    return DistanceAttenuationAt(listener ? Magnitude(GetTransformPosition() - listener->GetLastPosition()) : 0.0f);
}

float AudioSource::DistanceAttenuationAt(float distance) const
{
    const float attenuation = EvaluateRolloff(distance);
    if (!m_SpatializerDSP || !m_SpatializerData || !m_SpatializerData->distanceAttenuation)
        return attenuation;
    void* userData = nullptr;
    if (m_SpatializerDSP->getUserData(&userData) != FMOD::kResultOK || !userData)
        return attenuation;
    float result = attenuation;
    if (m_SpatializerData->distanceAttenuation(static_cast<AudioPluginEffectState*>(userData), distance, attenuation, &result) == 0)
        return result;
    return attenuation;
}

float AudioSource::EvaluateRolloff(float distance) const
{
    const AudioManager* manager = GetAudioManagerPtr();
    const float rolloffScale = manager ? manager->m_RolloffScale : 1.0f;
    const float minimum = m_MinDistance;
    const float maximum = m_MaxDistance;
    float gain = 1.0f;
    switch (m_RolloffMode)
    {
        case kRolloffLogarithmic:
            if (rolloffScale != 1.0f && minimum < distance)
                distance = minimum + rolloffScale * (distance - minimum);
            gain = minimum / std::max(distance, 0.000001f);
            break;
        case kRolloffLinear:
            gain = maximum - minimum <= 0.0f ? 1.0f : (maximum - distance) / (maximum - minimum);
            break;
        case kRolloffCustom:
            gain = maximum <= 0.0f ? 1.0f : m_RolloffCustomCurve.Evaluate(distance / maximum);
            break;
        default:
            break;
    }
    return std::clamp(gain, 0.0f, 1.0f);
}
