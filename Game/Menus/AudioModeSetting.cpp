/*
 * Steps a saved setting through three modes and shows the current one on a label. Cycle saves the
 * next mode, applies it to the music player and then updates the label, while RefreshLabel only
 * shows what is saved.
 */
#include "Game/Menus/AudioModeSetting.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"

using gamerequire::Require;

namespace
{
Managed::Ref<System::String> ModeKey()
{
    return System::String::New(GameNames::Audio::kSoundSettingKey);
}

// The saved mode as 1, 2 or 3 (nothing saved, or 0, is the first mode); 0 for any other value.
int32_t SavedMode()
{
    const int32_t stored = VornaEngine::PlayerPrefs::GetIntOrZero(ModeKey().Get());
    if (stored == 0)
        return 1;
    return stored >= 1 && stored <= 3 ? stored : 0;
}
}

// The mode must be 1 to 3, because mode - 1 is the index into the terms; both callers rule out the
// 0 of SavedMode first.
void AudioModeSetting::ShowMode(int32_t mode)
{
    Require(label).SetTerm(System::String::New(GameNames::Settings::kAudioModeTerms[mode - 1]).Get());
}

void AudioModeSetting::Cycle()
{
    // An unknown saved value is left as it is: nothing is written, applied or shown.
    const int32_t mode = SavedMode();
    if (mode == 0)
        return;
    // 1 gives 2, 2 gives 3, and 3 % 3 + 1 wraps round to 1.
    const int32_t next = mode % 3 + 1;
    VornaEngine::PlayerPrefs::SetIntChecked(ModeKey().Get(), next);
    Require(MusicPlayer::GetInstance()).ApplyAudioMode(next);
    ShowMode(next);
}

void AudioModeSetting::RefreshLabel()
{
    if (const int32_t mode = SavedMode(); mode != 0)
        ShowMode(mode);
}

VORNA_CLASS_BEGIN(AudioModeSetting, "", "AudioModeSetting", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(label).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Cycle);
    VORNA_METHOD(RefreshLabel);
VORNA_CLASS_END
