#include "Tools/ContentBuilder/Scenes/ProgressSpecialsContent.h"

#include <iterator>
#include <string>

#include "Game/GameNames.h"
#include "Game/Menus/SpecialLevelEntry.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Scenes/GameUIContent.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"

namespace progressspecialscontent
{
namespace Scene = GameNames::ProgressScene;
namespace Screens = GameNames::SelectScreens;
namespace Atlas = GameNames::Atlas;

// The area tiles' size, so that the row of tiles keeps one pitch.
constexpr int32_t kTileWidth = 500;
constexpr int32_t kTileHeight = 1000;
constexpr float kHeaderY = 404.0f;
constexpr float kFirstEntryY = 220.0f;
constexpr int32_t kEntryWidth = kTileWidth - 30;
constexpr int32_t kEntryHeight = 180;
constexpr float kBadgeX = -160.0f;
constexpr float kTextX = 70.0f;
const ColorRGBAf kTileColour(0.36f, 0.24f, 0.52f, 1.0f);
const ColorRGBAf kHeaderColour(0.05f, 0.06f, 0.10f, 0.85f);
const ColorRGBAf kEntryColour(1.0f, 1.0f, 1.0f, 0.9f);
const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// What opens the special level of that place in the unlock list: the last challenge of its gate,
// named as the level lists name it.
std::string GateText(size_t special)
{
    const auto& levels = GameNames::DataFolder::kLevelScenes;
    for (size_t area = 0; area < std::size(levels); ++area)
        for (size_t level = 0; level < std::size(levels[area]); ++level)
            if (std::string(levels[area][level]) == GameNames::Challenges::kSpecialGateScenes[special])
                return "Challenge 4 of level " + std::to_string(area + 1) + "-" + std::to_string(level + 1);
    return "";
}

// The entry of the special level, a button named by its unlock key: the level's name (its unlock
// title in the current language) over its gate, and the badge that shows the lock or that it
// plays; it takes drags for the pages as the area tiles' rows do.
bool AddEntry(GameUI& ui, GameObject& tile, size_t special)
{
    const char* key = GameNames::RunEnd::kSpecialScenes[special];
    const std::string title = std::string(GameNames::Progress::kUnlockTermPrefix) + key + GameNames::Progress::kUnlockTitleSuffix;
    const std::string gate = GateText(special);
    GameObject* entry = ui.Button(key, &tile, Atlas::kPanel, UIArea{0.0f, kFirstEntryY - Scene::kSpecialEntrySpacing * float(special), kEntryWidth, kEntryHeight}, 6,
                                  kEntryColour);
    if (entry == nullptr || gate.empty() || ui.Add<SpecialLevelEntry>(*entry) == nullptr || ui.Add<UIDragScrollView>(*entry) == nullptr)
        return false;
    GameObject& lock = ui.Object(Screens::kLockChild, entry, kBadgeX, 0.0f);
    return ui.Label(GameNames::LevelButtons::kTitleChild, entry, nullptr, title.c_str(), UIArea{kTextX, 36.0f, 300, 60}, 8, 40, kMenuInk) != nullptr &&
           ui.Label(Scene::kSpecialGateChild, entry, gate.c_str(), nullptr, UIArea{kTextX, -40.0f, 310, 50}, 8, 30, kMenuInk) != nullptr &&
           ui.Sprite(GameNames::LevelButtons::kBadgeChild, entry, Atlas::kRound, UIArea{kBadgeX, 0.0f, 130, 130}, 7) != nullptr &&
           ui.SpriteOn(lock, Atlas::kLock, UIArea{kBadgeX, 0.0f, 70, 86}, 8, kWhite, false) != nullptr &&
           ui.Label(Scene::kSpecialPlayChild, entry, "Play", nullptr, UIArea{kBadgeX, 0.0f, 120, 60}, 8, 36, kMenuLightText) != nullptr;
}
}

bool AddSpecialLevelsTile(GameUI& ui, GameObject& pages, float x)
{
    using namespace progressspecialscontent;
    GameObject& tile = ui.Object(Scene::kSpecialTile, &pages, x, 0.0f);
    // Drags between the entries move the pages too.
    GameObject* backing = ui.Button(Screens::kButtonChild, &tile, nullptr, UIArea{0.0f, 0.0f, kTileWidth, kTileHeight}, 4);
    bool built = backing != nullptr && ui.Add<UIDragScrollView>(*backing) != nullptr &&
                 ui.Sprite(Screens::kTintChild, &tile, Atlas::kTile, UIArea{0.0f, 0.0f, kTileWidth, kTileHeight}, 3, kTileColour) != nullptr &&
                 ui.Sprite("Header", &tile, Atlas::kWhite, UIArea{0.0f, kHeaderY, kTileWidth - 12, 176}, 5, kHeaderColour) != nullptr &&
                 ui.Label("Heading", &tile, Scene::kSpecialHeading, nullptr, UIArea{0.0f, kHeaderY, kTileWidth - 40, 80}, 6, 52, kMenuLightText) != nullptr;
    // The four specials of the unlock list; the chain's last scene follows the fourth.
    for (size_t special = 0; built && special < std::size(GameNames::Challenges::kSpecialGateScenes); ++special)
        built = AddEntry(ui, tile, special);
    if (!built)
        ErrorString("The progress page's special levels could not be built.");
    return built;
}
