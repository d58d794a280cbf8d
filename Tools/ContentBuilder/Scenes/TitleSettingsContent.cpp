/*
 * Builds the settings rows under one object and wires their controls to scripts that must exist
 * first, since a button binds its click to its target as it is made. Those scripts sit on the rows
 * object itself, apart from the snapshot's, which sits on its own camera, and the switches', which
 * sit on their rows. The reset script gathers the references: the seven binders, the
 * confirmation's three objects, the rows, the audio and language scripts and the bike's
 * appearance. A builder that fails returns null or false and its caller stops there, leaving what
 * was already made in place.
 */
#include "Tools/ContentBuilder/Scenes/TitleSettingsContent.h"

#include <iterator>
#include <string>

#include "Game/GameNames.h"
#include "Game/Menus/AudioModeSetting.h"
#include "Game/Menus/ProgressReset.h"
#include "Game/Menus/RatePrompt.h"
#include "Game/Menus/SnapshotRenderer.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/Scene/LeaderboardButton.h"
#include "Game/UI/DiskSpaceWarning.h"
#include "Game/World/Interface/OptionToggleBinder.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "UIToolkit/Interaction/LanguageSelection.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UISprite.h"

namespace titlesettingscontent
{
namespace Screen = GameNames::SettingsScreen;
namespace Sprites = GameNames::Atlas;

// Positions are centres, so a row 880 wide reaches from -440 to 440; the marks' and the last row's
// offsets are worked out from that half width.
constexpr int32_t kRowWidth = 880;
constexpr int32_t kRowHeight = 84;
// Distance between row centres: with rows 84 high it leaves a gap of 12, and a step below the row
// height would make neighbours overlap.
constexpr float kRowStep = 96.0f;
// The audio row's centre. The heading sits 100 above it, the seven switches follow below and the
// last row lands at 330 - 96 * 8 = -438.
constexpr float kFirstRowY = 330.0f;
constexpr int32_t kFontSize = 40;
// Base of the screen's depth order: row background 14, off mark 15, on mark and button captions
// 16, lock 17. The three marks share one centre, so their depths must stay distinct.
constexpr int32_t kDepth = 14;
const ColorRGBAf kOnColour(0.93f, 0.55f, 0.18f, 1.0f);
const ColorRGBAf kOffColour(0.55f, 0.57f, 0.62f, 1.0f);

// A button of the screen with its dark caption (a term's text when term is given) calling the
// target's method; the caption's localized text handed out when asked.
GameObject* Button(GameUI& ui, const char* name, GameObject& parent, const UIArea& area, VornaEngine::GameBehaviour& target, const char* method,
                   const char* caption, const char* term = nullptr, LocalizedTerm** localized = nullptr)
{
    GameObject* button = ui.Button(name, &parent, Sprites::kButton, area, kDepth);
    // The caption is made only once the click is bound, and either failure gives null. It is 20
    // narrower than the button, which keeps 10 free at each side.
    if (button == nullptr || !ui.CallOnClick(*button, target, method) ||
        ui.Label(Screen::kAudioCaption, button, caption, term, {0.0f, 0.0f, area.width - 20, area.height}, kDepth + 2, kFontSize, kMenuInk,
                 localized) == nullptr)
        return nullptr;
    return button;
}

// A switch: a light row whose toggle flips its preference through the binder, the caption on the
// left and the on, off and locked marks on the right (the on mark is the toggle's sprite too).
OptionToggleBinder* AddSwitch(GameUI& ui, GameObject& rows, const GameNames::SettingsScreen::Switch& option, float y)
{
    const UIArea area{0.0f, y, kRowWidth, kRowHeight};
    GameObject* row = ui.Button(option.object, &rows, Sprites::kButton, area, kDepth);
    if (row == nullptr)
        return nullptr;
    // The marks' centre: 880 / 2 - 60 = 380, so a 52 wide mark spans 354 to 406, inside the row's
    // right edge at 440.
    const float markX = float(kRowWidth) / 2.0f - 60.0f;
    UISprite* off = ui.Sprite(Screen::kSwitchOff, row, Sprites::kRound, {markX, 0.0f, 52, 52}, kDepth + 1, kOffColour);
    UISprite* on = ui.Sprite(Screen::kSwitchOn, row, Sprites::kRound, {markX, 0.0f, 52, 52}, kDepth + 2, kOnColour);
    GameObject& lockObject = ui.Object(Screen::kSwitchLocked, row, markX, 0.0f);
    UISprite* locked = ui.SpriteOn(lockObject, Sprites::kLock, {0.0f, 0.0f, 48, 48}, kDepth + 3, kMenuInk, false);
    // Made only when all three marks exist, so the one null check below covers four widgets.
    // Centred at -60 and 700 wide, the caption spans -410 to 290 and ends before the marks begin
    // at 354.
    UILabel* caption = off != nullptr && on != nullptr && locked != nullptr
                           ? ui.Label(GameNames::TitleScene::kCaption, row, option.caption, nullptr, {-60.0f, 0.0f, kRowWidth - 180, kRowHeight},
                                      kDepth + 2, kFontSize, kMenuInk)
                           : nullptr;
    if (caption == nullptr)
        return nullptr;
    // Toggle and binder share the row's object. The binder is tried only after the toggle, so a
    // null binder means that either is missing and the toggle can be used freely below.
    UIToggle* toggle = ui.Add<UIToggle>(*row);
    OptionToggleBinder* binder = toggle != nullptr ? ui.Add<OptionToggleBinder>(*row) : nullptr;
    if (binder == nullptr)
        return nullptr;
    toggle->activeSprite = on;
    toggle->startsActive = false;
    // The delegate finds the binder's method by its name, so renaming the method without changing
    // kToggleMethod still compiles but breaks the switch.
    Managed::Ref<EventDelegate> changed = Managed::New<EventDelegate>();
    changed->ConstructWithTarget(binder, System::String::New(Screen::kToggleMethod).Get());
    toggle->onChange->Add(changed);
    binder->PrefKey = System::String::New(option.preference);
    binder->Toggle = toggle;
    binder->OnPart = on;
    binder->OffPart = off;
    binder->ExtraPart = locked;
    // The replay switch's guard greys it out where storage is short: its marks and caption go,
    // the lock shows.
    if (std::string(option.preference) != GameNames::SceneWidgets::kStorageGuardedOption)
        return binder;
    // Reached only by the option whose preference text equals the guarded one. The guard refers to
    // the same marks as the binder, so a change to how one of them shows the marks concerns the
    // other too.
    DiskSpaceWarning* guard = ui.Add<DiskSpaceWarning>(*row);
    if (guard == nullptr)
        return nullptr;
    guard->hiddenA = on;
    guard->hiddenB = off;
    guard->hiddenC = caption;
    guard->unavailableLook = locked;
    return binder;
}

// The snapshot's camera, a root object where the title's camera stands: off (it draws only when
// asked), seeing what the menu's scene shows but the UI.
SnapshotRenderer* AddSnapshotCamera(GameUI& ui)
{
    // Created through the scene without a parent, so it does not hang under the panel and has to
    // be added to the scene by itself, once both components are on it.
    GameObject& object = ui.scene->CreateGameObject(Screen::kSnapshotCamera, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    auto* camera = static_cast<Camera*>(AddComponentByClassID(object, Camera::kClassID));
    SnapshotRenderer* snapshot = camera != nullptr ? ui.Add<SnapshotRenderer>(object) : nullptr;
    if (snapshot == nullptr || !ui.scene->AddHierarchy(object))
        return nullptr;
    // One bit per layer: inverting the UI layer's bit keeps all the others. Were that layer 5, the
    // mask would be 0xFFFFFFDF.
    camera->SetCullingMask(~(1u << GameNames::DataFolder::kUILayer));
    camera->SetEnabled(false);
    return snapshot;
}

// The reset's confirmation in the rows' place, hidden until the reset button asks.
bool AddConfirmation(GameUI& ui, GameObject& panel, ProgressReset& reset)
{
    // The question and both buttons hang on the panel beside the rows, not under them, so
    // deactivating the rows does not take the confirmation along.
    UILabel* question = ui.Label(Screen::kConfirmQuestion, &panel, "Delete all progress, unlocks and settings?", nullptr,
                                 {0.0f, 120.0f, kRowWidth, 120}, kDepth + 2, kFontSize + 4, kMenuLightText);
    // The two buttons are 400 wide around -230 and 230, spanning -430 to -30 and 30 to 430 with 60
    // between them. Each is made only if the piece before it was, so checking the last covers all
    // three.
    GameObject* yes = question != nullptr ? Button(ui, Screen::kConfirmButton, panel, {-230.0f, -60.0f, 400, 110}, reset,
                                                   Screen::kConfirmMethod, "Delete")
                                          : nullptr;
    GameObject* no = yes != nullptr ? Button(ui, Screen::kCancelButton, panel, {230.0f, -60.0f, 400, 110}, reset, Screen::kCancelMethod, "Keep")
                                    : nullptr;
    if (no == nullptr)
        return false;
    // The label is a script component, while activation works on the engine's object, which is
    // reached through the cached pointer of the label's game object.
    GameObject& questionObject = *static_cast<GameObject*>(question->GetGameObject()->GetCachedPtr());
    reset.confirmObjectA = ManagedObject(questionObject);
    reset.confirmObjectB = ManagedObject(*yes);
    reset.confirmObjectC = ManagedObject(*no);
    for (GameObject* object : {&questionObject, yes, no})
        object->SetActive(false);
    return true;
}
}

bool AddTitleSettings(GameUI& ui, GameObject& panel, BikeAppearance& appearance)
{
    using namespace titlesettingscontent;
    GameObject& rows = ui.Object(Screen::kRows, &panel, 0.0f, 0.0f);
    // Each script is added only if the one before it was, so a null snapshot below stands for a
    // failure anywhere in the chain, and past that check all six pointers are valid.
    ProgressReset* reset = ui.Add<ProgressReset>(rows);
    AudioModeSetting* audio = reset != nullptr ? ui.Add<AudioModeSetting>(rows) : nullptr;
    LanguageSelection* languages = audio != nullptr ? ui.Add<LanguageSelection>(rows) : nullptr;
    RatePrompt* rate = languages != nullptr ? ui.Add<RatePrompt>(rows) : nullptr;
    LeaderboardButton* scores = rate != nullptr ? ui.Add<LeaderboardButton>(rows) : nullptr;
    SnapshotRenderer* snapshot = scores != nullptr ? AddSnapshotCamera(ui) : nullptr;
    LocalizedTerm* audioCaption = nullptr;
    // The audio button passes a term instead of a fixed caption and takes the localized text back,
    // because the audio setting needs that text as its label.
    if (snapshot == nullptr ||
        ui.Label(Screen::kHeading, &rows, "Settings", nullptr, {0.0f, kFirstRowY + 100.0f, kRowWidth, 90}, kDepth, kFontSize + 16,
                 kMenuLightText) == nullptr ||
        Button(ui, Screen::kAudioButton, rows, {0.0f, kFirstRowY, kRowWidth, kRowHeight}, *audio, Screen::kCycleMethod, nullptr,
               GameNames::Settings::kAudioModeTerms[0], &audioCaption) == nullptr)
        return false;
    audio->label = audioCaption;
    // The reset script has seven separate fields; this table lets the loop fill them by index. Its
    // order must follow kSwitches, and a further switch needs an entry here as well as in
    // kSwitches.
    Managed::Ref<OptionToggleBinder>* switches[] = {&reset->switch1, &reset->switch2, &reset->switch3, &reset->switch4,
                                                    &reset->switch5, &reset->switch6, &reset->switch7};
    static_assert(std::size(GameNames::SettingsScreen::kSwitches) == ProgressReset::kSwitchCount);
    for (int32_t i = 0; i < ProgressReset::kSwitchCount; ++i)
    {
        // The i + 1 skips the audio row: switch 0 is centred at 330 - 96 = 234 and switch 6 at 330
        // - 672 = -342.
        OptionToggleBinder* binder = AddSwitch(ui, rows, Screen::kSwitches[i], kFirstRowY - kRowStep * float(i + 1));
        if (binder == nullptr)
            return false;
        *switches[i] = binder;
    }
    // The last row: four buttons side by side.
    const float y = kFirstRowY - kRowStep * float(ProgressReset::kSwitchCount + 1);
    // Each button is 880 / 4 - 10 = 210 wide on a step of 220, leaving 10 between neighbours. The
    // first centre is -440 + 110 = -330, the others follow at -110, 110 and 330.
    const int32_t width = kRowWidth / 4 - 10;
    const float step = float(kRowWidth) / 4.0f;
    const float left = -float(kRowWidth) / 2.0f + step / 2.0f;
    if (Button(ui, Screen::kRateButton, rows, {left, y, width, kRowHeight}, *rate, Screen::kAskMethod, "Rate") == nullptr ||
        Button(ui, Screen::kSnapshotButton, rows, {left + step, y, width, kRowHeight}, *snapshot, Screen::kRenderMethod, "Photo") == nullptr ||
        Button(ui, Screen::kScoresButton, rows, {left + step * 2.0f, y, width, kRowHeight}, *scores, Screen::kShowMethod, "Scores") == nullptr ||
        Button(ui, Screen::kResetButton, rows, {left + step * 3.0f, y, width, kRowHeight}, *reset, Screen::kShowConfirmMethod, "Reset") == nullptr ||
        !AddConfirmation(ui, panel, *reset))
    {
        ErrorString("The title's settings screen could not be built.");
        return false;
    }
    // Set last, when the rows, the switches and the confirmation are complete.
    reset->normalPanel = ManagedObject(rows);
    reset->appearance = &appearance;
    reset->audioMode = audio;
    reset->languagePopup = languages;
    return true;
}
