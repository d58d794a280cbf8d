/*
 * Controls one voice through an instance that can exist before the sound layer has a channel for
 * it. Callers hold handles that share a counted weak record, which the instance detaches when it
 * is destroyed. Setters store their value in a buffer and either mark it or call the bound channel
 * directly; binding a channel replays the marks and then works out volume, pitch and pause from
 * the instance's own fields. The channel's user data leads its callback back to the instance, and
 * the end event deletes that instance, so code that can trigger it must not touch members
 * afterwards.
 */
#include "Runtime/Audio/sound/SoundChannel.h"

#include <algorithm>

#include "Platform/FMOD/FMODChannel.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
const char* const kSoundChannelSourcePath = "Runtime/Audio/sound/SoundChannel.cpp";
} // namespace

// Yields the call's result, so it can stand in a return or a conditional. The report quotes the
// argument exactly as spelled here, so rewording a call also changes its message.
#define CHANNEL_CHECKED(call) ReportChannelCall((call), kSoundChannelSourcePath, __LINE__, #call)
// Where the call's text names the layer's constants by their original names.
#define CHANNEL_CHECKED_AS(call, text) ReportChannelCall((call), kSoundChannelSourcePath, __LINE__, text)

SoundChannel::SoundChannel(SoundWeakData<SoundChannelInstance>* data) : m_Data(data)
{
    // A null record is allowed and makes an empty handle.
    if (m_Data)
        m_Data->AddRef();
}

SoundChannel::SoundChannel(const SoundChannel& other) : SoundChannel(other.m_Data) {}

SoundChannel& SoundChannel::operator=(const SoundChannel& other)
{
    // The new record is retained before the old one is released; otherwise assigning a handle to
    // itself could free the record it is about to keep.
    if (other.m_Data)
        other.m_Data->AddRef();
    if (m_Data)
        m_Data->Release(kMemAudio);
    m_Data = other.m_Data;
    return *this;
}

SoundChannel::~SoundChannel()
{
    if (m_Data)
        m_Data->Release(kMemAudio);
}

// The handle does not own the instance: dropping it neither stops the voice nor deletes the
// instance, which normally goes when the channel's end event arrives.
SoundChannel SoundChannel::Create(const SoundHandle& sound, bool paused)
{
    SOUND_MAIN_THREAD_ONLY("static SoundChannel SoundChannel::Create(const SoundHandle &, bool)", SoundChannel());
    SoundChannelInstance* instance = VORNA_NEW(SoundChannelInstance, kMemAudio)(sound, paused);
    return instance->GetHandle();
}

// Gives null for an empty handle or one whose instance is gone, so check the handle before calling
// through it.
SoundChannelInstance* SoundChannel::operator->() const
{
    SOUND_MAIN_THREAD_ONLY("SoundChannelInstance *SoundChannel::operator->() const", nullptr);
    return GetInstance();
}

SoundChannelInstance* SoundChannel::GetInstance() const
{
    return m_Data ? m_Data->GetTargetPointer() : nullptr;
}

SoundChannelInstance::SoundChannelInstance(const SoundHandle& sound, bool paused)
    : m_UserData(SoundUserDataGeneric::Make(this)), m_Sound(sound), m_Paused(paused),
      m_WeakData(VORNA_NEW(SoundWeakData<SoundChannelInstance>, kMemAudio)(this))
{
    // Without a manager the instance is still created, but nothing registers it.
    if (SoundManager* manager = GetSoundManager())
        manager->AddChannel(this);
}

SoundChannelInstance::~SoundChannelInstance()
{
    // The source is told first, while the weak record is still attached, so the handle it receives
    // still leads to this instance.
    DetachAudioSource();
    m_InstanceLink.RemoveFromList();
    m_PendingLink.RemoveFromList();
    if (m_Manager)
        m_Manager->RemoveChannel(this);
    SoundWeakData<SoundChannelInstance>* data = m_WeakData;
    // Clearing the member before detaching means a handle requested from here on is empty.
    m_WeakData = nullptr;
    data->Detach(kMemAudio);
    // m_Sound goes last, with the members: that may queue the sound for release.
}

SoundChannel SoundChannelInstance::GetHandle() const
{
    return SoundChannel(m_WeakData);
}

// Binds the instance to a channel, or with null only drops the binding, after which setters buffer
// again.
void SoundChannelInstance::SetFMODChannel(FMOD::Channel* fmodchannel)
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::SetFMODChannel(FMOD::Channel *)");
    m_FMODChannel = fmodchannel;
    if (!fmodchannel)
        return;
    // The user data goes in before the callback, which relies on it to find this instance.
    CHANNEL_CHECKED(fmodchannel->setUserData(&m_UserData));
    CHANNEL_CHECKED(fmodchannel->setCallback(FMODChannelCallback));
    // The base frequency has to be known before the buffered parameters are applied, because the
    // pitch update multiplies by it.
    CHANNEL_CHECKED(fmodchannel->getFrequency(&m_BaseFrequency));
    ApplyBufferedParameters();
}

void SoundChannelInstance::ApplyBufferedParameters()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::ApplyBufferedParameters()");
    if (!m_FMODChannel)
        return;
    // The pause state comes after the buffer, volume and pitch, so a channel handed over paused is
    // heard only once its settings are in place.
    m_Buffer.Apply(m_FMODChannel);
    UpdateVolume();
    UpdatePitch();
    UpdatePauseState();
    if (m_AudioSource)
        m_AudioSource->UpdateEffectsActivity(false);
}

// Replays what was set while no channel was bound. Parameters never set have no mark and keep the
// channel's own defaults.
void SoundChannelInstance::ParameterBuffer::Apply(FMOD::Channel* channel)
{
    if (!anyPending)
        return;
    anyPending = false;
    // The marks are copied and cleared before any call, so a mark added while the calls run is not
    // wiped out at the end.
    const uint32_t marks = pending;
    pending = 0;
    if (marks & kPendingMute)
        CHANNEL_CHECKED(channel->setMute(mute));
    if (marks & kPendingLoop)
        channel->setMode(loop ? FMOD::kModeLoopNormal : FMOD::kModeLoopOff);
    if (marks & kPendingPositionPCM)
        CHANNEL_CHECKED_AS(channel->setPosition(position_pcm, FMOD::kTimeUnitPCM),
            "channel->setPosition(position_pcm, FMOD_TIMEUNIT_PCM)");
    if (marks & kPendingGroup)
        CHANNEL_CHECKED(channel->setChannelGroup(group));
    if (marks & kPendingPriority)
        CHANNEL_CHECKED(channel->setPriority(priority));
    if (marks & kPendingReverb)
        CHANNEL_CHECKED(channel->setReverbProperties(&reverbproperties));
    // The bit for a delay is the base shifted left by its type, and the same type indexes the two
    // halves of the stored value.
    if (marks & (kPendingDelayBase << FMOD::kDelayDSPClockStart))
        CHANNEL_CHECKED_AS(channel->setDelay(FMOD::kDelayDSPClockStart, delayhi[FMOD::kDelayDSPClockStart],
                               delaylo[FMOD::kDelayDSPClockStart]),
            "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, delayhi[FMOD_DELAYTYPE_DSPCLOCK_START], "
            "delaylo[FMOD_DELAYTYPE_DSPCLOCK_START])");
    if (marks & (kPendingDelayBase << FMOD::kDelayDSPClockEnd))
        CHANNEL_CHECKED_AS(channel->setDelay(FMOD::kDelayDSPClockEnd, delayhi[FMOD::kDelayDSPClockEnd],
                               delaylo[FMOD::kDelayDSPClockEnd]),
            "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_END, delayhi[FMOD_DELAYTYPE_DSPCLOCK_END], "
            "delaylo[FMOD_DELAYTYPE_DSPCLOCK_END])");
    if (marks & (kPendingDelayBase << FMOD::kDelayDSPClockPause))
        CHANNEL_CHECKED_AS(channel->setDelay(FMOD::kDelayDSPClockPause, delayhi[FMOD::kDelayDSPClockPause],
                               delaylo[FMOD::kDelayDSPClockPause]),
            "channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_PAUSE, delayhi[FMOD_DELAYTYPE_DSPCLOCK_PAUSE], "
            "delaylo[FMOD_DELAYTYPE_DSPCLOCK_PAUSE])");
    if (marks & kPendingPan)
        CHANNEL_CHECKED(channel->setPan(pan));
    // The position mark sends both buffered vectors, since the layer takes them in a single call.
    if (marks & kPendingPosition3D)
        CHANNEL_CHECKED(channel->set3DAttributes(&pos, &vel));
    if (marks & kPendingDopplerLevel)
        CHANNEL_CHECKED(channel->set3DDopplerLevel(dopplerlevel));
    if (marks & kPendingMinMaxDistance)
        CHANNEL_CHECKED(channel->set3DMinMaxDistance(minDist, maxDist));
    if (marks & kPendingPanLevel)
        CHANNEL_CHECKED(channel->set3DPanLevel(panlevel));
    if (marks & kPendingSpread)
        CHANNEL_CHECKED(channel->set3DSpread(spread));
}

// Volume has no mark in the buffer: while unbound this does nothing, and binding a channel runs it
// again. A one-shot at volume 0.8 with a scale of 0.5 plays at 0.4.
void SoundChannelInstance::UpdateVolume()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::UpdateVolume()");
    if (!m_FMODChannel)
        return;
    float mixVolume = m_Volume;
    if (m_IsOneShot)
        mixVolume *= m_OneShotVolumeScale;
    CHANNEL_CHECKED(m_FMODChannel->setVolume(mixVolume));
}

void SoundChannelInstance::UpdatePitch()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::UpdatePitch()");
    // Pitch is set as a frequency: pitch 1.5 without Doppler on a 44100 Hz base gives 66150 Hz.
    if (m_FMODChannel)
        CHANNEL_CHECKED(m_FMODChannel->setFrequency(m_Pitch * m_DopplerPitch * m_BaseFrequency));
}

void SoundChannelInstance::UpdatePauseState()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::UpdatePauseState()");
    const bool paused = m_Paused;
    if (m_FMODChannel)
        CHANNEL_CHECKED(m_FMODChannel->setPaused(paused));
}

void SoundChannelInstance::DetachAudioSource()
{
    if (AudioSource* source = m_AudioSource)
    {
        // The pointer is cleared before the source is notified, so a call that comes back here
        // finds no source and the notification is sent once.
        m_AudioSource = nullptr;
        source->OnChannelEnded(GetHandle());
    }
}

// A pending instance is released from its source at once and flagged as stopped, as it may have no
// channel to stop. With a channel, stopping can raise the end event, which deletes this instance,
// so the layer call stays the last step.
void SoundChannelInstance::Stop()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::Stop()");
    if (IsPending())
    {
        DetachAudioSource();
        m_StoppedBeforeStart = true;
    }
    // A voice the layer already ended has stopped already (see ReportChannelCall).
    if (m_FMODChannel)
        CHANNEL_CHECKED(m_FMODChannel->stop());
}

// Repeats a seek that the channel was not ready for. Any result but success leaves the mark in
// place, so the next call tries again.
void SoundChannelInstance::Update()
{
    SOUND_MAIN_THREAD_ONLY("void SoundChannelInstance::Update()");
    if (!m_FMODChannel || !(m_Buffer.pending & ParameterBuffer::kPendingPositionPCM))
        return;
    // The seek runs the channel's units, whose callbacks may stop this very channel: the handle
    // tells whether it is still there to take the mark off.
    const SoundChannel self = GetHandle();
    if (m_FMODChannel->setPosition(m_Buffer.position_pcm, FMOD::kTimeUnitPCM) == FMOD::kResultOK && self.IsValid())
        m_Buffer.pending &= ~ParameterBuffer::kPendingPositionPCM;
}

// Runs for every event of a bound channel. Only the end event tears the instance down; a switch
// between real and virtual just has the source reconsider its effects.
FMOD::Result SoundChannelInstance::FMODChannelCallback(FMOD::Channel* fmodchannel, int32_t type, void*, void*)
{
    SOUND_MAIN_THREAD_ONLY("static FMOD_RESULT SoundChannelInstance::FMODChannelCallback(FMOD_CHANNEL *, "
                           "FMOD_CHANNEL_CALLBACKTYPE, void *, void *)",
        FMOD::kResultOK);
    void* userData = nullptr;
    CHANNEL_CHECKED(fmodchannel->getUserData ((void**)&userData));
    // A channel whose user data no longer names an instance is ignored.
    SoundChannelInstance* owner = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    if (!owner)
        return FMOD::kResultOK;
    if (type != FMOD::kChannelCallbackEnd)
    {
        if (owner->m_AudioSource && type == FMOD::kChannelCallbackVirtualVoice)
            owner->m_AudioSource->UpdateEffectsActivity(false);
        return FMOD::kResultOK;
    }
    // The ended voice no longer answers, so the source's effects are judged without it.
    owner->m_FMODChannel = nullptr;
    if (owner->m_AudioSource)
        owner->m_AudioSource->UpdateEffectsActivity(false);
    // With the user data cleared, a later callback from this channel cannot reach the deleted
    // instance.
    CHANNEL_CHECKED(fmodchannel->setUserData(NULL));
    // The stream handle is released while the instance still holds its sound.
    ReleaseClipStreamHandle(owner->m_Sound);
    // The destructor detaches the source and the weak record, so handles held elsewhere stop
    // resolving; the owner must not be used past this point.
    VORNA_DELETE(owner, kMemAudio);
    return FMOD::kResultOK;
}

// Every setter keeps the value; unbound it marks it for Apply, bound it goes to the layer at once.
#define CHANNEL_SETTER(bits, call)                                                                                     \
    if (!m_FMODChannel)                                                                                                \
    {                                                                                                                  \
        m_Buffer.Mark(bits);                                                                                           \
        return FMOD::kResultOK;                                                                                        \
    }                                                                                                                  \
    m_Buffer.pending &= ~(bits);                                                                                       \
    return CHANNEL_CHECKED(call);

FMOD::Result SoundChannelInstance::set3DAttributes(const FMOD::Vector* pos, const FMOD::Vector* vel)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::set3DAttributes(const FMOD_VECTOR *, const FMOD_VECTOR *)",
        FMOD::kErrInvalidHandle);
    // Either vector may be null, which leaves its buffered value and its mark as they were. A
    // bound channel receives the pointers as passed.
    uint32_t bits = 0;
    if (pos)
    {
        m_Buffer.pos = *pos;
        bits |= ParameterBuffer::kPendingPosition3D;
    }
    if (vel)
    {
        m_Buffer.vel = *vel;
        bits |= ParameterBuffer::kPendingVelocity3D;
    }
    CHANNEL_SETTER(bits, m_FMODChannel->set3DAttributes(pos, vel))
}

FMOD::Result SoundChannelInstance::set3DDopplerLevel(float dopplerlevel)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::set3DDopplerLevel(float)", FMOD::kErrInvalidHandle);
    m_Buffer.dopplerlevel = dopplerlevel;
    CHANNEL_SETTER(ParameterBuffer::kPendingDopplerLevel, m_FMODChannel->set3DDopplerLevel(dopplerlevel))
}

FMOD::Result SoundChannelInstance::set3DMinMaxDistance(float minimum, float maximum)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::set3DMinMaxDistance(float, float)", FMOD::kErrInvalidHandle);
    m_Buffer.minDist = minimum;
    m_Buffer.maxDist = maximum;
    // The clamps apply to the direct call only; the buffer keeps what was passed.
    const float minDist = minimum > 0.0f ? minimum : 0.0f;
    // The maximum never falls below the clamped minimum: 5 and 2 go out as 5 and 5, and -1 and -5
    // as 0 and 0.
    const float maxDist = minDist < maximum ? maximum : minDist;
    CHANNEL_SETTER(ParameterBuffer::kPendingMinMaxDistance, m_FMODChannel->set3DMinMaxDistance(minDist, maxDist))
}

FMOD::Result SoundChannelInstance::set3DPanLevel(float level)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::set3DPanLevel(float)", FMOD::kErrInvalidHandle);
    m_Buffer.panlevel = level;
    // Only the direct call is limited: a level of 1.5 is sent as 1, while the buffer keeps 1.5.
    const float panlevel = std::clamp(level, 0.0f, 1.0f);
    CHANNEL_SETTER(ParameterBuffer::kPendingPanLevel, m_FMODChannel->set3DPanLevel(panlevel))
}

FMOD::Result SoundChannelInstance::set3DSpread(float angle)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::set3DSpread(float)", FMOD::kErrInvalidHandle);
    m_Buffer.spread = angle;
    // An angle of 400 reaches a bound channel as 360, and the buffer keeps 400.
    const float spread = std::clamp(angle, 0.0f, 360.0f);
    CHANNEL_SETTER(ParameterBuffer::kPendingSpread, m_FMODChannel->set3DSpread(spread))
}

FMOD::Result SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup* group)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setChannelGroup(FMOD::ChannelGroup *)", FMOD::kErrInvalidHandle);
    // Only the pointer is kept, so a group set before binding has to stay alive until the buffer
    // is applied.
    m_Buffer.group = group;
    CHANNEL_SETTER(ParameterBuffer::kPendingGroup, m_FMODChannel->setChannelGroup(group))
}

FMOD::Result SoundChannelInstance::setDelay(int32_t delaytype, uint32_t delayhi, uint32_t delaylo)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setDelay(FMOD_DELAYTYPE, unsigned int, unsigned int)",
        FMOD::kErrInvalidHandle);
    // The type indexes both delay arrays and shifts the mark bit, so it is checked before either
    // use.
    if (delaytype < 0 || delaytype > 3)
        return FMOD::kErrInvalidParam;
    m_Buffer.delayhi[delaytype] = delayhi;
    m_Buffer.delaylo[delaytype] = delaylo;
    CHANNEL_SETTER(ParameterBuffer::kPendingDelayBase << delaytype, m_FMODChannel->setDelay(delaytype, delayhi, delaylo))
}

FMOD::Result SoundChannelInstance::setMute(bool mute)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setMute(bool)", FMOD::kErrInvalidHandle);
    m_Buffer.mute = mute;
    CHANNEL_SETTER(ParameterBuffer::kPendingMute, m_FMODChannel->setMute(mute))
}

FMOD::Result SoundChannelInstance::setPan(float pan)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setPan(float)", FMOD::kErrInvalidHandle);
    m_Buffer.pan = pan;
    CHANNEL_SETTER(ParameterBuffer::kPendingPan, m_FMODChannel->setPan(pan))
}

FMOD::Result SoundChannelInstance::setPriority(int priority)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setPriority(int)", FMOD::kErrInvalidHandle);
    m_Buffer.priority = priority;
    CHANNEL_SETTER(ParameterBuffer::kPendingPriority, m_FMODChannel->setPriority(priority))
}

FMOD::Result SoundChannelInstance::setReverbProperties(const FMOD::ReverbChannelProperties* reverbproperties)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::setReverbProperties(const FMOD_REVERB_CHANNELPROPERTIES *)",
        FMOD::kErrInvalidHandle);
    // Null leaves the stored properties unchanged, though the call still goes on to mark or send.
    if (reverbproperties)
        m_Buffer.reverbproperties = *reverbproperties;
    CHANNEL_SETTER(ParameterBuffer::kPendingReverb, m_FMODChannel->setReverbProperties(reverbproperties))
}

// Follows the same steps as the other setters, written out because the reported text differs from
// the call.
FMOD::Result SoundChannelInstance::SetLoop(bool loop)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::SetLoop(bool)", FMOD::kErrInvalidHandle);
    m_Buffer.loop = loop;
    if (!m_FMODChannel)
    {
        m_Buffer.Mark(ParameterBuffer::kPendingLoop);
        return FMOD::kResultOK;
    }
    m_Buffer.pending &= ~ParameterBuffer::kPendingLoop;
    return CHANNEL_CHECKED_AS(m_FMODChannel->setMode(loop ? FMOD::kModeLoopNormal : FMOD::kModeLoopOff),
        "m_FMODChannel->setMode(loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF)");
}

// Seeks at once when bound. If the channel is not ready, the position stays in the buffer under
// its mark and the per-frame update repeats it; other failures are reported, yet the caller gets
// success either way.
FMOD::Result SoundChannelInstance::SetPositionPCM(uint32_t samples)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::SetPositionPCM(UInt32)", FMOD::kErrInvalidHandle);
    m_Buffer.position_pcm = samples;
    if (!m_FMODChannel)
    {
        m_Buffer.Mark(ParameterBuffer::kPendingPositionPCM);
        return FMOD::kResultOK;
    }
    // The old mark is dropped first, so a seek still waiting is replaced by this one instead of
    // being repeated later.
    m_Buffer.pending &= ~ParameterBuffer::kPendingPositionPCM;
    const FMOD::Result result = m_FMODChannel->setPosition(samples, FMOD::kTimeUnitPCM);
    // Not ready yet: the per-frame update tries again.
    if (result == FMOD::kErrNotReady)
        m_Buffer.Mark(ParameterBuffer::kPendingPositionPCM);
    else
        CHANNEL_CHECKED(result);
    return FMOD::kResultOK;
}

// Answers from the buffer, bound or not, so it returns what was last set here, not what the
// channel holds. Either output may be null.
FMOD::Result SoundChannelInstance::getDelay(int32_t delaytype, uint32_t* delayhi, uint32_t* delaylo) const
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::getDelay(FMOD_DELAYTYPE, unsigned int *, unsigned int *)",
        FMOD::kErrInvalidHandle);
    if (delaytype < 0 || delaytype > 3)
        return FMOD::kErrInvalidParam;
    if (delayhi)
        *delayhi = m_Buffer.delayhi[delaytype];
    if (delaylo)
        *delaylo = m_Buffer.delaylo[delaytype];
    return FMOD::kResultOK;
}

FMOD::Result SoundChannelInstance::getReverbProperties(FMOD::ReverbChannelProperties* reverbproperties) const
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::getReverbProperties(FMOD_REVERB_CHANNELPROPERTIES *)",
        FMOD::kErrInvalidHandle);
    // The buffered copy is the answer while unbound; with a channel, the layer is then asked to
    // fill in the same struct.
    if (reverbproperties)
        *reverbproperties = m_Buffer.reverbproperties;
    return m_FMODChannel ? CHANNEL_CHECKED(m_FMODChannel->getReverbProperties(reverbproperties)) : FMOD::kResultOK;
}

// An instance still waiting for its channel counts as not playing.
FMOD::Result SoundChannelInstance::isPlaying(bool* playing) const
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::isPlaying(bool *)", FMOD::kErrInvalidHandle);
    if (!m_FMODChannel)
    {
        if (playing)
            *playing = false;
        return FMOD::kResultOK;
    }
    // An ended voice answers "invalid handle" and not playing (see ReportChannelCall).
    return CHANNEL_CHECKED(m_FMODChannel->isPlaying(playing));
}

// Without a channel the output is left untouched although the call succeeds, so the caller should
// give it a value beforehand.
FMOD::Result SoundChannelInstance::isVirtual(bool* isVirtual) const
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundChannelInstance::isVirtual(bool *)", FMOD::kErrInvalidHandle);
    return m_FMODChannel ? CHANNEL_CHECKED(m_FMODChannel->isVirtual(isVirtual)) : FMOD::kResultOK;
}

#undef CHANNEL_SETTER
#undef CHANNEL_CHECKED
#undef CHANNEL_CHECKED_AS
