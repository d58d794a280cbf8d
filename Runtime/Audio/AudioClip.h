// The audio clip asset: asks the sound manager for its sound, hands out channels for it and
// unloads, reloads and re-creates the sound when the audio system restarts. Clips fed from a
// download, a movie or scripts carry a legacy stream record.
#pragma once

#include <cstdint>

#include "Runtime/Audio/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Utilities/dynamic_array.h"

class IWWWStream;

class AudioClip : public SampleClip
{
    DECLARE_OBJECT_CLASS(AudioClip, SampleClip, 83)
public:
    // What clips fed from elsewhere than their asset keep.
    struct StreamRecord
    {
        int32_t audioType = 0;
        int32_t sampleFormat = 0;
        dynamic_array<uint8_t> queue{kMemAudioData};
        bool scriptFed = false;
        int32_t scriptLength = 0;
        bool scriptStream = true;
        IWWWStream* streamSource = nullptr; // owned
        bool streaming = false;
        void* movie = nullptr;
        int32_t loadStatus = 3;
        bool downloadStream = false;
        bool downloadCompressed = false;
    };

    AudioClip(MemoryLabel label, ObjectCreationMode mode);
    ~AudioClip() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // The loader prepares a preloaded, non-streamed clip's sound before the awake.
    void AwakeFromLoadOnLoadingThread() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    uint32_t GetMode() const;
    uint32_t GetStreamFlags() const;
    void LoadSound();
    bool EnsureLoaded();
    // A channel for an audio source; a non-zero start tick becomes its DSP-clock start delay.
    SoundChannel CreateChannel(bool paused, uint64_t startTick);
    void UnloadAudioData() override;
    void UnloadSound();
    bool Reload();
    void ReloadFromDisk();
    void RestoreFromAssetFile() override { ReloadFromDisk(); }
    int32_t GetFrequency() const;
    int32_t GetCompressionFormat() const { return m_CompressionFormat; }
    const StreamedResource& GetResource() const { return m_Resource; }
    void ReleaseSoundIf(const SoundHandle& handle) { ReleaseSoundHandleIfSame(handle); }

    // Feeds the clip from a download or a movie; false (the download still the caller's) when the
    // download's type is unknown or a tracker is asked to stream, else the clip owns the download.
    bool InitStream(IWWWStream* stream, const char* url, void* movie, bool streamFlag, bool compressed, int32_t audioType);
    void SetMoviePlayback(void* movie);
    void* GetMoviePlayback() const;
    // Takes `count` queued bytes from the front of the queue when that many are there.
    bool GetQueuedAudioData(void** destination, unsigned int count);
    void QueueAudioData(const void* data, unsigned int count);
    StreamRecord* GetStreamRecord() const { return m_StreamRecord; }
    // Makes the clip's samples come from its managed object's reader (32-bit float samples):
    // `lengthSamples` per channel, read as it plays when `stream`, else whole at creation.
    bool InitScriptFed(int32_t lengthSamples, int32_t channels, int32_t frequency, bool stream);

    // The movie audio's read callback (the layer's threads): the queued bytes, or "not ready".
    static FMOD::Result moviepcmread(FMOD::Sound* sound, void* data, unsigned int dataLength);
    // A script-fed clip's callbacks (the layer's threads): the managed reader fills the block, the
    // managed position setter hears a new read position.
    static FMOD::Result ScriptPCMReadCallback(FMOD::Sound* sound, void* data, unsigned int dataLength);
    static FMOD::Result ScriptPCMSetPositionCallback(FMOD::Sound* sound, int subSound, unsigned int position,
        unsigned int unit);

    // The sound-type code of a file extension (lower-cased first); 0 when unknown.
    static int32_t GetAudioTypeFromExtension(const char* extension);
    static bool IsTrackerAudioType(int32_t type) { return type >= 0 && type < 32 && ((0x221400u >> type) & 1u); }

private:
    SoundHandle CreateSound();
    SoundHandle CreateScriptFedSound();
    // The clip behind a sound the layer calls back for, or null; logs when it has no stream record.
    static AudioClip* CallbackClip(FMOD::Sound* sound, const char* signature);
    StreamRecord& EnsureStreamRecord();
    void DestroyStreamSource();

    StreamRecord* m_StreamRecord = nullptr;
    SoundHandle::Instance* m_PreparedSound = nullptr;
};

template<class TransferFunction>
void AudioClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LoadType, "m_LoadType");
    transfer.Transfer(m_Channels, "m_Channels");
    transfer.Transfer(m_Frequency, "m_Frequency");
    transfer.Transfer(m_BitsPerSample, "m_BitsPerSample");
    transfer.Transfer(m_Length, "m_Length");
    transfer.Transfer(m_IsTrackerFormat, "m_IsTrackerFormat");
    transfer.Align();
    transfer.Transfer(m_SubsoundIndex, "m_SubsoundIndex");
    transfer.Transfer(m_PreloadAudioData, "m_PreloadAudioData");
    transfer.Transfer(m_LoadInBackground, "m_LoadInBackground");
    transfer.Transfer(m_Legacy3D, "m_Legacy3D");
    transfer.Align();
    transfer.Transfer(m_Resource, "m_Resource");
    transfer.Transfer(m_CompressionFormat, "m_CompressionFormat");
    transfer.Align();
}
