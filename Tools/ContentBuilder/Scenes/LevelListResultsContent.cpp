#include "Tools/ContentBuilder/Scenes/LevelListResultsContent.h"

#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/Menus/ResultsStatButton.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UISprite.h"

namespace levellistresultscontent
{
namespace RunEnd = GameNames::RunEnd;
namespace Atlas = GameNames::Atlas;

constexpr int32_t kTierCount = ResultsScreen::kTierCount;
constexpr const char kSoundsObject[] = "ResultsSounds";
constexpr const char kStatLabel[] = "StatLabel";
constexpr const char kStatText[] = "Next";
constexpr float kPanelY = -335.0f;
// The left column (title, best, goal tracks) and the right one (challenges), in the panel's units.
constexpr float kLeftX = -540.0f;
constexpr float kChallengeMarkX = 120.0f;
constexpr float kChallengeLabelX = 620.0f;
constexpr float kFirstChallengeY = 190.0f;
constexpr float kChallengeStep = 110.0f;
constexpr float kFirstMedalX = -980.0f;
constexpr float kMedalStep = 110.0f;
constexpr float kMedalSeconds = 0.3f;
const ColorRGBAf kPanelColour(0.12f, 0.16f, 0.26f, 0.96f);
const ColorRGBAf kSlotColour(0.22f, 0.27f, 0.38f, 1.0f);
constexpr const char kMedalSlot[] = "MedalSlot";

// A track's goal label and its four medals below it, each a round sprite grown from nothing by
// its tween when reached; the medals are also the panel's revealed objects of the track.
bool AddTrack(GameUI& ui, GameObject& panel, const char* labelName, const char* const (&medals)[kTierCount], float y,
              Managed::Ref<System::Array>& revealed)
{
    if (ui.Label(labelName, &panel, "", nullptr, UIArea{kLeftX, y, 1000, 64}, 2, 48, kMenuLightText) == nullptr)
        return false;
    revealed = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(kTierCount);
    for (int32_t k = 0; k < kTierCount; ++k)
    {
        const UIArea area{kFirstMedalX + kMedalStep * float(k), y - 75.0f, 84, 84};
        // The medal's empty slot shows the tiers still to reach.
        if (ui.Sprite(kMedalSlot, &panel, Atlas::kRound, area, 2, kSlotColour) == nullptr)
            return false;
        GameObject& medal = ui.Object(medals[k], &panel, area.x, area.y);
        TweenScale* grow = ui.SpriteOn(medal, Atlas::kRound, area, 3, ColorRGBAf(1.0f, 0.8f, 0.2f, 1.0f)) != nullptr
                               ? ui.Add<TweenScale>(medal, false)
                               : nullptr;
        if (grow == nullptr)
            return false;
        grow->from = VornaEngine::Vector3{0.0f, 0.0f, 0.0f};
        grow->to = VornaEngine::Vector3{1.0f, 1.0f, 1.0f};
        grow->duration = kMedalSeconds;
        revealed->SetRef(k, ManagedObject(medal));
    }
    return true;
}

// The four challenge texts in the right column with their marks beside them (the marks are also
// the panel's revealed challenge objects).
bool AddChallenges(GameUI& ui, GameObject& panel, ResultsScreen& results)
{
    results.challengeMarks = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(kTierCount);
    for (int32_t i = 0; i < kTierCount; ++i)
    {
        const float y = kFirstChallengeY - kChallengeStep * float(i);
        UISprite* mark = ui.Sprite(RunEnd::kChallengeSprites[i], &panel, RunEnd::kMarkOpenSprite, UIArea{kChallengeMarkX, y, 72, 72}, 2);
        if (mark == nullptr ||
            ui.Label(RunEnd::kChallengeLabels[i], &panel, "", nullptr, UIArea{kChallengeLabelX, y, 900, 72}, 2, 44, kMenuLightText) == nullptr)
            return false;
        results.challengeMarks->SetRef(i, mark->GetGameObject().Get());
    }
    return true;
}

// The best score's label on the best button, whose tint and grow tween mark a new best.
bool AddBest(GameUI& ui, GameObject& panel)
{
    GameObject* best = ui.Button(RunEnd::kBestButton, &panel, Atlas::kBar, UIArea{kLeftX, 120.0f, 1000, 70}, 1);
    TweenScale* highlight = best != nullptr ? ui.Add<TweenScale>(*best, false) : nullptr;
    if (highlight == nullptr || ui.Label(RunEnd::kBestLabel, best, "", nullptr, UIArea{0.0f, 0.0f, 960, 64}, 2, 52, kMenuInk) == nullptr)
        return false;
    highlight->from = VornaEngine::Vector3{1.0f, 1.0f, 1.0f};
    highlight->to = VornaEngine::Vector3{1.1f, 1.1f, 1.0f};
    highlight->duration = kMedalSeconds;
    return true;
}

// One reveal sound per step group, silent until a run's results play them.
bool AddRevealSounds(GameUI& ui, GameObject& panel, ResultsScreen& results)
{
    GameObject& sounds = ui.Object(kSoundsObject, &panel, 0.0f, 0.0f);
    results.revealSounds = System::Array::NewOf<Managed::Ref<VornaEngine::AudioSource>>(kTierCount);
    for (int32_t g = 0; g < kTierCount; ++g)
    {
        AudioSource* source = AddWaitingAudioSource(sounds, nullptr);
        if (source == nullptr)
            return false;
        results.revealSounds->SetRef(g, static_cast<System::Object*>(GetOrCreateScriptingWrapper(source)));
    }
    return true;
}
}

bool AddLevelResultsPanel(GameUI& ui)
{
    using namespace levellistresultscontent;
    GameObject& panel = ui.Object(GameNames::ResultsScreenTexts::kResultsObject, nullptr, 0.0f, kPanelY);
    // The panel wakes once its parts exist: its script looks them up on waking.
    panel.SetActive(false);
    // A dark panel: the challenges' white marks and the medals show on it.
    ResultsScreen* results =
        ui.SpriteOn(panel, Atlas::kPanel, UIArea{0.0f, 0.0f, 2100, 520}, 0, kPanelColour) != nullptr ? ui.Add<ResultsScreen>(panel) : nullptr;
    if (results == nullptr || !AddRevealSounds(ui, panel, *results) ||
        ui.Label(RunEnd::kTitleLabel, &panel, "", nullptr, UIArea{kLeftX, 200.0f, 1000, 72}, 2, 64, kMenuLightText) == nullptr || !AddBest(ui, panel) ||
        !AddTrack(ui, panel, RunEnd::kGoalLabelA, RunEnd::kScoreMedals, 30.0f, results->scoreMedals) ||
        !AddTrack(ui, panel, RunEnd::kGoalLabelB, RunEnd::kSecondMedals, -130.0f, results->secondMedals) ||
        !AddChallenges(ui, panel, *results))
        return false;
    // The stat button beside the second track's medals steps its label through the goals.
    GameObject* stat = ui.Button(GameNames::LevelListScene::kStatButton, &panel, Atlas::kButton, UIArea{-100.0f, -205.0f, 160, 84}, 2);
    if (stat == nullptr || ui.Add<ResultsStatButton>(*stat) == nullptr ||
        ui.Label(kStatLabel, stat, kStatText, nullptr, UIArea{0.0f, 0.0f, 160, 84}, 3, 44, kMenuInk) == nullptr)
        return false;
    panel.SetActive(true);
    return true;
}
