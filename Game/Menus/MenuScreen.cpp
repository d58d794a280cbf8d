/*
 * Shows a level button whose game object name doubles as the level's key. Start makes a level
 * record from that name, sets the title, and opens the button if the level is the first or the one
 * before it is finished. An open button goes through ShowProgress, which leaves the percentage in
 * a field, and then ApplyBadgeColour, which picks the badge's band from it. A locked one gets its
 * fixed look and reads no progress.
 */
#include "Game/Menus/MenuScreen.h"

#include <string>
#include <vector>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Buttons = GameNames::LevelButtons;

void MenuScreen::Start()
{
    titleLabel = gamefind::ChildComponent<UILabel>(*this, Buttons::kTitleChild);
    percentLabel = gamefind::ChildComponent<UILabel>(*this, GameNames::SelectScreens::kPercentChild);
    badge = gamefind::ChildComponent<UISprite>(*this, Buttons::kBadgeChild);
    lockIcon = gamefind::ChildComponent<UISprite>(*this, GameNames::SelectScreens::kLockChild);
    buttonCollider = gamefind::ChildComponent<VornaEngine::Collider>(*this, GameNames::SelectScreens::kButtonChild);
    // The object's name is passed as the level key here and starts each saved key in ShowProgress,
    // so renaming the object cuts it off from its progress.
    record = Require(GameDataManager::GetInstance()).MakeLevelRecord(GetGameObject()->GetName().Get());
    // The game's titles are terms of the current language; a title without one shows as it is.
    Managed::Ref<System::String> title = record->title ? TermLocalizer::GetTranslation(record->title.Get()) : nullptr;
    // An empty translation counts as none, so the button shows the record's own title instead of a
    // blank.
    Require(titleLabel).SetText(title && title->GetLength() != 0 ? title.Get() : record->title.Get());
    // The colours have to be set before either outcome below, as both paint the badge from these
    // fields.
    InitColours();
    // The first level has no level before it to check, so it is open in each area.
    if (record->levelNumber == 1)
    {
        ShowUnlocked();
        return;
    }
    // Level 4 looks at the finished flag of level 3 in the same area. A flag that was never saved
    // reads 0 and keeps the button locked.
    const core::string previous = GameDataManager::LevelKey(record->areaNumber, record->levelNumber - 1) + Buttons::kFinishedSuffix;
    if (CloudPrefs::GetIntWithDefault(System::String::New(previous).Get(), 0) != 1)
        ShowLocked();
    else
        ShowUnlocked();
}

void MenuScreen::InitColours()
{
    lowColour = progressbands::Low();
    midColour = progressbands::Mid();
    highColour = progressbands::High();
    topColour = progressbands::Top();
    lockedColour = progressbands::Locked();
}

void MenuScreen::ShowUnlocked()
{
    // The percentage has to be worked out first; the badge colour is chosen from it.
    ShowProgress();
    ApplyBadgeColour();
}

// The finished flag, the second tiers 1–4, the score tiers 1–4 and the three further values, as
// stored, over ten.
void MenuScreen::ShowProgress()
{
    const core::string level = System::String::ToUTF8(GetGameObject()->GetName().Get());
    std::vector<core::string> suffixes = {Buttons::kFinishedSuffix};
    // Each stem is joined with the digits 1 to 4, which gives eight keys beside the finished flag
    // and the further ones.
    for (const char* stem : {GameNames::Progress::kSecondTierStem, GameNames::Progress::kScoreTierStem})
        for (int digit = 1; digit <= 4; ++digit)
            suffixes.push_back(core::string(stem) + std::to_string(digit).c_str());
    for (const char* further : Buttons::kFurtherSuffixes)
        suffixes.push_back(further);
    int32_t sum = 0;
    for (const core::string& suffix : suffixes)
        sum += CloudPrefs::GetIntWithDefault(System::String::New(level + suffix).Get(), 0);
    // A sum of 5 gives 0.5 and then 50. The values are summed as stored and the result is not
    // capped, so a sum above ten goes past 100.
    percent = float(sum) / 10.0f * 100.0f;
    Require(percentLabel).SetText(gametext::FloatText(percent).Get());
}

void MenuScreen::ApplyBadgeColour()
{
    // Listed from lowest to highest, because BandOf's result is used directly as the index.
    const VornaEngine::Color bands[] = {lowColour, midColour, highColour, topColour};
    Require(badge).SetColor(bands[progressbands::BandOf(percent)]);
}

void MenuScreen::ShowLocked()
{
    Require(percentLabel).SetEnabled(false);
    // With its collider off the button takes no taps, so this class needs no lock test of its own
    // for clicks.
    Require(buttonCollider).SetEnabled(false);
    Require(badge).SetColor(lockedColour);
    Require(lockIcon).SetEnabled(true);
}

VORNA_CLASS_BEGIN(MenuScreen, "", "MenuScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(titleLabel);
    VORNA_FIELD(percentLabel);
    VORNA_FIELD(badge);
    VORNA_FIELD(lockIcon);
    VORNA_FIELD(buttonCollider);
    VORNA_FIELD(record);
    VORNA_FIELD(percent);
    VORNA_FIELD(lowColour);
    VORNA_FIELD(midColour);
    VORNA_FIELD(highColour);
    VORNA_FIELD(topColour);
    VORNA_FIELD(lockedColour);
    VORNA_METHOD(Start);
    VORNA_METHOD(InitColours);
    VORNA_METHOD(ShowUnlocked);
    VORNA_METHOD(ShowProgress);
    VORNA_METHOD(ApplyBadgeColour);
    VORNA_METHOD(ShowLocked);
VORNA_CLASS_END
