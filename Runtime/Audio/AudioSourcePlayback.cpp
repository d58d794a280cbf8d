// Playback of the audio source: its channel groups and spatializer, the routing into the manager's
// groups, plays, one-shots, stops and pauses, the setters applied to every channel, and the
// clean-up that gives the groups back.
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioPluginInterface.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kAudioSourcePlaybackPath = "Runtime/Audio/AudioSource";

// The checked calls carry the line numbers of the original source file, which tools match on.
void AudioSourceCheck(FMOD::Result result, int line, const char* text)
{
    ReportSoundCall(result, kAudioSourcePlaybackPath, line, text);
}

void AudioSourceWarn(const char* text, int32_t instanceID)
{
    LogMessage(text, 0, kAudioSourcePlaybackPath, 0, kLogModeWarning, instanceID);
}

// The manager when sources can play: it exists, audio is not disabled and the system runs.
AudioManager* AudioSourcePlayableManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && !manager->m_DisableAudio && manager->IsStarted() ? manager : nullptr;
}

} // namespace

AudioClip* AudioSource::GetAudioClip() const
{
    return m_AudioClip.Get();
}

// Calls the function with false for the main channel, then with true for each one-shot. A main
// channel without an instance is skipped, while a one-shot's instance is dereferenced unchecked:
// PlayOneShot links a record only once its channel has one.
template<class Function>
void AudioSource::ForEachChannel(Function function)
{
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        function(*instance, false);
    ForEachOneShot([&](const SoundChannel& channel) { function(*channel.GetInstance(), true); });
}

// The list is circular with m_OneShots as its head, so the walk ends on coming back to the head
// and an empty list gives 0.
size_t AudioSource::GetOneShotCount() const
{
    size_t count = 0;
    for (const ListElement* node = m_OneShots.next; node != &m_OneShots; node = node->next)
        ++count;
    return count;
}

// Can be repeated: each group is created only while its pointer is null, and the spatializer only
// while there is none. What is built here stays until Cleanup, except that the spatializer also
// goes when m_Spatialize is off.
void AudioSource::SetupGroupsAndSpatializer()
{
    AudioManager& manager = GetAudioManager();
    FMOD::System* system = manager.GetFMODSystem();
    if (!m_dryGroup)
        AudioSourceCheck(system->createChannelGroup("ASrcDryGroup", &m_dryGroup), 317,
            "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcDryGroup\", &m_dryGroup)");
    if (!m_wetGroup)
        AudioSourceCheck(system->createChannelGroup("ASrcWetGroup", &m_wetGroup), 324,
            "GetAudioManager().GetFMODSystem()->createChannelGroup(\"ASrcWetGroup\", &m_wetGroup)");
    // The data pointer goes together with the DSP that came with it, because SetChannelVolume
    // takes a non-null m_SpatializerData as the sign to blend in distance attenuation.
    if (!m_Spatialize)
    {
        m_SpatializerData = nullptr;
        if (m_SpatializerDSP)
            m_SpatializerDSP->release();
        m_SpatializerDSP = nullptr;
    }
    else if (!m_SpatializerDSP && manager.HasSpatializerPlugin())
    {
        // A failure here only warns. The source still plays through its groups, and the next call
        // tries again because m_SpatializerDSP is still null.
        const AudioPluginEffectRef* definition = manager.GetSpatializerDefinition();
        if (!definition)
            AudioSourceWarn("Audio source failed to initialize audio spatializer. An audio spatializer is specified in the "
                            "audio project settings, but the associated plugin was not found or initialized properly. "
                            "Please make sure that the selected spatializer is compatible with the target.",
                GetInstanceID());
        else if (FMOD::DSP* dsp = definition->CreateDSP(system, &GetAudioHostBlock(), nullptr, &m_SpatializerData))
        {
            m_SpatializerDSP = dsp;
            // On the dry group the spatializer stays in the path whether or not effects are
            // bypassed, as ApplyOutputRouting moves that group as a whole.
            m_dryGroup->addDSP(dsp, nullptr);
        }
        else
            AudioSourceWarn("Audio source failed to initialize audio spatializer. Please check that the project audio "
                            "settings and make sure that the selected spatializer is compatible with the target.",
                GetInstanceID());
    }
    ApplyOutputRouting();
    UpdateAllChannels3D();
}

// Builds the path from m_dryGroup through m_wetGroup to the target group. Filters sit on the wet
// group, so m_BypassEffects hangs the dry group straight under the target and the sound does not
// pass them. Each parent is read first and a group is moved only when it differs, so repeated
// calls leave the graph alone.
void AudioSource::ApplyOutputRouting()
{
    if (!m_dryGroup || !m_wetGroup)
        return;
    const AudioManager& manager = GetAudioManager();
    FMOD::ChannelGroup* target = nullptr;
    // A mixer group wins. Without one, without its mixer, or when the mixer returns no channel
    // group, one of the manager's groups is picked by two flags: m_BypassListenerEffects true with
    // m_IgnoreListenerVolume false gives GetChannelGroup_NoFX_UseVolume.
    if (const AudioMixerGroup* group = m_OutputAudioMixerGroup)
        if (AudioMixer* mixer = group->GetAudioMixer())
            target = mixer->GetGroupChannelGroup(group->GetGroupID());
    if (!target)
        target = m_BypassListenerEffects
            ? (m_IgnoreListenerVolume ? manager.GetChannelGroup_NoFX_IgnoreVolume() : manager.GetChannelGroup_NoFX_UseVolume())
            : (m_IgnoreListenerVolume ? manager.GetChannelGroup_FX_IgnoreVolume() : manager.GetChannelGroup_FX_UseVolume());
    FMOD::ChannelGroup* parentGroup = nullptr;
    if (m_BypassEffects)
    {
        AudioSourceCheck(m_dryGroup->getParentGroup(&parentGroup), 401, "m_dryGroup->getParentGroup(&parentGroup)");
        if (parentGroup != target)
            AudioSourceCheck(target->addGroup(m_dryGroup), 403, "newParentGroup->addGroup(m_dryGroup)");
    }
    else
    {
        AudioSourceCheck(m_dryGroup->getParentGroup(&parentGroup), 411, "m_dryGroup->getParentGroup(&parentGroup)");
        if (parentGroup != m_wetGroup)
            AudioSourceCheck(m_wetGroup->addGroup(m_dryGroup), 413, "m_wetGroup->addGroup(m_dryGroup)");
    }
    // The wet group is kept under the target in the bypass case too, so it is already in place
    // when the dry group moves back below it.
    AudioSourceCheck(m_wetGroup->getParentGroup(&parentGroup), 418, "m_wetGroup->getParentGroup(&parentGroup)");
    if (parentGroup != target)
        AudioSourceCheck(target->addGroup(m_wetGroup), 420, "newParentGroup->addGroup(m_wetGroup)");
    UpdateEffectsActivity(false);
}

// Collects the DSPs of the game object's script components. With create they are made on demand
// for a play; without it only existing ones are listed, so Stop does not build filters just to
// remove them. The result speaks for the whole array, so callers pass in an empty one.
bool AudioSource::GetFilterDSPs(dynamic_array<FMOD::DSP*>& dsps, bool create) const
{
    if (const GameObject* gameObject = GetGameObjectPtr())
        ForEachScriptComponent(*gameObject, [&](GameBehaviour& behaviour) {
            if (FMOD::DSP* dsp = create ? GetOrCreateAudioFilterDSP(behaviour) : GetAudioFilterDSP(behaviour))
                dsps.push_back(dsp);
        });
    return !dsps.empty();
}

// Runs at each new play and one-shot, because Stop takes the filters off once no one-shots are
// left.
void AudioSource::AttachFilterDSPs()
{
    if (!m_wetGroup)
        return;
    dynamic_array<FMOD::DSP*> dsps(kMemAudioTemp);
    GetFilterDSPs(dsps, true);
    for (FMOD::DSP* dsp : dsps)
    {
        // This DSP is the sound of the main channel, started by PlayFilterAsSound; removing it
        // here would cut that channel off from its source.
        if (dsp == m_PlayingDSP)
            continue;
        // The DSP may still be attached from an earlier play, so it is taken out before it is
        // added again.
        AudioSourceCheck(dsp->remove(), 1709, "dsp->remove()");
        AudioSourceCheck(m_wetGroup->addDSP(dsp, 0), 1710, "m_wetGroup->addDSP(dsp, 0)");
    }
}

// The gate for Play and PlayOneShot. True means that the audio system runs, the source is added to
// the manager, and groups, spatializer and routing have been set up.
bool AudioSource::PrepareToPlay()
{
    if (!AudioSourcePlayableManager())
        return false;
    if (!IsAddedToManager())
    {
        AudioSourceWarn("Can not play a disabled audio source", GetInstanceID());
        return false;
    }
    SetupGroupsAndSpatializer();
    if (const AudioMixerGroup* group = m_OutputAudioMixerGroup)
        if (AudioMixer* mixer = group->GetAudioMixer())
            mixer->EnsureRuntimeChain();
    return true;
}

// Makes the main channel from a filter when the source has no clip. Only the first DSP becomes the
// sound; AttachFilterDSPs later adds the others as effects. On false m_Channel has not been
// assigned and Play gives up.
bool AudioSource::PlayFilterAsSound()
{
    dynamic_array<FMOD::DSP*> dsps(kMemAudioTemp);
    if (!GetFilterDSPs(dsps, true))
    {
        const core::string text = FormatString(
            "Only custom filters can be played. Please add a custom filter or an audioclip to the audiosource (%s).",
            GetGameObject().GetName());
        LogMessage(text.c_str(), 0, kAudioSourcePlaybackPath, 0, kLogModeWarning);
        return false;
    }
    FMOD::DSP* dsp = dsps[0];
    AudioCustomFilter* filter = nullptr;
    dsp->getUserData(reinterpret_cast<void**>(&filter));
    // A filter that already has a listener is turned down before m_PlayingDSP or the filter is
    // changed.
    if (filter && filter->GetListener())
    {
        AudioSourceWarn(kAudioCustomFilterSharedWarning, GetInstanceID());
        return false;
    }
    if (filter)
        filter->SetPlayingSource(this);
    m_PlayingDSP = dsp;
    // The DSP may sit on the wet group as an effect, for example for a one-shot still running, so
    // it is detached before it is played as a source.
    AudioSourceCheck(m_PlayingDSP->remove(), 495, "m_PlayingDSP->remove()");
    FMOD::System* system = GetAudioManager().GetFMODSystem();
    FMOD::Channel* fmodChannel = nullptr;
    // The channel starts paused, so that mode, frequency, group and position can be set before it
    // is heard.
    const FMOD::Result result = system->playDSP(FMOD::kChannelFree, dsp, true, &fmodChannel);
    if (result == FMOD::kErrChannelAlloc)
    {
        AudioSourceWarn("Ran out of virtual channels. Sound will not be played.", GetInstanceID());
        return false;
    }
    if (result != FMOD::kResultOK)
    {
        const core::string text = FormatString("Sound could not be played. FMOD Error: %s", FMOD::GetErrorText(result));
        LogMessage(text.c_str(), 0, kAudioSourcePlaybackPath, 0, kLogModeError, GetInstanceID());
        return false;
    }
    const uint32_t mode = FMOD::kModeSoftware | FMOD::kMode3D | FMOD::kModeLoopNormal;
    AudioSourceCheck(fmodChannel->setMode(mode), 511, "fmodChannel->setMode (mode)");
    // There is no clip to take a frequency from, so the channel gets the output rate of the
    // system.
    int samplerate = 0;
    AudioSourceCheck(system->getSoftwareFormat(&samplerate, nullptr, nullptr, nullptr, nullptr, nullptr), 514,
        "GetAudioManager().GetFMODSystem()->getSoftwareFormat(&samplerate, NULL, NULL, NULL, NULL, NULL)");
    AudioSourceCheck(fmodChannel->setFrequency(float(samplerate)), 515, "fmodChannel->setFrequency(samplerate)");
    // No sound stands behind this channel, so it is created with an empty handle and given its
    // FMOD channel by hand.
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    m_Channel->SetFMODChannel(fmodChannel);
    m_Channel->m_AudioSource = this;
    return true;
}

// Resumes a paused main channel, or else stops it and starts a new one. A resume does not use the
// delay. One-shots are not stopped in either case.
void AudioSource::Play(double delay)
{
    if (!PrepareToPlay())
        return;
    AudioClip* clip = GetAudioClip();
    // The channel below may be created before the clip's data has arrived; IsPlaying then answers
    // from IsPending.
    if (clip && clip->GetLoadState() == SoundHandle::kLoadStateNone)
        clip->EnsureLoaded();
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
    {
        instance->setChannelGroup(m_dryGroup);
        if (instance->m_Paused)
        {
            // A resume: the channel goes on from where it was.
            ApplyAllProperties();
            m_UserPaused = false;
            ApplyPauseState();
            return;
        }
        // This also takes the filters off when no one-shots are left; AttachFilterDSPs below puts
        // them back for the new channel.
        Stop(false);
    }
    if (!m_Channel.IsValid())
    {
        if (clip)
        {
            m_Channel = clip->CreateChannel(true, 0);
            if (SoundChannelInstance* instance = m_Channel.GetInstance())
                instance->m_AudioSource = this;
        }
        else if (!PlayFilterAsSound())
            return;
    }
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (!instance)
        return;
    instance->setChannelGroup(m_dryGroup);
    AttachFilterDSPs();
    ApplyAllProperties();
    m_UserPaused = false;
    // The position is set before the source is scheduled. m_StartPosition is not reset, so each
    // new play begins there again.
    instance->SetPositionPCM(m_StartPosition);
    GetAudioManager().ScheduleSource(*this, delay);
}

// Plays the clip on a channel of its own beside the main channel and earlier one-shots. The
// OneShot record holds the handle while it is linked into m_OneShots; OnChannelEnded unlinks and
// deletes it.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    if (!PrepareToPlay())
        return;
    if (clip.GetLoadState() == SoundHandle::kLoadStateNone)
        clip.EnsureLoaded();
    OneShot* shot = VORNA_NEW(OneShot, kMemAudio)();
    shot->channel = clip.CreateChannel(true, 0);
    SoundChannelInstance* instance = shot->channel.GetInstance();
    // The record is not linked yet, so nothing else would delete it.
    if (!instance)
    {
        VORNA_DELETE(shot, kMemAudio);
        return;
    }
    // The flag and the scale are stored before UpdateVolume is called, so that it finds them in
    // the instance.
    instance->m_IsOneShot = true;
    instance->m_OneShotVolumeScale = volumeScale;
    instance->UpdateVolume();
    instance->SetLoop(false);
    instance->m_AudioSource = this;
    AttachFilterDSPs();
    if (m_dryGroup)
        instance->setChannelGroup(m_dryGroup);
    const Vector3f position = GetTransformPosition();
    const FMOD::Vector fmodPosition{position.x, position.y, position.z};
    instance->set3DAttributes(&fmodPosition, nullptr);
    // Linking comes before ApplyAllProperties, because the setters reach only the channels that
    // ForEachChannel finds. The new record goes to the front of the list.
    shot->link.InsertBefore(*m_OneShots.next);
    ApplyAllProperties();
    UpdateChannel3D(shot->channel);
    GetAudioManager().AddAudioSource(*this);
    // This lifts the user pause of the whole source: ApplyPauseState covers every channel, so a
    // main channel held by Pause goes on as well unless the global pause holds it.
    m_UserPaused = false;
    ApplyPauseState();
}

void AudioSource::ReleaseMainChannel()
{
    // The instance may outlive the handle (a stopped channel still loading): it must not reach back.
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->m_AudioSource = nullptr;
    m_Channel = SoundChannel();
}

// Stops the main channel and, if asked, the one-shots. The filters come off and the source leaves
// the manager only if m_OneShots is empty at the end, so the Stop(false) in Play leaves running
// one-shots their effects.
void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    m_HasScheduledEnd = false;
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->Stop();
    ReleaseMainChannel();
    if (stopOneShots)
    {
        // Stopping a channel ends its record through OnChannelEnded, so the handles are taken first.
        dynamic_array<SoundChannel> stopList(kMemTempAlloc);
        ForEachOneShot([&](const SoundChannel& channel) {
            // Handles that share data lead to the same channel, so it is listed and stopped once.
            for (const SoundChannel& listed : stopList)
                if (listed.SharesDataWith(channel))
                    return;
            stopList.push_back(channel);
        });
        for (const SoundChannel& channel : stopList)
            if (SoundChannelInstance* instance = channel.GetInstance())
                instance->Stop();
    }
    if (m_PlayingDSP)
    {
        AudioSourceCheck(m_PlayingDSP->remove(), 720, "m_PlayingDSP->remove()");
        AudioCustomFilter* filter = nullptr;
        AudioSourceCheck(m_PlayingDSP->getUserData(reinterpret_cast<void**>(&filter)), 724,
            "m_PlayingDSP->getUserData((void**)&filter)");
        // The filter must not keep a pointer to a source that no longer plays it.
        if (filter)
            filter->SetPlayingSource(nullptr);
        m_PlayingDSP = nullptr;
    }
    if (!IsListEmpty(m_OneShots))
        return;
    dynamic_array<FMOD::DSP*> dsps(kMemAudioTemp);
    GetFilterDSPs(dsps, false);
    for (FMOD::DSP* dsp : dsps)
        AudioSourceCheck(dsp->remove(), 739, "dsp->remove()");
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->RemoveAudioSource(*this);
}

// Holds the main channel and the one-shots alike. Play and PlayOneShot clear the flag again.
void AudioSource::Pause()
{
    m_UserPaused = true;
    ApplyPauseState();
}

// Brings the channels in line with two independent pauses, the manager's and the user's; either
// one is enough to hold them. It has to run after a change to either.
void AudioSource::ApplyPauseState()
{
    const AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    const bool globalPause = manager->IsAudioPaused(m_IgnoreListenerPause);
    // m_PauseDSPClock keeps the tick at which the global pause was first seen, and 0 means no such
    // pause. Further calls during the pause leave the first value alone.
    if (globalPause && m_PauseDSPClock == 0)
        m_PauseDSPClock = manager->GetDSPClock();
    else if (!globalPause && m_PauseDSPClock != 0)
    {
        // The DSP clock runs on during the pause, so scheduled times move by its length. Paused at
        // 48000 and resumed at 96000, a start set for 60000 becomes 108000.
        if (m_HasScheduledStart || m_HasScheduledEnd)
            ShiftScheduledTimes(manager->GetDSPClock() - m_PauseDSPClock);
        m_PauseDSPClock = 0;
    }
    const bool paused = globalPause || m_UserPaused;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.m_Paused = paused;
        instance.UpdatePauseState();
    });
    UpdateEffectsActivity(false);
}

// The delays are stored in the main channel, so without one there is nothing to shift.
void AudioSource::ShiftScheduledTimes(uint64_t ticks)
{
    SoundChannelInstance* instance = m_Channel.GetInstance();
    if (!instance)
        return;
    const auto shift = [&](int32_t type) {
        uint32_t high = 0;
        uint32_t low = 0;
        instance->getDelay(type, &high, &low);
        // The halves are joined to 64 bits before the addition so that a carry reaches the high
        // word: high 0 and low 0xFFFFFFF0 plus 0x20 give high 1 and low 0x10.
        const uint64_t tick = ((uint64_t(high) << 32) | low) + ticks;
        instance->setDelay(type, uint32_t(tick >> 32), uint32_t(tick));
    };
    if (m_HasScheduledStart)
        shift(FMOD::kDelayDSPClockStart);
    if (m_HasScheduledEnd)
        shift(FMOD::kDelayDSPClockEnd);
}

// A scheduled source or one with one-shots counts as playing unless the user paused it; a global
// pause makes no difference to that test. For a main channel with a voice both pauses count,
// through m_Paused.
bool AudioSource::IsPlaying() const
{
    if ((m_ScheduledNode.IsInList() || !IsListEmpty(m_OneShots)) && !m_UserPaused)
        return true;
    const SoundChannelInstance* instance = m_Channel.GetInstance();
    if (!instance)
        return false;
    bool playing = false;
    // A channel without a voice yet answers whether it still waits for its sound.
    if (!instance->GetFMODChannel())
        return instance->IsPending();
    if (instance->isPlaying(&playing) != FMOD::kResultOK)
        return instance->IsPending();
    return playing && !instance->m_Paused;
}

// Where the manager virtualizes effects, the spatializer is switched off while all channels of the
// source are virtual. Without that setting the call acts only when forced, and then switches the
// spatializer on.
void AudioSource::UpdateEffectsActivity(bool force)
{
    const AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    bool active = true;
    if (manager->m_VirtualizeEffects)
    {
        // Starting from true, a source with no channels at all counts as virtual. One audible
        // one-shot is enough to keep the spatializer active.
        bool allVirtual = true;
        if (const SoundChannelInstance* instance = m_Channel.GetInstance())
            instance->isVirtual(&allVirtual);
        ForEachOneShot([&](const SoundChannel& channel) {
            bool isVirtual = true;
            channel.GetInstance()->isVirtual(&isVirtual);
            allVirtual = allVirtual && isVirtual;
        });
        active = !allVirtual;
    }
    else if (!force)
        return;
    if (m_SpatializerDSP)
        AudioSourceCheck(m_SpatializerDSP->setActive(active), 1725, "m_SpatializerDSP->setActive (active)");
}

// Matches the ended channel by shared data. The end of the main channel clears the schedule; the
// end of a one-shot only removes its record.
void AudioSource::OnChannelEnded(const SoundChannel& channel)
{
    if (m_Channel.SharesDataWith(channel))
    {
        ReleaseMainChannel();
        m_HasScheduledStart = false;
        m_HasScheduledEnd = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->UnscheduleSource(*this);
        return;
    }
    for (ListElement* node = m_OneShots.next; node != &m_OneShots;)
    {
        OneShot* shot = static_cast<ListNode<OneShot>*>(node)->owner;
        // The next node is read first, because the link is part of the record deleted below.
        node = node->next;
        if (!shot->channel.SharesDataWith(channel))
            continue;
        shot->link.RemoveFromList();
        VORNA_DELETE(shot, kMemAudio);
    }
}

// The order matters: stopping ends the channels and detaches the filters, then the script DSPs and
// the spatializer are released, and last the groups, dry before wet. All pointers end up null, so
// SetupGroupsAndSpatializer can build everything anew.
void AudioSource::Cleanup()
{
    Stop(true);
    if (const GameObject* gameObject = GetGameObjectPtr())
        ForEachScriptComponent(*gameObject, &ReleaseScriptFilterDSP);
    m_SpatializerData = nullptr;
    if (m_SpatializerDSP)
        m_SpatializerDSP->release();
    m_SpatializerDSP = nullptr;
    if (m_dryGroup)
        AudioSourceCheck(m_dryGroup->release(), 666, "m_dryGroup->release()");
    m_dryGroup = nullptr;
    if (m_wetGroup)
        AudioSourceCheck(m_wetGroup->release(), 672, "m_wetGroup->release()");
    m_wetGroup = nullptr;
}

// With a spatializer, spatialBlend sets how much of the distance attenuation applies: 0 leaves
// m_Volume as it is, 1 applies it in full. Volume 0.8, attenuation 0.5 and blend 0.5 give 0.8 *
// 0.75 = 0.6. The value is only stored; the caller follows with UpdateVolume.
void AudioSource::SetChannelVolume(SoundChannelInstance& instance) const
{
    instance.m_Volume = m_SpatializerData
        ? m_Volume * (1.0f + (GetDistanceAttenuation() - 1.0f) * m_SpatializerData->spatialBlend)
        : m_Volume;
}

void AudioSource::SetVolume(float volume)
{
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        SetChannelVolume(instance);
        instance.UpdateVolume();
    });
}

// A rejected value leaves the old pitch in place for the source and its channels.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        AudioSourceWarn("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        AudioSourceWarn("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    if (const AudioClip* clip = GetAudioClip())
    {
        // The negative value is refused only when both clip fields are non-zero. Without a clip
        // any finite pitch is taken.
        if (pitch < 0.0f && clip->m_CompressionFormat != 0 && clip->m_LoadType != 0)
        {
            AudioSourceWarn("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only "
                            "supported for AudioClips which are stored in an uncompressed format or will be decompressed "
                            "at load time.",
                GetInstanceID());
            return;
        }
        // For movie clips a pitch of 5 becomes 3.
        if (clip->GetMoviePlayback())
            pitch = std::clamp(pitch, 0.0f, 3.0f);
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& instance, bool) {
        instance.m_Pitch = pitch;
        instance.UpdatePitch();
    });
}

// The range is 0 to 256 inclusive, so 300 is stored as 256.
void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = priority < 0 ? 0 : (priority > 256 ? 256 : priority);
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.setPriority(m_Priority); });
}

void AudioSource::SetDopplerLevel(float level)
{
    m_DopplerLevel = std::clamp(level, 0.0f, 5.0f);
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.set3DDopplerLevel(m_DopplerLevel); });
}

void AudioSource::SetMinDistance(float distance)
{
    m_MinDistance = distance <= 0.0f ? 0.0f : distance;
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

// The maximum is never stored below the minimum: with a minimum of 10, a request for 5 gives 10.
void AudioSource::SetMaxDistance(float distance)
{
    m_MaxDistance = distance < m_MinDistance ? m_MinDistance : distance;
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.set3DMinMaxDistance(m_MinDistance, m_MaxDistance); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    // One-shots never loop.
    ForEachChannel([&](SoundChannelInstance& instance, bool oneShot) { instance.SetLoop(loop && !oneShot); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](SoundChannelInstance& instance, bool) { instance.setMute(mute); });
}

void AudioSource::SetSpatialize(bool spatialize)
{
    m_Spatialize = spatialize;
    // The set-up runs only if the flag and the DSP disagree and sources can play; otherwise the
    // flag waits for the next PrepareToPlay.
    if (spatialize != (m_SpatializerDSP != nullptr) && AudioSourcePlayableManager())
        SetupGroupsAndSpatializer();
}

// Setting the same clip again lets it play on. A different one stops the main channel and the
// one-shots before it is stored.
void AudioSource::SetAudioClip(AudioClip* clip)
{
    const PPtr<AudioClip> next(clip);
    if (next == m_AudioClip)
        return;
    Stop(true);
    m_AudioClip = next;
}

// Moves a live channel at once and also sets where the next Play begins. At 44100 Hz, 1.5 seconds
// become sample 66150. Without a clip there is no frequency to convert with, so the start goes
// back to 0.
void AudioSource::SetSecPosition(float seconds)
{
    const AudioClip* clip = GetAudioClip();
    if (!clip)
    {
        m_StartPosition = 0;
        return;
    }
    const uint32_t pcm = uint32_t(float(clip->GetFrequency()) * seconds);
    if (SoundChannelInstance* instance = m_Channel.GetInstance())
        instance->SetPositionPCM(pcm);
    m_StartPosition = pcm;
}

// Sends the stored fields through their own setters, which clamps them again and hands them to
// every current channel. The minimum distance goes before the maximum, which is clamped against
// it.
void AudioSource::ApplyAllProperties()
{
    ApplyOutputRouting();
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    m_Pan2D = std::clamp(m_Pan2D, -1.0f, 1.0f);
    UpdateAllChannels3D();
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
    SetSpatialize(m_Spatialize);
}

// Being added starts the source only with m_PlayOnAwake set and the world playing.
void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsWorldPlaying())
        Play(0.0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    Cleanup();
}

void AudioSource::AwakeFromLoad(AwakeFromLoadMode mode)
{
    const GameObject* gameObject = GetGameObjectPtr();
    // An inactive or disabled source is left alone here; Play applies all properties anyway when
    // it starts a channel.
    if (gameObject && gameObject->IsActive() && GetEnabled())
    {
        ApplyAllProperties();
        if (mode & (0x1 | 0x4 | 0x8))
            m_LastPosition = GetTransformPosition();
    }
    Super::AwakeFromLoad(mode);
}
