// ModeButtonPanel: the run menu's mode buttons, as far as the level scripts reach them: a mode is
// selected by number and the panel can be marked busy. The pause issue builds the panel itself on
// these members; until then the selections are kept in order.
#pragma once

#include <cstdint>
#include <vector>

#include "ScriptingAPI/Core/GameBehaviour.h"

class ModeButtonPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ModeButtonPanel, VornaEngine::GameBehaviour)
public:
    void SelectMode(int32_t mode) { selectedModes.push_back(mode); }
    bool get_IsBusy() const { return isBusy; }
    void set_IsBusy(bool value) { isBusy = value; }

    bool isBusy = false;
    std::vector<int32_t> selectedModes;
};
