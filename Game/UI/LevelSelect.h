// LevelSelect: the script on the rider object that closes a run. FinishRun refuses while a start
// is under way, the UI waits to start or the rider is halted, and unless the rider is riding;
// otherwise it starts the closing routine by name and raises both flags, so a second request in
// the same run starts nothing. The closing routine runs the run's challenge checks and the
// achievement sync; the run-end screens it opens afterwards build on it.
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
    void FinishRun();
    Managed::Enumerator FinishRunRoutine();
    // Ends the run from a menu (the pause menu's retry, the run button): the closing steps after
    // the delay, unguarded.
    void EndRun(float delay);
    Managed::Enumerator EndRunRoutine(float delay);

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> riderObject;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<UIController> ui;

private:
    // The run's challenge checks and the achievement sync.
    void CloseRun();
};
