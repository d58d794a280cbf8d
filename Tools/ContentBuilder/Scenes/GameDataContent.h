// The game's persistent data objects, which every scene that may start a run has (a later copy
// removes itself as it wakes). "GameData" holds the GameDataManager with its designer
// data: the menus' nine colours, the default level (area 1, level 1), the garage order, the
// bike's factory colours, the panels' show and hide curves, the debug switches as the class makes
// them, and the sixty level records. Record k is level 1 + k mod 10 of area 1 + k / 10: its title
// term, its area's scene, the score tiers s, 2s, 4s and 8s with s = 5000 (1 + (level - 1) / 4) area,
// the run-score tiers twice those, and its four challenges (GameDataChallengesContent).
// "Achievements" holds the AchievementService with its three combo goals
// (GameNames::GameDataSetup::kComboGoals).
#pragma once

#include <cstdint>

class SceneContent;

// The first score tier of the level.
int32_t GameLevelScoreStep(int32_t area, int32_t level);

// The game data, the achievement service and the game-platform service's event manager, each an
// object at the scene's root.
bool AddGameDataObject(SceneContent& scene);
