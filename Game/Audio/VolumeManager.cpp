/*
 * Runs a scene's own pair of music sources with the same ramps MusicPlayer uses, but with no flags
 * of its own. Start assigns the clips, records the volumes that later serve as fade targets, and
 * then enables and starts sources by mode. After that, ResumeLead and StopLead switch the lead
 * source, whose enabled state tells whether it is in use, and FadeOutAll brings both sources down
 * together.
 */
#include "Game/Audio/VolumeManager.h"

#include "Game/Audio/MusicFades.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;
namespace MusicNames = GameNames::Music;

void VolumeManager::LoadClips()
{
    // Areas 2–6 have their own pair; area 1 and any other value use the first.
    const int32_t area = Require(GameDataManager::GetInstance()).AreaIndex;
    // Area 4 selects element 3, while 0 or 9 selects element 0, so the index stays between 0 and
    // 5.
    const MusicNames::AreaTracks& tracks = MusicNames::kAreaTracks[area >= 2 && area <= 6 ? area - 1 : 0];
    musicfades::AssignClip(Require(leadSource), tracks.lead);
    musicfades::AssignClip(Require(delayedSource), tracks.delayed);
}

void VolumeManager::Start()
{
    LoadClips();
    // The volumes have to be read before any fade starts, because Rise sets its source to 0 and a
    // later read would record that as the target. LoadClips has already required both sources, so
    // they are used directly from here on.
    leadVolume = leadSource->GetVolume();
    delayedVolume = delayedSource->GetVolume();
    const int32_t mode = musicfades::ReadAudioMode();
    const Managed::Ref<System::String> scene = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    const bool title = scene != nullptr && scene->Equals(GameNames::Scenes::kTitle);
    // Tested ahead of mode 3, so in the title scene every mode except 1 takes this branch.
    if ((title && mode != 1) || mode == 2)
    {
        delayedSource->SetEnabled(false);
        leadSource->SetEnabled(true);
        StartCoroutineByName(System::String::New(MusicNames::kLeadFadeIn).Get());
    }
    else if (mode == 3)
    {
        VornaEngine::AudioListener::SetVolume(0.0f);
        leadSource->SetEnabled(false);
        delayedSource->SetEnabled(false);
    }
    else
    {
        // Mode 1 arrives here in every scene, an unlisted mode only outside the title. The sources
        // are enabled before the fades that play them.
        leadSource->SetEnabled(true);
        delayedSource->SetEnabled(true);
        StartCoroutineByName(System::String::New(MusicNames::kDelayedFadeIn).Get());
        StartCoroutineByName(System::String::New(MusicNames::kLeadFadeIn).Get());
    }
}

void VolumeManager::ResumeLead()
{
    // An enabled lead is left alone, so a repeated call does not throw its volume back to 0.
    if (Require(leadSource).GetEnabled())
        return;
    leadSource->SetEnabled(true);
    StartCoroutineByName(System::String::New(MusicNames::kLeadFadeIn).Get());
}

void VolumeManager::StopLead()
{
    Require(leadSource).Stop();
    leadSource->SetEnabled(false);
}

void VolumeManager::FadeOutAll()
{
    StartCoroutineByName(System::String::New(MusicNames::kFadeOutAll).Get());
}

Managed::Enumerator VolumeManager::FadeInLeadRoutine()
{
    return musicfades::Rise(leadSource, leadVolume, musicfades::kLeadRisePerSecond, 0.0f, false);
}

Managed::Enumerator VolumeManager::FadeInDelayedRoutine()
{
    // Without priming, the source is first played when the 5 s wait is over.
    return musicfades::Rise(delayedSource, delayedVolume, musicfades::kDelayedRisePerSecond, musicfades::kDelayedWaitSeconds, false);
}

Managed::Enumerator VolumeManager::FadeOutAllRoutine()
{
    // Cancels a delayed rise that may still be waiting, which would otherwise start its source
    // after the fade-out.
    StopCoroutine(System::String::New(MusicNames::kDelayedFadeIn).Get());
    return musicfades::FadeOutPair(delayedSource, leadSource);
}

VORNA_CLASS_BEGIN(VolumeManager, "", "VolumeManager", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(leadSource).Public();
    VORNA_FIELD(delayedSource).Public();
    VORNA_FIELD(leadVolume);
    VORNA_FIELD(delayedVolume);
    VORNA_METHOD(Start);
    VORNA_METHOD(LoadClips);
    VORNA_METHOD(ResumeLead);
    VORNA_METHOD(StopLead);
    VORNA_METHOD(FadeOutAll);
    VORNA_METHOD(FadeInLeadRoutine);
    VORNA_METHOD(FadeInDelayedRoutine);
    VORNA_METHOD(FadeOutAllRoutine);
VORNA_CLASS_END
