/*
 * Calls Refresh on the shared music player once, from Start, and keeps no state of its own.
 */
#include "Game/World/Level/MusicRefresher.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

void MusicRefresher::Start()
{
    gamerequire::Require(MusicPlayer::GetInstance()).Refresh();
}

VORNA_CLASS_BEGIN(MusicRefresher, "", "MusicRefresher", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
