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
    System::String* active = Require(GameDataManager::GetInstance()).ActiveLevelKey.Get();
    const core::string key = active != nullptr ? System::String::ToUTF8(active) : core::string();
    GameCenterBinding::ShowLeaderboard(System::String::New(key.size() > 4 ? key.substr(4) : core::string()).Get());
}

VORNA_CLASS_BEGIN(LeaderboardButton, "", "LeaderboardButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Show);
VORNA_CLASS_END
