/*
 * Loads the scene whose name the scene data holds when the button is clicked, and registers the
 * field and the handler with the managed runtime.
 */
#include "Game/Flow/LoadLevelOnClick.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

void LoadLevelOnClick::OnClick()
{
    if (levelName != nullptr && levelName->GetLength() != 0)
        VornaEngine::SceneManagement::SceneManager::LoadSceneByName(levelName.Get());
}

VORNA_CLASS_BEGIN(LoadLevelOnClick, "", "LoadLevelOnClick", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelName).Public();
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
