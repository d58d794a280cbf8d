/*
 * Presents an area as open or locked and opens its level list. Start finds the widgets, reads the
 * unlock flag and the number of finished items, and Refresh turns these into either a running
 * percentage with the items left, or a lock with the number still needed. OnClick applies the same
 * open test as Refresh, stores the area and the next scene in GameDataManager and starts the fade
 * that ends in the loading scene. The open state is read once in Start, so a later change of the
 * flag needs CheckUnlocked before Refresh.
 */
#include "Game/Menus/LevelSelectScreen.h"

#include <string>

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Screens = GameNames::SelectScreens;

namespace
{
Managed::Ref<System::String> Translation(const char* term)
{
    return TermLocalizer::GetTranslation(System::String::New(term).Get());
}

// The count goes in for the term's token: a translation is data, never a format.
Managed::Ref<System::String> TranslationWith(const char* term, int32_t value)
{
    // The number is turned into text here, so the term must contain the token for it to appear.
    return gametext::ReplaceToken(Translation(term).Get(), GameNames::RunEnd::kCountToken, std::to_string(value));
}

}

void LevelSelectScreen::Start()
{
    percentageLabel = gamefind::ChildComponent<UILabel>(*this, Screens::kPercentChild);
    tintSprite = gamefind::ChildComponent<UISprite>(*this, Screens::kTintChild);
    infoLabel = gamefind::ChildComponent<UILabel>(*this, Screens::kInfoChild);
    lockIcon = gamefind::ChildComponent<VornaEngine::Behaviour>(*this, Screens::kLockChild);
    fadeTarget = gamefind::FindObject(Screens::kFadeObject);
    // Both the unlock state and the item count have to be set before Refresh, which reads them
    // from the fields.
    CheckUnlocked();
    unlockedItems = GameDataManager::CountAreaChallenges(areaNumber);
    Refresh();
}

void LevelSelectScreen::CheckUnlocked()
{
    // Area 1 has no flag. Areas 2 to 6 use indexes 0 to 4 of the key table, and any other number
    // leaves unlocked as it was, false by default.
    if (areaNumber == 1)
        unlocked = true;
    else if (areaNumber >= 2 && areaNumber <= 6)
        unlocked = CloudPrefs::GetInt(System::String::New(Screens::kAreaUnlockKeys[areaNumber - 2]).Get()) == 1;
}

void LevelSelectScreen::Refresh()
{
    // forceUnlocked opens the tile whatever the saved flag says; unlocked itself is not changed by
    // it.
    if (unlocked || forceUnlocked)
    {
        StartCoroutine(System::String::New(Screens::kCountUpRoutine).Get(),
                       Managed::Box(GameDataManager::GetAreaCompletionPercent(areaNumber)).Get());
        // With 118 items done 2 are left and the plural term is used, with 119 the singular one,
        // and with 120 the text for a finished area.
        const int32_t left = kAreaItems - unlockedItems;
        if (left == 0)
            Require(infoLabel).SetText(
                System::String::Concat(System::String::New(Screens::kAllDonePrefix).Get(), Translation(Screens::kAllDoneTerm).Get()).Get());
        else
            Require(infoLabel).SetText(TranslationWith(left > 1 ? Screens::kItemsLeftTerm : Screens::kItemLeftTerm, left).Get());
        return;
    }
    // Colour 8 is also what LevelMenuScreen gives a locked entry, so the two screens match.
    Require(tintSprite).SetColor(Require(Require(GameDataManager::GetInstance()).menuColors).GetColor(8));
    Require(percentageLabel).SetEnabled(false);
    Require(lockIcon).SetEnabled(true);
    // With a requiredTotal of 50 and 42 challenges completed the text tells of 8. The completed
    // count is not limited to this area.
    Require(infoLabel).SetText(TranslationWith(Screens::kItemsNeededTerm, requiredTotal - GameDataManager::CountCompletedChallenges()).Get());
}

// A filled tint is the tile's progress bar: it fills as far as the count has come.
void LevelSelectScreen::ApplyPercentColour(int32_t percent)
{
    UISprite& tint = Require(tintSprite);
    tint.SetColor(Require(Require(GameDataManager::GetInstance()).menuColors).GetColor(progressbands::PaletteColourOfPercent(percent)));
    // The sprite takes a fraction, so 40 percent fills it to 0.4.
    tint.SetFillFraction(float(percent) / 100.0f);
}

// Up by a fiftieth of the target each fixed step; past the target it shows the target and ends. A
// target of 0 is never passed, so the count keeps showing 0 while the tile lives.
Managed::Enumerator LevelSelectScreen::CountUpRoutine(int32_t target)
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    float value = 0.0f;
    // The label is set to 0 only after the short wait; until then it keeps the text it came with.
    Require(percentageLabel).SetText(gametext::IntText(0).Get());
    while (true)
    {
        co_yield VornaEngine::WaitForFixedUpdate();
        value += float(target) / 50.0f;
        // The test comes before the write, so an overshoot is never shown: a target of 30 rises by
        // 0.6, and a value of 30.6 ends the loop undrawn.
        if (value > float(target))
            break;
        Require(percentageLabel).SetText(gametext::IntText(int32_t(value)).Get());
        ApplyPercentColour(int32_t(value));
    }
    // The loop's numbers have their decimals cut off and may end below the target, so the exact
    // one is written last.
    Require(percentageLabel).SetText(gametext::IntText(target).Get());
    ApplyPercentColour(target);
}

void LevelSelectScreen::OnClick()
{
    if (!unlocked && !forceUnlocked)
        return;
    GameDataManager& data = Require(GameDataManager::GetInstance());
    // LevelMenuScreen reads AreaIndex in its Start to pick its area, so it has to be stored before
    // the scene changes.
    data.AreaIndex = areaNumber;
    data.SelectedLevel = System::String::New(GameNames::Scenes::kLevelList);
    StartCoroutineByName(System::String::New(Screens::kOpenAreaRoutine).Get());
}

Managed::Enumerator LevelSelectScreen::OpenAreaRoutine()
{
    TweenAlpha::Begin(fadeTarget.Get(), 0.1f, 1.0f);
    // The wait matches the length of the fade, so the scene is not changed while the fade is still
    // running.
    co_yield VornaEngine::WaitForSeconds(0.1f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

VORNA_CLASS_BEGIN(LevelSelectScreen, "", "LevelSelectScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(percentageLabel);
    VORNA_FIELD(tintSprite);
    VORNA_FIELD(infoLabel);
    VORNA_FIELD(lockIcon);
    VORNA_FIELD(areaNumber).Public();
    VORNA_FIELD(requiredTotal).Public();
    VORNA_FIELD(unlocked);
    VORNA_FIELD(fadeTarget);
    VORNA_FIELD(unlockedItems);
    VORNA_FIELD(forceUnlocked).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(CheckUnlocked);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(ApplyPercentColour);
    VORNA_METHOD(CountUpRoutine);
    VORNA_METHOD(OpenAreaRoutine);
VORNA_CLASS_END
