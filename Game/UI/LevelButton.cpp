#include "Game/UI/LevelButton.h"

#include <iterator>

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"

using gamerequire::Require;
namespace SequenceNames = GameNames::MenuSequence;

void LevelButton::Start()
{
    const Managed::Ref<VornaEngine::Transform> child =
        Require(GetTransform()).Find(System::String::New(SequenceNames::kCompletionMark).Get());
    completionMark = Require(Require(child).GetGameObject()).GetComponent<VornaEngine::Behaviour>();
    if (CloudPrefs::GetInt(Require(GetGameObject()).GetName().Get()) == 1)
        Require(completionMark).SetEnabled(true);
}

void LevelButton::OnClick()
{
    const Managed::Ref<System::String> name = Require(GetGameObject()).GetName();
    for (size_t i = 0; i < std::size(SequenceNames::kLevelButtons); ++i)
    {
        if (Require(name).Equals(SequenceNames::kLevelButtons[i]))
        {
            Require(GameDataManager::GetInstance()).SelectedLevel = System::String::New(SequenceNames::kLevelTexts[i]);
            break;
        }
    }
    Require(MusicPlayer::GetInstance()).FadeOutForSceneChange();
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(SequenceNames::kGameScene).Get());
}

VORNA_CLASS_BEGIN(LevelButton, "", "LevelButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(completionMark);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
