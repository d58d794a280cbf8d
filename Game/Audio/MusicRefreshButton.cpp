/*
 * Passes a click on to the music player's Refresh, which reads the saved audio mode, so the mode
 * must be stored before OnClick runs.
 */
#include "Game/Audio/MusicRefreshButton.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void MusicRefreshButton::OnClick()
{
    gamerequire::Require(MusicPlayer::GetInstance()).Refresh();
}

VORNA_CLASS_BEGIN(MusicRefreshButton, "", "MusicRefreshButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
