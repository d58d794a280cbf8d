// LeaderboardButton: opens the Game Center leaderboard of the current level (its key without
// the "lvl_" prefix; a special level's whole key), all time. The binding acts only on the phone and television platforms.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class LeaderboardButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LeaderboardButton, VornaEngine::GameBehaviour)
public:
    // The click operation.
    void Show();
};
