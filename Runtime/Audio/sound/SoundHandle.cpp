/*
 * Keeps a sound alive by counting the handles that point at it, and creates the channels that play
 * it. Handles share one SoundWeakData with the Instance, which holds a reference of its own, so a
 * count of 1 means no handle is left and the manager is asked to dispose of the sound. Loading
 * advances through UpdateLoadState, from container to subsound to loaded; channels created before
 * that wait on the pending list as well as on the instance's channel list.
 */
#include "Runtime/Audio/sound/SoundHandle.h"

#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Audio/sound/SoundClipInterface.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kSoundHandleSourcePath = "Runtime/Audio/sound/SoundHandle.cpp";
}

SoundHandle::SoundHandle(const SoundHandle& other) : m_Data(other.m_Data)
{
    if (m_Data)
        m_Data->AddRef();
}

SoundHandle::SoundHandle(Instance* instance) : m_Data(instance ? instance->m_WeakData : nullptr)
{
    if (m_Data)
        m_Data->AddRef();
}

SoundHandle& SoundHandle::operator=(const SoundHandle& other)
{
    if (m_Data == other.m_Data)
        return *this;
    // Taken before Drop, because dropping the old sound can dispose of it, and what goes with it
    // may hold the last other reference to the new data.
    if (other.m_Data)
        other.m_Data->AddRef();
    Drop();
    m_Data = other.m_Data;
    return *this;
}

SoundHandle::~SoundHandle()
{
    Drop();
}

void SoundHandle::Drop()
{
    if (!m_Data)
        return;
    SoundWeakData<Instance>* data = m_Data;
    m_Data = nullptr;
    // Read before Release, which may free the data if this was the last reference.
    Instance* target = data->GetTargetPointer();
    data->Release(kMemAudio);
    // The instance still holds its own reference, so it is still there to look at itself.
    if (target)
        target->ReleaseIfNotReferenced();
}

void SoundHandle::Release()
{
    *this = SoundHandle();
}

SoundHandle::Instance* SoundHandle::operator->() const
{
    SOUND_MAIN_THREAD_ONLY("SoundHandleAPI *SoundHandle::operator->() const", nullptr);
    return GetInstance();
}

SoundHandle::Instance* SoundHandle::GetInstance() const
{
    return m_Data ? m_Data->GetTargetPointer() : nullptr;
}

SoundHandle::LoadState SoundHandle::GetLoadState() const
{
    SOUND_MAIN_THREAD_ONLY("SoundHandle::LoadState SoundHandleAPI::GetLoadState() const", kLoadStateNone);
    Instance* instance = GetInstance();
    return instance ? instance->m_LoadState : kLoadStateNone;
}

SoundChannel SoundHandle::CreateChannel(bool paused)
{
    SOUND_MAIN_THREAD_ONLY("SoundChannel SoundHandle::CreateChannel(bool)", SoundChannel());
    Instance* instance = GetInstance();
    if (!instance || instance->m_LoadState == kLoadStateFailed)
        return SoundChannel();
    return instance->CreateChannel(*this, paused);
}

// The layer is later given the address of m_UserData, so an instance must stay where it was built.
SoundHandle::Instance::Instance(uint32_t mode, SoundClipInterface* clip, LoadState state)
    : m_LoadState(state), m_Mode(mode), m_UserData(SoundUserDataGeneric::Make(this)), m_Clip(clip),
      m_WeakData(VORNA_NEW(SoundWeakData<Instance>, kMemAudio)(this))
{
    MakeEmptyList(m_Channels);
    MakeEmptyList(m_PendingChannels);
}

SoundHandle::Instance::~Instance()
{
    // Stopping a bound channel makes the layer call its end callback, which destroys the channel
    // object; one that the stop left behind is taken off here so the loop always ends.
    while (!IsListEmpty(m_Channels))
    {
        SoundChannelInstance* channel = static_cast<ListNode<SoundChannelInstance>*>(m_Channels.next)->owner;
        // Such a channel is deleted directly, as no end callback can be counted on to do it.
        if (channel->WasStoppedBeforeStart() || !channel->GetFMODChannel())
        {
            VORNA_DELETE(channel, kMemAudio);
            continue;
        }
        channel->Stop();
        // Compares addresses without reading the channel, which Stop may already have destroyed.
        if (m_Channels.next == &channel->m_InstanceLink)
        {
            channel->m_InstanceLink.RemoveFromList();
            channel->m_PendingLink.RemoveFromList();
        }
    }
    DetachWeakData();
    // While m_FSB is set, m_Sound is at most a subsound inside it and goes with the container;
    // only a sound that stands alone is released by itself.
    if (m_FSB)
        SOUND_CHECKED(kSoundHandleSourcePath, m_FSB->release());
    else if (m_Sound)
        SOUND_CHECKED(kSoundHandleSourcePath, m_Sound->release());
    m_ManagerLink.RemoveFromList();
}

// Dispose and the destructor both come through here; clearing the member first makes the second
// call do nothing. The reference count reads 0 from then on.
void SoundHandle::Instance::DetachWeakData()
{
    if (!m_WeakData)
        return;
    SoundWeakData<Instance>* data = m_WeakData;
    m_WeakData = nullptr;
    data->Detach(kMemAudio);
}

int32_t SoundHandle::Instance::GetReferenceCount() const
{
    return m_WeakData ? m_WeakData->GetRefCount() : 0;
}

float SoundHandle::Instance::GetFrequency() const
{
    SOUND_MAIN_THREAD_ONLY("float SoundHandleAPI::GetFrequency() const", 0.0f);
    if (m_LoadState != kLoadStateLoaded)
        return 0.0f;
    const Instance* instance = this;
    float frequency = 0.0f;
    if (SOUND_CHECKED(kSoundHandleSourcePath, instance->m_Sound->getDefaults(&frequency, NULL, NULL, NULL)) != FMOD::kResultOK)
        return 0.0f;
    return frequency;
}

void SoundHandle::Instance::Dispose()
{
    SOUND_MAIN_THREAD_ONLY("void SoundHandle::Instance::Dispose()");
    // Holds the count up while stopped channels let go of their handles. With one channel and no
    // other handle the count is 3 here and 2 once the channel is gone; without this handle it
    // would reach 1, and ReleaseIfNotReferenced would dispose of the sound inside the loop.
    SoundHandle keep(this);
    for (ListElement* node = m_Channels.next; node != &m_Channels;)
    {
        ListElement* next = node->next;
        static_cast<ListNode<SoundChannelInstance>*>(node)->owner->Stop();
        node = next;
    }
    DetachWeakData();
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::ReleaseIfNotReferenced()
{
    SOUND_MAIN_THREAD_ONLY("void SoundHandle::Instance::ReleaseIfNotReferenced()");
    // The 1 is the instance's own reference. A sound still opening is kept, so one whose last
    // handle went during the load stays until this is called again afterwards.
    if (GetReferenceCount() != 1 || (m_LoadState != kLoadStateLoaded && m_LoadState != kLoadStateFailed))
        return;
    if (SoundManager* manager = GetSoundManager())
        manager->DisposeSound(this);
}

void SoundHandle::Instance::UpdateLoadState()
{
    SOUND_MAIN_THREAD_ONLY("void SoundHandle::Instance::UpdateLoadState()");
    UpdateLoadStateOnMainThread();
}

// Takes at most one step per call: a container that opens with a subsound needs a further call
// before the sound counts as loaded. The caller ensures the main thread.
void SoundHandle::Instance::UpdateLoadStateOnMainThread()
{
    int32_t openState = FMOD::kOpenStateLoading;
    if (m_LoadState == kLoadStateLoadingContainer)
    {
        // A failed query may still report the error state, which must go on to set
        // kLoadStateFailed; other failures leave the state for the next call.
        if (m_FSB->getOpenState(&openState, nullptr, nullptr, nullptr) != FMOD::kResultOK &&
            openState != FMOD::kOpenStateError)
            return;
        if (openState == FMOD::kOpenStateReady)
        {
            m_Sound = GetSubSound(m_FSB, m_SubsoundIndex);
            if (m_Sound)
                m_LoadState = kLoadStateLoadingSubSound;
            else
            {
                // The container is the playable sound; it carries the user data since its creation.
                m_Sound = m_FSB;
                // Cleared so that the destructor releases the sound once, through m_Sound.
                m_FSB = nullptr;
                m_LoadState = kLoadStateLoaded;
            }
        }
        else if (openState == FMOD::kOpenStateError)
            m_LoadState = kLoadStateFailed;
    }
    else if (m_LoadState == kLoadStateLoadingSubSound)
    {
        if (m_Sound->getOpenState(&openState, nullptr, nullptr, nullptr) != FMOD::kResultOK &&
            openState != FMOD::kOpenStateError)
            return;
        if (openState == FMOD::kOpenStateReady)
        {
            SOUND_CHECKED(kSoundHandleSourcePath, m_Sound->setUserData(&m_UserData));
            m_LoadState = kLoadStateLoaded;
        }
        else if (openState == FMOD::kOpenStateError)
            m_LoadState = kLoadStateFailed;
    }
}

SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle& handle, bool paused)
{
    SOUND_MAIN_THREAD_ONLY("SoundChannel SoundHandle::Instance::CreateChannel(SoundHandle &, bool)", SoundChannel());
    if (m_LoadState == kLoadStateFailed)
        return SoundChannel();
    if (m_Disposed)
    {
        LogMessage("Error: Trying to play disposed sound!\n", 0, kSoundHandleSourcePath, __LINE__, kLogModeError);
        return SoundChannel();
    }
    SoundManager* manager = GetSoundManager();
    if (!manager)
        return SoundChannel();
    // With this flag, a play requested while another channel is still listed gets a fresh
    // instance.
    if ((m_Flags & kSoundFlagInstancePerChannel) && !IsListEmpty(m_Channels))
    {
        SoundHandle fresh = manager->GetHandle(m_Resource, m_SubsoundIndex, m_Mode, m_Flags, m_Clip, true);
        Instance* instance = fresh.GetInstance();
        if (!instance)
            return SoundChannel();
        if (instance->m_LoadState == kLoadStateFailed)
        {
            manager->DisposeSound(instance);
            return SoundChannel();
        }
        // SoundHandle::CreateChannel passes *this, so the caller's own handle now points at the
        // fresh sound. Only locals are used from here on, since this may have been the old sound's
        // last handle.
        handle = fresh;
        if (instance->m_LoadState == kLoadStateLoaded)
            return instance->CreateChannel(handle, paused);
        SoundChannel channel = SoundChannel::Create(handle, paused);
        channel.GetInstance()->m_PendingLink.InsertBefore(instance->m_PendingChannels);
        channel.GetInstance()->m_InstanceLink.InsertBefore(instance->m_Channels);
        return channel;
    }
    SoundChannel channel = SoundChannel::Create(handle, paused);
    SoundChannelInstance* object = channel.GetInstance();
    object->m_InstanceLink.InsertBefore(m_Channels);
    if (m_LoadState != kLoadStateLoaded)
    {
        object->m_PendingLink.InsertBefore(m_PendingChannels);
        return channel;
    }
    if (!manager->StartChannel(this, object))
    {
        // A channel still on the pending list after a failed start is kept and returned as usual;
        // otherwise it is deleted and the caller gets an empty handle.
        if (!object->IsPending())
        {
            VORNA_DELETE(object, kMemAudio);
            return SoundChannel();
        }
    }
    return channel;
}

// On null, UpdateLoadStateOnMainThread makes the container itself the playable sound. A count of 0
// leads there, and so does an index the layer refuses, which logs nothing.
FMOD::Sound* GetSubSound(FMOD::Sound* sound, int index)
{
    int numSubSounds = 0;
    if (SOUND_CHECKED(kSoundHandleSourcePath, sound->getNumSubSounds (&numSubSounds)) != FMOD::kResultOK || numSubSounds < 1)
        return nullptr;
    FMOD::Sound* subSound = nullptr;
    return sound->getSubSound(index, &subSound) == FMOD::kResultOK ? subSound : nullptr;
}
