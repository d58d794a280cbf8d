// The sound manager: keeps every live channel object and every sound instance in its load-state
// lists, starts channels that waited for their sound, and releases instances in its update once
// the sound layer has finished opening them.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/ListNode.h"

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
    void AddChannel(SoundChannelInstance* channel);

    // Tests: the list lengths.
    size_t CountLoading() const { return CountList(m_LoadingSounds); }
    size_t CountLoaded() const { return CountList(m_LoadedSounds); }
    size_t CountDisposed() const { return CountList(m_DisposedSounds); }
    size_t CountChannels() const { return CountList(m_Channels); }

private:
    static size_t CountList(const ListElement& list);
    // Tries every pending channel; answers whether all of them had been stopped before they started.
    bool StartPendingChannels(SoundHandle::Instance* instance);
    void DisposeMatching(ListElement& list, const StreamedResource& resource);

    ListElement m_Channels;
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
