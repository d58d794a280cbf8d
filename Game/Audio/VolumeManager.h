// VolumeManager: a scene's own two looping music sources. At start it picks both clips for the
// area and, by the saved audio mode, starts the lead source (fading in quickly) and the delayed
// source (five seconds later, slowly), or silences the scene.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class AudioSource;
}

class VolumeManager : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(VolumeManager, VornaEngine::GameBehaviour)
public:
    void Start();
    void LoadClips();
    void ResumeLead();
    void StopLead();
    // The UI manager's fade-out of the scene's music.
    void FadeOutAll();
    Managed::Enumerator FadeInLeadRoutine();
    Managed::Enumerator FadeInDelayedRoutine();
    Managed::Enumerator FadeOutAllRoutine();

    Managed::Ref<VornaEngine::AudioSource> leadSource;
    Managed::Ref<VornaEngine::AudioSource> delayedSource;
    // The sources' volumes as found at start: the targets of every fade-in.
    float leadVolume;
    float delayedVolume;
};
