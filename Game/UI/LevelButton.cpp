/*
 * Drives one button of the level row: its completion mark, its lock and the jump into the game
 * scene. The object's name is the key to all of it, giving both the saved completion value and the
 * place in the row. Start works out lessonFirst once; Lock and OnClick then rely on it, so
 * progress made later shows only when a button starts again.
 */
#include "Game/UI/LevelButton.h"

#include <iterator>
#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;
namespace SequenceNames = GameNames::MenuSequence;

namespace
{
// The button's place in the menu's row; -1 for a name of no button.
int32_t ButtonIndex(System::String* name)
{
    for (size_t i = 0; i < std::size(SequenceNames::kLevelButtons); ++i)
        if (Require(name).Equals(SequenceNames::kLevelButtons[i]))
            return int32_t(i);
    return -1;
}

// Requires the child to exist; a missing one is an error, not a null result.
Managed::Ref<VornaEngine::GameObject> Child(VornaEngine::Transform& parent, const char* name)
{
    return Require(parent.Find(System::String::New(name).Get())).GetGameObject();
}
}

// Returns the earliest unfinished lesson that blocks this button, or 0 when it is open. With
// lesson 1 done and 2 not, the button at index 3 is lesson 4 and gets 2.
int32_t LevelButton::LessonFirst(System::String* buttonName)
{
    const int32_t lesson = ButtonIndex(buttonName) + 1;
    // A name outside the row gives lesson 0, and lesson 1 has nothing before it, so both are open,
    // as are buttons past the last lesson.
    if (lesson < 2 || lesson > SequenceNames::kLessonCount)
        return 0;
    const core::string training = GameDataManager::LevelKey(GameNames::Progress::kTrainingArea, GameNames::Progress::kTrainingLevel);
    for (int32_t earlier = 1; earlier < lesson; ++earlier)
    {
        const core::string key = training + GameNames::Progress::kChallengeStem + std::to_string(earlier).c_str();
        // Only the value 1 counts as done.
        if (CloudPrefs::GetInt(System::String::New(key).Get()) != 1)
            return earlier;
    }
    return 0;
}

void LevelButton::Start()
{
    VornaEngine::Transform& own = Require(GetTransform());
    completionMark = Require(Child(own, SequenceNames::kCompletionMark)).GetComponent<VornaEngine::Behaviour>();
    const Managed::Ref<System::String> name = Require(GetGameObject()).GetName();
    if (CloudPrefs::GetInt(name.Get()) == 1)
        Require(completionMark).SetEnabled(true);
    lessonFirst = LessonFirst(name.Get());
    if (lessonFirst > 0)
        Lock(ButtonIndex(name.Get()) + 1);
}

void LevelButton::Lock(int32_t lesson)
{
    Require(GetComponent<UIButton>()).SetIsEnabled(false);
    Require(Require(Child(Require(GetTransform()), SequenceNames::kLessonLock)).GetComponent<VornaEngine::Behaviour>()).SetEnabled(true);
    // One hint for the row: the lesson that opens next.
    if (lessonFirst != lesson - 1)
        return;
    const core::string hint = FormatString(SequenceNames::kLessonHintFormat, lessonFirst, lesson);
    Require(Require(gamefind::FindObject(SequenceNames::kLessonHint)).GetComponent<UILabel>()).SetText(System::String::New(hint).Get());
}

void LevelButton::OnClick()
{
    // Checked again here, so a click message that reaches a locked button still loads nothing.
    if (lessonFirst > 0)
        return;
    const Managed::Ref<System::String> name = Require(GetGameObject()).GetName();
    const int32_t index = ButtonIndex(name.Get());
    // A button outside the row keeps the level selected before and still loads the scene. The
    // index is shared by kLevelButtons and kLevelTexts, so both must keep the same order.
    if (index >= 0)
        Require(GameDataManager::GetInstance()).SelectedLevel = System::String::New(SequenceNames::kLevelTexts[index]);
    // The level is stored and the fade requested before the scene load is asked for.
    Require(MusicPlayer::GetInstance()).FadeOutForSceneChange();
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(SequenceNames::kGameScene).Get());
}

VORNA_CLASS_BEGIN(LevelButton, "", "LevelButton", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(completionMark);
    VORNA_FIELD(lessonFirst);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
