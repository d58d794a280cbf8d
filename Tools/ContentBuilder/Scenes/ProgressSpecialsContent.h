// The progress page's tile of the special levels, after the areas' tiles: under its heading an
// entry per special level of the unlock list, each naming the level and its gate (the level whose
// last challenge opens it), and starting it once it is open.
#pragma once

class GameObject;
struct GameUI;

// The tile on the pages' panel at x; false after a logged error.
bool AddSpecialLevelsTile(GameUI& ui, GameObject& pages, float x);
