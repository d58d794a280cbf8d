/*
 * A single check at start compares the active level's key with the last entry of the area list and
 * disables the UIButton on a match.
 */
#include "Game/World/Interface/LastLevelButtonLock.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIButton.h"

using gamerequire::Require;

void LastLevelButtonLock::Start()
{
    // The object's name decides, so on an object with another name the script does nothing.
    if (!Require(Require(GetGameObject()).GetName()).Equals(GameNames::LevelScripts::kLastLevelButton))
        return;
    GameDataManager& data = Require(GameDataManager::GetInstance());
    Managed::Ref<System::Array> list = data.GetAreaList();
    System::Array& levels = Require(list);
    // An empty list would make the index below -1. With ten levels, entry 9 is compared.
    if (levels.GetLength() == 0)
        return;
    auto* last = static_cast<System::String*>(levels.GetRef(levels.GetLength() - 1));
    if (last != nullptr && last->Equals(data.ActiveLevelKey.Get()))
        Require(GetComponent<UIButton>()).SetIsEnabled(false);
}

VORNA_CLASS_BEGIN(LastLevelButtonLock, "", "LastLevelButtonLock", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
