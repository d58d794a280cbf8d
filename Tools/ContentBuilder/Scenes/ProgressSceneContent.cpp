#include "Tools/ContentBuilder/Scenes/ProgressSceneContent.h"

#include <iterator>
#include <string>

#include "Game/GameNames.h"
#include "Game/Menus/LevelLoader.h"
#include "Game/Menus/LevelProgressTile.h"
#include "Game/Menus/MenuScreen.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Menus/PageBackdropFader.h"
#include "Game/UI/LevelButton.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tools/ContentBuilder/Assets/SceneryTextureContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Scenes/LevelListSceneContent.h"
#include "Tools/ContentBuilder/Scenes/ProgressSpecialsContent.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UITexture.h"

namespace progressscenecontent
{
namespace Scene = GameNames::ProgressScene;
namespace Screens = GameNames::SelectScreens;
namespace Atlas = GameNames::Atlas;
namespace Buttons = GameNames::LevelButtons;

constexpr const char kRootName[] = "ProgressUI";
constexpr const char kTrainingLabel[] = "TrainingLabel";
constexpr int32_t kWidth = GameNames::TitleScene::kUIDesignWidth;
constexpr int32_t kHeight = GameNames::TitleScene::kUIDesignHeight;
constexpr int32_t kTileWidth = 500;
constexpr int32_t kTileHeight = 1000;
// The tiles stand below the screen's centre, clear of the back button.
constexpr float kTileY = -60.0f;
constexpr float kTileSpacing = 560.0f;
// A clipped panel's default soft edge.
constexpr float kSoftEdge = 4.0f;
constexpr int32_t kPagesDepth = 2;
constexpr int32_t kBackdropSize = 64;
// The four pages' backdrops: the dark and light colours of each page's cloudy noise.
const ColorRGBA32 kPageColours[4][2] = {{ColorRGBA32(24, 40, 72, 255), ColorRGBA32(70, 120, 180, 255)},
                                        {ColorRGBA32(40, 64, 32, 255), ColorRGBA32(120, 170, 90, 255)},
                                        {ColorRGBA32(72, 40, 24, 255), ColorRGBA32(200, 130, 70, 255)},
                                        {ColorRGBA32(48, 24, 64, 255), ColorRGBA32(150, 90, 190, 255)}};

// The pages panel clips the screen's width with the first tile at its soft left edge, so the
// scroll view keeps the row where it is built until it is dragged.
UIArea PagesArea()
{
    return UIArea{0.0f, kTileY, kWidth, kTileHeight + 2 * int32_t(kSoftEdge)};
}

float TileX(int32_t area)
{
    return -float(kWidth) * 0.5f + kSoftEdge + float(kTileWidth) * 0.5f + kTileSpacing * float(area - 1);
}

const ColorRGBAf kTrackColour(0.05f, 0.06f, 0.10f, 0.6f);
const ColorRGBAf kFillColour(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kHeaderColour(0.05f, 0.06f, 0.10f, 0.85f);
constexpr const char kHeaderChild[] = "Header";
constexpr const char kFillChild[] = "Fill";
constexpr float kMarkerSpacing = 64.0f;
constexpr float kHeaderY = 404.0f;
constexpr float kFootY = -390.0f;
constexpr float kFirstRowY = 270.0f;
constexpr float kRowSpacing = 62.0f;
constexpr int32_t kRowWidth = kTileWidth - 30;
constexpr int32_t kRowHeight = 56;
constexpr float kBadgeX = -165.0f;
const ColorRGBAf kRowColour(1.0f, 1.0f, 1.0f, 0.9f);

// The area button on the tile's button child: its five markers on a dark header along the top
// (the area's number of them lit when it starts), the bar its share of done flags fills at the foot and the count
// under them that shows the percentage, or how many completions a locked area still needs. A
// tap leaves for the area's level list.
bool AddAreaButton(GameUI& ui, GameObject& button, int32_t area)
{
    LevelLoader* loader = ui.Add<LevelLoader>(button);
    if (loader == nullptr)
        return false;
    loader->areaNumber = area;
    if (ui.Sprite(kHeaderChild, &button, Atlas::kWhite, UIArea{0.0f, kHeaderY, kTileWidth - 12, 176}, 5, kHeaderColour) == nullptr)
        return false;
    for (int32_t i = 0; i < LevelLoader::kMarkerCount; ++i)
    {
        const float x = (float(i) - float(LevelLoader::kMarkerCount - 1) * 0.5f) * kMarkerSpacing;
        if (ui.Sprite(Buttons::kMarkerChildren[i], &button, Atlas::kUnlitMarker, UIArea{x, kHeaderY + 32.0f, 40, 40}, 6) == nullptr)
            return false;
    }
    UISprite* track = ui.Sprite(Buttons::kBarChild, &button, Atlas::kWhite, UIArea{0.0f, -466.0f, kTileWidth - 80, 28}, 6, kTrackColour);
    UISprite* fill = track != nullptr ? ui.Sprite(kFillChild, &button, Atlas::kWhite, UIArea{0.0f, -466.0f, kTileWidth - 88, 20}, 7, kFillColour) : nullptr;
    UIProgressBar* bar = fill != nullptr ? ui.Add<UIProgressBar>(*static_cast<GameObject*>(track->GetGameObject()->GetCachedPtr())) : nullptr;
    if (bar == nullptr || ui.Label(Buttons::kCountChild, &button, "", nullptr, UIArea{0.0f, kHeaderY - 44.0f, kTileWidth - 40, 64}, 6, 44, kMenuLightText) == nullptr)
        return false;
    fill->spriteType = UISpriteBase::Filled;
    fill->fillDirection = UISpriteBase::HorizontalBar;
    fill->fillFraction = 0.0f;
    bar->trackWidget = track;
    bar->fillWidget = fill;
    bar->rawValue = 0.0f;
    return true;
}

// Level n of the area: a row named by the level's key with the level button's parts (its title,
// its percentage on the badge of its band and the badge's lock) and a collider that takes drags
// for the pages (the lock turns it off).
bool AddLevelRow(GameUI& ui, GameObject& tile, int32_t area, int32_t level)
{
    const core::string key = GameDataManager::LevelKey(area, level);
    GameObject& row = ui.Object(key.c_str(), &tile, 0.0f, kFirstRowY - kRowSpacing * float(level - 1));
    GameObject* button = ui.Button(Screens::kButtonChild, &row, nullptr, UIArea{0.0f, 0.0f, kRowWidth, kRowHeight}, 6);
    GameObject& lock = ui.Object(Screens::kLockChild, &row, kBadgeX, 0.0f);
    return ui.Add<MenuScreen>(row) != nullptr && button != nullptr && ui.Add<UIDragScrollView>(*button) != nullptr &&
           ui.SpriteOn(row, Atlas::kPanel, UIArea{0.0f, 0.0f, kRowWidth, kRowHeight}, 5, kRowColour) != nullptr &&
           ui.Sprite(Buttons::kBadgeChild, &row, Atlas::kPanel, UIArea{kBadgeX, 0.0f, 110, 46}, 6) != nullptr &&
           ui.Label(Screens::kPercentChild, &row, "", nullptr, UIArea{kBadgeX, 0.0f, 100, 44}, 7, 30, kMenuInk) != nullptr &&
           ui.SpriteOn(lock, Atlas::kLock, UIArea{kBadgeX, 0.0f, 32, 40}, 8, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), false) != nullptr &&
           ui.Label(Buttons::kTitleChild, &row, "", nullptr, UIArea{55.0f, 0.0f, 330, 48}, 7, 30, kMenuInk) != nullptr;
}

// Area n's tile: its tint, hidden lock, progress label, its ten levels' rows and the button child
// whose collider takes the taps (and drags the pages).
bool AddTile(GameUI& ui, GameObject& pages, int32_t area)
{
    GameObject& tile = ui.Object(Scene::kTiles[area - 1], &pages, TileX(area), 0.0f);
    LevelProgressTile* script = ui.Add<LevelProgressTile>(tile);
    if (script == nullptr)
        return false;
    script->levelNumber = area;
    GameObject& lock = ui.Object(Screens::kLockChild, &tile, 0.0f, kFootY);
    for (int32_t level = 1; level <= GameDataManager::kLevelsPerArea; ++level)
        if (!AddLevelRow(ui, tile, area, level))
            return false;
    GameObject* button = ui.Button(Screens::kButtonChild, &tile, nullptr, UIArea{0.0f, 0.0f, kTileWidth, kTileHeight}, 4);
    return ui.Sprite(Screens::kTintChild, &tile, Atlas::kTile, UIArea{0.0f, 0.0f, kTileWidth, kTileHeight}, 3) != nullptr &&
           ui.SpriteOn(lock, Atlas::kLock, UIArea{0.0f, kFootY, 96, 120}, 5, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), false) != nullptr &&
           ui.Label(Screens::kProgressChild, &tile, "", nullptr, UIArea{0.0f, kFootY, 400, 100}, 5, 72, kMenuInk) != nullptr && button != nullptr &&
           ui.Add<UIDragScrollView>(*button) != nullptr && AddAreaButton(ui, *button, area);
}

// The pages panel with its spring at rest where the panel lies (the backdrop reads the spring's
// target), holding the six area tiles and the special levels' tile after them. A touch that hits
// no collider goes to the UI root, the event camera's fallback receiver: its drags move the pages
// too, so they follow a finger anywhere, over a locked tile, its rows (their colliders off) and
// the gaps between the tiles, with no collider of its own for a tap to land on.
bool AddPages(GameUI& ui)
{
    const UIArea area = PagesArea();
    UIScrollView* view = ui.ScrollView(Screens::kPagesPanel, nullptr, area, kPagesDepth, UIScrollView::Horizontal);
    if (view == nullptr)
        return false;
    GameObject& pages = *static_cast<GameObject*>(view->GetGameObject()->GetCachedPtr());
    SpringPanel* spring = ui.Add<SpringPanel>(pages, false);
    UIDragScrollView* anywhere = ui.Add<UIDragScrollView>(*ui.root);
    if (spring == nullptr || anywhere == nullptr)
        return false;
    anywhere->scrollView = view;
    spring->target = VornaEngine::Vector3{area.x, area.y, 0.0f};
    for (int32_t n = 1; n <= int32_t(std::size(Scene::kTiles)); ++n)
        if (!AddTile(ui, pages, n))
            return false;
    return AddSpecialLevelsTile(ui, pages, TileX(int32_t(std::size(Scene::kTiles)) + 1));
}

// The four page backdrops (noise textures in the scene's shared assets), the back and front
// widgets (the front above, both on the first page) and the fader that cross-fades them.
bool AddBackdropFader(GameUI& ui)
{
    Texture2D* textures[4] = {};
    Managed::Ref<VornaEngine::Texture> pages[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        const core::string name = FormatString("ProgressPage%d", i + 1);
        textures[i] = MakeNoiseTexture(name.c_str(), kBackdropSize, kPageColours[i][0], kPageColours[i][1], uint32_t(i + 1));
        if (textures[i] == nullptr || !ui.scene->AddSharedAsset(*textures[i]))
            return false;
        pages[i] = Managed::Cast<VornaEngine::Texture>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(textures[i])));
    }
    // The back and front widgets both start on the first page.
    GameObject& object = ui.Object(Scene::kFaderObject, nullptr, 0.0f, 0.0f);
    PageBackdropFader* fader = ui.Add<PageBackdropFader>(object);
    const UIArea screen{0.0f, 0.0f, kWidth, kHeight};
    if (fader == nullptr || ui.Picture(Screens::kBackdropBack, nullptr, *textures[0], screen, 0) == nullptr ||
        ui.Picture(Screens::kBackdropFront, nullptr, *textures[0], screen, 1) == nullptr)
        return false;
    fader->pageTexture1 = pages[0];
    fader->pageTexture2 = pages[1];
    fader->pageTexture3 = pages[2];
    fader->pageTexture4 = pages[3];
    return true;
}

// The training's five lessons along the top edge, right of the back button: a button each that
// starts its lesson, with the lesson's number and the mark it shows once the lesson is done; the
// lessons after the first with the lock they show until the ones before are passed, and right of
// the row the hint that names the lesson to pass first (empty until a button writes it).
bool AddTrainingRow(GameUI& ui)
{
    namespace Sequence = GameNames::MenuSequence;
    const float top = Scene::kTrainingRowY;
    const float hintLeft = Scene::kTrainingFirstX + Scene::kTrainingSpacing * float(std::size(Sequence::kLevelButtons) - 1) + 90.0f;
    const int32_t hintWidth = kWidth / 2 - 20 - int32_t(hintLeft);
    if (ui.Label(kTrainingLabel, nullptr, "Training", nullptr, UIArea{Scene::kTrainingFirstX - 230.0f, top, 320, 100}, 20, 56, kMenuLightText) == nullptr ||
        ui.Label(Sequence::kLessonHint, nullptr, "", nullptr, UIArea{hintLeft + float(hintWidth) * 0.5f, top, hintWidth, 100}, 20, 40, kMenuLightText) == nullptr)
        return false;
    for (int32_t i = 0; i < int32_t(std::size(Sequence::kLevelButtons)); ++i)
    {
        const UIArea area{Scene::kTrainingFirstX + Scene::kTrainingSpacing * float(i), top, 120, 120};
        GameObject* button = ui.Button(Sequence::kLevelButtons[i], nullptr, Atlas::kRound, area, 20);
        const std::string number = std::to_string(i + 1);
        if (button == nullptr ||
            ui.Label("Number", button, number.c_str(), nullptr, UIArea{0.0f, 0.0f, 100, 100}, 21, 56, kMenuInk) == nullptr)
            return false;
        // The passed lesson's green tick over the button's lower right.
        const UIArea markArea{40.0f, -40.0f, 56, 56};
        GameObject& mark = ui.Object(Sequence::kCompletionMark, button, markArea.x, markArea.y);
        // The event camera's click message reaches the button's script.
        if (ui.SpriteOn(mark, GameNames::RunEnd::kMarkDoneSprite, markArea, 22, ColorRGBAf(60.0f / 255.0f, 170.0f / 255.0f, 60.0f / 255.0f, 1.0f), false) == nullptr ||
            ui.Add<LevelButton>(*button) == nullptr)
            return false;
        if (i == 0 || i >= Sequence::kLessonCount)
            continue;
        // The lock where a passed lesson's tick stands (a locked lesson has none), light on the
        // greyed button.
        const UIArea lockArea{40.0f, -38.0f, 48, 58};
        GameObject& lock = ui.Object(Sequence::kLessonLock, button, lockArea.x, lockArea.y);
        if (ui.SpriteOn(lock, Atlas::kLock, lockArea, 22, kMenuLightText, false) == nullptr)
            return false;
    }
    return true;
}

bool AddProgressUI(SceneContent& scene)
{
    GameUI ui;
    if (!ui.Begin(scene, kRootName))
        return false;
    if (!AddBackdropFader(ui) || !AddPages(ui) || AddTitleBackButton(ui) == nullptr || !AddTrainingRow(ui))
    {
        ErrorString("The progress page's UI could not be built.");
        return false;
    }
    return ui.Place();
}

// The game data and the music player (later copies remove themselves) let a lesson start here.
const SceneContentFunction kContents[] = {&AddBlackCamera, &AddGameDataObject, &AddMusicPlayerObject, &AddMusicSources, &AddProgressUI};
}

const SceneContentFunction* GetProgressSceneContents(size_t& outCount)
{
    outCount = std::size(progressscenecontent::kContents);
    return progressscenecontent::kContents;
}
