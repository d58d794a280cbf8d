/*
 * Drives two audio sources with coroutines started by name, while menuFading and levelMusicPlaying
 * record what is already under way. Refresh is the centre: it assigns clips through SelectTrack,
 * then starts fades only where the flag for that kind of scene is clear, so music marked as
 * running is not started over. Fade-outs and stops clear flags to let a later Refresh start again.
 * ApplyAudioMode handles a change of mode and goes through Refresh only for mode 1.
 */
#include "Game/Audio/MusicPlayer.h"

#include "Game/Audio/MusicFades.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameSingleton.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/XeloTools.h"

using gamerequire::Require;
namespace MusicNames = GameNames::Music;

namespace
{
// Counts frames, not time, so the stepped fades last longer at lower frame rates: 75 frames take
// 1.25 s at 60 frames per second and 2.5 s at 30.
constexpr int kStepFrames = 75;
constexpr float kMenuStartSeconds = 2.0f;

// A key that was never saved reads as 0, the same as a flag stored as 0.
int32_t PlainInt(const char* key)
{
    return VornaEngine::PlayerPrefs::GetInt(System::String::New(key).Get(), 0);
}
}

Managed::Ref<MusicPlayer> MusicPlayer::s_Instance;

bool MusicPlayer::InMenuScene()
{
    const Managed::Ref<System::String> scene = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    // A scene without a name matches no entry and so counts as a level.
    for (const char* menu : GameNames::Scenes::kMenuScenes)
        if (scene != nullptr && scene->Equals(menu))
            return true;
    return false;
}

void MusicPlayer::Construct()
{
    delayedVolume = 0.1f;
    leadVolume = 0.02f;
}

void MusicPlayer::Awake()
{
    gamesingleton::KeepFirst(s_Instance, this);
}

void MusicPlayer::Start()
{
    ApplySavedMute();
}

void MusicPlayer::ApplySavedMute()
{
    // Only mode 3 acts here; the other modes leave the sound volume as it is, and raising it again
    // is left to ApplyAudioMode.
    if (musicfades::ReadAudioMode() == 3)
        XeloTools::SetSoundVolume(0.0f);
}

void MusicPlayer::SelectTrack()
{
    if (InMenuScene())
    {
        musicfades::AssignClip(Require(delayedSource), MusicNames::kMenuTrack);
        // The first unlock flag that matches picks the area track; none keeps the clip.
        using namespace GameNames::Progress;
        int track = 0;
        // The area 2 flag decides alone when it is 0 or 1, so the later flags count only when it
        // holds another value: with 2 there and 1 for area 3, the result is track 3.
        if (PlainInt(kUnlockArea2) == 0)
            track = 1;
        else if (PlainInt(kUnlockArea2) == 1)
            track = 2;
        else if (PlainInt(kUnlockArea3) == 1)
            track = 3;
        else if (PlainInt(kUnlockArea4) == 1)
            track = 4;
        else if (PlainInt(kUnlockArea5) == 1)
            track = 5;
        else if (PlainInt(kUnlockArea6) == 1)
            track = 6;
        if (track != 0)
            musicfades::AssignClip(Require(leadSource), MusicNames::kAreaTracks[track - 1].lead);
        return;
    }
    const int32_t area = Require(GameDataManager::GetInstance()).AreaIndex;
    // Keeps the index below within the six table entries; an area outside 1 to 6 leaves both clips
    // unchanged.
    if (area < 1 || area > 6)
        return;
    musicfades::AssignClip(Require(leadSource), MusicNames::kAreaTracks[area - 1].lead);
    musicfades::AssignClip(Require(delayedSource), MusicNames::kAreaTracks[area - 1].delayed);
}

void MusicPlayer::Refresh()
{
    // Clips are assigned before any fade starts, because the fades play whatever clip the source
    // holds at that moment.
    SelectTrack();
    const int32_t mode = musicfades::ReadAudioMode();
    const bool menu = InMenuScene();
    // Mode 1 starts both sources and mode 2 the lead alone. Mode 3 stops both in a level, while in
    // a menu it matches no branch and the sources are left as they are.
    if (mode == 1 && !menuFading && menu)
    {
        StartFade();
        StartRoutine(MusicNames::kLeadFadeIn);
    }
    else if (mode == 2 && !menuFading && menu)
        StartRoutine(MusicNames::kLeadFadeIn);
    else if (mode == 1 && !levelMusicPlaying && !menu)
    {
        StartRoutine(MusicNames::kDelayedFadeIn);
        StartRoutine(MusicNames::kLeadFadeIn);
    }
    else if (mode == 2 && !levelMusicPlaying && !menu)
    {
        StartRoutine(MusicNames::kLeadFadeIn);
        Require(delayedSource).Stop();
    }
    else if (mode == 3 && !menu)
    {
        Require(leadSource).Stop();
        Require(delayedSource).Stop();
    }
}

void MusicPlayer::ApplyAudioMode(int32_t mode)
{
    if (mode == 3)
    {
        Require(delayedSource).Stop();
        Require(leadSource).Stop();
        XeloTools::SetSoundVolume(0.0f);
    }
    else if (mode == 2)
    {
        Require(delayedSource).Stop();
        XeloTools::SetSoundVolume(1.0f);
    }
    else if (mode == 1)
    {
        // Clearing the flag lets Refresh pass its menu test and begin the menu fade again. Refresh
        // reads the saved mode and not this argument, so the new mode has to be stored before this
        // call.
        menuFading = false;
        Refresh();
        XeloTools::SetSoundVolume(1.0f);
    }
}

void MusicPlayer::StartRoutine(const char* name)
{
    StartCoroutineByName(System::String::New(name).Get());
}

void MusicPlayer::StartFade()
{
    StartRoutine(MusicNames::kMenuFadeIn);
    menuFading = true;
}

void MusicPlayer::FadeOutForSceneChange()
{
    // menuFading drops at once, but levelMusicPlaying stays set until the routine has finished its
    // 75 steps.
    StartRoutine(MusicNames::kSlowFadeOut);
    menuFading = false;
}

void MusicPlayer::FadeOutQuick()
{
    StartRoutine(MusicNames::kFadeOutAll);
}

void MusicPlayer::StopFirst()
{
    Require(delayedSource).Stop();
    menuFading = false;
}

void MusicPlayer::PlaySecond()
{
    // The enabled state is the guard: StopSecond disables the source, and an enabled one is taken
    // as already in use.
    if (Require(leadSource).GetEnabled())
        return;
    leadSource->SetEnabled(true);
    StartRoutine(MusicNames::kLeadFadeIn);
}

void MusicPlayer::StopSecond()
{
    Require(leadSource).Stop();
    levelMusicPlaying = false;
    leadSource->SetEnabled(false);
}

void MusicPlayer::StopAll()
{
    levelMusicPlaying = false;
    Require(delayedSource).Stop();
    Require(leadSource).Stop();
}

Managed::Enumerator MusicPlayer::FadeInLeadRoutine()
{
    // This is a plain function that hands back Rise's enumerator, so the flag is set on the call
    // itself and not on the coroutine's first step. Refresh starts the lead in menus too, so the
    // flag is not limited to levels.
    levelMusicPlaying = true;
    return musicfades::Rise(leadSource, leadVolume, musicfades::kLeadRisePerSecond, 0.0f, false);
}

Managed::Enumerator MusicPlayer::FadeInDelayedRoutine()
{
    levelMusicPlaying = true;
    // With a target of 0.1 the rise takes 7 s at 1/70 per second, so full volume comes about 12 s
    // after the start, the 5 s wait included.
    return musicfades::Rise(delayedSource, delayedVolume, musicfades::kDelayedRisePerSecond, musicfades::kDelayedWaitSeconds, true);
}

Managed::Enumerator MusicPlayer::MenuFadeInRoutine()
{
    VornaEngine::AudioSource& source = Require(delayedSource);
    source.SetVolume(0.0f);
    source.PlayNoDelay();
    source.SetTime(kMenuStartSeconds);
    for (int step = 0; step < kStepFrames; ++step)
    {
        // Adds an equal share each frame to the volume read back from the source: for 0.1 that is
        // about 0.00133, which reaches the target after 75 steps.
        source.SetVolume(source.GetVolume() + delayedVolume / kStepFrames);
        co_yield nullptr;
    }
}

Managed::Enumerator MusicPlayer::FadeOutAllRoutine()
{
    levelMusicPlaying = false;
    // The delayed rise may still be in its 5 s wait; left running, it would start the source again
    // after the fade-out.
    StopCoroutine(System::String::New(MusicNames::kDelayedFadeIn).Get());
    return musicfades::FadeOutPair(delayedSource, leadSource);
}

Managed::Enumerator MusicPlayer::SlowFadeOutRoutine()
{
    GameDataManager& data = Require(GameDataManager::GetInstance());
    // Stays true for the whole fade and drops only after the loop, so the routine has to run to
    // its end for the shared flag to clear.
    data.IsMusicFadingOut = true;
    for (int step = 0; step < kStepFrames; ++step)
    {
        // The steps are shares of the target volumes, not of the present ones, so a source at its
        // target reaches about 0 on the last step.
        Require(delayedSource).SetVolume(delayedSource->GetVolume() - delayedVolume / kStepFrames);
        Require(leadSource).SetVolume(leadSource->GetVolume() - leadVolume / kStepFrames);
        co_yield nullptr;
    }
    data.IsMusicFadingOut = false;
    levelMusicPlaying = false;
    Require(delayedSource).Stop();
}

VORNA_CLASS_BEGIN(MusicPlayer, "", "MusicPlayer", GetGameAssembly, Managed::kClassPublic)
    c.Static("Instance", &Self::s_Instance);
    VORNA_FIELD(delayedSource).Public();
    VORNA_FIELD(leadSource).Public();
    VORNA_FIELD(delayedVolume).Public();
    VORNA_FIELD(leadVolume).Public();
    VORNA_FIELD(menuFading);
    VORNA_FIELD(levelMusicPlaying);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(ApplySavedMute);
    VORNA_METHOD(SelectTrack);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(ApplyAudioMode);
    VORNA_METHOD(StartFade);
    VORNA_METHOD(FadeOutForSceneChange);
    VORNA_METHOD(FadeOutQuick);
    VORNA_METHOD(StopFirst);
    VORNA_METHOD(PlaySecond);
    VORNA_METHOD(StopSecond);
    VORNA_METHOD(StopAll);
    // The routines are registered like ordinary methods because StartCoroutineByName is given
    // nothing but a name to find them by.
    VORNA_METHOD(FadeInLeadRoutine);
    VORNA_METHOD(FadeInDelayedRoutine);
    VORNA_METHOD(MenuFadeInRoutine);
    VORNA_METHOD(FadeOutAllRoutine);
    VORNA_METHOD(SlowFadeOutRoutine);
    VORNA_METHOD(get_MenuFading);
    VORNA_METHOD(set_MenuFading);
    VORNA_METHOD(get_LevelMusicPlaying);
    VORNA_METHOD(set_LevelMusicPlaying);
VORNA_CLASS_END
