// The base of audio clips: one sound's format facts, how it is loaded and where its encoded data
// lies; the sound manager reaches it through the clip interface.
#pragma once

#include "Runtime/Audio/sound/SoundClipInterface.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Files/StreamedResource.h"

class SampleClip : public NamedObject, public SoundClipInterface
{
    DECLARE_OBJECT_CLASS(SampleClip, NamedObject, 271)
public:
    enum LoadType : int32_t
    {
        kDecompressOnLoad = 0,
        kCompressedInMemory = 1,
        kStreaming = 2
    };

    SampleClip(MemoryLabel label, ObjectCreationMode mode);
    ~SampleClip() override;
    void CleanupBeforeDestroy() override;

    // 0 while audio is disabled or there is no sound, else the sound's load state.
    virtual SoundHandle::LoadState GetLoadState() const;

    const StreamedResource& GetSoundResource() const override { return m_Resource; }
    int32_t GetSoundInstanceID() const override { return GetInstanceID(); }
    int32_t GetSoundCompressionFormat() const override { return m_CompressionFormat; }
    int32_t GetSoundFrequency() const override { return m_Frequency; }
    float GetSoundLength() const override { return m_Length; }
    bool GetPreloadAudioData() const override { return m_PreloadAudioData; }
    void ReleaseSoundHandleIfSame(const SoundHandle& handle) override;
    void RestoreFromAssetFile() override {}
    void UnloadAudioData() override { m_ModifiedClipLink.RemoveFromList(); }

    int32_t m_Frequency = 0;
    int32_t m_Channels = 0;
    int32_t m_BitsPerSample = 0;
    bool m_IsTrackerFormat = false;
    float m_Length = 0.0f;
    int32_t m_LoadType = kDecompressOnLoad;
    SoundHandle m_Sound;
    int32_t m_SubsoundIndex = 0;
    bool m_PreloadAudioData = true;
    bool m_LoadInBackground = false;
    bool m_Legacy3D = false;
    StreamedResource m_Resource;
    int32_t m_CompressionFormat = 0;
};

// True while the audio manager exists with audio disabled: every clip operation answers at once.
bool IsAudioDisabled();
