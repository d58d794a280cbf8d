// Sound handles: every sound the engine plays is one SoundHandle::Instance, shared through counted
// handles. An instance is never released where its last handle drops; the sound manager releases
// it in a later update, once the sound layer has finished opening it.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/sound/SoundUserData.h"
#include "Runtime/Audio/sound/SoundWeakData.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Files/StreamedResource.h"

class SoundChannel;
class SoundChannelInstance;
class SoundClipInterface;

class SoundHandle
{
public:
    enum LoadState : int32_t
    {
        kLoadStateNone = 0,
        kLoadStateLoadingContainer = 1,
        kLoadStateLoadingSubSound = 2,
        kLoadStateLoaded = 3,
        kLoadStateFailed = 4
    };
    // The sound drives one channel at a time; a second simultaneous channel gets its own instance.
    static constexpr uint32_t kSoundFlagShareable = 1u << 0;
    static constexpr uint32_t kSoundFlagInstancePerChannel = 1u << 1;

    class Instance;

    SoundHandle() = default;
    SoundHandle(const SoundHandle& other);
    explicit SoundHandle(Instance* instance);
    SoundHandle& operator=(const SoundHandle& other);
    ~SoundHandle();

    void Release();
    // The instance, or null for an empty handle or one whose instance was disposed.
    Instance* operator->() const;
    Instance* GetInstance() const;
    bool IsValid() const { return GetInstance() != nullptr; }
    bool SharesDataWith(const SoundHandle& other) const { return m_Data == other.m_Data; }
    SoundChannel CreateChannel(bool paused);
    LoadState GetLoadState() const;

private:
    void Drop();

    SoundWeakData<Instance>* m_Data = nullptr;
};

// Aligned to a cache line, which its first members fill.
class alignas(64) SoundHandle::Instance
{
public:
    static constexpr const char* kUserDataString =
        "static const char *SoundUserDataGeneric::GetUserDataString() [T = SoundHandle::Instance]";

    Instance(uint32_t mode, SoundClipInterface* clip, LoadState state);
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    LoadState GetLoadState() const { return m_LoadState; }
    float GetFrequency() const;
    SoundClipInterface* GetClip() const { return m_Clip; }
    void Dispose();
    void ReleaseIfNotReferenced();
    void UpdateLoadState();
    // The same for a caller that has checked the thread (the manager's update, once a pass).
    void UpdateLoadStateOnMainThread();
    SoundChannel CreateChannel(SoundHandle& handle, bool paused);
    // Handles on the instance, its own reference included.
    int32_t GetReferenceCount() const;

    // The manager's link, the sounds, the load state and the pending channels: the first cache line
    // holds all the manager's update reads each frame of a loading or loaded sound.
    ListNode<Instance> m_ManagerLink{this};
    FMOD::Sound* m_FSB = nullptr;
    FMOD::Sound* m_Sound = nullptr;
    LoadState m_LoadState;
    uint32_t m_Mode;
    ListElement m_PendingChannels;
    SoundUserDataGeneric m_UserData;
    int32_t m_SubsoundIndex = -1;
    ListElement m_Channels;
    SoundClipInterface* m_Clip;
    uint32_t m_Flags = 0;
    StreamedResource m_Resource;
    bool m_Disposed = false;
    SoundWeakData<Instance>* m_WeakData;

private:
    void DetachWeakData();
    friend class SoundHandle;
};

// The sub-sound `index` of a container, or null when it has none.
FMOD::Sound* GetSubSound(FMOD::Sound* sound, int index);
