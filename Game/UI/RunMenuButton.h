// RunMenuButton: the on-screen run button, whose press pauses (mode A), saves the challenges'
// progress and pauses (mode B) or starts the run (mode C), and otherwise closes the menu and
// rides. Other scripts set the modes; the fourth flag is kept for them and not read here.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Rigidbody;
}
class ChallengeManager;
class LevelSelect;
class PauseController;
class PlayerControls;
class RiderController;
class UIController;

class RunMenuButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunMenuButton, VornaEngine::GameBehaviour)
public:
    // The rider object's and the UI object's components; missing ones raise at their use.
    void Start();
    void OnPress();
    // Waits two physics steps, then freezes the clock.
    Managed::Enumerator FreezeRoutine();

    bool get_ModeA() const { return modeA; }
    void set_ModeA(bool value) { modeA = value; }
    bool get_ModeB() const { return modeB; }
    void set_ModeB(bool value) { modeB = value; }
    bool get_ModeC() const { return modeC; }
    void set_ModeC(bool value) { modeC = value; }
    bool get_FlagD() const { return flagD; }
    void set_FlagD(bool value) { flagD = value; }

    bool modeA = false;
    bool modeB = false;
    bool modeC = false;
    bool flagD = false;
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::Rigidbody> riderBody;
    Managed::Ref<LevelSelect> levelSelect;
    Managed::Ref<PlayerControls> controls;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<PauseController> pauseController;
    Managed::Ref<UIController> ui;
};
