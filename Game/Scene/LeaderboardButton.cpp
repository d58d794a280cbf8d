#include "Game/Scene/LeaderboardButton.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Services/GameCenterBinding.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

using gamerequire::Require;

void LeaderboardButton::Show()
{
    // The view the binding opens shows the all-time scores; before any level is chosen (the
    // settings screen) it opens on the boards' list.
    core::string id;
    GameDataManager::LeaderboardId(Require(GameDataManager::GetInstance()).ActiveLevelKey.Get(), id);
    GameCenterBinding::ShowLeaderboard(System::String::New(id.c_str()).Get());
}

VORNA_CLASS_BEGIN(LeaderboardButton, "", "LeaderboardButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Show);
VORNA_CLASS_END
