/*
 * Builds one title string from the data manager's current level and puts it in the label on the
 * same object. The area and level numbers become localization terms, their translations and a
 * stored object fill a three-slot array, and a format text joins them. The work happens once, in
 * Start, so the current level must be set before then and a later change does not show.
 */
#include "Game/UI/LevelTitleLabel.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;
namespace Titles = GameNames::LevelTitles;

namespace
{
Managed::Ref<System::String> Localized(const core::string& term)
{
    return TermLocalizer::GetTranslation(System::String::New(term).Get());
}
}

void LevelTitleLabel::Start()
{
    GameDataManager& data = Require(GameDataManager::GetInstance());
    const LevelRecord& level = Require(data.CurrentLevelData);
    const core::string area = std::to_string(level.areaNumber).c_str();
    const core::string number = std::to_string(level.levelNumber).c_str();
    Managed::Ref<System::String> areaName = Localized(core::string(Titles::kAreaTermPrefix) + area);
    // Area 2, level 3 gives the term prefix, 2, middle, 3, suffix.
    Managed::Ref<System::String> levelName =
        Localized(core::string(Titles::kLevelTermPrefix) + area + Titles::kLevelTermMiddle + number + Titles::kLevelTermSuffix);
    Managed::Ref<System::Array> parts = System::Array::NewOf<System::Object>(3);
    // The slot order is what the format's {0}, {1} and {2} refer to.
    parts->SetRef(0, data.StateObject01.Get());
    parts->SetRef(1, levelName.Get());
    parts->SetRef(2, areaName.Get());
    Require(GetComponent<UILabel>()).SetText(System::String::Format(System::String::New(Titles::kTitleFormat).Get(), parts.Get()).Get());
}

VORNA_CLASS_BEGIN(LevelTitleLabel, "", "LevelTitleLabel", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
