// The level list's results panel below the entries: the selected level's title, saved best (on
// the best button with its highlight tween), its two goal tracks with four medals each, the four
// challenge texts with their marks, the button that steps the second track through its goals,
// and the four reveal sounds the panel plays when a run ends.
#pragma once

struct GameUI;

// False after a logged error.
bool AddLevelResultsPanel(GameUI& ui);
