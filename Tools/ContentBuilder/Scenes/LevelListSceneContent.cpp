#include "Tools/ContentBuilder/Scenes/LevelListSceneContent.h"

#include "Game/Flow/TitleLoader.h"
#include "Game/GameNames.h"
#include "Game/Menus/LevelMenuScreen.h"
#include "Game/Scene/MarkerGroup.h"
#include "Game/Scene/MenuWidgetScripts.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Scenes/LevelListResultsContent.h"
#include "UIToolkit/Interaction/UIButtonScale.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UIPanel.h"

namespace levellistscenecontent
{
namespace Scene = GameNames::LevelListScene;
namespace Entries = GameNames::LevelList;
namespace Atlas = GameNames::Atlas;

constexpr const char kRootName[] = "LevelListUI";
constexpr const char kFaderPanel[] = "ScreenFaderPanel";
constexpr const char kBackLabel[] = "BackLabel";
// A clipped panel's default soft edge.
constexpr float kSoftEdge = 4.0f;
constexpr int32_t kEntryWidth = 500;
constexpr int32_t kEntryHeight = 480;
constexpr int32_t kListDepth = 1;
constexpr int32_t kFaderDepth = 10;
constexpr float kDetailSeconds = 0.25f;
const ColorRGBAf kSelectionColour(1.0f, 0.85f, 0.2f, 1.0f);
const ColorRGBAf kDetailColour(1.0f, 1.0f, 1.0f, 0.6f);
const ColorRGBAf kFaderColour(0.0f, 0.0f, 0.0f, 0.0f);

// The list's clip rectangle holds the row's first entry at its soft left edge and reaches the
// screen's right edge, so that the scroll view keeps the row where it is built until it is dragged.
struct ListArea
{
    float left = float(Scene::kFirstEntryX - kEntryWidth / 2) - kSoftEdge;
    float right = float(GameNames::TitleScene::kUIDesignWidth / 2);
    UIArea Area() const
    {
        return UIArea{(left + right) * 0.5f, float(Scene::kRowY), int32_t(right - left), kEntryHeight + 2 * int32_t(kSoftEdge)};
    }
};

// An entry's parts: the selection marker (tagged for the marker group, hidden), the title and
// percentage labels (their texts come from the entry's script), the badge and the hidden lock.
bool AddEntryParts(GameUI& ui, GameObject& entry)
{
    GameObject& selection = ui.Object(Entries::kSelectionChild, &entry, 0.0f, 0.0f);
    selection.SetTag(TagManager::kFirstUserTag);
    GameObject& lock = ui.Object(GameNames::SelectScreens::kLockChild, &entry, 150.0f, -110.0f);
    return ui.SpriteOn(selection, Atlas::kFrame, UIArea{0.0f, 0.0f, kEntryWidth, kEntryHeight}, 4, kSelectionColour, false) != nullptr &&
           ui.Label(GameNames::LevelButtons::kTitleChild, &entry, "", nullptr, UIArea{0.0f, 160.0f, 460, 90}, 5, 64, kMenuInk) != nullptr &&
           ui.Label(GameNames::SelectScreens::kPercentChild, &entry, "", nullptr, UIArea{-90.0f, -110.0f, 240, 120}, 5, 100, kMenuInk) != nullptr &&
           ui.Sprite(GameNames::LevelButtons::kBadgeChild, &entry, Atlas::kRound, UIArea{150.0f, -110.0f, 150, 150}, 3) != nullptr &&
           ui.SpriteOn(lock, Atlas::kLock, UIArea{150.0f, -110.0f, 110, 110}, 6, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), false) != nullptr;
}

// Level n's entry in the list's row: its area sprite and button (with their click feedback and
// the drag that scrolls the list), its script and its parts.
bool AddEntry(GameUI& ui, GameObject& list, const ListArea& area, int32_t level)
{
    const float x = float(Scene::kFirstEntryX + (level - 1) * LevelMenuScreen::kEntrySpacing) - area.Area().x;
    GameObject* entry =
        ui.Button(Scene::kEntries[level - 1], &list, Entries::kAreaSprites[0], UIArea{x, 0.0f, kEntryWidth, kEntryHeight}, 2);
    if (entry == nullptr || ui.Add<UIButtonScale>(*entry) == nullptr || ui.Add<UIDragScrollView>(*entry) == nullptr)
        return false;
    LevelMenuScreen* screen = ui.Add<LevelMenuScreen>(*entry);
    if (screen == nullptr)
        return false;
    screen->levelNumber = level;
    return AddEntryParts(ui, *entry);
}

// The detail panel's frame over the first entry; the entries play its two tweens (a fade and a
// settle) for the entry they select, and the panel follows that entry.
bool AddDetail(GameUI& ui, GameObject& list, const ListArea& area)
{
    GameObject& detail = ui.Object(Entries::kDetailObject, &list, float(Scene::kFirstEntryX) - area.Area().x, 0.0f);
    MenuPanelTweens* tweens = ui.Add<MenuPanelTweens>(detail);
    GameObject& frame = ui.Object(Scene::kDetailFrame, &detail, 0.0f, 0.0f);
    if (tweens == nullptr || ui.SpriteOn(frame, Atlas::kFrame, UIArea{0.0f, 0.0f, kEntryWidth, kEntryHeight}, 3, kDetailColour) == nullptr)
        return false;
    TweenAlpha* fade = ui.Add<TweenAlpha>(frame, false);
    TweenScale* settle = ui.Add<TweenScale>(frame, false);
    if (fade == nullptr || settle == nullptr)
        return false;
    fade->from = 0.0f;
    fade->to = kDetailColour.a;
    fade->duration = kDetailSeconds;
    settle->from = VornaEngine::Vector3{1.04f, 1.04f, 1.0f};
    settle->to = VornaEngine::Vector3{1.0f, 1.0f, 1.0f};
    settle->duration = kDetailSeconds;
    tweens->tweenA = fade;
    tweens->tweenB = settle;
    return true;
}

bool AddList(GameUI& ui)
{
    const ListArea area;
    UIScrollView* view = ui.ScrollView(Scene::kListPanel, nullptr, area.Area(), kListDepth, UIScrollView::Horizontal);
    if (view == nullptr)
        return false;
    GameObject& list = *static_cast<GameObject*>(view->GetGameObject()->GetCachedPtr());
    for (int32_t level = 1; level <= int32_t(std::size(Scene::kEntries)); ++level)
        if (!AddEntry(ui, list, area, level))
            return false;
    return AddDetail(ui, list, area);
}

// The full-screen black sprite the entries fade in before the level loads, above every panel.
bool AddFader(GameUI& ui)
{
    GameObject* panel = ui.Panel(kFaderPanel, nullptr, 0.0f, 0.0f, kFaderDepth);
    const UIArea screen{0.0f, 0.0f, GameNames::TitleScene::kUIDesignWidth, GameNames::TitleScene::kUIDesignHeight};
    return panel != nullptr && ui.Sprite(Entries::kFaderObject, panel, Atlas::kWhite, screen, 0, kFaderColour) != nullptr;
}

bool AddLevelListUI(SceneContent& scene)
{
    GameUI ui;
    if (!ui.Begin(scene, kRootName))
        return false;
    GameObject& markers = ui.Object(Entries::kMarkerGroupObject, nullptr, 0.0f, 0.0f);
    const bool built = ui.Add<MarkerGroup>(markers) != nullptr && AddList(ui) && AddLevelResultsPanel(ui) && AddFader(ui) &&
                       AddTitleBackButton(ui) != nullptr;
    if (!built)
    {
        ErrorString("The level list's UI could not be built.");
        return false;
    }
    return ui.Place();
}

// The list's camera clears to the menus' blue.
bool AddListCamera(SceneContent& scene)
{
    return AddClearCamera(scene, kMenuBackdropColour);
}

// The game data and the music player (later copies remove themselves) let a run start here.
const SceneContentFunction kContents[] = {&AddListCamera, &AddGameDataObject, &AddMusicPlayerObject, &AddMusicSources, &AddLevelListUI};
}

GameObject* AddTitleBackButton(GameUI& ui)
{
    namespace Scene = GameNames::LevelListScene;
    const float halfWidth = float(GameNames::TitleScene::kUIDesignWidth / 2);
    const float halfHeight = float(GameNames::TitleScene::kUIDesignHeight / 2);
    const UIArea area{-halfWidth + 150.0f, halfHeight - 90.0f, 240, 120};
    GameObject* back = ui.Button(Scene::kBackButton, nullptr, GameNames::Atlas::kButton, area, 20);
    if (back == nullptr)
        return nullptr;
    TitleLoader* loader = ui.Add<TitleLoader>(*back);
    if (loader == nullptr || !ui.CallOnClick(*back, *loader, Scene::kLoadTitleMethod) ||
        ui.Label(levellistscenecontent::kBackLabel, back, nullptr, Scene::kBackTerm, UIArea{0.0f, 0.0f, area.width, area.height}, 21, 52,
                 kMenuInk) == nullptr)
        return nullptr;
    return back;
}

const SceneContentFunction* GetLevelListSceneContents(size_t& outCount)
{
    outCount = std::size(levellistscenecontent::kContents);
    return levellistscenecontent::kContents;
}
