/*
 * Supplies the ramps as coroutines that keep their progress in local variables, so the code here
 * holds no state between calls. Each running fade writes its source's volume every frame, which
 * means that two fades on one source compete; callers stop a pending rise by name where that
 * matters.
 */
#include "Game/Audio/MusicFades.h"

#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/WaitInstruction.h"

using gamerequire::Require;

namespace musicfades
{
Managed::Enumerator Rise(Managed::Ref<VornaEngine::AudioSource> source, float target, float perSecond, float delay, bool primePaused)
{
    if (primePaused)
    {
        Require(source).SetVolume(0.0f);
        source->PlayNoDelay();
        source->Pause();
    }
    if (delay > 0.0f)
        co_yield VornaEngine::WaitForSeconds(delay);
    Require(source).SetVolume(0.0f);
    source->PlayNoDelay();
    float volume = 0.0f;
    // A target of 0 skips the loop and leaves the source playing at volume 0. Otherwise the last
    // step may pass the target by less than one frame's rise.
    while (volume < target)
    {
        volume += VornaEngine::Time::GetDeltaTime() * perSecond;
        source->SetVolume(volume);
        co_yield nullptr;
    }
}

Managed::Enumerator FadeOutPair(Managed::Ref<VornaEngine::AudioSource> first, Managed::Ref<VornaEngine::AudioSource> second)
{
    // Read once before the loop, so every frame scales the starting level and not the already
    // lowered one: from 0.1, a factor of 0.8 gives 0.08 and a factor of 0.6 gives 0.06.
    const float firstVolume = Require(first).GetVolume();
    const float secondVolume = Require(second).GetVolume();
    float factor = 1.0f;
    do
    {
        factor -= 2.0f * VornaEngine::Time::GetDeltaTime();
        first->SetVolume(factor * firstVolume);
        second->SetVolume(factor * secondVolume);
        co_yield nullptr;
    } while (factor > 0.0f);
}

int32_t ReadAudioMode()
{
    return VornaEngine::PlayerPrefs::GetInt(System::String::New(GameNames::Audio::kSoundSettingKey).Get(), 1);
}

void AssignClip(VornaEngine::AudioSource& source, const char* path)
{
    source.SetClip(VornaEngine::Resources::LoadOf<VornaEngine::AudioClip>(System::String::New(path).Get()).Get());
}
}
