/*
 * Handles clicks for two menu buttons with one component, choosing the action from the object's
 * name at the moment of the click. Start caches the UI controller that the close action needs; the
 * return action works through the game data and the scene manager instead.
 */
#include "Game/Flow/SceneLoader.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;

void SceneLoader::Start()
{
    ui = Require(VornaEngine::GameObject::Find(System::String::New(GameNames::Scoring::kUIObjectName).Get())).GetComponent<UIController>();
}

void SceneLoader::OnClick()
{
    // Renaming the button object changes what it does; a null or unlisted name makes the click do
    // nothing.
    const Managed::Ref<System::String> name = Require(GetGameObject()).GetName();
    if (name != nullptr && name->Equals(GameNames::Scenes::kCloseButton))
        Require(ui).ClosePauseMenu(false, false);
    else if (name != nullptr && name->Equals(GameNames::Scenes::kReturnButton))
    {
        // Set back before the load, so that the next scene starts unpaused.
        VornaEngine::Time::SetTimeScale(1.0f);
        // The destination is stored before the load, because the load call itself names only the
        // loading scene.
        GameDataManager& data = Require(GameDataManager::GetInstance());
        data.SelectedLevel = data.returnSceneName;
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
    }
}

VORNA_CLASS_BEGIN(SceneLoader, "", "SceneLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(ui);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
