/*
 * Shows how many saved flags an area has, or its lock. Start and Refresh both go through SetUp,
 * which finds the child widgets, decides whether the tile is open, and for an open one counts the
 * flags, tints the sprite and writes the number. The progress field carries the count between
 * these steps, so CountProgress has to come before the colour and the text.
 */
#include "Game/Menus/LevelProgressTile.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Screens = GameNames::SelectScreens;

void LevelProgressTile::Start()
{
    SetUp();
}

void LevelProgressTile::Refresh()
{
    // SetUp returns early on a locked tile without counting. The extra call fills progress in that
    // case too and changes nothing on screen.
    SetUp();
    CountProgress();
}

void LevelProgressTile::SetUp()
{
    // The colours are copied first, since both the locked branch and ApplyBandColour read them
    // from these fields.
    bandColour1 = progressbands::Low();
    bandColour2 = progressbands::Mid();
    bandColour3 = progressbands::High();
    bandColour4 = progressbands::Top();
    lockedColour = progressbands::Locked();
    tintSprite = gamefind::ChildComponent<UISprite>(*this, Screens::kTintChild);
    lockIcon = gamefind::ChildComponent<VornaEngine::Behaviour>(*this, Screens::kLockChild);
    progressLabel = gamefind::ChildComponent<UILabel>(*this, Screens::kProgressChild);
    tileCollider = gamefind::ChildComponent<VornaEngine::Collider>(*this, Screens::kButtonChild);
    // The first area is always open; the others are open exactly when their flag reads 1.
    const bool open = levelNumber == 1 || (levelNumber >= 2 && levelNumber <= 6 &&
                                           CloudPrefs::GetInt(System::String::New(Screens::kAreaUnlockKeys[levelNumber - 2]).Get()) == 1);
    // A number outside 1 to 6, such as the default 0, is closed as well. The range test comes
    // before the table lookup, which keeps its index within 0 to 4.
    if (!open)
    {
        Require(progressLabel).SetEnabled(false);
        Require(tileCollider).SetEnabled(false);
        Require(tintSprite).SetColor(lockedColour);
        Require(lockIcon).SetEnabled(true);
        return;
    }
    CountProgress();
    ApplyBandColour();
    Require(progressLabel).SetText(gametext::FloatText(progress).Get());
}

void LevelProgressTile::CountProgress()
{
    // Stored values are added as they are, and a flag that was never saved adds 0.
    int32_t sum = 0;
    for (int32_t slot = 1; slot <= GameDataManager::kLevelsPerArea; ++slot)
    {
        const core::string level = GameDataManager::LevelKey(levelNumber, slot);
        for (int32_t flag = 0; flag < GameDataManager::kFlagsPerLevel; ++flag)
            sum += CloudPrefs::GetIntWithDefault(System::String::New(level + GameDataManager::FlagSuffix(flag)).Get(), 0);
    }
    // The result is the count itself and not a share of all flags: 50 set flags give 0.5 and then
    // 50.
    progress = float(sum) / 100.0f * 100.0f;
}

void LevelProgressTile::ApplyBandColour()
{
    // The order has to follow the index BandOf returns, lowest band first. A progress of 30 lies
    // in the second band and takes bandColour2.
    const VornaEngine::Color bands[] = {bandColour1, bandColour2, bandColour3, bandColour4};
    Require(tintSprite).SetColor(bands[progressbands::BandOf(progress)]);
}

VORNA_CLASS_BEGIN(LevelProgressTile, "", "LevelProgressTile", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(tintSprite);
    VORNA_FIELD(lockIcon);
    VORNA_FIELD(progressLabel);
    VORNA_FIELD(tileCollider);
    VORNA_FIELD(levelNumber).Public();
    VORNA_FIELD(progress);
    VORNA_FIELD(bandColour1);
    VORNA_FIELD(bandColour2);
    VORNA_FIELD(bandColour3);
    VORNA_FIELD(bandColour4);
    VORNA_FIELD(lockedColour);
    VORNA_METHOD(Start);
    VORNA_METHOD(Refresh);
    VORNA_METHOD(SetUp);
    VORNA_METHOD(CountProgress);
    VORNA_METHOD(ApplyBandColour);
VORNA_CLASS_END
