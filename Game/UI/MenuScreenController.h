// MenuScreenController: a level's guided sequence, a chain of UI states. Two advances show state
// texts 1 and 2 (the second waits for the rider to ride); then the trigger's evaluation ends it:
// a met challenge arms the run button to start the run (challenge 4) or to save and pause
// (1 to 3) and shows state 3; riding into the trigger without one arms the pause and shows
// state 4. Nothing moves while a run is starting; enabling the controller starts it over.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace System
{
class String;
}
class ChallengeManager;
class RiderController;
class RunMenuButton;
class UIController;

class MenuScreenController : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MenuScreenController, VornaEngine::GameBehaviour)
public:
    // The rider's scripts and the UI manager; the guide's marker, when the scene has one, placed.
    void Start();
    void OnEnable() { ResetOnEnable(); }
    void ResetOnEnable();
    void Advance();
    void Evaluate(bool fromObjectives);
    // Kind 3 shows state text 3, kind 4 state text 4; other kinds nothing.
    void ShowEndStep(int32_t kind, bool variant);
    void CheckChallenge();

    int32_t get_StepCounter() const { return stepCounter; }
    void set_StepCounter(int32_t value) { stepCounter = value; }
    bool get_Waiting() const { return waiting; }
    void set_Waiting(bool value) { waiting = value; }
    bool get_ChallengeMet() const { return challengeMet; }
    void set_ChallengeMet(bool value) { challengeMet = value; }

    // --- Fields, in declaration order ---
    Managed::Ref<RiderController> rider;
    Managed::Ref<UIController> ui;
    int32_t challengeNumber = 0;
    Managed::Ref<System::String> stateText1;
    Managed::Ref<System::String> stateText2;
    Managed::Ref<System::String> stateText3;
    Managed::Ref<System::String> stateText4;
    Managed::Ref<RunMenuButton> runButton;
    Managed::Ref<ChallengeManager> challenges;
    VornaEngine::Vector3 markerPosition{};
    VornaEngine::Vector3 markerRotation{};
    int32_t stepCounter = 0;
    bool waiting = false;
    bool challengeMet = false;
};
