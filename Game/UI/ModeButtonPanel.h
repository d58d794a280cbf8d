// ModeButtonPanel: turns menu choices (a mode number) into the UI manager's state text and menu
// panel, and arms the run button: mode 7 and the automatic mode 8 to pause, mode 5 to save the
// challenges' progress. Two step sequences walk the guided panels; nothing happens while a run
// is starting. Armed is the busy flag the menu toggle holds while the rider is in its trigger;
// Q is read by the mode triggers.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

class ChallengeManager;
class MenuToggleScript;
class PlayerControls;
class RiderController;
class RunMenuButton;
class UIController;

class ModeButtonPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ModeButtonPanel, VornaEngine::GameBehaviour)
public:
    // The UI object's manager, the rider object's scripts and the hint object's menu toggle.
    void Start();
    // Each enabling starts the panel over: not armed, the run button's modes off, Q set.
    void OnEnable() { ResetOnEnable(); }
    void ResetOnEnable();
    // The automatic mode 8 once the armed rider rides freely.
    void Update();
    void SelectMode(int32_t mode);
    // The tag of the mode's state into the manager's state text; modes without a state leave it.
    void SetStateForMode(int32_t mode);
    void StepA();
    void StepB();

    bool get_IsBusy() const { return isBusy; }
    void set_IsBusy(bool value) { isBusy = value; }
    bool get_FlagP() const { return flagP; }
    void set_FlagP(bool value) { flagP = value; }
    bool get_FlagQ() const { return flagQ; }
    void set_FlagQ(bool value) { flagQ = value; }
    bool get_FlagR() const { return flagR; }
    void set_FlagR(bool value) { flagR = value; }

    Managed::Ref<UIController> ui;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<MenuToggleScript> hint;
    Managed::Ref<RunMenuButton> runButton;
    int32_t stepCounterA = 0;
    int32_t stepCounterB = 0;
    bool flagP = false;
    bool flagQ = false;
    bool isBusy = false;
    bool flagR = false;

private:
    bool Starting();
    // The state, the panel and state flag 1 of one guided step.
    void Step(int32_t stateMode, int32_t panelMode);
};
