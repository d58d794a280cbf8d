/*
 * The entry's object name is its key throughout: Start reads the unlock value saved under it, and
 * OnClick plays the level of the same name. Start settles the locked state once and sets badge,
 * lock, label and button to match; OnClick relies on that stored state. A click then passes
 * through the loading scene, so everything the run needs is written to the shared game data first.
 */
#include "Game/Menus/SpecialLevelEntry.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Special = GameNames::ProgressScene;

void SpecialLevelEntry::Start()
{
    badge = gamefind::ChildComponent<UISprite>(*this, GameNames::LevelButtons::kBadgeChild);
    lockIcon = gamefind::ChildComponent<UISprite>(*this, GameNames::SelectScreens::kLockChild);
    playLabel = gamefind::ChildComponent<UILabel>(*this, Special::kSpecialPlayChild);
    // Only a saved value of exactly 1 unlocks the entry. It is read here alone, so an unlock saved
    // later shows the next time Start runs.
    unlocked = CloudPrefs::GetInt(Require(GetGameObject()).GetName().Get()) == 1;
    Require(badge).SetColor(unlocked ? progressbands::Top() : progressbands::Locked());
    Require(lockIcon).SetEnabled(!unlocked);
    Require(playLabel).SetEnabled(unlocked);
    // A locked entry is greyed with its collider off.
    if (!unlocked)
        Require(GetComponent<UIButton>()).SetIsEnabled(false);
}

void SpecialLevelEntry::OnClick()
{
    // The stored state is tested again here, so a click that arrives despite the disabled button
    // starts nothing.
    if (!unlocked)
        return;
    // The special plays its own record under its own key (the entry's name, its scene's), so its
    // run saves apart from every level of the list.
    GameDataManager& data = GameDataManager::Instance();
    const Managed::Ref<System::String> key = Require(GetGameObject()).GetName();
    // The return scene is noted while this menu is still the active scene; after the load the name
    // would be a different one.
    data.returnSceneName = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    data.PlayLevel(key.Get(), GameNames::RunEnd::kSpecialRecordArea);
    data.SelectedLevel = key;
    Require(MusicPlayer::GetInstance()).FadeOutForSceneChange();
    // This loads the loading scene rather than the level itself, whose key waits in the game data.
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

VORNA_CLASS_BEGIN(SpecialLevelEntry, "", "SpecialLevelEntry", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(badge);
    VORNA_FIELD(lockIcon);
    VORNA_FIELD(playLabel);
    VORNA_FIELD(unlocked);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
