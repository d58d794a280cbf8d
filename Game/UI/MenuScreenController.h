// MenuScreenController: the level's guided menu sequence, as far as the run menu trigger reaches
// it: the waiting flag (set while the sequence waits for the player to ride) and the ending step
// the trigger asks for. The pause issue builds the sequence itself on these members; until then
// the ending steps asked for are kept in order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ScriptingAPI/Core/GameBehaviour.h"

class MenuScreenController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuScreenController, VornaEngine::GameBehaviour)
public:
    void ShowEndStep(int32_t kind, bool variant) { endSteps.emplace_back(kind, variant); }
    bool get_Waiting() const { return waiting; }
    void set_Waiting(bool value) { waiting = value; }

    bool waiting = false;
    std::vector<std::pair<int32_t, bool>> endSteps;
};
