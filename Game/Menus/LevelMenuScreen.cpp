/*
 * Runs an entry of the level list, with the selection shared among entries through ActiveLevelKey
 * in GameDataManager. Start builds the entry's key from area and level number, settles whether
 * this entry is the selected one, and then either locks it or starts the completion count. OnClick
 * compares the entry's key with the active one to tell selecting from starting. Starting a level
 * fills in the manager's fields first and then hands over to FadeAndLoadRoutine, which loads the
 * loading scene.
 */
#include "Game/Menus/LevelMenuScreen.h"

#include <algorithm>
#include <string>

#include "Game/Audio/MusicPlayer.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/GameText.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Game/Menus/ProgressBands.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Progress/LevelRecord.h"
#include "Game/Scene/MarkerGroup.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

using gamerequire::Require;
namespace Entries = GameNames::LevelList;

namespace
{

bool IsActiveKey(const System::String* active, const System::String* key)
{
    // Compares the text, so two separate string objects that hold the same key match.
    return System::String::ToUTF8(active) == System::String::ToUTF8(key);
}

// The active level is one of the area's list: a special level's or the training's is none.
bool IsListedKey(System::Array& list, const System::String* active)
{
    for (int32_t i = 0; i < list.GetLength(); ++i)
        if (IsActiveKey(active, static_cast<System::String*>(list.GetRef(i))))
            return true;
    return false;
}

}

// The order matters: the widgets are found first, the area number is settled before the key and
// title are built from it, and the key is ready before the selection and the count use it.
void LevelMenuScreen::Start()
{
    results = Require(gamefind::FindObject(GameNames::ResultsScreenTexts::kResultsObject)).GetComponent<ResultsScreen>();
    markerGroup = Require(gamefind::FindObject(Entries::kMarkerGroupObject)).GetComponent<MarkerGroup>();
    detailAnimator = Require(gamefind::FindObject(Entries::kDetailObject)).GetComponent<MenuPanelTweens>();
    screenFader = gamefind::FindObject(Entries::kFaderObject);
    selectionMarker = gamefind::ChildComponent<UISprite>(*this, Entries::kSelectionChild);
    titleLabel = gamefind::ChildComponent<UILabel>(*this, GameNames::LevelButtons::kTitleChild);
    percentLabel = gamefind::ChildComponent<UILabel>(*this, GameNames::SelectScreens::kPercentChild);
    badge = gamefind::ChildComponent<UISprite>(*this, GameNames::LevelButtons::kBadgeChild);
    lockIcon = gamefind::ChildComponent<UISprite>(*this, GameNames::SelectScreens::kLockChild);
    background = GetComponent<UISprite>();
    button = GetComponent<UIButton>();

    GameDataManager& data = GameDataManager::Instance();
    areaNumber = data.AreaIndex;
    // The table holds looks for areas 1 to 6, at indexes 0 to 5. With another number the entry
    // keeps the sprites it already has.
    if (areaNumber >= 1 && areaNumber <= 6)
    {
        const Managed::Ref<System::String> look = System::String::New(Entries::kAreaSprites[areaNumber - 1]);
        Require(background).SetSpriteName(look.Get());
        // The button gets the same sprite as its normal state, so that the two agree on the area's
        // look.
        Require(button).SetNormalSprite(look.Get());
    }
    // With no area chosen the default one supplies the key, title and lock check; the look above
    // has been passed by then.
    if (areaNumber <= 0)
        areaNumber = data.defaultArea;

    levelKey = System::String::New(GameDataManager::LevelKey(areaNumber, levelNumber));
    namespace Titles = GameNames::RunEnd;
    // For area 2, level 3 the term is the prefix, 2, the separator, 3 and the suffix.
    const std::string titleTerm = std::string(Titles::kTitlePrefix) + std::to_string(areaNumber) + Titles::kTitleSeparator +
                                  std::to_string(levelNumber) + Titles::kTitleSuffix;
    Require(titleLabel).SetText(TermLocalizer::GetTranslation(System::String::New(titleTerm.c_str()).Get()).Get());

    const Managed::Ref<System::Array> list = data.GetLevelList(areaNumber);
    const bool activeSet = IsListedKey(Require(list), data.ActiveLevelKey.Get());
    // If the active key belongs to this area, only the entry with that key shows itself as
    // selected. If it does not, entry 1 takes the selection in the else branch, and the other
    // entries find no match and do nothing here.
    if (activeSet || levelNumber != 1)
    {
        if (IsActiveKey(data.ActiveLevelKey.Get(), levelKey.Get()))
        {
            // Coming back to the list restores the earlier selection: its results, its scroll
            // position and the detail panel.
            Require(results).ShowResults(data.ActiveLevelKey.Get(), true);
            ScrollToEntry();
            Require(detailAnimator).ShowFollowing(GetGameObject().Get());
        }
    }
    else
    {
        // Entry 1 writes its key to the shared manager, so a later tap on it starts the level. It
        // needs no scrolling, as its offset would be 0.
        data.ActiveLevelKey = levelKey;
        Require(selectionMarker).SetEnabled(true);
        Require(results).ShowResults(levelKey.Get(), true);
    }

    // This lock applies to areas 1 to 4 and to levels after the first. One key per area governs
    // all of them, and a key that was never saved reads 0 and locks.
    if (areaNumber >= 1 && areaNumber <= 4 && levelNumber != 1)
    {
        const std::string areaKey = std::string(GameNames::RunEnd::kAreaKeyPrefix) + std::to_string(areaNumber);
        if (CloudPrefs::GetIntWithDefault(System::String::New(areaKey.c_str()).Get(), 0) == 0)
        {
            Require(lockIcon).SetEnabled(true);
            Require(badge).SetColor(Require(data.menuColors).GetColor(8));
            Require(percentLabel).SetEnabled(false);
            // OnClick checks this flag itself, so a locked entry ignores a click however the call
            // reaches it.
            clickable = false;
            button->SetEnabled(false);
            // The entry's click feedback goes with its button.
            if (Managed::Ref<UIButtonScale> feedback = GetComponent<UIButtonScale>())
                feedback->SetEnabled(false);
            // Leaving here keeps the count from starting, since it would recolour the badge that
            // has just been given the locked colour.
            return;
        }
    }
    StartCoroutine(System::String::New(Entries::kCountUpRoutine).Get(),
                   Managed::Box(GameDataManager::LevelCompletionPercent(levelKey.Get())).Get());
}

Managed::Enumerator LevelMenuScreen::CountUpRoutine(int32_t target)
{
    co_yield VornaEngine::WaitForSeconds(0.2f);
    float shown = 0.0f;
    // A target of 80 rises by 80 / 50 = 1.6, so the label shows 0, 1, 3, 4 and so on, with
    // decimals cut off. Two fixed updates pass between steps, which ties the pace to the fixed
    // step and not to the frame rate.
    while (shown <= float(target))
    {
        Require(percentLabel).SetText(gametext::IntText(int32_t(shown)).Get());
        ApplyBadgeColour(int32_t(shown));
        co_yield VornaEngine::WaitForFixedUpdate();
        co_yield VornaEngine::WaitForFixedUpdate();
        shown += float(target) / 50.0f;
    }
    // Repeated float additions may stop just short of the target, so the exact number and its
    // colour are set once more.
    Require(percentLabel).SetText(gametext::IntText(target).Get());
    ApplyBadgeColour(target);
}

void LevelMenuScreen::ApplyBadgeColour(int32_t percent)
{
    // Called on every step of the count, so the badge changes colour as the number crosses into a
    // new band.
    Require(badge).SetColor(Require(GameDataManager::Instance().menuColors).GetColor(progressbands::PaletteColourOfPercent(percent)));
}

void LevelMenuScreen::ScrollToEntry()
{
    // Level 3 gives 3 * 540 - 540 = 1080. Level 8 would give 3780 and is held at 3309.
    const int32_t offset = std::min(levelNumber * kEntrySpacing - kEntrySpacing, kScrollLimit);
    UIPanel& panel = Require(XeloTools::FindComponentUpward<UIPanel>(GetGameObject().Get()));
    VornaEngine::Transform& panelTransform = Require(panel.GetTransform());
    VornaEngine::Vector3 position = panelTransform.GetLocalPosition();
    // The shift is added to the panel's present position, so it counts on a list that has not been
    // scrolled yet; a second call would move it further.
    position.x -= float(offset);
    panelTransform.SetLocalPosition(position);
    Require(markerGroup).HideAll();
    // The entry's own marker goes on after HideAll, so it stays lit whatever the group has hidden.
    Require(selectionMarker).SetEnabled(true);
    const VornaEngine::Vector2 clip = panel.GetClipOffset();
    // The clip window moves by the same amount the other way, so it stays in place on screen while
    // the entries slide beneath it.
    panel.SetClipOffset(VornaEngine::Vector2{clip.x + float(offset), clip.y});
}

void LevelMenuScreen::OnClick()
{
    if (!clickable)
        return;
    GameDataManager& data = GameDataManager::Instance();
    // A tap on an entry that is not active only selects it. An entry that Start already found or
    // made active starts its level on the first tap.
    if (!IsActiveKey(data.ActiveLevelKey.Get(), levelKey.Get()))
    {
        data.ActiveLevelKey = levelKey;
        Require(results).ShowResults(levelKey.Get(), true);
        Require(markerGroup).HideAll();
        Require(selectionMarker).SetEnabled(true);
        Require(detailAnimator).ShowFollowing(GetGameObject().Get());
        return;
    }
    data.AuxLevelText = levelKey;
    data.returnSceneName = VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName();
    // The record has to be made before SelectedLevel below, which takes the scene name from it.
    data.CurrentLevelData = data.MakeLevelRecord(levelKey.Get());
    data.ActiveLevelKey = levelKey;
    data.SelectedLevel = data.CurrentLevelData->sceneName;
    Require(MusicPlayer::GetInstance()).FadeOutForSceneChange();
    StartCoroutineByName(System::String::New(Entries::kFadeAndLoadRoutine).Get());
}

void LevelMenuScreen::ReplayDetail()
{
    Require(detailAnimator).Replay();
}

Managed::Enumerator LevelMenuScreen::FadeAndLoadRoutine()
{
    // The fade lasts 0.1 s and the wait below is just as long, so the load is requested as the
    // fade ends. Change both together.
    TweenAlpha::Begin(screenFader.Get(), 0.1f, 1.0f);
    co_yield VornaEngine::WaitForSeconds(0.1f);
    VornaEngine::SceneManagement::SceneManager::LoadSceneByName(System::String::New(GameNames::Scenes::kLoading).Get());
}

VORNA_CLASS_BEGIN(LevelMenuScreen, "", "LevelMenuScreen", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(levelNumber).Public();
    VORNA_FIELD(areaNumber);
    VORNA_FIELD(levelKey);
    VORNA_FIELD(clickable);
    VORNA_FIELD(selectionMarker);
    VORNA_FIELD(titleLabel);
    VORNA_FIELD(percentLabel);
    VORNA_FIELD(badge);
    VORNA_FIELD(lockIcon);
    VORNA_FIELD(background);
    VORNA_FIELD(button);
    VORNA_FIELD(results);
    VORNA_FIELD(markerGroup);
    VORNA_FIELD(detailAnimator);
    VORNA_FIELD(screenFader);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(ReplayDetail);
    VORNA_METHOD(ApplyBadgeColour);
    VORNA_METHOD(ScrollToEntry);
    VORNA_METHOD(CountUpRoutine);
    VORNA_METHOD(FadeAndLoadRoutine);
VORNA_CLASS_END
