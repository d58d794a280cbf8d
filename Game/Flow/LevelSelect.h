// LevelSelect: the script on the rider object that closes a run. FinishRun (the rider watcher's
// request at the end of a ride) and EndRun (the run menu ending the run, after a delay) start the
// closing routines: they mark the run's challenges, count runs for three achievements, hide the
// controls, then unlock at most one item and announce it, or open the run-end screens.
// OpenRunMenu (a trigger zone's request) slides the run menu in. The entry points guard against
// re-entry through the rider's start-sequence flag and the UI's waiting-to-start flag.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class GameObject;
}
class ChallengeManager;
class RiderController;
class UIController;

class LevelSelect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LevelSelect, VornaEngine::GameBehaviour)
public:
    // Finds the rider object and the UI object by name.
    void Start();
    // Refused while a start is under way, the UI waits to start or the rider is halted, and unless
    // the rider is riding; otherwise the closing routine starts and both flags are raised.
    void FinishRun();
    // No guard: the closing routine after the delay (0 still waits a frame).
    void EndRun(float delay);
    void OpenRunMenu();
    Managed::Enumerator FinishRunRoutine();
    Managed::Enumerator EndRunRoutine(float delay);
    Managed::Enumerator OpenRunMenuRoutine();
    // The finished-run count, the appearance's run count and the long-run achievement.
    void UpdateRunAchievements();
    // The special levels' chain.
    static bool IsSpecialLevelScene();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> riderObject;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<UIController> ui;

private:
    // The run's checks and counts, shared by both closing routines.
    void CloseRun(bool hidePanels);
    // The unlock's popup, or the run-end screens when nothing unlocks.
    void Announce();
    bool CanClose();
};
