// RunPlayer: behind the main menu, drives the rig's tracked objects through a demo run read
// from the streaming-assets folder: a snap onto each sample, approach frames toward the next in
// between. Playback holds while another menu screen shows. After each run it waits, has the
// rider dressed anew and plays another recording from sample 2. A file whose header does not
// match its length or the rig is logged and not played.
#pragma once

#include "Game/Rider/RecordingTrack.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemArray.h"

class CharacterSelector;
class MainMenu;
class RecordingStore;

class RunPlayer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunPlayer, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update() { PlaybackStep(); }
    // False when the chosen file does not fit (logged); the store is then left as it was.
    bool LoadRecording();
    void PlaybackStep();
    Managed::Enumerator WaitBeforePlaying();

    // --- Fields, in declaration order ---
    Managed::Ref<System::Array> recordings;
    bool playing;
    int32_t startDelay;
    Managed::Ref<CharacterSelector> characterSelector;
    Managed::Ref<RunRecordTarget::TransformList> targets;
    Managed::Ref<RecordingStore> store;
    int32_t frameCount;
    int32_t rate;
    // At least 1, also for the engine's default target frame rate of -1.
    int32_t framesPerSample;
    int32_t stepCounter;
    int32_t sampleIndex;
    Managed::Ref<MainMenu> menu;
    PackedPosition scratchPosition;
    PackedRotation scratchRotation;
    VornaEngine::Vector3 position;
    VornaEngine::Quaternion rotation;

private:
    void PickCharacter();
    // Each recorded target with its track, in the targets' order; a missing one raises
    // NullReferenceException.
    template<class Pose>
    void PoseTargets(Pose pose);
    void Snap();
    void Approach();
};
