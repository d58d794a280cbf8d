#include "Tools/ContentBuilder/Scenes/TitleMenuContent.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Game/Flow/LoadLevelOnClick.h"
#include "Game/GameNames.h"
#include "Game/Menus/LevelSelectScreen.h"
#include "Game/UI/GarageItem.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Runtime/Graphics/Image.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "Game/UI/ColourPicker.h"
#include "Game/UI/LanguageCycler.h"
#include "Game/UI/MainMenu.h"
#include "Platform/Localization/LocalizedTerm.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "UIToolkit/UI/UITexture.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/SkinnedMeshRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"
#include "Tools/ContentBuilder/Assets/GameAtlasLooks.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameDataGarageContent.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "Tools/ContentBuilder/Scenes/TitleGarageContent.h"
#include "Tools/ContentBuilder/Scenes/TitleSettingsContent.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/Tween/TweenTransform.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace titlemenucontent
{
namespace Menu = GameNames::FrontMenu;
namespace Title = GameNames::TitleScene;
namespace Sprites = GameNames::Atlas;
namespace Tiles = GameNames::SelectScreens;

const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const ColorRGBAf kClear(0.0f, 0.0f, 0.0f, 0.0f);
const ColorRGBAf kBarColour(0.93f, 0.55f, 0.18f, 1.0f);
const ColorRGBAf kBackingColour(0.12f, 0.16f, 0.26f, 1.0f);
// The tiles: a slate face, a darker band under the name and the bar's empty track.
const ColorRGBAf kTileColour(0.20f, 0.26f, 0.38f, 1.0f);
const ColorRGBAf kTileBandColour(0.06f, 0.08f, 0.13f, 0.92f);
const ColorRGBAf kTrackColour(0.05f, 0.06f, 0.10f, 1.0f);
// Everything the screen shows, with room to spare at wider screens.
constexpr int32_t kCoverWidth = 2600;
constexpr int32_t kCoverHeight = 1400;
// A panel's tween brings it in from this far to the side.
constexpr float kTweenTravel = 400.0f;
constexpr int32_t kFontSize = 40;
constexpr int32_t kButtonDepth = 20;
// Captions over their button and anything it carries (the step buttons' pulse).
constexpr int32_t kCaptionDepth = kButtonDepth + 3;
// The panels' order: the views over the backdrop, the scroll lists over their view, the fades
// over everything.
constexpr int32_t kViewDepth = 1;
constexpr int32_t kListDepth = 2;
constexpr int32_t kFadeDepth = 10;
constexpr const char kTabRow[] = "TabRow";
constexpr const char kTabMark[] = "TabMark";

// What the menu's scene settings refer to in the UI.
struct MenuParts
{
    UITweenBase* stepTweens[2] = {};
    UITweenBase* garageTweens[3] = {};
    BoxCollider* garageCollider = nullptr;
};

VornaEngine::Vector3 At(float x, float y)
{
    return VornaEngine::Vector3{x, y, 0.0f};
}

// An object whose position tween brings it in from the side (idle until the menu plays it). The
// main view's parts rest where they show; the detail views' parts rest aside until their view
// opens.
GameObject* Tweened(GameUI& ui, const char* name, GameObject* parent, float x, float y, UITweenBase** tween = nullptr, bool aside = false)
{
    GameObject& object = ui.Object(name, parent, aside ? x - kTweenTravel : x, y);
    TweenPosition* move = ui.Add<TweenPosition>(object, false);
    if (move == nullptr)
        return nullptr;
    move->from = At(x - kTweenTravel, y);
    move->to = At(x, y);
    if (tween != nullptr)
        *tween = move;
    return &object;
}

// A button with its caption (none when null) that calls the target's method when clicked.
GameObject* MessageButton(GameUI& ui, const char* name, GameObject* parent, const UIArea& area, VornaEngine::GameBehaviour& target,
                          const char* method, const char* caption)
{
    GameObject* button = ui.Button(name, parent, Sprites::kButton, area, kButtonDepth);
    if (button == nullptr || !ui.CallOnClick(*button, target, method))
        return nullptr;
    if (caption != nullptr &&
        ui.Label(Title::kCaption, button, caption, nullptr, {0.0f, 0.0f, area.width, area.height}, kCaptionDepth, kFontSize, kMenuInk) == nullptr)
        return nullptr;
    return button;
}

// The count the unlock entry that opens the area needs; none for area 1.
int32_t RequiredTotal(int32_t area)
{
    if (area < 2)
        return 0;
    for (const GameNames::Progress::UnlockName& unlock : GameNames::Progress::kUnlocks)
        if (std::strcmp(unlock.key, Tiles::kAreaUnlockKeys[area - 2]) == 0)
            return unlock.requiredCount;
    return 0;
}

// The dark bands under the tile's name (at its top) and under its count (at its bottom), and the
// picture of the area's course that fills the face under them (the first of the game's two builds
// has none yet). With the picture, each band is glazed into it from the picture's edge, which the
// band shares, to a row of the picture's shown level half a sprite texel clear of the band's inner
// edge; the rest of the band (its fading edge) is drawn over the picture as a band filled to that
// row, with the same texture coordinates, so the screen shows the same pixels with each band's
// pixels drawn once instead of twice.
bool AddTileBands(GameUI& ui, GameObject& tile, int32_t area)
{
    const int32_t w = Title::kTileWidth;
    const int32_t h = Title::kTileHeight;
    const UIArea bands[] = {{0.0f, float(h) / 2.0f - 42.0f, w - 12, 72}, {0.0f, -float(h) / 2.0f + 62.0f, w - 12, 112}};
    const char* names[] = {Title::kTileBand, Title::kTileFooter};
    UISprite* sprites[2] = {};
    for (int32_t i = 0; i < 2; ++i)
        if ((sprites[i] = ui.Sprite(names[i], &tile, Sprites::kWhite, bands[i], 12, kTileBandColour)) == nullptr)
            return false;
    if (!HasAreaPictures())
        return true;
    const GameSpriteLook* white = nullptr;
    for (const GameSpriteLook& look : GetGameSpriteLooks())
        if (std::strcmp(look.name, Sprites::kWhite) == 0)
            white = &look;
    if (white == nullptr)
        return false;
    const UIArea art{0.0f, 0.0f, w - 12, h - 12};
    const float rowHeight = float(art.height) / float(kAreaPictureShownRows);
    std::vector<AreaPictureGlaze> glazes;
    for (int32_t i = 0; i < 2; ++i)
    {
        // From the picture's bottom; the first band lies at the top, its inner edge its bottom.
        const bool top = i == 0;
        const float low = bands[i].y - float(bands[i].height) / 2.0f + float(art.height) / 2.0f;
        const float high = low + float(bands[i].height);
        const float fade = float(bands[i].height) / float(2 * white->height);
        const float seam = top ? std::ceil((low + fade) / rowHeight) * rowHeight : std::floor((high - fade) / rowHeight) * rowHeight;
        const float total = float(art.height);
        glazes.push_back({low / total, high / total, top ? seam / total : low / total, top ? high / total : seam / total, white->width,
                          white->height, kTileBandColour});
        sprites[i]->spriteType = UISpriteBase::Filled;
        sprites[i]->fillDirection = UISpriteBase::VerticalBar;
        sprites[i]->fillReversed = !top;
        sprites[i]->fillFraction = (top ? seam - low : high - seam) / float(bands[i].height);
    }
    Texture2D* picture = MakeAreaPicture(area, glazes);
    UITexture* shown = picture != nullptr && ui.scene->AddSharedAsset(*picture) ? ui.Picture(Title::kTileArt, &tile, *picture, art, 11) : nullptr;
    if (shown == nullptr)
        return false;
    // The picture is opaque in every texel and drawn untinted: it needs no blending.
    ScriptMapper* mapper = GetScriptMapper();
    Shader* opaque = mapper != nullptr ? mapper->FindShader(kUIOpaqueShaderName) : nullptr;
    if (opaque == nullptr)
    {
        ErrorString(FormatString("The shader '%s' is missing: the area pictures cannot be made.", kUIOpaqueShaderName).c_str());
        return false;
    }
    shown->shader = Managed::Cast<VornaEngine::Shader>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(opaque)));
    return true;
}

// An area tile: a button whose LevelSelectScreen opens the area, with the children it finds. At
// rest it shows the area's name on a dark band, its count and what is left or what unlocks it,
// and the bar its count fills (the tint, filled from the left) over the picture of its course; the
// lock shows only while the area is locked.
bool AddAreaTile(GameUI& ui, GameObject& parent, int32_t area)
{
    const int32_t w = Title::kTileWidth;
    const int32_t h = Title::kTileHeight;
    const UIArea place{Title::kTileCentres[area - 1][0], Title::kTileCentres[area - 1][1], w, h};
    UISprite* face = nullptr;
    GameObject* tile = ui.Button(Title::kAreaTiles[area - 1], &parent, Sprites::kTile, place, 10, kTileColour, &face);
    if (tile == nullptr)
        return false;
    LevelSelectScreen* screen = ui.Add<LevelSelectScreen>(*tile);
    // The area's name in the current language (the same term the level titles name it by).
    const std::string name = GameNames::LevelTitles::kAreaTermPrefix + std::to_string(area);
    const float top = float(h) / 2.0f;
    const float bottom = -float(h) / 2.0f;
    GameObject& lock = ui.Object(Tiles::kLockChild, tile, float(w) / 2.0f - 56.0f, top - 42.0f);
    UISprite* bar = screen != nullptr ? ui.Sprite(Tiles::kTintChild, tile, Sprites::kWhite, {0.0f, bottom + 28.0f, w - 48, 20}, 14, kBarColour) : nullptr;
    if (bar == nullptr || ui.Sprite(Title::kTileTrack, tile, Sprites::kWhite, {0.0f, bottom + 28.0f, w - 40, 28}, 13, kTrackColour) == nullptr ||
        !AddTileBands(ui, *tile, area) ||
        ui.Label(Title::kTileName, tile, nullptr, name.c_str(), {-40.0f, top - 42.0f, w - 120, 64}, 15, kFontSize + 4, kMenuLightText) == nullptr ||
        ui.Label(Tiles::kPercentChild, tile, "", nullptr, {-float(w) / 2.0f + 60.0f, bottom + 78.0f, 100, 52}, 15, kFontSize, kMenuLightText) == nullptr ||
        ui.Label(Tiles::kInfoChild, tile, "", nullptr, {40.0f, bottom + 78.0f, w - 140, 52}, 15, kFontSize - 12, kMenuLightText) == nullptr ||
        ui.SpriteOn(lock, Sprites::kLock, {0.0f, 0.0f, 56, 56}, 16, kWhite, false) == nullptr)
        return false;
    // The picture covers the frame's face (inside its border), which need not be filled under it.
    if (HasAreaPictures())
        face->centerType = UISpriteBase::Hidden;
    bar->spriteType = UISpriteBase::Filled;
    bar->fillDirection = UISpriteBase::HorizontalBar;
    bar->fillFraction = 0.0f;
    screen->areaNumber = area;
    screen->requiredTotal = RequiredTotal(area);
    return true;
}

// The language button: its cycler switches the language and names it in the caption.
bool AddLanguageButton(GameUI& ui, GameObject& parent, const UIArea& area)
{
    GameObject* button = ui.Button(Title::kLanguageButton, &parent, Sprites::kButton, area, kButtonDepth);
    LanguageCycler* cycler = button != nullptr ? ui.Add<LanguageCycler>(*button) : nullptr;
    LocalizedTerm* caption = nullptr;
    if (cycler == nullptr || !ui.CallOnClick(*button, *cycler, Title::kNextLanguageMethod) ||
        ui.Label(Title::kLanguageCaption, button, nullptr, GameNames::Languages::kCycle[0].captionTerm, {0.0f, 0.0f, area.width, area.height},
                 kCaptionDepth, kFontSize, kMenuInk, &caption) == nullptr)
        return false;
    cycler->caption = caption;
    return true;
}

// The button that opens the progress page.
bool AddProgressButton(GameUI& ui, GameObject& parent, const UIArea& area)
{
    GameObject* button = ui.Button(Title::kProgressButton, &parent, Sprites::kButton, area, kButtonDepth);
    LoadLevelOnClick* load = button != nullptr ? ui.Add<LoadLevelOnClick>(*button) : nullptr;
    if (load == nullptr ||
        ui.Label(Title::kCaption, button, "Progress", nullptr, {0.0f, 0.0f, area.width, area.height}, kCaptionDepth, kFontSize,
                 kMenuInk) == nullptr)
        return false;
    load->levelName = System::String::New(GameNames::Scenes::kAreaMenu);
    return true;
}

// The main view: the heading (tween A), the tiles (tween B) and the bar of buttons (tween C). The
// bar is a panel of its own whose tween fades it: out of sight (and out of the touches' reach) while
// a detail view is open, as the settings panel leaves the main view in place beside it and the
// bar's view buttons open nothing until the menu is back in its main view; in again where it rests.
bool AddMainView(GameUI& ui, MainMenu& menu)
{
    GameObject* view = ui.Panel(Menu::kMainView, nullptr, 0.0f, 0.0f, kViewDepth);
    GameObject* heading = view != nullptr ? Tweened(ui, Menu::kMainTweenA, view, 0.0f, 470.0f) : nullptr;
    GameObject* tiles = view != nullptr ? Tweened(ui, Menu::kMainTweenB, view, 0.0f, 0.0f) : nullptr;
    GameObject* bar = view != nullptr ? ui.Panel(Menu::kMainTweenC, view, 0.0f, -500.0f, kViewDepth) : nullptr;
    TweenAlpha* fade = bar != nullptr ? ui.Add<TweenAlpha>(*bar, false) : nullptr;
    if (heading == nullptr || tiles == nullptr || fade == nullptr ||
        ui.Label(Title::kHeading, heading, Title::kHeadingText, nullptr, {0.0f, 0.0f, 1200, 160}, 10, kFontSize * 3) == nullptr)
        return false;
    fade->from = 0.0f;
    fade->to = 1.0f;
    for (int32_t area = 1; area <= 6; ++area)
        if (!AddAreaTile(ui, *tiles, area))
            return false;
    constexpr int32_t kWidth = 360;
    constexpr int32_t kHeight = 120;
    return AddLanguageButton(ui, *bar, {-780.0f, 0.0f, kWidth, kHeight}) &&
           MessageButton(ui, Title::kGarageButton, bar, {-390.0f, 0.0f, kWidth, kHeight}, menu, Title::kOpenGarageMethod, "Garage") != nullptr &&
           MessageButton(ui, Title::kCustomiseButton, bar, {0.0f, 0.0f, kWidth, kHeight}, menu, Title::kOpenCustomiseMethod, "Bike") != nullptr &&
           MessageButton(ui, Title::kPanelButton, bar, {390.0f, 0.0f, kWidth, kHeight}, menu, Title::kOpenPanelMethod, "Settings") != nullptr &&
           AddProgressButton(ui, *bar, {780.0f, 0.0f, kWidth, kHeight});
}

// A step button of the garage inside its garage tween, with its step tween (a scale pulse).
bool AddStepButton(GameUI& ui, GameObject& garage, int32_t side, MainMenu& menu, MenuParts& parts)
{
    const float x = side == 0 ? -820.0f : 820.0f;
    GameObject* holder = Tweened(ui, Title::kGarageTweens[side], &garage, x, 0.0f, &parts.garageTweens[side], true);
    GameObject* button = holder != nullptr ? MessageButton(ui, side == 0 ? Title::kPreviousButton : Title::kNextButton, holder,
                                                           {0.0f, 0.0f, 200, 200}, menu, side == 0 ? Title::kPreviousMethod : Title::kNextMethod,
                                                           side == 0 ? "<" : ">")
                                            : nullptr;
    if (button == nullptr)
        return false;
    GameObject& pulse = ui.Object(side == 0 ? Title::kStepTween1 : Title::kStepTween2, button, 0.0f, 0.0f);
    TweenScale* tween = ui.Add<TweenScale>(pulse, false);
    if (tween == nullptr || ui.SpriteOn(pulse, Sprites::kRound, {0.0f, 0.0f, 120, 120}, kButtonDepth + 2, kBarColour) == nullptr)
        return false;
    tween->to = VornaEngine::Vector3{1.2f, 1.2f, 1.0f};
    tween->duration = 0.2f;
    parts.stepTweens[side] = tween;
    return true;
}

// The way on from a detail view: the ride of the menu's level with the rider and bike just chosen,
// at the screen's bottom right (given in its parent's space).
bool AddRideButton(GameUI& ui, const char* name, GameObject& parent, float x, float y, MainMenu& menu)
{
    return MessageButton(ui, name, &parent, {x, y, 300, 110}, menu, Title::kPlayLevelMethod, "Ride") != nullptr;
}

// The garage: the name card (tween A, its two cards with their own tweens, and the ride button
// beside them), the step buttons (tweens B and C) and the hit area over the preview (tween D, off
// until the garage opens).
bool AddGarageView(GameUI& ui, MainMenu& menu, MenuParts& parts)
{
    GameObject& view = ui.Object(Menu::kGarageView, nullptr, 0.0f, 0.0f);
    GameObject* card = Tweened(ui, Menu::kGarageTweenA, &view, 0.0f, -420.0f, nullptr, true);
    GameObject* name = card != nullptr ? Tweened(ui, Menu::kNameCardTween1, card, 0.0f, 40.0f, nullptr, true) : nullptr;
    GameObject* colour = card != nullptr ? Tweened(ui, Menu::kNameCardTween2, card, 0.0f, -60.0f, nullptr, true) : nullptr;
    if (name == nullptr || colour == nullptr ||
        ui.Label(Menu::kNameLabel, name, "", nullptr, {60.0f, 0.0f, 700, 90}, 12, kFontSize + 10) == nullptr ||
        ui.Sprite(Menu::kIconSprite, name, Sprites::kRound, {-400.0f, 0.0f, 90, 90}, 12) == nullptr ||
        ui.Sprite(Menu::kColourSprite, colour, Sprites::kWhite, {-60.0f, 0.0f, 120, 40}, 12) == nullptr ||
        ui.Sprite(Menu::kShadedColourSprite, colour, Sprites::kWhite, {60.0f, 0.0f, 120, 40}, 12) == nullptr ||
        !AddRideButton(ui, Title::kGarageRideButton, *card, 820.0f, 0.0f, menu) || !AddStepButton(ui, view, 0, menu, parts) ||
        !AddStepButton(ui, view, 1, menu, parts))
        return false;
    GameObject* holder = Tweened(ui, Title::kGarageTweens[2], &view, 0.0f, 100.0f, &parts.garageTweens[2], true);
    GameObject* hit = holder != nullptr ? &ui.Object(Title::kGarageCollider, holder, 0.0f, 0.0f) : nullptr;
    parts.garageCollider = hit != nullptr ? static_cast<BoxCollider*>(AddComponentByClassID(*hit, BoxCollider::kClassID)) : nullptr;
    if (parts.garageCollider == nullptr)
        return false;
    parts.garageCollider->SetIsTrigger(true);
    parts.garageCollider->SetSize(Vector3f(1200.0f, 600.0f, 0.0f));
    parts.garageCollider->SetEnabled(false);
    return true;
}

// The detail views' bar (its tween brings it in with any of them) with the button back to the
// main view.
bool AddDetailBar(GameUI& ui, MainMenu& menu)
{
    GameObject* bar = Tweened(ui, Menu::kDetailTween, nullptr, -880.0f, 480.0f, nullptr, true);
    return bar != nullptr &&
           MessageButton(ui, Menu::kBackButton, bar, {0.0f, 0.0f, 240, 110}, menu, Title::kLeaveViewMethod, "Back") != nullptr;
}

// The list's scroll bar along its right edge, on the header (shown and hidden with it): a light
// thumb on a dark track, sized to the part of the list in sight and moved as it scrolls (the thumb
// spans the track, and the bar draws the part of it that the view sets), hidden while the whole
// list fits; the sign that the list goes on.
bool AddListBar(GameUI& ui, GameObject& header, UIScrollView& view, const UIArea& area)
{
    constexpr int32_t kBarWidth = 20;
    // In the header's space, which stands 200 above the list's middle.
    const UIArea track{float(area.width) * 0.5f + 16.0f, -200.0f, kBarWidth, area.height};
    UISprite* trackSprite = ui.Sprite(Menu::kListBar, &header, Sprites::kWhite, track, 14, kTrackColour);
    UISprite* thumb = trackSprite != nullptr ? ui.Sprite(Menu::kListBarThumb, static_cast<GameObject*>(trackSprite->GetGameObject()->GetCachedPtr()),
                                                         Sprites::kWhite, {0.0f, 0.0f, kBarWidth - 6, area.height}, 15, kMenuLightText)
                                             : nullptr;
    UIScrollBar* bar = thumb != nullptr ? ui.Add<UIScrollBar>(*static_cast<GameObject*>(trackSprite->GetGameObject()->GetCachedPtr())) : nullptr;
    if (bar == nullptr)
        return false;
    bar->trackWidget = trackSprite;
    bar->fillWidget = thumb;
    bar->fillDirection = UIProgressBar::FromTop;
    // The list starts at its top.
    bar->rawValue = 0.0f;
    view.verticalBar = bar;
    return true;
}

// A header with its caption and the list beside it, clipped and scrolling up and down, with its
// scroll bar; the list's object.
GameObject* AddList(GameUI& ui, GameObject& parent, const char* header, const char* caption, const char* list, float y)
{
    const UIArea area{-500.0f, y, 520, 300};
    UILabel* label = ui.Label(header, &parent, caption, nullptr, {-500.0f, y + 200.0f, 500, 60}, 14, kFontSize, kMenuLightText);
    UIScrollView* view = label != nullptr ? ui.ScrollView(list, &parent, area, kListDepth, UIScrollView::Vertical) : nullptr;
    if (view == nullptr || !AddListBar(ui, *static_cast<GameObject*>(label->GetGameObject()->GetCachedPtr()), *view, area))
        return nullptr;
    return static_cast<GameObject*>(view->GetGameObject()->GetCachedPtr());
}

// A tab of the customisation: a light button with its dark caption over the given depth (tab B's
// lie under tab A's, which covers both while the looks are locked), whose tint the menu sets on
// the mark along its bottom.
bool AddTab(GameUI& ui, GameObject& row, const char* name, float x, int32_t depth, MainMenu& menu, const char* caption)
{
    const UIArea area{x, -87.0f, 390, 110};
    GameObject* tab = ui.Button(name, &row, Sprites::kButton, area, depth);
    UISprite* mark = tab != nullptr && ui.CallOnClick(*tab, menu, Title::kSelectTabMethod) &&
                             ui.Label(Title::kCaption, tab, caption, nullptr, {0.0f, 8.0f, area.width, area.height - 20}, depth + 1, kFontSize,
                                      kMenuInk) != nullptr
                         ? ui.Sprite(kTabMark, tab, Sprites::kWhite, {0.0f, -44.0f, area.width - 24, 14}, depth + 1)
                         : nullptr;
    if (mark == nullptr)
        return false;
    for (size_t i = 0; i < tab->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<GameBehaviour*>(&tab->GetComponentAtIndex(i)))
            if (UIButton* button = Managed::As<UIButton>(static_cast<System::Object*>(behaviour->GetInstance())))
                button->colorTarget = mark->GetGameObject();
    return true;
}

// The paint tab's list: a button per bike part, named after it (the menu picks the clicked
// button's name as the part to paint), its caption the part's localized name; the list drags and
// shows three whole buttons at a time.
bool AddPartButtons(GameUI& ui, GameObject& list, MainMenu& menu)
{
    constexpr float kStep = 100.0f;
    for (size_t i = 0; i < std::size(GameNames::Appearance::kPartNames); ++i)
    {
        const char* part = GameNames::Appearance::kPartNames[i];
        const std::string term = std::string(Menu::kOptionTermPrefix) + part;
        const UIArea area{0.0f, 100.0f - kStep * float(i), 480, 84};
        GameObject* button = ui.Button(part, &list, Sprites::kButton, area, kButtonDepth);
        if (button == nullptr || !ui.CallOnClick(*button, menu, Title::kPickOptionMethod) || ui.Add<UIDragScrollView>(*button) == nullptr ||
            ui.Label(Title::kCaption, button, nullptr, term.c_str(), {0.0f, 0.0f, area.width - 20, area.height}, kCaptionDepth, kFontSize,
                     kMenuInk) == nullptr)
            return false;
    }
    return true;
}

// The palette's picture: one hue (red, which the palette shader turns to each palette's), from
// pale at the left to saturated at the right and from bright at the top to deep at the bottom.
Texture2D* MakePaletteTexture()
{
    constexpr int32_t kWidth = 256;
    constexpr int32_t kHeight = 64;
    Texture2D& texture = ProduceContentObject<Texture2D>();
    texture.SetName("PaletteColours");
    ImageView level;
    if (!texture.Allocate(kWidth, kHeight, kTexFormatRGBA32, 0, 1, -1, nullptr) || !texture.GetWritableImageView(0, 0, level))
        return nullptr;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
        {
            const float value = 0.35f + 0.65f * float(y) / float(kHeight - 1);
            const float saturation = 0.2f + 0.8f * float(x) / float(kWidth - 1);
            uint8_t* texel = level.GetRowPtr(y) + x * 4;
            texel[0] = uint8_t(std::lround(255.0f * value));
            texel[1] = texel[2] = uint8_t(std::lround(255.0f * value * (1.0f - saturation)));
            texel[3] = 255;
        }
    return &texture;
}

// The palette's material: its shader turns the picture to the palette chosen (the picker sets its
// values on this material and on the widget's copy of it).
Material* AddPaletteMaterial(SceneContent& scene, Texture2D& colours)
{
    ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(kUIPaletteShaderName) : nullptr;
    if (shader == nullptr)
    {
        ErrorString(FormatString("The shader '%s' is missing: the palette cannot be made.", kUIPaletteShaderName).c_str());
        return nullptr;
    }
    Material& material = ProduceContentObject<Material>();
    material.SetName("PaletteColours");
    material.SetShader(shader);
    material.GetSavedProperties().texEnvs[ShaderPropertyName("_MainTex").id].texture = MaterialTextureRef(colours.GetInstanceID());
    return scene.AddSharedAsset(material) ? &material : nullptr;
}

// A palette button's face: its palette's middle shade, the picture's red turned as the palette
// shader turns it (about the grey axis) or faded to grey.
ColorRGBAf PaletteSwatch(const ColourPicker::PaletteRow& row)
{
    constexpr float kRed[3] = {0.8f, 0.24f, 0.24f};
    const float turn = row.first * 6.2831853f;
    const float axis = 0.57735027f;
    const float along = axis * (kRed[0] + kRed[1] + kRed[2]) * axis * (1.0f - std::cos(turn));
    const float c[3] = {kRed[0], kRed[1], kRed[2]};
    // cross(axis, c) with the axis (a, a, a): a (c.z - c.y, c.x - c.z, c.y - c.x).
    const float crossed[3] = {axis * (c[2] - c[1]), axis * (c[0] - c[2]), axis * (c[1] - c[0])};
    float turned[3];
    for (int32_t i = 0; i < 3; ++i)
        turned[i] = std::clamp(c[i] * std::cos(turn) + crossed[i] * std::sin(turn) + along, 0.0f, 1.0f);
    const float grey = 0.299f * c[0] + 0.587f * c[1] + 0.114f * c[2];
    const auto fade = [&](float channel) { return channel + (grey - channel) * row.second; };
    return ColorRGBAf(fade(turned[0]), fade(turned[1]), fade(turned[2]), 1.0f);
}

// The colour palette under the lists: its picker reads the colour the player taps and the menu
// paints the picked part with it; along its top edge the eight palette buttons, each over its
// marker spot, and the marker over the palette shown (the seventh, the picture's own red, which the
// material's values start at).
bool AddPalette(GameUI& ui, GameObject& parent)
{
    namespace Palette = GameNames::Palette;
    const UIArea area{-500.0f, -380.0f, 760, 150};
    Texture2D* colours = MakePaletteTexture();
    Material* material = colours != nullptr && ui.scene->AddSharedAsset(*colours) ? AddPaletteMaterial(*ui.scene, *colours) : nullptr;
    GameObject* palette = material != nullptr ? ui.Button(Title::kPaletteObject, &parent, nullptr, area, 15) : nullptr;
    UITexture* picture = palette != nullptr ? ui.PictureOn(*palette, *colours, area, 15) : nullptr;
    ColourPicker* picker = picture != nullptr ? ui.Add<ColourPicker>(*palette) : nullptr;
    if (picker == nullptr)
        return false;
    auto* shared = Managed::Cast<VornaEngine::Material>(static_cast<System::Object*>(GetOrCreateScriptingWrapper(material)));
    picture->SetMaterial(shared);
    picker->paletteMaterial = shared;
    constexpr int32_t kShownPalette = 6;
    const float spotY = area.y + float(area.height) / 2.0f + 16.0f;
    for (int32_t k = 0; k < ColourPicker::kPaletteCount; ++k)
    {
        const float spotX = area.x - float(area.width) / 2.0f + float(area.width) * (float(k) + 0.5f) / 8.0f;
        ui.Object(Palette::kMarkerSpots[k], &parent, spotX, spotY);
        const std::string method = Palette::kSelectMethodPrefix + std::to_string(k);
        GameObject* button = ui.Button(Palette::kButtons[k], &parent, Sprites::kWhite, {spotX, spotY, 84, 36}, 15, PaletteSwatch(ColourPicker::kPalettes[k]));
        if (button == nullptr || !ui.CallOnClick(*button, *picker, method.c_str()))
            return false;
    }
    const float shownX = area.x - float(area.width) / 2.0f + float(area.width) * (float(kShownPalette) + 0.5f) / 8.0f;
    return ui.Sprite(Palette::kMarkerObject, &parent, Sprites::kBar, {shownX, spotY, 80, 12}, 16, kBarColour) != nullptr;
}

// The customisation: the backings the screen fitting lengthens, the two tabs, the option label and
// notice, the tabs' and sub-list's lists (the paint tab's with the bike's parts), the palette and
// the ride button under the bike.
bool AddCustomiseView(GameUI& ui, MainMenu& menu)
{
    GameObject& view = ui.Object(Menu::kCustomiseView, nullptr, 0.0f, 0.0f);
    GameObject* tween = Tweened(ui, Menu::kCustomiseTween, &view, 0.0f, 0.0f, nullptr, true);
    if (tween == nullptr)
        return false;
    const float backingX[] = {-500.0f, -500.0f, -500.0f, -500.0f};
    const float backingY[] = {-60.0f, -70.0f, 330.0f, 320.0f};
    for (int32_t i = 0; i < 4; ++i)
        if (ui.Sprite(Menu::kFitSprites[i], tween, Sprites::kPanel, {backingX[i], backingY[i], 820, i < 2 ? 700 : 140}, 11 + i % 2,
                      kBackingColour) == nullptr)
            return false;
    // The tabs' row: until the looks unlock, the menu stretches tab A over both tabs at
    // (-443, -87) in the row's space, the row's middle.
    GameObject& tabs = ui.Object(kTabRow, tween, -57.0f, 417.0f);
    GameObject* parts = AddTab(ui, tabs, Menu::kTabButtonA, -643.0f, kButtonDepth, menu, "Paint") &&
                                AddTab(ui, tabs, Menu::kTabButtonB, -243.0f, kButtonDepth - 2, menu, "Looks") &&
                                ui.Sprite(Menu::kTabSprite, &tabs, Sprites::kBar, {-243.0f, -147.0f, 390, 12}, 15) != nullptr &&
                                ui.Label(Menu::kOptionLabel, tween, "", nullptr, {-500.0f, 200.0f, 760, 70}, 15, kFontSize, kMenuLightText) != nullptr &&
                                ui.Label(Menu::kNoticeLabel, tween, "", nullptr, {-500.0f, -480.0f, 760, 60}, 15, kFontSize - 10, kMenuLightText) != nullptr
                            ? AddList(ui, *tween, Menu::kTabAObjects[0], "Pick a part, then a colour", Menu::kTabAObjects[1], -120.0f)
                            : nullptr;
    return parts != nullptr && AddPartButtons(ui, *parts, menu) &&
           AddList(ui, *tween, Menu::kTabBObjects[0], "Looks", Menu::kTabBObjects[1], -120.0f) != nullptr &&
           AddList(ui, *tween, Menu::kSubListObjects[0], "Parts", Menu::kSubListObjects[1], -120.0f) != nullptr && AddPalette(ui, *tween) &&
           AddRideButton(ui, Title::kCustomiseRideButton, *tween, 820.0f, -480.0f, menu);
}

// The side panel, the settings screen: its panel and spring, and the tween that slides its
// content (the settings) in between two places.
bool AddSidePanel(GameUI& ui, BikeAppearance& appearance)
{
    GameObject& from = ui.Object(Title::kSidePanelFrom, nullptr, 1700.0f, 0.0f);
    GameObject& to = ui.Object(Title::kSidePanelTo, nullptr, 400.0f, 0.0f);
    GameObject* view = ui.Panel(Menu::kPanelView, nullptr, 0.0f, 0.0f, kViewDepth);
    if (view == nullptr || ui.Add<SpringPanel>(*view, false) == nullptr)
        return false;
    GameObject& slide = ui.Object(Menu::kPanelTween, view, 1700.0f, 0.0f);
    TweenTransform* tween = ui.Add<TweenTransform>(slide, false);
    if (tween == nullptr || ui.Sprite(Title::kCaption, &slide, Sprites::kPanel, {0.0f, 0.0f, 1000, 1140}, 11, kBackingColour) == nullptr ||
        !AddTitleSettings(ui, slide, appearance))
        return false;
    tween->from = ManagedTransform(from);
    tween->to = ManagedTransform(to);
    return true;
}

// The fades over everything: the menu's scene change, the tiles' scene change, the general and
// the six kinds; each clear until its tween shows it.
bool AddFades(GameUI& ui)
{
    GameObject* fades = ui.Panel(Title::kFades, nullptr, 0.0f, 0.0f, kFadeDepth);
    if (fades == nullptr)
        return false;
    const char* names[] = {Tiles::kFadeObject, Menu::kSceneFade, Menu::kGeneralFade, Menu::kKindFades[0], Menu::kKindFades[1],
                           Menu::kKindFades[2], Menu::kKindFades[3], Menu::kKindFades[4], Menu::kKindFades[5]};
    for (const char* name : names)
        if (ui.Sprite(name, fades, Sprites::kWhite, {0.0f, 0.0f, kCoverWidth, kCoverHeight}, 100, kClear) == nullptr)
            return false;
    return true;
}

// The backdrop behind the detail views, off until one opens.
bool AddBackdrop(GameUI& ui)
{
    GameObject& backdrop = ui.Object(Menu::kBackdrop, nullptr, 0.0f, 0.0f);
    TweenAlpha* tween = ui.Add<TweenAlpha>(backdrop, false);
    if (tween == nullptr || ui.SpriteOn(backdrop, Sprites::kWhite, {0.0f, 0.0f, kCoverWidth, kCoverHeight}, 0, kWhite, false) == nullptr)
        return false;
    tween->from = 0.0f;
    tween->to = 1.0f;
    return true;
}

// The garage's items (the game data's), each shown from the garage anchor.
Managed::Ref<System::Array> GarageItems(GameObject& anchor)
{
    Managed::Ref<System::Array> items = MakeGarageItems();
    for (int32_t i = 0; i < items->GetLength(); ++i)
        items->At<GarageItem>(i).anchor = ManagedTransform(anchor);
    return items;
}

bool SetMenu(MainMenu& menu, const MenuParts& parts, const TitleGarageWorld& world)
{
    menu.previewRenderer = world.previewRenderer;
    menu.previewDrag = world.previewDrag;
    menu.appearance = world.appearance;
    menu.items = GarageItems(*world.garageAnchor);
    menu.heightReference = ManagedTransform(*world.heightReference);
    menu.stepTween1 = parts.stepTweens[0];
    menu.stepTween2 = parts.stepTweens[1];
    menu.garageTweenB = parts.garageTweens[0];
    menu.garageTweenC = parts.garageTweens[1];
    menu.garageTweenD = parts.garageTweens[2];
    menu.garageCollider = static_cast<VornaEngine::Collider*>(GetOrCreateScriptingWrapper(parts.garageCollider));
    menu.garageBackdropColour = VornaEngine::Color{0.10f, 0.12f, 0.20f, 1.0f};
    menu.customiseBackdropColour = VornaEngine::Color{0.16f, 0.10f, 0.20f, 1.0f};
    return true;
}
}

bool AddTitleMenu(SceneContent& scene)
{
    using namespace titlemenucontent;
    TitleGarageWorld world;
    GameUI ui;
    if (!AddTitleGarageWorld(scene, world) || !ui.Begin(scene, GameNames::Controls::kMenuObject))
        return false;
    MainMenu* menu = ui.Add<MainMenu>(*ui.root);
    MenuParts parts;
    if (menu == nullptr || !AddBackdrop(ui) || !AddMainView(ui, *menu) || !AddGarageView(ui, *menu, parts) ||
        !AddCustomiseView(ui, *menu) || !AddSidePanel(ui, *world.appearance) || !AddDetailBar(ui, *menu) || !AddFades(ui) || !SetMenu(*menu, parts, world))
    {
        ErrorString("The title's menu could not be built.");
        return false;
    }
    return ui.Place();
}
