/*
 * Corrects the level texts in GameDataManager by the active scene's name, then covers the screen
 * and moves on to another scene. Awake finds the fade object first, because the coroutine that
 * Start launches by name tweens it. The texts are written before the coroutine starts, so they are
 * in place when the scene load is requested.
 */
#include "Game/World/Level/LevelSetup.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Tween/TweenAlpha.h"

namespace ThemeNames = GameNames::Themes;

void LevelSetup::Awake()
{
    fadeObject = VornaEngine::GameObject::Find(System::String::New(ThemeNames::kSetupFadeObject).Get());
}

void LevelSetup::Start()
{
    Managed::Ref<System::String> scene = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    GameDataManager& data = gamerequire::Require(GameDataManager::GetInstance());
    // A scene with neither name leaves the game data alone but still fades and loads.
    if (scene != nullptr && scene->Equals(ThemeNames::kSetupScene1))
        data.SelectedLevel = System::String::New(ThemeNames::kSetupLevelText);
    else if (scene != nullptr && scene->Equals(ThemeNames::kSetupScene2))
    {
        data.SelectedLevel = System::String::New(ThemeNames::kSetupScene1);
        data.AuxLevelText = System::String::New("");
        data.ActiveLevelKey = nullptr;
    }
    StartCoroutineByName(System::String::New(ThemeNames::kSetupFadeRoutine).Get());
}

Managed::Enumerator LevelSetup::FadeAndLoad()
{
    TweenAlpha::Begin(fadeObject.Get(), 0.1f, 1.0f);
    // Matches the tween's 0.1 s duration, so the load comes as the cover reaches full alpha;
    // change both numbers together.
    co_yield VornaEngine::WaitForSeconds(0.1f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(ThemeNames::kSetupNextScene).Get());
}

VORNA_CLASS_BEGIN(LevelSetup, "", "LevelSetup", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(fadeObject);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Start);
    VORNA_METHOD(FadeAndLoad);
VORNA_CLASS_END
