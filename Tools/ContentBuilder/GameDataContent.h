// The game data object of the game's scenes: "GameData" with the GameDataManager and its sixty
// level records. Record k is level 1 + k mod 10 of area 1 + k / 10: its title term, its area's
// scene, the score tiers s, 2s, 4s and 8s with s = 5000 (1 + (level - 1) / 4) area, the run-score
// tiers twice those, and the finish challenge first. Every scene that may start a run has the
// object; a later copy removes itself.
#pragma once

#include <cstdint>

class SceneContent;

// The first score tier of the level.
int32_t GameLevelScoreStep(int32_t area, int32_t level);

bool AddGameDataObject(SceneContent& scene);
