// MusicPlayer: the game's one persistent music object. Its delayed source plays the scene's main
// track (the menu track in the menu scenes), its lead source the area track; both are chosen by
// the active scene, the area and the saved audio mode and faded by coroutines on the player,
// which keep running across scene loads.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class AudioSource;
}

class MusicPlayer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MusicPlayer, VornaEngine::GameBehaviour)
public:
    static Managed::Ref<MusicPlayer> s_Instance;
    static MusicPlayer* GetInstance() { return s_Instance.Get(); }
    // Whether the active scene is one of the menu scenes.
    static bool InMenuScene();

    void Construct();
    // A second player (a later scene's copy) destroys its game object at once; the first
    // survives scene loads.
    void Awake();
    // The saved silent mode holds from the player's first frame.
    void Start();
    void ApplySavedMute();
    void SelectTrack();
    // Picks the clips and starts the fades the scene and the audio mode call for.
    void Refresh();
    void ApplyAudioMode(int32_t mode);
    void StartFade();
    void FadeOutForSceneChange();
    void FadeOutQuick();
    void StopFirst();
    void PlaySecond();
    void StopSecond();
    void StopAll();

    Managed::Enumerator FadeInLeadRoutine();
    Managed::Enumerator FadeInDelayedRoutine();
    Managed::Enumerator MenuFadeInRoutine();
    Managed::Enumerator FadeOutAllRoutine();
    Managed::Enumerator SlowFadeOutRoutine();

    bool get_MenuFading() const { return menuFading; }
    void set_MenuFading(bool value) { menuFading = value; }
    bool get_LevelMusicPlaying() const { return levelMusicPlaying; }
    void set_LevelMusicPlaying(bool value) { levelMusicPlaying = value; }

    // The first source: the main track, entering late in a level.
    Managed::Ref<VornaEngine::AudioSource> delayedSource;
    // The second source: the area track, which leads.
    Managed::Ref<VornaEngine::AudioSource> leadSource;
    float delayedVolume;
    float leadVolume;
    // Set while the menu music runs (from its fade-in until a quick fade-out or a stop).
    bool menuFading;
    // Set by the level and lead fade-ins, cleared by the fade-outs and stops.
    bool levelMusicPlaying;

private:
    void StartRoutine(const char* name);
};
