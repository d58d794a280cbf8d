// The audio module: how the player loop, the script host and the web layer reach audio. It also
// carries the -audio-wav recording: the non-realtime output renders each frame's share of samples
// into a WAV file.
#pragma once

#include "Runtime/Audio/AudioWavRecorder.h"
#include "Runtime/Misc/ModuleInterfaces.h"

class AudioModule : public IAudio
{
public:
    // Records into `recordingPath` when it is not empty.
    explicit AudioModule(const core::string& recordingPath);
    ~AudioModule() override;

    void SetListenerPause(bool pause) override;
    void SetPause(bool pause) override;
    void FixedUpdate() override;
    void Update() override;
    // The media registry stays empty here, so its five walks do nothing.
    void UpdateMediaPlayers() override {}
    void PauseMediaPlayers() override {}
    void StopMediaPlayers() override {}
    void ResumeMediaPlayers() override {}
    void ResetMediaPlayers() override {}
    // A clip that streams from the download, or null when the clip refuses it.
    AudioClip* CreateAudioClipFromWWW(WWW& www, bool stream, bool compressed, int32_t audioType) override;
    // A known audio type that is not MPEG.
    bool IsFormatSupportedByExtension(const char* extension) override;
    FMOD::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(GameBehaviour* behaviour) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
    FMOD::DSP* GetFilterDSP(AudioCustomFilter* filter) override;
    int32_t SetDSPBypass(FMOD::DSP* dsp, bool bypass) override;
    void AwakeAudioManager(int32_t awakeMode) override;
    bool SetOutputDevice(const FMOD::GUID* guid) override;
    void SetRequestedOutputDevice(const FMOD::GUID* guid) override;
    int GetNumOutputDrivers() override;
    bool IsAudioDisabled() override;

    // Renders the samples owed for `seconds` of frame time into the recording.
    void RecordFrameShare(double seconds);
    // Writes the recording's header; later frames are not recorded.
    void FinishRecording();
    const core::string& GetRecordingPath() const { return m_RecordingPath; }

private:
    core::string m_RecordingPath;
    AudioWavRecorder m_Recorder;
    double m_OwedFrames = 0.0;
    bool m_RecordingFailed = false;
};

// Adds the module's creation and clean-up to the engine-module lists once.
void RegisterAudioModule();
