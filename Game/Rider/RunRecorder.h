// RunRecorder: samples the local poses of the rig's tracked objects every few frames while
// recording is enabled and writes them as a demo-run file into the persistent data folder when
// key 0 is released (again with all samples so far on a later release). Sampling runs in Update;
// the cycle keeps its phase across the start delay.
#pragma once

#include "Game/Rider/RecordingTrack.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemArray.h"

class RecordingStore;

class RunRecorder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunRecorder, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update() { SampleFrame(); }
    void SampleFrame();
    // The whole file in memory, then written in one call; an existing file is replaced.
    void WriteRecording();
    // A recording file's bytes: the header (track count, rate, sample count), then each track's
    // samples in turn, seven little-endian 16-bit values each (x, y, z, then w, x, y, z).
    static Managed::Ref<System::Array> EncodeRecording(System::Array& tracks, int32_t rate, int32_t sampleCount);
    void InitTracks();
    Managed::Enumerator WaitBeforeRecording();

    // --- Fields, in declaration order ---
    Managed::Ref<RunRecordTarget::TransformList> targets;
    Managed::Ref<System::String> fileName;
    int32_t rate;
    float startDelay;
    bool recordingEnabled;
    // At least 1, so a rate of 0 or above 60 still samples every frame rather than once.
    int32_t framesPerSample;
    int32_t frameCounter;
    int32_t sampleCount;
    bool waiting;
    PackedPosition scratchPosition;
    PackedRotation scratchRotation;
    Managed::Ref<RecordingStore> store;
    // Samples whose position was clamped since the last write; reported once per write.
    int32_t clampedSamples;
};
