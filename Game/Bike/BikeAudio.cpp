/*
 * Turns the rider's state flags and the bike's speed into volume, pitch and play calls on a set of
 * audio sources. Start fetches the rider, which the per-frame methods need, and Update then runs
 * them; each works on a source of its own, so their order does not matter. The loops keep no fade
 * state: they read the source's current volume back and step it from there. The request methods
 * act outside this frame work, and the two played flags carry state between calls until
 * ResetSoundFlags clears them.
 */
#include "Game/Bike/BikeAudio.h"

#include <algorithm>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;

void BikeAudio::Construct()
{
    switchVolume = 0.1f;
    bodyContactVolume = 0.035f;
    startVolume = 0.1f;
    impactVolume = 0.2f;
}

void BikeAudio::Start()
{
    riderController = GetComponent<RiderController>();
    SetBaseVolumes();
    // A setting that was not stored reads as 1, which differs from kSoundOff, so sound is on by
    // default.
    if (VornaEngine::PlayerPrefs::GetInt(System::String::New(GameNames::Audio::kSoundSettingKey).Get(), 1) == kSoundOff)
        SetEnabled(false);
}

void BikeAudio::SetBaseVolumes()
{
    // Start runs this after Construct, so these numbers replace the constructed ones; a change
    // made only in Construct would be lost.
    switchVolume = 0.1f;
    bodyContactVolume = 0.035f;
    startVolume = 0.1f;
    impactVolume = 0.2f;
    Require(switchSound).SetVolume(switchVolume);
    Require(bodyContactSound).SetVolume(bodyContactVolume);
    Require(startSound).SetVolume(startVolume);
    Require(impactSound).SetVolume(impactVolume);
}

bool BikeAudio::Paused()
{
    return Require(GameDataManager::GetInstance()).IsRideHeld;
}

float BikeAudio::Speed()
{
    return Require(GetComponent<VornaEngine::Rigidbody>()).GetVelocity().GetMagnitude();
}

void BikeAudio::Update()
{
    UpdateRollingSound();
    UpdateBodyContactSound();
    UpdateWheelBSound();
    UpdateStartSound();
}

void BikeAudio::UpdateRollingSound()
{
    RiderController& rider = Require(riderController);
    VornaEngine::AudioSource& source = Require(rollingSound);
    // Both flags must be true to count as clear, so one wheel still touching keeps the loop
    // sounding.
    const bool wheelsClear = rider.get_Contact2() && rider.get_Contact1();
    const bool halted = rider.get_IsHalted();
    const bool starting = rider.get_IsStarting();
    bool skipFades = true;
    // The fades below are left out in a frame that starts or pauses the source. The first branch
    // also brings the loop back after a pause, once the ride is no longer held.
    if (!wheelsClear && !starting && !source.GetIsPlaying() && rider.get_IsRiding() && !halted && !Paused())
        source.PlayNoDelay();
    else if (source.GetVolume() != 0.0f && Paused())
        source.Pause();
    else
        skipFades = false;
    if (!skipFades)
    {
        // A start fades from 0.03 to silence in about 30 frames. With both wheels clear the step
        // is 0.007, so the same volume is down near 0.002 after four or five frames.
        if (starting && source.GetVolume() > 0.0f)
            source.SetVolume(source.GetVolume() - 0.001f);
        else if (wheelsClear && !halted)
        {
            if (source.GetVolume() > 0.002f)
            {
                source.SetVolume(source.GetVolume() - 0.007f);
                if (source.GetPitch() > 1.0f)
                    source.SetPitch(source.GetPitch() - 0.01f);
            }
        }
        else if (halted)
            source.SetVolume(0.0f);
    }
    // This runs even when the fades were skipped, so a loop started above gets its volume in the
    // same frame. The cap is reached at speed 12 (12 / 400 = 0.03), and a vertical velocity of 15
    // gives pitch 1.1.
    if (!wheelsClear && !halted && !starting)
    {
        source.SetVolume(std::min(Speed() / 400.0f, 0.03f));
        source.SetPitch(1.0f + rider.get_Velocity().y / 150.0f);
    }
}

void BikeAudio::UpdateBodyContactSound()
{
    RiderController& rider = Require(riderController);
    VornaEngine::AudioSource& source = Require(bodyContactSound);
    if (source.GetVolume() != 0.0f && Paused())
        source.Pause();
    const bool bodyClear = rider.get_Contact4() && rider.get_Contact3();
    if (!bodyClear && !source.GetIsPlaying() && rider.get_IsRiding())
    {
        if (!Paused())
        {
            // The return leaves the volume as it was for this frame; the next update finds the
            // source playing and, if the contact lasts, sets bodyContactVolume.
            source.PlayNoDelay();
            return;
        }
    }
    // The volume is switched, not faded. Contact while the rider is neither riding nor halted
    // matches neither branch and leaves it unchanged.
    if (!bodyClear && rider.get_IsRiding() && !rider.get_IsHalted())
        source.SetVolume(bodyContactVolume);
    else if ((bodyClear || rider.get_IsHalted()) && source.GetVolume() != 0.0f)
        source.SetVolume(0.0f);
}

void BikeAudio::UpdateWheelBSound()
{
    RiderController& rider = Require(riderController);
    VornaEngine::AudioSource& source = Require(wheelBSound);
    // Unlike the other loops, this one is started whatever the rider does, at volume 0; the code
    // below decides in the same frame whether it is heard.
    if (!source.GetIsPlaying() && !Paused())
    {
        source.SetVolume(0.0f);
        source.PlayNoDelay();
    }
    else if (source.GetVolume() != 0.0f && Paused())
        source.Pause();
    if (rider.get_IsHalted())
    {
        source.SetVolume(0.0f);
        return;
    }
    const bool starting = rider.get_IsStarting();
    if (rider.get_Contact2() || starting)
    {
        // A start fades to silence, but Contact2 alone fades only to about 0.015, which takes some
        // 15 frames from 0.03.
        if (starting && source.GetVolume() > 0.0f)
            source.SetVolume(source.GetVolume() - 0.001f);
        else if (source.GetVolume() > 0.015f)
            source.SetVolume(source.GetVolume() - 0.001f);
        return;
    }
    // The cap is reached at speed 15 (15 / 500 = 0.03), later than for the rolling loop.
    source.SetVolume(std::min(Speed() / 500.0f, 0.03f));
}

void BikeAudio::UpdateStartSound()
{
    RiderController& rider = Require(riderController);
    // The flag keeps the sound from restarting in every frame of the start; ResetSoundFlags arms
    // it again.
    if (rider.get_IsStarting() && !startSoundPlayed && rider.get_ChallengeMet())
    {
        Require(startSound).PlayNoDelay();
        startSoundPlayed = true;
    }
}

void BikeAudio::ResetSoundFlags()
{
    startSoundPlayed = false;
    switchSoundPlayed = false;
}

void BikeAudio::PlayTrickSound(int32_t kind)
{
    // The routine is started by name, so the kind travels boxed as its argument.
    if (kind != 0 && GetEnabled())
        StartCoroutine(System::String::New(GameNames::Audio::kTrickSoundRoutine).Get(), Managed::Box<int32_t>(kind).Get());
}

Managed::Enumerator BikeAudio::TrickSoundAfterDelay(int32_t kind)
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    VornaEngine::AudioSource& source = Require(trickSound);
    // The pitch stays on the source, so an unlisted kind plays at the pitch of the trick before
    // it.
    if (kind == 1)
        source.SetPitch(0.9f);
    else if (kind == 2)
        source.SetPitch(0.95f);
    else if (kind == 3)
        source.SetPitch(1.05f);
    source.PlayNoDelay();
}

void BikeAudio::PlayImpactSound(float volume)
{
    VornaEngine::AudioSource& source = Require(impactSound);
    // The given volume replaces impactVolume on the source until the next request or the next
    // SetBaseVolumes.
    source.SetVolume(volume);
    source.PlayNoDelay();
}

void BikeAudio::PlaySwitchSound()
{
    if (!GetEnabled())
        return;
    VornaEngine::AudioSource& source = Require(switchSound);
    // The first switch after a reset plays at normal pitch and volume 0.2, later ones an octave
    // lower at 0.1. Both values are written each time, so switchVolume has no effect on this
    // request.
    source.SetPitch(switchSoundPlayed ? 0.5f : 1.0f);
    source.SetVolume(switchSoundPlayed ? 0.1f : 0.2f);
    source.PlayNoDelay();
    switchSoundPlayed = true;
}

// ResetSoundFlags arrives as a message and the trick routine is started by name, so both need an
// entry here.
VORNA_CLASS_BEGIN(BikeAudio, "", "BikeAudio", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(switchSound).Public();
    VORNA_FIELD(rollingSound).Public();
    VORNA_FIELD(bodyContactSound).Public();
    VORNA_FIELD(wheelBSound).Public();
    VORNA_FIELD(startSound).Public();
    VORNA_FIELD(impactSound).Public();
    VORNA_FIELD(trickSound).Public();
    VORNA_FIELD(riderController);
    VORNA_FIELD(switchVolume);
    VORNA_FIELD(bodyContactVolume);
    VORNA_FIELD(startVolume);
    VORNA_FIELD(impactVolume);
    VORNA_FIELD(startSoundPlayed);
    VORNA_FIELD(switchSoundPlayed);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(SetBaseVolumes);
    VORNA_METHOD(Update);
    VORNA_METHOD(UpdateRollingSound);
    VORNA_METHOD(UpdateBodyContactSound);
    VORNA_METHOD(UpdateWheelBSound);
    VORNA_METHOD(UpdateStartSound);
    VORNA_METHOD(ResetSoundFlags);
    VORNA_METHOD(PlayTrickSound);
    VORNA_METHOD(TrickSoundAfterDelay);
    VORNA_METHOD(PlayImpactSound);
    VORNA_METHOD(PlaySwitchSound);
VORNA_CLASS_END
