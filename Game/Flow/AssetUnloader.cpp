/*
 * Start goes to LoadNext either directly or through a coroutine that polls the music flag, so the
 * scene change is requested in one place. GameDataManager supplies both the flag and the level
 * name and must exist throughout.
 */
#include "Game/Flow/AssetUnloader.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;

void AssetUnloader::Start()
{
    // The routine is started by its name string, which has to stay in step with the method
    // registered below.
    if (Require(GameDataManager::GetInstance()).IsMusicFadingOut)
        StartCoroutineByName(System::String::New(GameNames::Scenes::kWaitForMusicRoutine).Get());
    else
        LoadNext();
}

Managed::Enumerator AssetUnloader::WaitForMusicRoutine()
{
    // The manager is fetched anew on each pass, and the flag is tested again after every yield.
    while (Require(GameDataManager::GetInstance()).IsMusicFadingOut)
        co_yield nullptr;
    LoadNext();
}

void AssetUnloader::LoadNext()
{
    // The release is not awaited: the next scene's load follows it.
    VornaEngine::Resources::UnloadUnusedAssets();
    const Managed::Ref<System::String>& selected = Require(GameDataManager::GetInstance()).SelectedLevel;
    // Null and empty both count as no selection.
    const bool none = selected == nullptr || selected->GetLength() == 0;
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(none ? System::String::New(GameNames::Scenes::kTitle).Get() : selected.Get());
}

VORNA_CLASS_BEGIN(AssetUnloader, "", "AssetUnloader", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
    VORNA_METHOD(WaitForMusicRoutine);
    VORNA_METHOD(LoadNext);
VORNA_CLASS_END
