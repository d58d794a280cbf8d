/*
 * Plays recordings as a small state machine advanced once per Update. LoadRecording unpacks a
 * random file into the store's tracks, WaitBeforePlaying raises the playing flag after a delay,
 * and PlaybackStep then walks sampleIndex and stepCounter, posing the targets through Snap or
 * Approach. At the end of a run PlaybackStep lowers the flag, loads the next file and starts the
 * wait again. Targets and tracks are paired by index, so their order has to match that of the
 * recording.
 */
#include "Game/Rider/RunPlayer.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/CharacterSelector.h"
#include "Game/Rider/RecordingDecoder.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemIO.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Random.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

using gamerequire::Require;

namespace
{
// The whole file, or fewer bytes when it ends early; a file of 2 GB or more is not read (no rig's
// recording is that long).
dynamic_array<uint8_t> ReadWholeFile(System::IO::FileStream& file)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    const int64_t length = file.GetLength();
    if (length <= 0 || length > INT32_MAX)
        return bytes;
    // The buffer is sized to the full length first and cut to the bytes received at the end. If
    // the length is 100 and reads return 60 and then 0, the loop stops and 60 bytes are returned,
    // so no uninitialized tail reaches the decoder.
    bytes.resize_uninitialized(size_t(length));
    int32_t got = 0;
    while (got < int32_t(length))
    {
        const int32_t read = file.ReadBytes(bytes.data() + got, int32_t(length) - got);
        if (read <= 0)
            break;
        got += read;
    }
    bytes.resize_uninitialized(size_t(got));
    return bytes;
}
}

// A stepCounter of 1 makes the first played frame a snap. startDelay is in seconds.
void RunPlayer::Construct()
{
    startDelay = 5;
    framesPerSample = 1;
    stepCounter = 1;
}

void RunPlayer::Start()
{
    menu = Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Controls::kMenuObject).Get())).GetComponent<MainMenu>();
    targets = Require(GetComponent<RunRecordTarget>()).Targets;
    store = GetComponent<RecordingStore>();
    // Leaves playing false and no wait running when the file is refused, so PlaybackStep returns
    // at once on every frame.
    if (!LoadRecording())
        return;
    sampleIndex = 0;
    const int32_t frameRate = VornaEngine::Application::GetTargetFrameRate();
    // Needs the rate LoadRecording has just set. Integer division: a target of 60 with a rate of
    // 30 gives 2 frames per sample, a rate of 25 also gives 2, and a rate above the target gives
    // 1.
    framesPerSample = rate > 0 && frameRate >= rate ? frameRate / rate : 1;
    characterSelector = GetComponent<CharacterSelector>();
    scratchPosition = {};
    scratchRotation = {};
    position = {};
    rotation = {};
    PickCharacter();
    StartCoroutineByName(System::String::New(GameNames::Recording::kWaitBeforePlaying).Get());
}

void RunPlayer::PickCharacter()
{
    // A rig without a character selector plays undressed.
    if (characterSelector)
        characterSelector->PickCharacter();
}

bool RunPlayer::LoadRecording()
{
    System::Array& names = Require(recordings);
    const int32_t choice = VornaEngine::Random::RangeInt(0, names.GetLength());
    System::String* name = static_cast<System::String*>(names.GetRef(choice));
    const core::string path = System::String::ToUTF8(VornaEngine::Application::GetStreamingAssetsPath().Get()) +
                              GameNames::Recording::kSeparator + System::String::ToUTF8(name) + GameNames::Recording::kExtension;
    Managed::Ref<System::IO::FileStream> file = System::IO::File::OpenRead(System::String::New(path).Get());
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    // The file is closed on both paths; an exception from reading is passed on after the close.
    try
    {
        bytes = ReadWholeFile(*file);
    }
    catch (...)
    {
        file->Close();
        throw;
    }
    file->Close();
    DecodedRecording decoded;
    // The number of targets goes into the check because PoseTargets later indexes the tracks by
    // target. Nothing in the player or the store is changed before this succeeds.
    if (!DecodeRecording(bytes.data(), bytes.size(), Require(targets).GetCount(), decoded))
    {
        VornaEngine::Debug::LogErrorMessage(System::String::New(core::string(GameNames::Recording::kBadFileError) + path).Get());
        return false;
    }
    rate = decoded.rate;
    frameCount = decoded.samples;
    Require(store).Allocate(decoded.objects);
    for (int32_t i = 0; i < decoded.objects; ++i)
    {
        Managed::Ref<RecordingTrack> track = Managed::New<RecordingTrack>();
        store->Tracks->At<Managed::Ref<RecordingTrack>>(i) = track;
        for (int32_t j = 0; j < decoded.samples; ++j)
        {
            // The decoded arrays hold one track after another. With 100 samples per track, sample
            // 5 of track 2 is entry 205. The casts come before the product so that it is not
            // formed in 32 bits.
            const size_t entry = size_t(i) * size_t(decoded.samples) + size_t(j);
            track->Positions->Add(decoded.positions[entry]);
            track->Rotations->Add(decoded.rotations[entry]);
        }
    }
    return true;
}

Managed::Enumerator RunPlayer::WaitBeforePlaying()
{
    co_yield VornaEngine::WaitForSeconds(static_cast<float>(startDelay));
    playing = true;
}

void RunPlayer::PlaybackStep()
{
    // While another menu view shows, neither counter moves, so playback resumes on the step where
    // it stopped.
    if (!playing || Require(menu).view != 0)
        return;
    // With 100 samples, index 98 is the last one played, its approach frames heading for sample
    // 99; index 99 ends the run. This bound also keeps sampleIndex + 1 in Approach inside the
    // track.
    if (sampleIndex >= frameCount - 1)
    {
        // Lowered before the reload, so the new tracks are not played until WaitBeforePlaying
        // raises it again.
        playing = false;
        PickCharacter();
        // A recording that does not fit stops the demo: nothing more plays.
        if (!LoadRecording())
            return;
        StartCoroutineByName(System::String::New(GameNames::Recording::kWaitBeforePlaying).Get());
        // These values make the common code below roll over at once: stepCounter becomes 1 and
        // sampleIndex 2, and the first frame after the wait is a snap.
        sampleIndex = 1;
        stepCounter = framesPerSample;
    }
    else if (stepCounter == 1)
        Snap();
    else
        Approach();
    // Counts 1 to framesPerSample and then moves to the next sample. With 2 frames per sample the
    // steps are snap, approach, snap, approach; with 1 every step is a snap.
    if (stepCounter >= framesPerSample)
    {
        stepCounter = 1;
        ++sampleIndex;
    }
    else
        ++stepCounter;
}

// Snap and Approach share this walk and differ only in the callable. Tracks are read by target
// index, so the store must hold at least as many tracks as there are targets.
template<class Pose>
void RunPlayer::PoseTargets(Pose pose)
{
    RunRecordTarget::TransformList& list = Require(targets);
    System::Array& tracks = Require(Require(store).Tracks);
    for (int32_t i = 0; i < list.GetCount(); ++i)
    {
        RecordingTrack& track = Require(tracks.At<Managed::Ref<RecordingTrack>>(i));
        VornaEngine::Transform& target = Require(list[i]);
        pose(track, target);
    }
}

void RunPlayer::Snap()
{
    PoseTargets([this](RecordingTrack& track, VornaEngine::Transform& target) {
        position = (*track.Positions)[sampleIndex].Unpack();
        target.SetLocalPosition(position);
        rotation = (*track.Rotations)[sampleIndex].Unpack();
        target.SetLocalRotation(rotation);
    });
}

void RunPlayer::Approach()
{
    // The blend starts from the target's present pose, not from the last sample, so the fractions
    // compound. With 4 frames per sample, t is 0.25, 0.5 and 0.75, and the part of the way covered
    // is 0.25, 0.625 and about 0.91; the next snap closes the rest.
    const float t = (1.0f / static_cast<float>(framesPerSample)) * static_cast<float>(stepCounter - 1);
    PoseTargets([this, t](RecordingTrack& track, VornaEngine::Transform& target) {
        position = VornaEngine::Vector3::LerpClamped(target.GetLocalPosition(), (*track.Positions)[sampleIndex + 1].Unpack(), t);
        target.SetLocalPosition(position);
        rotation = VornaEngine::Quaternion::Slerp(target.GetLocalRotation(), (*track.Rotations)[sampleIndex + 1].Unpack(), t);
        target.SetLocalRotation(rotation);
    });
}

// WaitBeforePlaying is started through a name string, so the method registered here and the
// constant in GameNames::Recording have to agree.
VORNA_CLASS_BEGIN(RunPlayer, "", "RunPlayer", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(recordings).Public().Type(System::String::StaticClass().GetArrayClass());
    VORNA_FIELD(playing).Public();
    VORNA_FIELD(startDelay).Public();
    VORNA_FIELD(characterSelector);
    VORNA_FIELD(targets);
    VORNA_FIELD(store);
    VORNA_FIELD(frameCount);
    VORNA_FIELD(rate);
    VORNA_FIELD(framesPerSample);
    VORNA_FIELD(stepCounter);
    VORNA_FIELD(sampleIndex);
    VORNA_FIELD(menu);
    VORNA_FIELD(scratchPosition);
    VORNA_FIELD(scratchRotation);
    VORNA_FIELD(position);
    VORNA_FIELD(rotation);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(LoadRecording);
    VORNA_METHOD(PlaybackStep);
    VORNA_METHOD(WaitBeforePlaying);
VORNA_CLASS_END
