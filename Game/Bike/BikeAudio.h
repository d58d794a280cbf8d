// BikeAudio: the bike's sounds. Every frame two speed-driven wheel loops, a body-contact loop and
// the once-per-start sound follow the rider's contacts and state; the trick, impact and switch
// sounds play on request. Fades step per rendered frame, not per second. With the sound setting
// at 3 the component disables itself at start, so the requests that test it stay silent too.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class RiderController;
namespace VornaEngine
{
class AudioSource;
}

class BikeAudio : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikeAudio, VornaEngine::GameBehaviour)
public:
    // The sound setting's value that turns the bike silent.
    static constexpr int32_t kSoundOff = 3;

    void Construct();
    void Start();
    void SetBaseVolumes();
    void Update();
    void UpdateRollingSound();
    void UpdateBodyContactSound();
    void UpdateWheelBSound();
    void UpdateStartSound();
    // Clears both played flags (sent as a message when a run restarts).
    void ResetSoundFlags();
    // Kind 0 is no sound; 1, 2, 3 set the pitch 0.9, 0.95, 1.05, others keep it.
    void PlayTrickSound(int32_t kind);
    Managed::Enumerator TrickSoundAfterDelay(int32_t kind);
    void PlayImpactSound(float volume);
    void PlaySwitchSound();

    Managed::Ref<VornaEngine::AudioSource> switchSound;
    Managed::Ref<VornaEngine::AudioSource> rollingSound;
    Managed::Ref<VornaEngine::AudioSource> bodyContactSound;
    Managed::Ref<VornaEngine::AudioSource> wheelBSound;
    Managed::Ref<VornaEngine::AudioSource> startSound;
    Managed::Ref<VornaEngine::AudioSource> impactSound;
    Managed::Ref<VornaEngine::AudioSource> trickSound;
    Managed::Ref<RiderController> riderController;
    float switchVolume;
    float bodyContactVolume;
    float startVolume;
    float impactVolume;
    bool startSoundPlayed;
    bool switchSoundPlayed;

private:
    // The game data's pause flag (the ride held by the pause screen).
    static bool Paused();
    // The magnitude of the velocity of the rigid body on this object.
    float Speed();
};
