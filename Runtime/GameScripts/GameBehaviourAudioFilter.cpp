/*
 * Manages a script component's audio filter through the audio module, keeping the filter pointer
 * on the component so that later calls reuse it until release.
 */
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Misc/ModuleInterfaces.h"

FMOD::DSP* GetOrCreateAudioFilterDSP(GameBehaviour& behaviour)
{
    IAudio* audio = GetAudioModule();
    if (!audio)
        return nullptr;
    if (!behaviour.GetAudioCustomFilter())
    {
        const GameObject* gameObject = behaviour.GetGameObjectPtr();
        // These conditions gate creation only: a filter that already exists still yields its DSP
        // while the game object is inactive.
        if (!behaviour.GetMethod(kScriptOnAudioFilterRead) || !gameObject || !gameObject->IsActive())
            return nullptr;
        behaviour.SetAudioCustomFilter(audio->CreateAudioCustomFilter(&behaviour));
    }
    return audio->GetOrCreateFilterDSP(behaviour.GetAudioCustomFilter());
}

FMOD::DSP* GetAudioFilterDSP(const GameBehaviour& behaviour)
{
    IAudio* audio = GetAudioModule();
    return audio && behaviour.GetAudioCustomFilter() ? audio->GetFilterDSP(behaviour.GetAudioCustomFilter()) : nullptr;
}

void SetAudioFilterBypass(GameBehaviour& behaviour, bool bypass)
{
    // Setting the bypass can itself create the filter. A non-null DSP implies that the module
    // exists.
    if (FMOD::DSP* dsp = GetOrCreateAudioFilterDSP(behaviour))
        GetAudioModule()->SetDSPBypass(dsp, bypass);
}

void ReleaseAudioFilter(GameBehaviour& behaviour)
{
    AudioCustomFilter* filter = behaviour.GetAudioCustomFilter();
    if (!filter)
        return;
    // Cleared before the destroy call, so the component no longer points at a filter being
    // destroyed.
    behaviour.SetAudioCustomFilter(nullptr);
    if (IAudio* audio = GetAudioModule())
        audio->DestroyAudioCustomFilter(filter);
}
