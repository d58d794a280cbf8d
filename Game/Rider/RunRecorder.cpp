/*
 * Collects packed poses in memory and turns them into a file on demand. Start works out the
 * sampling interval and gives the store one empty track per target; SampleFrame then appends one
 * position and rotation to each track on every sampling frame, and sampleCount records how many
 * complete samples exist. WriteRecording encodes the tracks up to that count. The tracks and the
 * count are kept after a write and must grow together.
 */
#include "Game/Rider/RunRecorder.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RecordingStore.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"

using gamerequire::Require;

namespace
{
constexpr int32_t kWriteKey = 48;  // the 0 key
// Sampling counts frames, not time, so rate is a true number of samples per second only when the
// game runs at 60 frames per second.
constexpr int32_t kFramesPerCycle = 60;

void LogWithNumber(const char* text, int32_t number)
{
    VornaEngine::Debug::LogMessage(System::String::New(core::string(text) + std::to_string(number).c_str()).Get());
}
}

// Waiting starts out true so that SampleFrame takes nothing until WaitBeforeRecording clears it.
void RunRecorder::Construct()
{
    rate = 30;
    framesPerSample = 1;
    frameCounter = 1;
    waiting = true;
}

void RunRecorder::Start()
{
    targets = Require(GetComponent<RunRecordTarget>()).Targets;
    StartCoroutineByName(System::String::New(GameNames::Recording::kWaitBeforeRecording).Get());
    // Integer division: a rate of 30 gives 2 and a rate of 20 gives 3. A rate of 25 also gives 2,
    // the same spacing as 30, while 25 is what goes into the file header; hence the rule that rate
    // should divide 60.
    framesPerSample = rate > 0 && rate <= kFramesPerCycle ? kFramesPerCycle / rate : 1;
    LogWithNumber(GameNames::Recording::kFramesPerSampleLog, framesPerSample);
    store = GetComponent<RecordingStore>();
    // Allocate makes the slots and InitTracks fills them, in this order; SampleFrame and
    // EncodeRecording raise an exception on an empty slot.
    Require(store).Allocate(Require(targets).GetCount());
    InitTracks();
}

void RunRecorder::InitTracks()
{
    const int32_t count = Require(targets).GetCount();
    LogWithNumber(GameNames::Recording::kTracksLog, count);
    System::Array& tracks = Require(Require(store).Tracks);
    for (int32_t i = 0; i < count; ++i)
        tracks.At<Managed::Ref<RecordingTrack>>(i) = Managed::New<RecordingTrack>();
}

Managed::Enumerator RunRecorder::WaitBeforeRecording()
{
    co_yield VornaEngine::WaitForSeconds(startDelay);
    waiting = false;
    VornaEngine::Debug::LogMessage(System::String::New(GameNames::Recording::kStartedLog).Get());
}

void RunRecorder::SampleFrame()
{
    // Handled before sampling, so a file written in this frame ends with the sample taken before
    // it. Writing works even when recordingEnabled is off.
    if (VornaEngine::Input::GetKeyUpByCode(kWriteKey))
    {
        VornaEngine::Debug::LogMessage(System::String::New(GameNames::Recording::kWriteLog).Get());
        WriteRecording();
    }
    if (recordingEnabled && !waiting && frameCounter == 1)
    {
        RunRecordTarget::TransformList& list = Require(targets);
        System::Array& tracks = Require(Require(store).Tracks);
        // One flag covers the whole frame, so a frame adds at most 1 to clampedSamples however
        // many targets were out of range.
        bool clamped = false;
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            VornaEngine::Transform& target = Require(list[i]);
            RecordingTrack& track = Require(tracks.At<Managed::Ref<RecordingTrack>>(i));
            scratchPosition = PackedPosition::Pack(target.GetLocalPosition(), clamped);
            Require(track.Positions).Add(scratchPosition);
            scratchRotation = PackedRotation::Pack(target.GetLocalRotation());
            Require(track.Rotations).Add(scratchRotation);
        }
        clampedSamples += clamped ? 1 : 0;
        // Raised after every track has received its entry. EncodeRecording reads this many entries
        // from each track, so counting earlier could send it past the end of a track.
        ++sampleCount;
    }
    // Runs also while waiting or disabled. With framesPerSample 2 it goes 1, 2, 1, 2 and samples
    // on each 1; with 1 it stays at 1 and samples every frame.
    frameCounter = frameCounter >= framesPerSample ? 1 : frameCounter + 1;
}

// Works from its parameters alone; rate and sampleCount here hide the fields of the same names.
// The size is 12 bytes of header plus 14 per track and sample: 10 tracks with 300 samples give
// 42012 bytes.
Managed::Ref<System::Array> RunRecorder::EncodeRecording(System::Array& tracks, int32_t rate, int32_t sampleCount)
{
    Managed::Ref<System::IO::MemoryStream> memory = Managed::New<System::IO::MemoryStream>();
    Managed::Ref<System::IO::BinaryWriter> writer = Managed::New<System::IO::BinaryWriter>();
    writer->ConstructWith(memory.Get());
    writer->WriteInt32(tracks.GetLength());
    writer->WriteInt32(rate);
    writer->WriteInt32(sampleCount);
    // With no samples the tracks are not touched at all, and the result is just the header.
    for (int32_t i = 0; i < tracks.GetLength() && sampleCount > 0; ++i)
    {
        RecordingTrack& track = Require(tracks.At<Managed::Ref<RecordingTrack>>(i));
        for (int32_t j = 0; j < sampleCount; ++j)
        {
            const PackedPosition& p = Require(track.Positions)[j];
            const PackedRotation& q = Require(track.Rotations)[j];
            // The order is part of the file format, with w leading the rotation. A change here
            // needs the same change in the decoder RunPlayer uses, and older files would no longer
            // read correctly.
            for (int16_t value : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
                writer->WriteInt16(value);
        }
    }
    return memory->ToArray();
}

void RunRecorder::WriteRecording()
{
    // Encoding finishes before the file is touched, so an exception from a missing track leaves an
    // existing recording as it was.
    Managed::Ref<System::Array> bytes = EncodeRecording(Require(Require(store).Tracks), rate, sampleCount);
    if (clampedSamples > 0)
        VornaEngine::Debug::LogWarningMessage(
            System::String::New(core::string(GameNames::Recording::kClampedWarning) + std::to_string(clampedSamples).c_str()).Get());
    // Only the clamp count starts again. The samples stay, so the next file holds them too, while
    // its warning counts just the clamps since this write.
    clampedSamples = 0;
    const core::string path = System::String::ToUTF8(VornaEngine::Application::GetPersistentDataPath().Get()) +
                              GameNames::Recording::kSeparator + System::String::ToUTF8(fileName.Get()) +
                              GameNames::Recording::kExtension;
    System::IO::File::WriteAllBytes(System::String::New(path).Get(), bytes.Get());
}

VORNA_CLASS_BEGIN(RunRecorder, "", "RunRecorder", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(targets).Public();
    VORNA_FIELD(fileName).Public();
    VORNA_FIELD(rate).Public().Attribute<VornaEngine::TooltipAttribute>("Must be divisor of 60");
    VORNA_FIELD(startDelay).Public();
    VORNA_FIELD(recordingEnabled).Public();
    VORNA_FIELD(framesPerSample).Public();
    VORNA_FIELD(frameCounter).Public();
    VORNA_FIELD(sampleCount).Public();
    VORNA_FIELD(waiting).Public();
    VORNA_FIELD(scratchPosition);
    VORNA_FIELD(scratchRotation);
    VORNA_FIELD(store);
    VORNA_FIELD(clampedSamples);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SampleFrame);
    VORNA_METHOD(WriteRecording);
    VORNA_METHOD(InitTracks);
    VORNA_METHOD(WaitBeforeRecording);
VORNA_CLASS_END
