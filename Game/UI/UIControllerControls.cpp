// The UI manager's side of the on-screen controls: which controls a level shows (by unlocks, the
// debug unlock and, in the training scenes, the objective being worked on), their size on the
// device, and their looks: the trick buttons light up and pulse while held, the direction toggle
// changes colours and label while the rider's controls are reversed. Each control is switched
// both on the player controls (its object) and here (its label or drawn parts).
#include <algorithm>
#include <iterator>

#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/RiderController.h"
#include "Game/UI/UIController.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/iOS/Device.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"

using gamerequire::Require;
namespace UINames = GameNames::UIManager;

namespace
{
// The direction label and the first stick widget come back at this alpha when shown, while the
// trick button labels and the second stick widget come back at full alpha.
constexpr float kFaintAlpha = 0.35f;
// The debug switch that opens the control options (switch 4) shows every trick button.
constexpr int32_t kDebugControlsSwitch = 3;

struct ScaleRow
{
    // The list only refers to its numbers and does not own them. The rows of the constant table
    // below live as long as the program, but a row built inside a function and returned would
    // refer to numbers that are gone.
    std::initializer_list<int32_t> generations;
    float scale;
};
// No generation stands in two rows, so the order of the rows does not matter. If one did, the
// first row would win.
const ScaleRow kScaleTable[] = {
    {{10, 12, 16, 19, 24, 27, 30}, 0.7f},
    {{22, 26, 32}, 0.9f},
    {{15, 20, 23}, 0.8f},
};
constexpr float kReducedScale = 0.75f;
constexpr int32_t kReducedGeneration = 10002;

core::string ActiveSceneName()
{
    return System::String::ToUTF8(VornaEngine::SceneManagement::SceneManager::GetActiveScene().GetName().Get());
}

// 1-based: training scene n.
bool InTrainingScene(const core::string& scene, int32_t n)
{
    // The number is not checked: 0 or a number past the last training scene would read outside the
    // table. The callers pass 1, 2 and 4, so 4 reads entry 3.
    return scene == UINames::kTrainingScenes[n - 1];
}

bool DebugUnlocked()
{
    System::Array* switches = Require(GameDataManager::GetInstance()).debugUnlocks.Get();
    // The length is tested before the read, so a missing array or one with fewer than four
    // switches counts as locked.
    return switches != nullptr && switches->GetLength() > kDebugControlsSwitch && switches->At<bool>(kDebugControlsSwitch);
}

bool CloudFlagSet(const core::string& key)
{
    // A key that was never written reads as 0 and so as not set, while any other number counts as
    // set.
    return CloudPrefs::GetIntWithDefault(System::String::New(key.c_str()).Get(), 0) != 0;
}

void SetWidgetAlpha(VornaEngine::GameObject* object, float alpha)
{
    Require(Require(object).GetComponent<UIAnchoredRect>()).SetAlpha(alpha);
}

void SetUniformScale(VornaEngine::GameObject* object, float s)
{
    Require(Require(object).GetTransform()).SetLocalScale(VornaEngine::Vector3 {s, s, s});
}
}

// Finds the objective being worked on and leaves it in currentObjective: 1 to 4 in a training
// scene, or 0 outside one and when all four are done. ApplyControlLayout and ReshowObjectiveHint
// read that number, so this has to run before them.
void UIController::ReadObjectiveProgress()
{
    const core::string scene = ActiveSceneName();
    const core::string sceneKey = core::string(UINames::kObjectiveKeyPrefix) + scene;
    GameDataManager& data = Require(GameDataManager::GetInstance());
    const bool training = std::any_of(std::begin(UINames::kTrainingScenes), std::end(UINames::kTrainingScenes),
                                      [&scene](const char* name) { return scene == name; });
    data.ObjectiveScene = training;
    // The training scenes teach their objectives one after another, on the training's level when
    // the game data holds one (else on the level current before).
    data.ObjectivesEnabled = training;
    const Managed::Ref<System::String> trainingKey =
        System::String::New(GameDataManager::LevelKey(GameNames::Progress::kTrainingArea, GameNames::Progress::kTrainingLevel));
    if (training && data.FindLevelRecord(trainingKey.Get()) != nullptr)
    {
        // The key and the current level change together, because ShowObjectiveHint takes its flags
        // from ActiveLevelKey and its area and level numbers from the current level's data.
        data.ActiveLevelKey = trainingKey;
        data.SetCurrentLevel(trainingKey.Get());
        // Its music and looks are those of the scene's own area.
        data.AreaIndex = data.defaultArea;
    }
    // Cleared before the early return, so that a number from an earlier training scene cannot
    // survive into a normal level.
    currentObjective = 0;
    if (!data.ObjectivesEnabled)
        return;
    // The first flag that is not set decides. With flags 1 and 2 set and 3 clear the result is 3,
    // whatever flag 4 holds; with all four set the loop ends and the number stays 0.
    for (int32_t n = 1; n <= 4; ++n)
        if (!CloudFlagSet(sceneKey + GameNames::Hud::kObjectiveFlagSuffixes[n - 1]))
        {
            currentObjective = n;
            break;
        }
}

// The table goes before the quality setting: a device of generation 22 gets 0.9 even with
// ReducedQuality on. A device that is in no row and has no reason for the reduced scale keeps the
// sizes it already has.
void UIController::ScaleControlsForDevice()
{
    const int32_t generation = VornaEngine::iOS::Device::GetGeneration();
    for (const ScaleRow& row : kScaleTable)
        if (std::find(row.generations.begin(), row.generations.end(), generation) != row.generations.end())
        {
            SetControlScale(row.scale);
            return;
        }
    if (Require(GameDataManager::GetInstance()).ReducedQuality || generation == kReducedGeneration)
        SetControlScale(kReducedScale);
}

void UIController::SetControlScale(float scale)
{
    SetUniformScale(trickStickWidgetA.Get(), scale);
    SetUniformScale(scaledControl.Get(), scale);
    SetUniformScale(directionObject.Get(), scale);
    TweenScale& pulse = Require(directionPulse);
    // The pulse sets the scale itself while it runs, so its ends have to follow the new size, or
    // it would bring back the old one. At a scale of 0.7 it goes from 0.77 to 0.7.
    const float start = 1.1f * scale;
    pulse.from = VornaEngine::Vector3 {start, start, start};
    pulse.to = VornaEngine::Vector3 {scale, scale, scale};
}

// Each trick button is open when its cloud flag is set, when the debug unlock is on, or in the
// training scene that uses it: scene 2 for A, scene 4 for B. One of the three is enough.
void UIController::ApplyControlOptions()
{
    const core::string scene = ActiveSceneName();
    const bool debug = DebugUnlocked();
    MenuPanelHelper& options = Require(optionsMenu);
    if (!CloudFlagSet(UINames::kTrickButtonAUnlock) && !debug && !InTrainingScene(scene, 2))
    {
        HideTrickButtonA();
        options.HideAllTabs();
    }
    else
    {
        ShowTrickButtonA();
        options.ShowSecondTab();
    }
    // B comes after A, so its tab call has the last word: with A locked and B open, ShowAllTabs
    // follows HideAllTabs.
    if (!CloudFlagSet(UINames::kTrickButtonBUnlock) && !debug && !InTrainingScene(scene, 4))
    {
        HideTrickButtonB();
        options.HideThirdTab();
    }
    else
    {
        ShowTrickButtonB();
        options.ShowAllTabs();
    }
}

// Narrows the controls for training scenes 1 and 2; elsewhere it only sets where the notice slides
// to. It must come after ApplyControlOptions, which shows trick button A throughout scene 2 and
// would undo the hiding done here for the first objectives. It also relies on currentObjective
// from ReadObjectiveProgress.
void UIController::ApplyControlLayout()
{
    const core::string scene = ActiveSceneName();
    // Only the value 1 counts as done here, unlike CloudFlagSet, which takes any number but 0. The
    // key ends in AreaIndex, which ReadObjectiveProgress may have changed, so area 3 reads the
    // prefix followed by 3.
    const bool areaDone = CloudPrefs::GetIntWithDefault(System::String::New((core::string(GameNames::RunEnd::kAreaKeyPrefix) + std::to_string(Require(GameDataManager::GetInstance()).AreaIndex)).c_str()).Get(), 0) == 1;
    if (InTrainingScene(scene, 1) && areaDone)
    {
        ShowGuideExtra();
        ShowTrickStick();
        ShowDirectionButton();
        return;
    }
    if (InTrainingScene(scene, 2) && areaDone)
    {
        ShowTrickButtonA();
        return;
    }
    if (InTrainingScene(scene, 1))
    {
        // The controls arrive with the objectives: none of the three for 1 and 2, the direction
        // button at 3, and the stick and the guide extra at 4. A value of 0 matches no case and
        // leaves the controls as they are.
        switch (currentObjective)
        {
        case 1:
        case 2:
            HideGuideExtra();
            HideTrickStick();
            HideDirectionButton();
            Require(noticeTween).to = Require(noticeGuideAnchor).GetTransform();
            break;
        case 3:
            HideGuideExtra();
            HideTrickStick();
            ShowDirectionButton();
            Require(noticeTween).to = Require(noticeGuideAnchor).GetTransform();
            break;
        case 4:
            ShowDirectionButton();
            ShowTrickStick();
            ShowGuideExtra();
            Require(noticeTween).to = Require(noticeAnchor).GetTransform();
            break;
        default:
            break;
        }
        return;
    }
    Require(noticeTween).to = Require(noticeAnchor).GetTransform();
    if (InTrainingScene(scene, 2))
    {
        // Only objectives 1 and 2 hide the button, so it also shows for 0, when no objective is
        // left.
        if (currentObjective == 1 || currentObjective == 2)
            HideTrickButtonA();
        else
            ShowTrickButtonA();
    }
}

// Compares the input with the stored states, where 1 is idle and 2 is held, so that a look is set
// when something changes and not on every call. One call makes one change at most, and presses go
// before releases. If A is released in the same frame as B is pressed, the press branch runs
// alone, and that is enough because lighting B also sets A back to idle.
void UIController::UpdateTrickButtons()
{
    PlayerControls& input = Require(controls);
    if (input.get_TrickButtonA() && trickButtonAState == 1)
        SetTrickButtonLook(1, 2);
    else if (input.get_TrickButtonB() && trickButtonBState == 1)
        SetTrickButtonLook(2, 2);
    else if (!input.get_TrickButtonB() && trickButtonBState == 2)
        SetTrickButtonLook(2, 1);
    else if (!input.get_TrickButtonA() && trickButtonAState == 2)
        SetTrickButtonLook(1, 1);
}

void UIController::SetTrickButtonLook(int32_t button, int32_t state)
{
    // Lighting one button puts the other back to idle in both colour and state, so this method
    // never leaves both lit. A button other than 1 or 2, or a state other than 1 or 2, changes
    // nothing.
    if (state == 2 && (button == 1 || button == 2))
    {
        const bool a = button == 1;
        Require(trickButtonA).SetNormalColor(a ? trickButtonActiveColor : trickButtonIdleColor);
        Require(trickButtonB).SetNormalColor(a ? trickButtonIdleColor : trickButtonActiveColor);
        trickButtonAState = a ? 2 : 1;
        trickButtonBState = a ? 1 : 2;
        TweenScale& pulse = Require(a ? trickButtonAPulse : trickButtonBPulse);
        // Put back to its start first, so that each press plays the pulse in full.
        pulse.ResetToStart();
        pulse.PlayForward();
    }
    else if (state == 1 && (button == 1 || button == 2))
    {
        Require(trickButtonA).SetNormalColor(trickButtonIdleColor);
        Require(trickButtonB).SetNormalColor(trickButtonIdleColor);
        (button == 1 ? trickButtonAState : trickButtonBState) = 1;
    }
}

void UIController::UpdateDirectionButton()
{
    const bool reversed = Require(rider).get_ControlsReversed();
    // State 2 stands for reversed and any other value for normal. Going on only when the two
    // differ keeps the translation lookup and the recolouring out of the calls where nothing
    // changed.
    if (reversed == (directionState == 2))
        return;
    UIButton& button = Require(directionButton);
    button.SetNormalColor(reversed ? directionReversedColor : directionNormalColor);
    button.pressedColor = reversed ? directionReversedPressedColor : directionNormalPressedColor;
    // Comes after both colours are set, so that the button is redrawn from the new pair.
    button.ApplyStateColor(true);
    Require(directionLabel).SetText(TermLocalizer::GetTranslation(System::String::New(reversed ? UINames::kDirectionReversedTerm : UINames::kDirectionNormalTerm).Get()).Get());
    directionState = reversed ? 2 : 1;
    Require(directionPulse).ResetToStart();
}

// Switches off the button's own collider instead of going through the player controls as
// HideTrickButtonA does. With the debug unlock on, the button is left as it is.
void UIController::DisableTrickButtonA()
{
    if (DebugUnlocked())
        return;
    Require(Require(trickButtonAObject).GetComponent<VornaEngine::Collider>()).SetEnabled(false);
    Require(trickButtonALabel).SetAlpha(0.0f);
}

void UIController::ShowTrickButtonA()
{
    Require(controls).EnableToggleButtonA();
    Require(trickButtonALabel).SetAlpha(1.0f);
}

void UIController::HideTrickButtonA()
{
    Require(controls).DisableToggleButtonA();
    Require(trickButtonALabel).SetAlpha(0.0f);
}

void UIController::ShowTrickButtonB()
{
    Require(controls).EnableToggleButtonB();
    Require(trickButtonBLabel).SetAlpha(1.0f);
}

void UIController::HideTrickButtonB()
{
    Require(controls).DisableToggleButtonB();
    Require(trickButtonBLabel).SetAlpha(0.0f);
}

void UIController::ShowDirectionButton()
{
    Require(controls).EnableRotateButton();
    Require(directionLabel).SetAlpha(kFaintAlpha);
}

void UIController::HideDirectionButton()
{
    Require(controls).DisableRotateButton();
    Require(directionLabel).SetAlpha(0.0f);
}

void UIController::ShowTrickStick()
{
    Require(controls).EnableStick();
    SetWidgetAlpha(trickStickWidgetA.Get(), kFaintAlpha);
    SetWidgetAlpha(trickStickWidgetB.Get(), 1.0f);
}

void UIController::HideTrickStick()
{
    Require(controls).DisableStick();
    SetWidgetAlpha(trickStickWidgetA.Get(), 0.0f);
    SetWidgetAlpha(trickStickWidgetB.Get(), 0.0f);
}

// Also changes where the notice slides to: noticeAnchor while the extra is shown,
// noticeGuideAnchor once HideGuideExtra has run. Only the tween's target changes here; the tween
// is not started.
void UIController::ShowGuideExtra()
{
    Require(guideExtra).SetActive(true);
    Require(noticeTween).to = Require(noticeAnchor).GetTransform();
}

void UIController::HideGuideExtra()
{
    Require(guideExtra).SetActive(false);
    Require(noticeTween).to = Require(noticeGuideAnchor).GetTransform();
}
