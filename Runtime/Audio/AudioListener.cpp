/*
 * Keeps the sound layer's listener in step with a game object's transform and puts that object's
 * script filters on the listener's channel group. Joining the manager records the starting
 * position, links the listener, attaches the filters and sends a first 3D state. After that either
 * the frame hook or the fixed-step hook sends it, depending on a mode that is settled once.
 */
#include "Runtime/Audio/AudioListener.h"

#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioListener, s_AudioListenerTransfer);

void InitializeAudioListenerClass()
{
    RegisterObjectTransferFunctions(AudioListener::kClassID, &s_AudioListenerTransfer);
    // A script added later may bring a filter of its own, so each added component runs the filter
    // pass again.
    RegisterMessageHandler(AudioListener::kClassID, kOnDidAddComponent,
        &MessageThunkNoData<AudioListener, &AudioListener::ApplyFilters>, 2);
}

void CleanupAudioListenerClass()
{
    RegisterObjectTransferFunctions(AudioListener::kClassID, nullptr);
}

// A unit direction, or zero when the transform squashes it to (almost) nothing.
FMOD::Vector AudioListenerAxis(const Vector3f& direction)
{
    const float length = Magnitude(direction);
    // The negated test also catches a NaN length, which would otherwise be divided by.
    if (!(length > 1e-5f))
        return FMOD::Vector{0.0f, 0.0f, 0.0f};
    const Vector3f unit = direction / length;
    return FMOD::Vector{unit.x, unit.y, unit.z};
}

FMOD::Vector AudioListenerVector(const Vector3f& v)
{
    return FMOD::Vector{v.x, v.y, v.z};
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioListener, &InitializeAudioListenerClass, nullptr, &CleanupAudioListenerClass)

AudioListener::AudioListener(MemoryLabel label, ObjectCreationMode mode) : AudioBehaviour(label, mode)
{
}

AudioListener::~AudioListener()
{
    m_ManagerNode.RemoveFromList();
}

void AudioListener::Update()
{
    // Zero means not settled yet. Whichever hook runs first asks for the mode, and the answer is
    // kept, so a rigid body added afterwards does not move the listener to the other hook.
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFrame)
        Update3D();
}

void AudioListener::FixedUpdate()
{
    if (m_VelocityUpdateMode == 0)
        m_VelocityUpdateMode = AudioManager::GetAutomaticUpdateMode(GetGameObject());
    if (m_VelocityUpdateMode == AudioManager::kVelocityUpdateFixed)
        Update3D();
}

// Without an audio manager (audio not set up for this player) the listener hears nothing: it
// joins no list and hands nothing on.
void AudioListener::AddToManager()
{
    // Set before the first Update3D, so the first velocity is zero and not a jump from the origin.
    m_LastPosition = GetGameObject().GetTransform()->GetPosition();
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    manager->AddAudioListener(*this);
    ApplyFilters();
    Update3D();
}

void AudioListener::ApplyFilters()
{
    FMOD::ChannelGroup* group = GetChannelGroup_FX_IgnoreVolume();
    if (!group)
        return;
    ForEachScriptComponent(GetGameObject(), [&](GameBehaviour& behaviour) {
        FMOD::DSP* dsp = GetOrCreateAudioFilterDSP(behaviour);
        if (!dsp)
            return;
        AudioCustomFilter* filter = nullptr;
        dsp->getUserData(reinterpret_cast<void**>(&filter));
        // A DSP that is already a source's sound stays there; moving it to the group would take it
        // away from that source.
        if (filter && filter->GetPlayingSource())
        {
            LogMessage(kAudioCustomFilterSharedWarning, 0, "Runtime/Audio/AudioListener", __LINE__, kLogModeWarning,
                GetInstanceID());
            return;
        }
        if (filter)
            filter->SetListener(this);
        // This pass can meet a DSP that is already attached, so it is detached first and never
        // sits in the group twice.
        ReportSoundCall(dsp->remove(), "Runtime/Audio/AudioListener", 166, "dsp->remove()");
        ReportSoundCall(group->addDSP(dsp, 0), "Runtime/Audio/AudioListener", 167,
            "GetAudioManager().GetChannelGroup_FX_IgnoreVolume()->addDSP(dsp, 0)");
    });
}

void AudioListener::ReleaseFilterDSPs()
{
    ForEachScriptComponent(GetGameObject(), &ReleaseScriptFilterDSP);
}

void AudioListener::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void AudioListener::Update3D()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    const Transform& transform = *GetGameObject().GetTransform();
    const Vector3f position = transform.GetPosition();
    m_WorldToLocal = transform.GetWorldToLocalMatrix();
    // The fixed-step hook uses the frame's inverse delta too: the listener has no body velocity.
    m_Velocity = (position - m_LastPosition) * GetTimeManager().GetInvDeltaTime();
    const FMOD::Vector up = AudioListenerAxis(transform.TransformDirection(Vector3f(0.0f, 1.0f, 0.0f)));
    const FMOD::Vector forward = AudioListenerAxis(transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)));
    manager->UpdateListenerAttributes(AudioListenerVector(position), AudioListenerVector(m_Velocity), up, forward);
    // Stored last, because the velocity needs the position of the previous call: a move of 0.5
    // units with an inverse delta of 50 gives 25 units per second.
    m_LastPosition = position;
}
