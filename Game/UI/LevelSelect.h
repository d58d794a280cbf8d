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

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> riderObject;
    Managed::Ref<RiderController> rider;
    Managed::Ref<ChallengeManager> challenges;
    Managed::Ref<UIController> ui;
};
