// The riding scene's UI, as the riding scenes and the UI manager's tests build it: the UI object
// with the UI manager and the pause controller, and under it every object the manager finds by
// name or holds from the scene: the HUD bar with the score, run-score, trick and objective labels
// and the flag indicator; the notice panel with its label, background and four anchors; the menu
// panel with its state table, start notice and guide overlay; the pause overlay with the pause
// box; beside it the pause extras with the side panel, its anchors, the retry, continue and
// pulse buttons and the run menu's (next level, level list, title, photo); the options screen
// with its eight direction labels and back button, the photo view with its frame and back button,
// level box, backdrop, unlock popup, recording panel and fade overlay; and the on-screen controls the
// player controls read (ride, rotate and two toggle buttons, the stick as a two-part control whose
// base takes the touches and whose knob follows, the hit area and the two control panels), the
// pause button and the run menu's buttons; beside it a touch input manager. The UI object is
// activated last, so the manager's Awake finds the whole tree. The scene's rider and camera are
// the scene's own (BuildRidingSceneUIAround); the stand-in build adds a rider object with its
// controller, bike physics, challenge manager and level flow (switched off: no bike) and its
// player controls, and a camera object whose curve animator (switched off: no image) the manager
// flags.
#pragma once

#include <vector>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class GameObject;
}
class CurveAnimator;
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

// The UI object and the touch input manager around the scene's own rider, the manager's effect
// host the camera's animator; the struct's rider and controls stay null.
RidingSceneUI BuildRidingSceneUIAround(CurveAnimator* effectHost);
// With the stand-in rider and camera.
RidingSceneUI BuildRidingSceneUI();
}
