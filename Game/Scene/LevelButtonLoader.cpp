/*
 * Turns a click into a scene load: it marks a flag in PlayerPrefs, settles on a scene name, then
 * loads that scene directly or passes the name on through GameDataManager and loads the loading
 * scene.
 */
#include "Game/Scene/LevelButtonLoader.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/EventCamera/UICamera.h"

using gamerequire::Require;

void LevelButtonLoader::Construct()
{
    levelName = System::String::New("");
    useLoadingScene = true;
}

void LevelButtonLoader::OnClick()
{
    Managed::Ref<System::String> flagKey = System::String::New(GameNames::SceneScripts::kLevelOpenedKey);
    if (VornaEngine::PlayerPrefs::GetIntOrZero(flagKey.Get()) != 1)
        VornaEngine::PlayerPrefs::SetIntChecked(flagKey.Get(), 1);
    Managed::Ref<System::String> scene = levelName;
    // The empty name set by Construct counts as unset, as null does. The object under the pointer
    // must then bear the exact name of a scene.
    if (scene == nullptr || scene->GetLength() == 0)
        scene = Require(UICamera::GetHoveredObject()).GetName();
    using VornaEngine::SceneManagement::SceneManager;
    if (!useLoadingScene)
    {
        SceneManager::LoadSceneByName(scene.Get());
        return;
    }
    // The level is stored before the load is requested, because the load call carries only the
    // loading scene's own name.
    Require(GameDataManager::GetInstance()).SelectedLevel = scene;
    SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

VORNA_CLASS_BEGIN(LevelButtonLoader, "", "LevelButtonLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelName).Public();
    VORNA_FIELD(useLoadingScene).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
