// The riding scene's UI, as the riding scenes and the UI manager's tests build it: the UI object
// with the UI manager and the pause controller, and under it every object the manager finds by
// name or holds from the scene: the HUD bar with the score, run-score, trick and objective labels
// and the flag indicator; the notice panel with its label, background and four anchors; the menu
// panel with its state table, start notice and guide overlay; the pause overlay with the pause
// box; beside it the pause extras with the side panel, its anchors and the retry, continue and
// pulse buttons; the options screen,
// photo view and frame, level box, backdrop, unlock popup, recording panel and fade overlay; and
// the on-screen controls the player controls read (ride, rotate and two toggle buttons, the stick
// with its drawn base and knob, the hit area and the two control panels), the pause button and the
// run menu's buttons. Beside it: the rider object with its controller, bike physics, challenge
// manager and level flow (switched off: no bike) and its player controls, a touch input manager,
// and the camera object whose curve animator (switched off: no image) the manager flags.
// The UI object is activated last, so the manager's Awake finds the whole tree.
#pragma once

#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class GameObject;
}
class PlayerControls;
class RiderController;
class UIController;

namespace BmxSamples
{
struct RidingSceneUI
{
    UIController* ui = nullptr;
    PlayerControls* controls = nullptr;
    RiderController* rider = nullptr;
    // The roots the function made (the UI object first), for the caller to destroy.
    std::vector<Managed::Ref<VornaEngine::GameObject>> roots;
};

RidingSceneUI BuildRidingSceneUI();
}
