// The sound manager: keeps every live channel object and every sound instance in its load-state
// lists, starts channels that waited for their sound, and releases instances in its update once
// the sound layer has finished opening them.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Utilities/dynamic_array.h"

class SoundManager
{
public:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    SoundHandle GetHandle(const StreamedResource& resource, int subSoundIndex, uint32_t mode, uint32_t flags,
        SoundClipInterface* clip, bool forceNew);
    FMOD::Result CreateSoundInternal(const char* name, uint32_t mode, FMOD::CreateSoundExInfo* exInfo, SoundHandle& out,
        uint32_t flags, SoundClipInterface* clip);
    SoundHandle IntegrateFMODSound(SoundHandle::Instance* instance, const StreamedResource& resource, uint32_t flags,
        int subSoundIndex, SoundHandle::LoadState state);
    SoundHandle GetHandleFromFMODSound(SoundHandle::Instance* instance, uint32_t flags, SoundClipInterface* clip);
    void DisposeSound(SoundHandle::Instance* instance);
    void Update();
    void UpdateChannels();
    void FlushDisposedSounds();
    void RegisterModifiedClip(SoundClipInterface* clip);
    void UnloadClip(SoundClipInterface* clip);
    void OnExitPlayMode();
    static void OnExitPlayModeStatic();

    // Plays a loaded instance's channel object: bound on success (true); on "not ready" it waits on
    // the instance's pending list; other failures are logged and leave it unbound.
    bool StartChannel(SoundHandle::Instance* instance, SoundChannelInstance* channel);
    // A channel joins the end of the update's order and leaves it where it stands.
    void AddChannel(SoundChannelInstance* channel);
    void RemoveChannel(SoundChannelInstance* channel);

    // Tests: the list lengths.
    size_t CountLoading() const { return CountList(m_LoadingSounds); }
    size_t CountLoaded() const { return CountList(m_LoadedSounds); }
    size_t CountDisposed() const { return CountList(m_DisposedSounds); }
    size_t CountChannels() const;

private:
    static size_t CountList(const ListElement& list);
    // Tries every pending channel; answers whether all of them had been stopped before they started.
    bool StartPendingChannels(SoundHandle::Instance* instance);
    void DisposeMatching(ListElement& list, const StreamedResource& resource);
    // Moves the live channels up over the gaps, keeping their order.
    void CloseChannelGaps();

    // Every live channel in the order they were made, with a null where one ended since the
    // update last closed the gaps. An array, not a list: the update's reads of one channel never
    // wait for a link read from the one before.
    dynamic_array<SoundChannelInstance*> m_Channels{kMemAudio};
    size_t m_ChannelGaps = 0;
    ListElement m_LoadingSounds;
    ListElement m_LoadedSounds;
    ListElement m_DisposedSounds;
    ListElement m_ModifiedClips;
};

SoundManager* GetSoundManager();

// Creates the instance and its sound (retrying a refused format suggestion with detection); the
// sound carries the instance's user data from its creation.
FMOD::Result CreateFMODSoundInstance(SoundHandle::Instance** out, const char* name, uint32_t mode,
    SoundClipInterface* clip, uint32_t length, uint32_t fileOffset, FMOD::CreateSoundExInfo* exInfo);

// The end of a channel that streamed a file through its clip's own instance closes the stream.
void ReleaseClipStreamHandle(SoundHandle& handle);
