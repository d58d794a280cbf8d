// What the sound manager asks of the clip a sound belongs to (audio clips implement it).
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Files/StreamedResource.h"

class SoundHandle;

class SoundClipInterface
{
public:
    virtual ~SoundClipInterface() = default;
    virtual const StreamedResource& GetSoundResource() const = 0;
    virtual int32_t GetSoundInstanceID() const = 0;
    // The stored compression format, sample rate and length in seconds (format 7 sets loop points).
    virtual int32_t GetSoundCompressionFormat() const = 0;
    virtual int32_t GetSoundFrequency() const = 0;
    virtual float GetSoundLength() const = 0;
    virtual bool GetPreloadAudioData() const = 0;
    // Drops the clip's own handle when it shares `handle`'s data (a file stream closes with its playback).
    virtual void ReleaseSoundHandleIfSame(const SoundHandle& handle) = 0;
    // Exit play mode: back to the asset's audio data, or unloaded (both take the clip off the manager's list).
    virtual void RestoreFromAssetFile() = 0;
    virtual void UnloadAudioData() = 0;

    ListNode<SoundClipInterface> m_ModifiedClipLink{this};
};
