/*
 * Moves each sound instance between three lists, loading, loaded and disposed, and keeps the live
 * channels in an array where an ended channel leaves a null. GetHandle and CreateSoundInternal
 * make an instance with CreateFMODSoundInstance, and IntegrateFMODSound files it under its load
 * state and wraps it in a handle. Update polls the loading sounds, starts the channels that waited
 * for them and deletes disposed instances whose opening has ended. DisposeSound itself just
 * relinks and marks; FlushDisposedSounds repeats Update until the deletes are done. An instance is
 * on one of the three lists at a time, since they share its single m_ManagerLink.
 */
#include "Runtime/Audio/sound/SoundManager.h"

#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundChecks.h"
#include "Runtime/Audio/sound/SoundClipInterface.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kSoundManagerSourcePath = "Runtime/Audio/sound/SoundManager.cpp";

// Valid for nodes of the loading, loaded and disposed lists, which link instances by
// m_ManagerLink. Nodes of the modified-clip list or of a pending list have another owner type, and
// a list head has no owner, so loops must stop at the head before calling this.
SoundHandle::Instance* SoundManagerInstanceOf(ListElement* node)
{
    return static_cast<ListNode<SoundHandle::Instance>*>(node)->owner;
}

// An instance made without a clip logs with ID 0.
int32_t SoundManagerClipID(const SoundHandle::Instance* instance)
{
    return instance->m_Clip ? instance->m_Clip->GetSoundInstanceID() : 0;
}

// For format 7 the loop runs from 2112 to frequency * length + 2112, so both ends shift by the
// same amount and the looped span stays the clip's length. A 44100 Hz clip of 2 seconds gives
// 88200 + 2112 = 90312 as its end. Other formats, and sounds without a clip, keep the layer's own
// loop points.
void SoundManagerApplyFormatLoopPoints(SoundClipInterface* clip, FMOD::Sound* sound)
{
    if (!clip || clip->GetSoundCompressionFormat() != 7)
        return;
    const float end = float(clip->GetSoundFrequency()) * clip->GetSoundLength() + 2112.0f;
    sound->setLoopPoints(2112, FMOD::kTimeUnitPCM, uint32_t(end), FMOD::kTimeUnitPCM);
}

// The list is circular with its head as the end mark, so inserting before the head appends. The
// node may come from another list or from none, as a clip does on its first registration.
void SoundManagerMoveToTail(ListElement& node, ListElement& list)
{
    node.RemoveFromList();
    node.InsertBefore(list);
}
} // namespace

// The answer is null while there is no audio manager, so callers have to test it.
SoundManager* GetSoundManager()
{
    SOUND_MAIN_THREAD_ONLY("SoundManager *GetSoundManager()", nullptr);
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetSoundManager() : nullptr;
}

SoundManager::SoundManager()
{
    MakeEmptyList(m_LoadingSounds);
    MakeEmptyList(m_LoadedSounds);
    MakeEmptyList(m_DisposedSounds);
    MakeEmptyList(m_ModifiedClips);
    // The registry gets a static function, which looks the manager up when it is called; the
    // destructor must unregister the same function.
    GetEngineCallbackRegistry().exitPlayMode.Register(&SoundManager::OnExitPlayModeStatic);
}

// The order matters: loading sounds are first driven to an end, because an instance is not deleted
// while the layer still opens it; then the loaded ones are disposed and flushed. Channels are
// detached last, as the updates before that still walk them.
SoundManager::~SoundManager()
{
    GetEngineCallbackRegistry().exitPlayMode.Unregister(&SoundManager::OnExitPlayModeStatic);
    FMOD::System* system = ::GetFMODSystem();
    while (!IsListEmpty(m_LoadingSounds))
    {
        Update();
        if (system)
            system->update();
    }
    for (ListElement* node = m_LoadedSounds.next; node != &m_LoadedSounds;)
    {
        // DisposeSound relinks the node into the disposed list. Reading next afterwards would lead
        // the walk into that list, where it would not meet this head.
        ListElement* next = node->next;
        DisposeSound(SoundManagerInstanceOf(node));
        node = next;
    }
    FlushDisposedSounds();
    // Channel objects are not deleted here. Those still alive lose their back pointer, so they do
    // not keep the address of a destroyed manager.
    for (SoundChannelInstance* channel : m_Channels)
        if (channel)
            channel->m_Manager = nullptr;
    // The list head is a member of this object: a clip left linked would point into freed memory.
    while (!IsListEmpty(m_ModifiedClips))
        m_ModifiedClips.next->RemoveFromList();
}

size_t SoundManager::CountList(const ListElement& list)
{
    size_t count = 0;
    for (const ListElement* node = list.next; node != &list; node = node->next)
        ++count;
    return count;
}

// The array's size would count the gaps too: with three slots of which one has ended, size() is 3
// and the answer here is 2.
size_t SoundManager::CountChannels() const
{
    size_t count = 0;
    for (const SoundChannelInstance* channel : m_Channels)
        count += channel ? 1 : 0;
    return count;
}

// The slot stored in the channel lets RemoveChannel find it without a search. Whoever moves a
// channel inside the array must update that slot, as CloseChannelGaps does.
void SoundManager::AddChannel(SoundChannelInstance* channel)
{
    channel->m_Manager = this;
    channel->m_ManagerSlot = uint32_t(m_Channels.size());
    m_Channels.push_back(channel);
}

// Writes a null instead of shifting the rest, so a channel may end while UpdateChannels walks the
// array by index. The channel must have been added to this manager, because its stored slot is
// used as the index.
void SoundManager::RemoveChannel(SoundChannelInstance* channel)
{
    m_Channels[channel->m_ManagerSlot] = nullptr;
    ++m_ChannelGaps;
    channel->m_Manager = nullptr;
}

// On success the instance holds the opened sound in m_FSB with m_Sound null, whatever the mode,
// and it is on no list; the caller decides which of the two is the playable sound. On failure the
// instance is deleted, *out is null and the layer's error is returned.
FMOD::Result CreateFMODSoundInstance(SoundHandle::Instance** out, const char* name, uint32_t mode,
    SoundClipInterface* clip, uint32_t length, uint32_t fileOffset, FMOD::CreateSoundExInfo* exInfo)
{
    // No main-thread check here: the loader prepares a clip's sound on its own thread, and this only
    // makes an instance and its sound, touching none of the manager's lists.
    if (!out)
        return FMOD::kErrInvalidParam;
    FMOD::CreateSoundExInfo local;
    // A caller's own info replaces length and fileOffset, which are then not read; its userData
    // field is overwritten below.
    const bool ownInfo = exInfo == nullptr;
    if (ownInfo)
    {
        local.length = length;
        local.fileOffset = fileOffset;
        if (!(mode & FMOD::kModeNonBlocking))
            local.suggestedSoundType = FMOD::kSoundTypeFSB;
        exInfo = &local;
    }
    // This is a starting value: IntegrateFMODSound later writes the state it settles on.
    const SoundHandle::LoadState state =
        (mode & FMOD::kModeNonBlocking) ? SoundHandle::kLoadStateLoadingContainer : SoundHandle::kLoadStateLoadingSubSound;
    SoundHandle::Instance* instance = VORNA_NEW(SoundHandle::Instance, kMemAudio)(mode, clip, state);
    *out = instance;
    // The layer is given the address of a member, so the instance has to exist before createSound
    // and must stay where it is while the sound lives.
    exInfo->userData = &instance->m_UserData;
    FMOD::System* system = ::GetFMODSystem();
    FMOD::Sound* sound = nullptr;
    FMOD::Result result = system ? system->createSound(name, mode, exInfo, &sound) : FMOD::kErrUninitialized;
    // Without a system the result is kErrUninitialized, so this branch is entered with a system
    // present and may use it directly.
    if (result == FMOD::kErrFormat)
    {
        if (ownInfo)
            local.suggestedSoundType = FMOD::kSoundTypeUnknown;
        result = system->createSound(name, mode, exInfo, &sound);
    }
    if (result == FMOD::kResultOK)
    {
        instance->m_FSB = sound;
        instance->m_Sound = nullptr;
        return result;
    }
    // With the sound's own file callbacks the name is a download, not text.
    const char* shown = exInfo->fileUserOpen ? "<download>" : name ? name : "";
    const core::string text =
        FormatString("Error: Cannot create FMOD::Sound instance for resource %s, (%s)", shown, FMOD::GetErrorText(result));
    LogMessage(text.c_str(), 0, kSoundManagerSourcePath, __LINE__, kLogModeError);
    // The caller has no handle yet that could release the instance, so it is deleted here.
    VORNA_DELETE(instance, kMemAudio);
    *out = nullptr;
    return result;
}

// Reuse looks at the loaded list alone: a second request made while the first sound still loads
// gets its own instance. Resource, sub-sound index and mode must be equal and the loaded instance
// must carry the shareable flag; the clip and the flags of the request are not compared, so a
// shared instance keeps those it was made with.
SoundHandle SoundManager::GetHandle(const StreamedResource& resource, int subSoundIndex, uint32_t mode, uint32_t flags,
    SoundClipInterface* clip, bool forceNew)
{
    SOUND_MAIN_THREAD_ONLY("SoundHandle SoundManager::GetHandle(const StreamedResource &, int, FMOD_MODE, UInt32, "
                           "SampleClip *, bool)",
        SoundHandle());
    if (!forceNew)
        for (ListElement* node = m_LoadedSounds.next; node != &m_LoadedSounds; node = node->next)
        {
            SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
            if (instance->m_Resource == resource && instance->m_SubsoundIndex == subSoundIndex &&
                instance->m_Mode == mode && (instance->m_Flags & SoundHandle::kSoundFlagShareable))
                return SoundHandle(instance);
        }
    SoundHandle::Instance* instance = nullptr;
    if (CreateFMODSoundInstance(&instance, resource.m_Source.c_str(), mode, clip, uint32_t(resource.m_Size),
            uint32_t(resource.m_Offset), nullptr) != FMOD::kResultOK)
        return SoundHandle();
    // The loading state is passed for blocking modes too; IntegrateFMODSound turns it into loaded
    // when the sound was opened at once.
    return IntegrateFMODSound(instance, resource, flags, subSoundIndex, SoundHandle::kLoadStateLoadingContainer);
}

// Gives a created instance its resource, flags and state and puts it on the matching list. The
// playable sound is worked out here only for a blocking mode passed in as loading its container;
// in other cases the state is taken as the caller gives it.
SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource,
    uint32_t flags, int subSoundIndex, SoundHandle::LoadState state)
{
    SOUND_MAIN_THREAD_ONLY("SoundHandle SoundManager::IntegrateFMODSound(SoundHandle::Instance *, const "
                           "StreamedResource &, UInt32, int, SoundHandle::LoadState)",
        SoundHandle());
    if (state == SoundHandle::kLoadStateLoadingContainer && !(instance->m_Mode & FMOD::kModeNonBlocking))
    {
        // Opened at once: the playable sound is known now.
        instance->m_Sound = GetSubSound(instance->m_FSB, subSoundIndex);
        // A sound without such a sub-sound is itself the playable one. It moves from m_FSB to
        // m_Sound, so that the two do not both name the same sound.
        if (!instance->m_Sound)
        {
            instance->m_Sound = instance->m_FSB;
            instance->m_FSB = nullptr;
        }
        state = SoundHandle::kLoadStateLoaded;
    }
    instance->m_Flags = flags;
    instance->m_SubsoundIndex = subSoundIndex;
    instance->m_LoadState = state;
    instance->m_Resource = resource;
    // The record given at creation belongs to the opened container. A sub-sound is a separate
    // object of the layer and needs the record set on it before callbacks can find the instance
    // from it.
    if (instance->m_Sound)
        SOUND_CHECKED(kSoundManagerSourcePath, instance->m_Sound->setUserData(&instance->m_UserData));
    instance->m_ManagerLink.RemoveFromList();
    // Every state other than loaded goes to the loading list, where the next Update polls it.
    instance->m_ManagerLink.InsertBefore(state == SoundHandle::kLoadStateLoaded ? m_LoadedSounds : m_LoadingSounds);
    if (FMOD::Sound* sound = instance->m_FSB ? instance->m_FSB : instance->m_Sound)
        SoundManagerApplyFormatLoopPoints(instance->m_Clip, sound);
    return SoundHandle(instance);
}

// Here the opened sound is itself the playable one, so it moves from m_FSB to m_Sound and goes
// straight to the loaded list, with an empty resource and sub-sound index -1. With a non-blocking
// mode it may still be opening; a play that comes too early is answered with "not ready" and waits
// on the pending list.
FMOD::Result SoundManager::CreateSoundInternal(const char* name, uint32_t mode, FMOD::CreateSoundExInfo* exInfo,
    SoundHandle& out, uint32_t flags, SoundClipInterface* clip)
{
    SOUND_MAIN_THREAD_ONLY("FMOD_RESULT SoundManager::CreateSoundInternal(const char *, FMOD_MODE, "
                           "FMOD_CREATESOUNDEXINFO *, SoundHandle &, UInt32, SampleClip *)",
        FMOD::kErrInvalidParam);
    SoundHandle::Instance* instance = nullptr;
    const FMOD::Result result = CreateFMODSoundInstance(&instance, name, mode, clip, 0, 0, exInfo);
    if (result != FMOD::kResultOK)
    {
        out = SoundHandle();
        return result;
    }
    instance->m_Sound = instance->m_FSB;
    instance->m_FSB = nullptr;
    out = IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadStateLoaded);
    return FMOD::kResultOK;
}

// Takes in an instance that was prepared elsewhere, for example on the loader's thread. If a
// loaded instance already has the same playable sound, that one gets another handle and the lists
// stay as they are. An instance that is null or has no sound gives an empty handle.
SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SoundClipInterface*)
{
    SOUND_MAIN_THREAD_ONLY("SoundHandle SoundManager::GetHandleFromFMODSound(SoundHandle::Instance *, UInt32, "
                           "SampleClip *)",
        SoundHandle());
    FMOD::Sound* sound = instance ? (instance->m_FSB ? instance->m_FSB : instance->m_Sound) : nullptr;
    if (!sound)
        return SoundHandle();
    for (ListElement* node = m_LoadedSounds.next; node != &m_LoadedSounds; node = node->next)
    {
        SoundHandle::Instance* loaded = SoundManagerInstanceOf(node);
        if (loaded->m_LoadState == SoundHandle::kLoadStateLoaded && loaded->m_Sound == sound)
            return SoundHandle(loaded);
    }
    // The sound goes back to the container's place, where IntegrateFMODSound looks for it: a
    // blocking one is resolved there at once, a non-blocking one is polled by Update.
    instance->m_FSB = sound;
    instance->m_Sound = nullptr;
    return IntegrateFMODSound(instance, StreamedResource(), flags, -1, SoundHandle::kLoadStateLoadingContainer);
}

// The load state is left alone, so Update can go on polling a sound that was disposed while it
// opened. The flag makes a second call do nothing.
void SoundManager::DisposeSound(SoundHandle::Instance* instance)
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::DisposeSound(SoundHandle::Instance *)");
    if (instance->m_Disposed)
        return;
    SoundManagerMoveToTail(instance->m_ManagerLink, m_DisposedSounds);
    instance->m_Disposed = true;
}

bool SoundManager::StartChannel(SoundHandle::Instance* instance, SoundChannelInstance* channel)
{
    FMOD::System* system = ::GetFMODSystem();
    FMOD::Channel* fmodChannel = nullptr;
    // The channel is asked for paused, so nothing is heard before SetFMODChannel has taken it
    // over.
    const FMOD::Result result =
        system ? system->playSound(FMOD::kChannelFree, instance->m_Sound, true, &fmodChannel) : FMOD::kErrUninitialized;
    if (result == FMOD::kResultOK && fmodChannel)
    {
        // A retried channel is still on the pending list and leaves it now that it has a channel
        // of the layer.
        channel->m_PendingLink.RemoveFromList();
        channel->SetFMODChannel(fmodChannel);
        return true;
    }
    const int32_t clipID = SoundManagerClipID(instance);
    if (result == FMOD::kErrChannelAlloc)
        LogMessage("Ran out of virtual channels. Sound will not be played.", 0, kSoundManagerSourcePath, __LINE__,
            kLogModeWarning, clipID);
    else if (result == FMOD::kErrNotReady)
    {
        const core::string text =
            FormatString("Streaming system overload -- deferring playback. FMOD Error: %s", FMOD::GetErrorText(result));
        LogMessage(text.c_str(), 0, kSoundManagerSourcePath, __LINE__, kLogModeWarning, clipID);
        // A retry is linked already; leaving it in place keeps the order in which the channels
        // began to wait.
        if (!channel->m_PendingLink.IsInList())
            channel->m_PendingLink.InsertBefore(instance->m_PendingChannels);
    }
    else
    {
        const core::string text = FormatString("Sound could not be played. FMOD Error: %s", FMOD::GetErrorText(result));
        LogMessage(text.c_str(), 0, kSoundManagerSourcePath, __LINE__, kLogModeError, clipID);
    }
    return false;
}

// An empty list also answers true, so the caller that disposes on true must first check that
// something was pending. With two channels waiting and one of them stopped, the answer is false.
bool SoundManager::StartPendingChannels(SoundHandle::Instance* instance)
{
    bool allStopped = true;
    for (ListElement* node = instance->m_PendingChannels.next; node != &instance->m_PendingChannels;)
    {
        // Both branches may unlink this node, so its successor is read first.
        ListElement* next = node->next;
        SoundChannelInstance* channel = static_cast<ListNode<SoundChannelInstance>*>(node)->owner;
        if (channel->WasStoppedBeforeStart())
            channel->m_PendingLink.RemoveFromList();
        else
        {
            allStopped = false;
            // A failed start keeps the channel pending: it is tried again at the next update.
            StartChannel(instance, channel);
        }
        node = next;
    }
    return allStopped;
}

// The order of the walks lets a sound finish in one call: once polled as loaded, its waiting
// channels start in the same update, and one polled as failed is moved to the disposed list and
// deleted by the last walk.
void SoundManager::Update()
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::Update()");
    UpdateChannels();
    // Starts deferred by the layer, or that failed in an earlier update, are tried again.
    for (ListElement* node = m_LoadedSounds.next; node != &m_LoadedSounds;)
    {
        ListElement* next = node->next;
        SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
        if (!IsListEmpty(instance->m_PendingChannels))
            StartPendingChannels(instance);
        node = next;
    }
    // Whether any loading sound has finished, loaded or failed, once polled: only then does the
    // walk that moves them on find anything to do.
    bool anyFinished = false;
    {
        // Every loading sound's open state in one hold of the layer's lock (each read re-enters it).
        FMOD::System* system = ::GetFMODSystem();
        // The lock is held to the end of this block, so it is given back before the next walk
        // starts channels and moves instances. Without a system the lock is empty and the walk
        // still runs.
        const auto burst = system ? system->LockForCalls() : std::unique_lock<FMOD::SystemLock>();
        for (ListElement* node = m_LoadingSounds.next; node != &m_LoadingSounds; node = node->next)
        {
            SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
            instance->UpdateLoadStateOnMainThread();
            anyFinished |= instance->m_LoadState == SoundHandle::kLoadStateLoaded || instance->m_LoadState == SoundHandle::kLoadStateFailed;
        }
    }
    // When nothing has finished the walk begins at the head and so ends at once.
    for (ListElement* node = anyFinished ? m_LoadingSounds.next : &m_LoadingSounds; node != &m_LoadingSounds;)
    {
        ListElement* next = node->next;
        SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
        if (instance->m_LoadState == SoundHandle::kLoadStateLoaded)
        {
            // The emptiness test keeps a sound on which no channel waited: StartPendingChannels
            // would answer true for it and it would be disposed right after loading.
            if (!IsListEmpty(instance->m_PendingChannels) && StartPendingChannels(instance))
                DisposeSound(instance); // every channel that wanted it was stopped
            else
            {
                // Moved before the release below: if that puts the instance on the disposed list,
                // a move made afterwards would bring it back among the loaded ones.
                SoundManagerMoveToTail(instance->m_ManagerLink, m_LoadedSounds);
                // The last handle went while it loaded: nobody will ask for it again.
                if (IsListEmpty(instance->m_Channels))
                    instance->ReleaseIfNotReferenced();
            }
        }
        else if (instance->m_LoadState == SoundHandle::kLoadStateFailed)
            DisposeSound(instance);
        node = next;
    }
    for (ListElement* node = m_DisposedSounds.next; node != &m_DisposedSounds;)
    {
        ListElement* next = node->next;
        SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
        // An instance still being opened is polled instead and kept. If this poll finds it
        // finished, the delete comes in the next pass, not in this one.
        if (instance->m_LoadState == SoundHandle::kLoadStateLoaded || instance->m_LoadState == SoundHandle::kLoadStateFailed)
            VORNA_DELETE(instance, kMemAudio);
        else
            instance->UpdateLoadStateOnMainThread();
        node = next;
    }
}

void SoundManager::UpdateChannels()
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::UpdateChannels()");
    // Gaps are closed before the walk, not during it: moving channels to lower slots while walking
    // would make the loop skip some of them.
    if (m_ChannelGaps != 0)
        CloseChannelGaps();
    // Up to the size as it stands at each step: a channel made during the walk (by a unit's
    // callback) is updated in it, at the end of the order it joined; one that ends leaves a gap.
    for (size_t slot = 0; slot < m_Channels.size(); ++slot)
    {
        SoundChannelInstance* channel = m_Channels[slot];
        // The pass checked the thread once: only a channel with work is asked.
        if (channel && channel->HasPendingSeek())
            channel->Update();
    }
}

// With slots [A, null, C, D], C moves to slot 1 and D to slot 2, their stored slots follow, and
// the array is cut to three. A channel that does not move is not written to.
void SoundManager::CloseChannelGaps()
{
    size_t kept = 0;
    for (size_t slot = 0; slot < m_Channels.size(); ++slot)
        if (SoundChannelInstance* channel = m_Channels[slot])
        {
            if (slot != kept)
            {
                m_Channels[kept] = channel;
                channel->m_ManagerSlot = uint32_t(kept);
            }
            ++kept;
        }
    m_Channels.resize(kept);
    m_ChannelGaps = 0;
}

// Blocks until the disposed list is empty. Each round is a full Update, so channels are started
// and loading sounds moved on as well.
void SoundManager::FlushDisposedSounds()
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::FlushDisposedSounds()");
    FMOD::System* system = ::GetFMODSystem();
    while (!IsListEmpty(m_DisposedSounds))
    {
        Update();
        if (system)
            system->update();
        // The sleep is for a sound that is still opening; when the first Update empties the list
        // the call returns without waiting.
        if (!IsListEmpty(m_DisposedSounds))
            Thread::Sleep(0.01);
    }
}

// A clip has one link, so registering it again moves it to the tail and does not add a second
// entry.
void SoundManager::RegisterModifiedClip(SoundClipInterface* clip)
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::RegisterModifiedClip(SampleClip *)");
    SoundManagerMoveToTail(clip->m_ModifiedClipLink, m_ModifiedClips);
}

// Matches by resource, so instances of different sub-sounds or modes of that resource are disposed
// together.
void SoundManager::DisposeMatching(ListElement& list, const StreamedResource& resource)
{
    for (ListElement* node = list.next; node != &list;)
    {
        ListElement* next = node->next;
        SoundHandle::Instance* instance = SoundManagerInstanceOf(node);
        if (instance->m_Resource == resource)
            instance->Dispose();
        node = next;
    }
}

// Sounds still loading are included, so the flush may have to wait for the layer to finish opening
// them. On return nothing is left on the disposed list.
void SoundManager::UnloadClip(SoundClipInterface* clip)
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::UnloadClip(SampleClip *)");
    DisposeMatching(m_LoadingSounds, clip->GetSoundResource());
    DisposeMatching(m_LoadedSounds, clip->GetSoundResource());
    FlushDisposedSounds();
    clip->m_ModifiedClipLink.RemoveFromList();
}

void SoundManager::OnExitPlayMode()
{
    SOUND_MAIN_THREAD_ONLY("void SoundManager::OnExitPlayMode()");
    for (ListElement* node = m_ModifiedClips.next; node != &m_ModifiedClips;)
    {
        // Both branches take the clip off the list, so the successor has to be read before either
        // runs.
        ListElement* next = node->next;
        SoundClipInterface* clip = static_cast<ListNode<SoundClipInterface>*>(node)->owner;
        if (clip->GetPreloadAudioData())
        {
            clip->m_ModifiedClipLink.RemoveFromList();
            clip->RestoreFromAssetFile();
        }
        else
            clip->UnloadAudioData();
        // Whatever the clip did, it is off the list now.
        clip->m_ModifiedClipLink.RemoveFromList();
        node = next;
    }
}

// Does nothing when the manager cannot be found at the time of the call.
void SoundManager::OnExitPlayModeStatic()
{
    if (SoundManager* manager = GetSoundManager())
        manager->OnExitPlayMode();
}

// Leaves the handle alone when it is empty, when its sound was not opened as a stream or when its
// resource has size 0. Otherwise the clip is asked to let go of its handle; the instance is not
// disposed directly.
void ReleaseClipStreamHandle(SoundHandle& handle)
{
    SOUND_MAIN_THREAD_ONLY("void ReleaseClipStreamHandle(SoundHandle &)");
    SoundHandle::Instance* instance = handle.GetInstance();
    if (!instance || !(instance->m_Mode & FMOD::kModeCreateStream) || instance->m_Resource.m_Size == 0)
        return;
    if (instance->m_Clip)
        instance->m_Clip->ReleaseSoundHandleIfSame(handle);
}
