/*
 * Answers a call by name with a scene load: LoadTitle hands the scene's name to SceneManager.
 */
#include "Game/Flow/TitleLoader.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

void TitleLoader::LoadTitle()
{
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kTitle).Get());
}

// The callable name is taken from GameNames, not from the C++ identifier, so a rename of LoadTitle
// alone leaves it unchanged.
VORNA_CLASS_BEGIN(TitleLoader, "", "TitleLoader", GetGameAssembly, Managed::kClassPublic)
    VORNA_NAMED_METHOD(GameNames::LevelListScene::kLoadTitleMethod, LoadTitle);
VORNA_CLASS_END
