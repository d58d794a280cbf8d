#include "Tools/ContentBuilder/SampleScripts/RidingSceneUILooks.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "Game/Controls/MenuPanelHelper.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/Flow/PauseController.h"
#include "Game/Flow/ResultsScreen.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/TrickController.h"
#include "Game/UI/MenuScreenController.h"
#include "Game/UI/MenuSequenceTrigger.h"
#include "Game/UI/RunMenuButton.h"
#include "Game/UI/UIController.h"
#include "Game/UI/UIStateTable.h"
#include "Game/World/Triggers/IntroTrigger.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUI.h"
#include "Tools/ContentBuilder/SampleScripts/RidingSceneUIBuilder.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UITexture.h"

namespace ridingsceneuilooks
{
using BmxSamples::RidingSceneUI;
using VornaEngine::Color;
using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector3;
namespace Atlas = GameNames::Atlas;
namespace Input = GameNames::PlayerInput;
namespace Names = GameNames::UIManager;
namespace RunEnd = GameNames::RunEnd;

// The colours: light text on dark panels (contrast well above 4.5:1), outlines for text over the
// scene.
constexpr Color kText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoftText{0.86f, 0.89f, 0.95f, 1.0f};
constexpr Color kGold{1.0f, 0.83f, 0.28f, 1.0f};
constexpr Color kOutline{0.0f, 0.0f, 0.0f, 0.85f};
constexpr Color kPanelColour{0.09f, 0.12f, 0.18f, 0.94f};
constexpr Color kNoticeColour{0.08f, 0.10f, 0.15f, 0.88f};
constexpr Color kHudBack{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color kRideColour{0.96f, 0.47f, 0.12f, 0.9f};
constexpr Color kRetryColour{0.10f, 0.42f, 0.20f, 1.0f};
constexpr Color kContinueColour{0.11f, 0.27f, 0.55f, 1.0f};
constexpr Color kMenuColour{0.20f, 0.25f, 0.35f, 1.0f};
constexpr Color kDisabledColour{0.14f, 0.16f, 0.20f, 1.0f};
constexpr Color kDisabledText{0.62f, 0.65f, 0.70f, 1.0f};
constexpr Color kFadedText{1.0f, 1.0f, 1.0f, 0.35f};
constexpr Color kTrickColour{0.16f, 0.38f, 0.80f, 0.85f};
constexpr Color kControlDark{0.05f, 0.05f, 0.08f, 0.5f};
constexpr Color kMedalA{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Color kMedalB{0.45f, 0.75f, 1.0f, 1.0f};
// Full-screen parts are wide enough for any screen shape the root's height fit gives.
// The notices' column on the left, under the run score and the objective line.
constexpr float kNoticeColumnX = -330.0f;
constexpr int32_t kCoverWidth = 4096;
constexpr int32_t kCoverHeight = 720;
constexpr int32_t kRideButtonSize = BmxSamples::RidingSceneUIBuilder::kRideButtonSize;
// The run photo's print on the run-end panel: the photo's own shape, a little larger than its
// pixels.
constexpr int32_t kPhotoWidth = 288;
constexpr int32_t kPhotoHeight = 180;

struct Kit
{
    UIAtlas* atlas;
    VornaEngine::Font* font;
    Transform* ui;
};

Managed::Ref<System::String> Text(const char* text)
{
    return System::String::New(text);
}

// The first object of the name at or under the transform (switched-off objects too).
GameObject* FindUnder(Transform& transform, const char* name)
{
    if (transform.GetGameObject()->GetName()->Equals(name))
        return transform.GetGameObject().Get();
    for (int32_t i = 0; i < transform.GetChildCount(); ++i)
        if (GameObject* found = FindUnder(*transform.GetChild(i), name))
            return found;
    return nullptr;
}

GameObject& Need(Kit& kit, const char* name)
{
    return gamerequire::Require(FindUnder(*kit.ui, name));
}

void Place(GameObject& object, float x, float y)
{
    object.GetTransform()->SetLocalPosition(Vector3{x, y, 0.0f});
}

// A place on the game screen (pixels from its top left) in the UI's space.
Vector3 ScreenPlace(int32_t x, int32_t y)
{
    return Vector3{float(x - GameNames::DataFolder::kScreenWidth / 2), float(GameNames::DataFolder::kScreenHeight / 2 - y), 0.0f};
}

void Reparent(GameObject& object, GameObject& parent)
{
    object.GetTransform()->SetParent(parent.GetTransform().Get(), false);
}

GameObject& MakeChild(const char* name, GameObject& parent, float x, float y)
{
    Managed::Ref<GameObject> object = Managed::New<GameObject>();
    object->ConstructNamed(Text(name).Get());
    Reparent(*object, parent);
    Place(*object, x, y);
    return *object;
}

template<class T>
T& Have(GameObject& object)
{
    Managed::Ref<T> found = object.GetComponent<T>();
    return VornaEngine::Object::OperatorBool(found.Get()) ? *found : *object.AddComponentOfType<T>();
}

// The object's sprite (made when it has none): the atlas's sprite of the name, sliced when it has
// borders, of the size, depth and colour.
UISprite& Look(Kit& kit, GameObject& object, const char* spriteName, int32_t width, int32_t height, int32_t depth, const Color& colour)
{
    UISprite& sprite = Have<UISprite>(object);
    sprite.SetAtlas(kit.atlas);
    sprite.SetSpriteName(Text(spriteName).Get());
    Managed::Ref<UISpriteInfo> info = kit.atlas->FindSprite(Text(spriteName).Get());
    sprite.spriteType = info != nullptr && info->GetHasInsets() ? UISpriteBase::Sliced : UISpriteBase::Simple;
    sprite.SetDimensions(width, height);
    sprite.SetDepth(depth);
    sprite.SetColor(colour);
    return sprite;
}

UISprite& LookChild(Kit& kit, GameObject& parent, const char* name, const char* spriteName, float x, float y, int32_t width, int32_t height,
                    int32_t depth, const Color& colour)
{
    return Look(kit, MakeChild(name, parent, x, y), spriteName, width, height, depth, colour);
}

// The object's label in the game's font: centred text shrunk to the box, outlined when asked.
UILabel& Words(Kit& kit, GameObject& object, int32_t width, int32_t height, int32_t fontSize, int32_t depth, const Color& colour, bool outlined)
{
    UILabel& label = Have<UILabel>(object);
    if (kit.font != nullptr)
        label.SetEffectiveDynamicFont(kit.font);
    label.SetFontSize(fontSize);
    label.SetDimensions(width, height);
    label.SetDepth(depth);
    label.SetColor(colour);
    label.SetAlignment(XeloText::Center);
    label.SetOverflowMethod(UILabel::ShrinkContent);
    if (outlined)
    {
        label.SetEffectKind(UILabel::OutlineEight);
        label.SetEffectTint(kOutline);
        label.SetEffectOffset(VornaEngine::Vector2{1.5f, 1.5f});
    }
    return label;
}

void Panel(GameObject& object, int32_t depth)
{
    Have<UIPanel>(object).SetDepth(depth);
}

// A collider of the size for touches (the object's own, made when it has none).
void TouchArea(GameObject& object, int32_t width, int32_t height)
{
    Managed::Ref<VornaEngine::BoxCollider> box = object.GetComponent<VornaEngine::BoxCollider>();
    if (!VornaEngine::Object::OperatorBool(box.Get()))
        box = object.AddComponentOfType<VornaEngine::BoxCollider>();
    box->SetSize(Vector3{float(width), float(height), 1.0f});
}

void CallOnClick(GameObject& object, VornaEngine::GameBehaviour& target, const char* method)
{
    UIButton& button = Have<UIButton>(object);
    Managed::Ref<EventDelegate> call = Managed::New<EventDelegate>();
    call->ConstructWithTarget(&target, Text(method).Get());
    EventDelegate::AddEntry(button.clickCallbacks.Get(), call.Get());
}

void FadeFromZero(GameObject& object, float seconds)
{
    TweenAlpha& fade = Have<TweenAlpha>(object);
    fade.from = 0.0f;
    fade.to = 1.0f;
    fade.duration = seconds;
}

void GrowFromZero(GameObject& object, float seconds)
{
    TweenScale& grow = Have<TweenScale>(object);
    grow.from = Vector3{0.0f, 0.0f, 0.0f};
    grow.to = Vector3{1.0f, 1.0f, 1.0f};
    grow.duration = seconds;
}

// The controls, in two groups under the panels whose fades show and hide them: the trick stick
// and the direction toggle at the lower left; the ride button and the trick buttons at the lower
// right, the pause button at the upper right.
void DressControls(Kit& kit, RidingSceneUI& scene)
{
    GameObject& left = Need(kit, Input::kPanelA);
    GameObject& right = Need(kit, Input::kPanelB);
    for (GameObject* panel : {&left, &right})
    {
        Have<UISprite>(*panel).SetDimensions(2, 2);
        FadeFromZero(*panel, 0.25f);
    }

    GameObject& ride = Need(kit, Input::kMainButton);
    Reparent(ride, right);
    Place(ride, float(GameNames::RidingScene::kRideButtonCentreX - GameNames::DataFolder::kScreenWidth / 2),
          float(GameNames::DataFolder::kScreenHeight / 2 - GameNames::RidingScene::kRideButtonCentreY));
    TouchArea(ride, kRideButtonSize, kRideButtonSize);
    LookChild(kit, ride, "Sprite", Atlas::kRound, 0.0f, 0.0f, kRideButtonSize, kRideButtonSize, 10, kRideColour);
    LookChild(kit, ride, "Icon", Atlas::kArrow, 8.0f, 0.0f, 120, 120, 11, kText);

    const struct
    {
        const char* name;
        const char* text;
        float x, y;
    } tricks[] = {{Input::kToggleButtonA, "A", 215.0f, -95.0f}, {Input::kToggleButtonB, "B", 300.0f, 40.0f}};
    for (const auto& trick : tricks)
    {
        GameObject& button = Need(kit, trick.name);
        Reparent(button, right);
        Place(button, trick.x, trick.y);
        TouchArea(button, 120, 120);
        Words(kit, button, 110, 110, 48, 13, kText, true).SetText(Text(trick.text).Get());
        LookChild(kit, button, "Back", Atlas::kRound, 0.0f, 0.0f, 120, 120, 12, kTrickColour);
    }

    GameObject& direction = Need(kit, Input::kRotateButton);
    Reparent(direction, left);
    Place(direction, -400.0f, -30.0f);
    TouchArea(direction, 200, 64);
    Words(kit, direction, 200, 56, 30, 13, kText, true);

    GameObject& stick = Need(kit, Input::kStick);
    Reparent(stick, left);
    Place(stick, -400.0f, -180.0f);
    GameObject& base = Need(kit, Names::kTrickStickBase);
    Look(kit, base, Atlas::kRound, 210, 210, 10, kControlDark);
    TouchArea(base, 260, 260);
    Look(kit, Need(kit, Names::kTrickStickKnob), Atlas::kRound, 96, 96, 11, kText);

    GameObject& pause = Need(kit, GameNames::Pause::kPauseButton);
    Reparent(pause, right);
    pause.GetTransform()->SetLocalPosition(ScreenPlace(GameNames::RunMenu::kPauseButtonCentreX, GameNames::RunMenu::kPauseButtonCentreY));
    TouchArea(pause, 104, 104);
    LookChild(kit, pause, "Back", Atlas::kRound, 0.0f, 0.0f, 84, 84, 10, kControlDark);
    LookChild(kit, pause, "Icon", Atlas::kPause, 0.0f, 0.0f, 52, 52, 11, kText);
    PauseController& choices = *scene.ui->GetGameObject()->GetComponent<PauseController>();
    CallOnClick(pause, choices, "Resume");

    // Beside it the options (over the frozen ride) and the attempt's restart, which the pause
    // controller switches off while its menus are up.
    namespace Menu = GameNames::RunMenu;
    const struct
    {
        const char* name;
        int32_t x;
        const char* term;
        std::vector<const char*> calls;
    } beside[] = {{GameNames::Pause::kMenuButtonA, Menu::kOptionsButtonCentreX, Menu::kOptionsTerm, {"ResumeFromMenu"}},
                  {GameNames::Pause::kMenuButtonB, Menu::kRestartButtonCentreX, Menu::kRestartTerm, {"Pause"}}};
    for (const auto& entry : beside)
    {
        GameObject& button = Need(kit, entry.name);
        Reparent(button, right);
        button.GetTransform()->SetLocalPosition(ScreenPlace(entry.x, Menu::kHudButtonCentreY));
        TouchArea(button, 128, 64);
        LookChild(kit, button, "Back", Atlas::kButton, 0.0f, 0.0f, 124, 56, 10, kControlDark);
        UILabel& label = Words(kit, MakeChild("Label", button, 0.0f, 0.0f), 108, 40, 24, 11, kText, true);
        Have<LocalizedTerm>(*label.GetGameObject()).term = Text(entry.term);
        for (const char* call : entry.calls)
            CallOnClick(button, choices, call);
        // The label fades while the controller has the button off (restart with no run yet).
        UIButton& look = Have<UIButton>(button);
        look.colorTarget = label.GetGameObject();
        look.disabledColor = kFadedText;
    }
}

// The HUD: the bar of the run score (upper left, on a dark panel), the combo score (upper centre)
// and the objective line; the trick popup under the rider (the chase view holds the rider a
// little above the middle); the notice panel sliding down from the top edge.
void DressHud(Kit& kit)
{
    Panel(Need(kit, "Hud"), 2);
    Place(Need(kit, "HudBarShown"), 0.0f, 0.0f);
    Place(Need(kit, "HudBarHidden"), 0.0f, 180.0f);
    GameObject& bar = Need(kit, Names::kHudBar);
    // The bar's slide (after its 0.2 s delay) ends before a new run's reset sets the HUD's panel
    // static again half a second on: a panel set static mid-slide would hold the bar half hidden.
    Have<TweenTransform>(bar).duration = 0.25f;
    LookChild(kit, bar, "RunScoreBack", Atlas::kPanel, -420.0f, 256.0f, 240, 64, 1, kHudBack);
    GameObject& runScore = Need(kit, Names::kRunScore);
    Place(runScore, -420.0f, 256.0f);
    Words(kit, runScore, 220, 60, 44, 3, kText, true).SetText(Text(GameNames::Hud::kZeroRunScore).Get());
    GameObject& score = Need(kit, Names::kScore);
    Place(score, 0.0f, 256.0f);
    Words(kit, score, 520, 60, 44, 3, kGold, true);
    GameObject& objective = Need(kit, "ObjectiveLabel");
    Place(objective, -420.0f, 202.0f);
    Words(kit, objective, 240, 40, 26, 3, kText, true);

    Place(Need(kit, Names::kTrickPopupAnchor), 0.0f, -50.0f);
    GameObject& popup = Need(kit, Names::kTrickPopup);
    Place(popup, 0.0f, -50.0f);
    UILabel& trick = Words(kit, popup, 560, 96, 38, 4, Color{1.0f, 0.95f, 0.6f, 1.0f}, true);
    trick.SetMultiLine(true);
    trick.SetMaxLineCount(2);

    // While riding, the notice slides down the left column under the objective line: the chase
    // view keeps the rider in the middle column, high in the frame while airborne.
    GameObject& notice = Need(kit, Names::kNoticePanel);
    Panel(notice, 5);
    Place(notice, kNoticeColumnX, 420.0f);
    Place(Need(kit, Names::kNoticeHiddenAnchor), kNoticeColumnX, 420.0f);
    Place(Need(kit, Names::kNoticeAnchor), kNoticeColumnX, 130.0f);
    Place(Need(kit, Names::kNoticeGuideAnchor), kNoticeColumnX, 130.0f);
    Place(Need(kit, Names::kNoticeRunEndAnchor), 0.0f, 276.0f);
    Look(kit, Need(kit, "NoticeBackground"), Atlas::kPanel, 440, 84, 1, kNoticeColour);
    UILabel& noticeText = Words(kit, Need(kit, "NoticeLabel"), 410, 70, 26, 2, kText, false);
    noticeText.SetMultiLine(true);
    noticeText.SetMaxLineCount(2);

    GameObject& start = Need(kit, "StartNotice");
    Place(start, 0.0f, 40.0f);
    UISprite& startLook = Look(kit, start, GameNames::UIStates::kStartNoticeSpriteA, 384, 128, 20, kText);
    startLook.SetAlpha(0.0f);
    FadeFromZero(start, 0.3f);
    TweenScale& pop = Have<TweenScale>(start);
    pop.from = Vector3{0.6f, 0.6f, 1.0f};
    pop.duration = 0.3f;
}

// The results panel on the pause box's dark panel: the level's title, the run's score counting
// up, the best score and the two goals with their medals on the left; the challenges with their
// marks on the right.
void DressResults(Kit& kit, RidingSceneUI& scene)
{
    GameObject& overlay = Need(kit, "PauseOverlay");
    Panel(overlay, 6);
    // The pause box pops in at the overlay's centre (its tweens place it there): its panel and
    // the results stand left of the side panel inside it.
    GameObject& box = Need(kit, "PauseBox");
    LookChild(kit, box, "Back", Atlas::kPanel, -150.0f, 10.0f, 680, 480, 1, kPanelColour);
    GrowFromZero(box, 0.4f);
    // Out of the pause it drops below the screen's bottom edge.
    TweenPosition& drop = Have<TweenPosition>(box);
    drop.from = Vector3{0.0f, 0.0f, 0.0f};
    drop.to = Vector3{0.0f, -float(kCoverHeight), 0.0f};
    GameObject& panel = Need(kit, GameNames::ResultsScreenTexts::kResultsObject);
    Reparent(panel, box);
    Place(panel, -150.0f, 10.0f);

    const struct
    {
        const char* name;
        float x, y;
        int32_t width, height, size;
        Color colour;
    } labels[] = {
        {RunEnd::kTitleLabel, 0.0f, 196.0f, 620, 54, 40, kGold},
        {RunEnd::kScoreLabel, -160.0f, 100.0f, 300, 90, 76, kText},
        {RunEnd::kBestLabel, -160.0f, 30.0f, 300, 44, 30, kSoftText},
        {RunEnd::kGoalLabelA, -160.0f, -34.0f, 300, 40, 26, kSoftText},
        {RunEnd::kGoalLabelB, -160.0f, -132.0f, 300, 40, 26, kSoftText},
    };
    for (const auto& entry : labels)
    {
        GameObject& object = Need(kit, entry.name);
        Place(object, entry.x, entry.y);
        Words(kit, object, entry.width, entry.height, entry.size, 3, entry.colour, false);
    }
    Managed::Ref<UILabel> score = Need(kit, RunEnd::kScoreLabel).GetComponent<UILabel>();
    score->SetText(Text("0").Get());

    // The medals: four a goal in a row under its label; the reveal marks are rings around them.
    ResultsScreen& results = *scene.ui->resultsScreen;
    const struct
    {
        const char* const* names;
        System::Array* marks;
        float y;
        Color colour;
    } rows[] = {{RunEnd::kScoreMedals, results.scoreMedals.Get(), -76.0f, kMedalA},
                {RunEnd::kSecondMedals, results.secondMedals.Get(), -174.0f, kMedalB}};
    for (const auto& row : rows)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            const float x = -160.0f + (float(k) - 1.5f) * 48.0f;
            LookChild(kit, MakeChild("Slot", panel, x, row.y), "Ring", Atlas::kUnlitMarker, 0.0f, 0.0f, 36, 36, 2, kSoftText);
            GameObject& medal = Need(kit, row.names[k]);
            Place(medal, x, row.y);
            Look(kit, medal, Atlas::kRound, 34, 34, 3, row.colour);
            GrowFromZero(medal, 0.3f);
            auto& mark = *static_cast<GameObject*>(row.marks->GetRef(k));
            Place(mark, x, row.y);
            Look(kit, mark, Atlas::kUnlitMarker, 46, 46, 4, kText);
        }
    }

    // The challenges: the column's labels are laid out from the first one's place; each mark
    // stands at its label's left.
    for (int32_t i = 0; i < 4; ++i)
    {
        GameObject& label = Need(kit, RunEnd::kChallengeLabels[i]);
        Place(label, 175.0f, 140.0f - 100.0f * float(i));
        Words(kit, label, 240, 60, 24, 3, kText, false);
        UILabel& text = *label.GetComponent<UILabel>();
        text.SetMultiLine(true);
        text.SetMaxLineCount(2);
        GameObject& sprite = Need(kit, RunEnd::kChallengeSprites[i]);
        Reparent(sprite, label);
        Place(sprite, -150.0f, 0.0f);
        Look(kit, sprite, RunEnd::kMarkOpenSprite, 36, 36, 4, kGold);
        auto& reveal = *static_cast<GameObject*>(results.challengeMarks->GetRef(i));
        Reparent(reveal, label);
        Place(reveal, -150.0f, 0.0f);
        Look(kit, reveal, Atlas::kUnlitMarker, 48, 48, 5, kText);
    }
}

// A button of the menus: its touch area, its look (sliced from the atlas), its colour target and
// its label's localized term.
UIButton& MenuButton(Kit& kit, GameObject& button, int32_t width, int32_t height, int32_t fontSize, const Color& colour, const char* term)
{
    TouchArea(button, width, height);
    Look(kit, button, Atlas::kButton, width, height, 2, colour);
    UIButton& look = Have<UIButton>(button);
    look.colorTarget = &button;
    look.disabledColor = kDisabledColour;
    GameObject& label = *button.GetTransform()->GetChild(0)->GetGameObject();
    Words(kit, label, width - 30, height - 24, fontSize, 3, kText, false);
    Have<LocalizedTerm>(label).term = Text(term);
    return look;
}

// The side panel sliding in from the right edge: its column holds the continue button (the retry
// button stands in for it after a run) and the run menu's next-level,
// level-list and title buttons, each calling the pause controller's choice. The choices that go
// back to riding (the continue, the retry) have the controller clear its guards once the action is
// over, so that the next pause and the next run's choices work again while a second tap within
// the action does nothing; the next level, the level list and the title leave the scene (a fresh
// controller).
void DressSidePanel(Kit& kit, RidingSceneUI& scene)
{
    namespace Menu = GameNames::RunMenu;
    GameObject& side = Need(kit, "SidePanel");
    Panel(side, 7);
    const Vector3 shown = ScreenPlace(Menu::kColumnCentreX, Menu::kContinueCentreY);
    GameObject& hidden = Need(kit, Names::kSidePanelHidden);
    hidden.GetTransform()->SetLocalPosition(Vector3{shown.x + 410.0f, shown.y, 0.0f});
    Need(kit, Names::kSidePanelShown).GetTransform()->SetLocalPosition(shown);
    side.GetTransform()->SetLocalPosition(hidden.GetTransform()->GetLocalPosition());
    PauseController& pause = *scene.ui->GetGameObject()->GetComponent<PauseController>();
    pause.normalButtonColor = kMenuColour;
    pause.highlightButtonColor = kRetryColour;
    pause.enabledLabelColor = kText;
    pause.disabledLabelColor = kDisabledText;
    const char* next = LevelSelect::IsSpecialLevelScene() ? "NextIntroLevel" : "NextOrRetry";
    const struct
    {
        const char* name;
        int32_t y;
        int32_t height;
        const char* term;
        Color colour;
        std::vector<const char*> calls;
    } buttons[] = {
        {"RetryButton", Menu::kRetryCentreY, 96, GameNames::Pause::kAttemptsTerm, kRetryColour, {"PauseNow"}},
        {"ContinueButton", Menu::kContinueCentreY, 96, GameNames::RidingScene::kContinueTerm, kContinueColour, {"ContinueRide"}},
        {Menu::kNextButton, Menu::kNextLevelCentreY, 60, GameNames::Pause::kNextLevelTerm, kMenuColour, {next}},
        {Menu::kLevelsButton, Menu::kLevelListCentreY, 60, Menu::kLevelsTerm, kMenuColour, {"GoToMenuScene"}},
        {Menu::kTitleButton, Menu::kTitleCentreY, 60, Menu::kTitleTerm, kMenuColour, {"QuitToTitle"}},
    };
    for (const auto& entry : buttons)
    {
        GameObject& button = Need(kit, entry.name);
        button.GetTransform()->SetLocalPosition(ScreenPlace(Menu::kColumnCentreX, entry.y) - shown);
        MenuButton(kit, button, 250, entry.height, entry.height > 60 ? 36 : 28, entry.colour, entry.term);
        for (const char* call : entry.calls)
            CallOnClick(button, pause, call);
    }
    // The highlighted button pulses a little.
    for (UITweenBase* tween : {pause.firstButtonTween.Get(), pause.nextButtonTween.Get(), pause.thirdButtonTween.Get()})
    {
        TweenScale& pulse = *static_cast<TweenScale*>(tween);
        pulse.from = Vector3{1.0f, 1.0f, 1.0f};
        pulse.to = Vector3{1.06f, 1.06f, 1.0f};
        pulse.duration = 0.6f;
        pulse.style = UITweenBase::PingPong;
    }
    // The continue button stands until a run end swaps the retry button in.
    GameObject& retry = Need(kit, "RetryButton");
    retry.GetComponent<VornaEngine::Collider>()->SetEnabled(false);
    retry.GetComponent<UISprite>()->SetEnabled(false);
    retry.GetComponent<UIButton>()->SetEnabled(false);
    retry.GetTransform()->GetChild(0)->GetGameObject()->GetComponent<UILabel>()->SetEnabled(false);
}

// The run photo on the run-end panel: a print with a white border above the side panel's column,
// popping in at its anchor when the run took one (hidden until then); a tap on it opens the photo
// view.
void DressPhoto(Kit& kit, RidingSceneUI& scene)
{
    UIController& ui = *scene.ui;
    GameObject& overlay = Need(kit, "PauseOverlay");
    GameObject& frame = *ui.photoFrame;
    Reparent(frame, overlay);
    const Vector3 place = ScreenPlace(GameNames::RunMenu::kColumnCentreX, GameNames::RunMenu::kPhotoPrintCentreY);
    ui.photoFrameAnchor->GetTransform()->SetLocalPosition(place);
    frame.GetTransform()->SetLocalPosition(place);
    UISprite& border = LookChild(kit, frame, "Border", Atlas::kWhite, 0.0f, 0.0f, kPhotoWidth + 16, kPhotoHeight + 16, 2, Color{0.97f, 0.96f, 0.92f, 1.0f});
    UITexture& picture = *ui.photoDisplay;
    picture.SetDimensions(kPhotoWidth, kPhotoHeight);
    picture.SetDepth(3);
    GrowFromZero(frame, 0.3f);
    TouchArea(frame, kPhotoWidth + 16, kPhotoHeight + 16);
    Have<UIButton>(frame).colorTarget = border.GetGameObject();
    CallOnClick(frame, *ui.GetGameObject()->GetComponent<PauseController>(), "OpenSecondPanel");
    frame.SetActive(false);
}

// The options over the frozen ride: the stick's tricks, eight names around the stick's place for
// each of the three tabs (the stick alone, with trick button A, with B), the name the stick points
// at lit; the back button under the panel rides on.
void DressOptions(Kit& kit, RidingSceneUI& scene)
{
    namespace Menu = GameNames::RunMenu;
    GameObject& options = *scene.ui->optionsRoot;
    Panel(options, 10);
    LookChild(kit, options, "Back", Atlas::kPanel, 0.0f, 40.0f, 780, 440, 1, kPanelColour);
    MenuPanelHelper& help = *options.GetComponent<MenuPanelHelper>();
    help.labelColor = kSoftText;
    help.highlightColor = kGold;
    help.tabColor = kMenuColour;
    help.selectedTabColor = kContinueColour;
    TweenScale& grow = *static_cast<TweenScale*>(help.panelTween.Get());
    grow.from = Vector3{0.85f, 0.85f, 1.0f};
    grow.to = Vector3{1.0f, 1.0f, 1.0f};
    grow.duration = 0.2f;
    FadeFromZero(options, 0.2f);
    // The names of the tricks each direction starts (the trick controller's own sectors).
    Managed::Ref<System::Array>* terms[] = {&help.tab1Terms, &help.tab2Terms, &help.tab3Terms};
    const int32_t families[] = {TrickController::kNoButton, TrickController::kButtonA, TrickController::kButtonB};
    UITweenBase* tabs[] = {help.tab1Tween.Get(), help.tab2Tween.Get(), help.tab3Tween.Get()};
    for (int32_t t = 0; t < 3; ++t)
    {
        *terms[t] = System::Array::NewOf<Managed::Ref<System::String>>(MenuPanelHelper::kDirectionCount);
        for (int32_t d = 0; d < MenuPanelHelper::kDirectionCount; ++d)
        {
            const int32_t type = TrickController::SectorTrickType(180.0f - 45.0f * float(d), families[t]);
            for (const auto& trick : GameNames::Tricks::kTrickNames)
                if (trick.type == type)
                    (*terms[t])->SetRef(d, Text(trick.term).Get());
        }
        GameObject& tab = *tabs[t]->GetGameObject();
        tab.GetTransform()->SetLocalPosition(Vector3{-250.0f + 250.0f * float(t), 212.0f, 0.0f});
        MenuButton(kit, tab, 220, 56, 26, kMenuColour, Menu::kTabTerms[t]);
        CallOnClick(tab, help, t == 0 ? "SelectTab1" : (t == 1 ? "SelectTab2" : "SelectTab3"));
        TweenScale& lift = *static_cast<TweenScale*>(tabs[t]);
        lift.from = Vector3{1.0f, 1.0f, 1.0f};
        lift.to = Vector3{1.08f, 1.08f, 1.0f};
        lift.duration = 0.15f;
    }
    GameObject& stick = Need(kit, Menu::kOptionsStick);
    Place(stick, 0.0f, 10.0f);
    GameObject& base = Need(kit, Menu::kOptionsStickBase);
    Look(kit, base, Atlas::kRound, 120, 120, 2, kControlDark);
    TouchArea(base, 140, 140);
    Look(kit, Need(kit, Menu::kOptionsStickKnob), Atlas::kRound, 56, 56, 3, kText);
    for (int32_t d = 0; d < MenuPanelHelper::kDirectionCount; ++d)
    {
        const float angle = (180.0f - 45.0f * float(d)) * 3.14159265f / 180.0f;
        UILabel& label = *static_cast<UILabel*>(help.directionLabels->GetRef(d));
        Place(*label.GetGameObject(), 270.0f * std::cos(angle), 10.0f + 125.0f * std::sin(angle));
        Words(kit, *label.GetGameObject(), 230, 44, 26, 3, kSoftText, false);
    }
    GameObject& back = Need(kit, Menu::kOptionsBack);
    back.GetTransform()->SetLocalPosition(ScreenPlace(Menu::kBackCentreX, Menu::kBackCentreY));
    MenuButton(kit, back, 220, 60, 28, kContinueColour, GameNames::LevelListScene::kBackTerm);
    PauseController& pause = *scene.ui->GetGameObject()->GetComponent<PauseController>();
    CallOnClick(back, pause, "BackFromPanel");
    CallOnClick(back, pause, "ClearGuards");
    options.SetActive(false);
}

// The photo view over the run-end panel: the run's photo large on a dark panel; under it the back
// button, which returns to the panel, and the share button, which saves the photo and hands it to
// the share sheet.
void DressPhotoView(Kit& kit, RidingSceneUI& scene)
{
    namespace Menu = GameNames::RunMenu;
    GameObject& view = *scene.ui->photoViewRoot;
    Panel(view, 10);
    LookChild(kit, view, "Back", Atlas::kPanel, 0.0f, 30.0f, 640, 420, 1, kPanelColour);
    UITexture& large = Have<UITexture>(MakeChild("PhotoLarge", view, 0.0f, 30.0f));
    large.SetDimensions(2 * kPhotoWidth, 2 * kPhotoHeight);
    large.SetDepth(3);
    Managed::Ref<GameObject> camera = GameObject::Find(Text(GameNames::RunEnd::kPhotoCamera).Get());
    if (VornaEngine::Object::OperatorBool(camera.Get()))
        large.SetMainTexture(Managed::Cast<VornaEngine::RenderTexture>(camera->GetComponent<VornaEngine::Camera>()->GetTargetTexture().Get()));
    GameObject& back = Need(kit, Menu::kPhotoBack);
    back.GetTransform()->SetLocalPosition(ScreenPlace(Menu::kPhotoBackCentreX, Menu::kBackCentreY));
    MenuButton(kit, back, 220, 60, 28, kContinueColour, GameNames::LevelListScene::kBackTerm);
    PauseController& pause = *scene.ui->GetGameObject()->GetComponent<PauseController>();
    CallOnClick(back, pause, "BackFromPanel");
    CallOnClick(back, pause, "ClearGuards");
    GameObject& share = Need(kit, Menu::kPhotoShare);
    share.GetTransform()->SetLocalPosition(ScreenPlace(Menu::kShareCentreX, Menu::kBackCentreY));
    MenuButton(kit, share, 220, 60, 28, kRetryColour, Menu::kShareTerm);
    CallOnClick(share, *scene.ui, "SaveScreenshot");
    view.SetActive(false);
}

// The backdrop that darkens the ride under the pause and run-end panels, the unlock popup, the
// run menu's label and the two full-screen overlays (the camera's white flash, the leaving fade).
void DressScreens(Kit& kit)
{
    GameObject& backdrop = Need(kit, Names::kMenuBackdrop);
    Look(kit, backdrop, Atlas::kWhite, kCoverWidth, kCoverHeight, 60, Color{0.0f, 0.0f, 0.0f, 0.45f});
    Place(backdrop, 0.0f, -float(kCoverHeight));
    Place(Need(kit, "MenuBackdropShown"), 0.0f, 0.0f);
    Place(Need(kit, "MenuBackdropHidden"), 0.0f, -float(kCoverHeight));

    GameObject& unlock = Need(kit, "UnlockPopup");
    Panel(unlock, 8);
    Place(unlock, 0.0f, 20.0f);
    GrowFromZero(unlock, 0.3f);
    LookChild(kit, unlock, "Back", Atlas::kPanel, 0.0f, 0.0f, 640, 280, 1, kPanelColour);
    Place(Need(kit, "UnlockTitle"), 0.0f, 90.0f);
    Words(kit, Need(kit, "UnlockTitle"), 580, 56, 40, 3, kGold, false);
    Place(Need(kit, "UnlockText"), 0.0f, -5.0f);
    Words(kit, Need(kit, "UnlockText"), 580, 120, 28, 3, kText, false).SetMultiLine(true);
    // The popup holds the run's results back until its continue closes it (the intro trigger's
    // handler), which brings them in.
    GameObject& close = Need(kit, "UnlockContinue");
    Place(close, 0.0f, -100.0f);
    MenuButton(kit, close, 220, 60, 28, kContinueColour, GameNames::RidingScene::kContinueTerm);
    CallOnClick(close, *unlock.GetComponent<IntroTrigger>(), "PlayIntro");

    GameObject& flash = Need(kit, GameNames::Cameras::kOverlay);
    Panel(flash, 20);
    Look(kit, flash, Atlas::kWhite, kCoverWidth, kCoverHeight, 1, kText).SetAlpha(0.0f);
    GameObject& fade = Need(kit, Names::kFadeOverlay);
    Panel(fade, 21);
    Look(kit, fade, Atlas::kWhite, kCoverWidth, kCoverHeight, 1, Color{0.0f, 0.0f, 0.0f, 1.0f}).SetAlpha(0.0f);
}
// The menu panel's slide and the guided sequence's states on it.
void DressGuidePanel(Kit& kit, RidingSceneUI& scene, System::String* title, System::String* const (&texts)[4])
{
    UIController& ui = *scene.ui;
    GameObject& panel = *ui.menuPanelTween->GetGameObject();
    Panel(panel, 9);
    TweenPosition& slide = Have<TweenPosition>(panel);
    slide.from = Vector3{0.0f, float(kCoverHeight), 0.0f};
    slide.to = Vector3{0.0f, 0.0f, 0.0f};
    Place(panel, 0.0f, float(kCoverHeight));
    // A new run puts the panel back where the lesson starts.
    ui.homeObject = &panel;
    System::Array& slots = *ui.stateTable->slots;
    for (int32_t k = 0; k < 4; ++k)
    {
        GameObject& slot = *static_cast<GameObject*>(slots.GetRef(GameNames::UIStates::kFirstGuideSlot - 1 + k));
        Reparent(slot, panel);
        Place(slot, 0.0f, 0.0f);
        LookChild(kit, slot, "Back", Atlas::kPanel, 0.0f, 70.0f, 760, 300, 1, kPanelColour);
        Words(kit, MakeChild("Title", slot, 0.0f, 170.0f), 700, 56, 40, 3, kGold, false).SetText(title);
        UILabel& line = Words(kit, MakeChild("Text", slot, 0.0f, 70.0f), 700, 120, 32, 3, kText, false);
        line.SetMultiLine(true);
        line.SetMaxLineCount(3);
        line.SetText(texts[k]);
    }
}

void DressGuideButtons(Kit& kit, RidingSceneUI& scene, MenuScreenController& guide)
{
    namespace Guide = GameNames::MenuSequence;
    GameObject& panel = *scene.ui->menuPanelTween->GetGameObject();
    GameObject& run = MakeChild(Guide::kRunButton, panel, 0.0f, -30.0f);
    TouchArea(run, 220, 84);
    Look(kit, run, Atlas::kButton, 220, 84, 4, kContinueColour);
    Have<UIButton>(run).colorTarget = &run;
    Words(kit, MakeChild("Label", run, 0.0f, 0.0f), 200, 60, 36, 5, kText, false).SetText(Text("OK").Get());
    CallOnClick(run, gamerequire::Require(guide.runButton), "OnPress");
    // The end step's start notice stands behind the panel until the button is pressed.
    CallOnClick(run, *scene.ui, "HideStartNoticeSprite");

    GameObject& overlay = *scene.ui->guideRoot;
    Panel(overlay, 4);
    GameObject& next = MakeChild(Guide::kGuideButton, overlay, 0.0f, -240.0f);
    TouchArea(next, 560, 90);
    Look(kit, next, Atlas::kPanel, 560, 84, 1, kNoticeColour);
    Words(kit, MakeChild("Label", next, 0.0f, 0.0f), 520, 60, 32, 2, kGold, false).SetText(Text("Tap here to go on").Get());
    // The event camera's click message reaches the sequence's button.
    Have<UIButton>(next);
    Have<MenuSequenceButton>(next).screen = &guide;
}

// The UI's layer on everything under it; what touches hit are triggers: nothing of the ride
// bumps into them.
void FinishLayerAndTouches(Transform& ui)
{
    Managed::Ref<Transform> parent = ui.GetParent();
    XeloTools::SetChildLayer(&ui, parent->GetGameObject()->GetLayer());
    Managed::Ref<System::Array> colliders = ui.GetGameObject()->GetComponentsArrayRecursive<VornaEngine::Collider>(true);
    for (int32_t i = 0; i < colliders->GetLength(); ++i)
        static_cast<VornaEngine::Collider*>(colliders->GetRef(i))->SetIsTrigger(true);
}
} // namespace ridingsceneuilooks

namespace BmxSamples
{
void DressRidingSceneUI(RidingSceneUI& scene, UIAtlas& atlas, VornaEngine::Font* font)
{
    using namespace ridingsceneuilooks;
    Managed::Ref<Transform> ui = scene.roots.front()->GetTransform();
    Kit kit{&atlas, font, ui.Get()};
    DressControls(kit, scene);
    DressHud(kit);
    DressResults(kit, scene);
    DressSidePanel(kit, scene);
    DressPhoto(kit, scene);
    DressOptions(kit, scene);
    DressPhotoView(kit, scene);
    DressScreens(kit);
    FinishLayerAndTouches(*ui);
}

void DressRidingSceneGuide(RidingSceneUI& scene, UIAtlas& atlas, VornaEngine::Font* font, MenuScreenController& guide, System::String* title,
                           System::String* const (&texts)[4])
{
    using namespace ridingsceneuilooks;
    Managed::Ref<Transform> ui = scene.roots.front()->GetTransform();
    Kit kit{&atlas, font, ui.Get()};
    DressGuidePanel(kit, scene, title, texts);
    DressGuideButtons(kit, scene, guide);
    FinishLayerAndTouches(*ui);
}
}
