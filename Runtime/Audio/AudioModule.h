// The audio module: how the player loop and start-up reach audio. It also carries the -audio-wav
// recording: the non-realtime output renders each frame's share of samples into a WAV file.
#pragma once

#include "Runtime/Audio/AudioWavRecorder.h"
#include "Runtime/Misc/ModuleInterfaces.h"

class AudioModule : public IAudio
{
public:
    // Records into `recordingPath` when it is not empty.
    explicit AudioModule(const core::string& recordingPath);
    ~AudioModule() override;
    void SetPaused(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void Shutdown() override;
    void RenderUpdate() override {}

    // Renders the samples owed for `seconds` of frame time into the recording.
    void RecordFrameShare(double seconds);
    const core::string& GetRecordingPath() const { return m_RecordingPath; }
    // Whether a clip can be made from a file with this extension: a known audio type that is not MPEG.
    static bool IsFormatSupportedByExtension(const char* extension);

private:
    core::string m_RecordingPath;
    AudioWavRecorder m_Recorder;
    double m_OwedFrames = 0.0;
    bool m_RecordingFailed = false;
};

// Adds the module's creation and clean-up to the engine-module lists once.
void RegisterAudioModule();
