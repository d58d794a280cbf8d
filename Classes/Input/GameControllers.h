// The game-controller poll at the end of each frame's touch update: every controller of the
// installed list (its position gives the joystick number) read as a gamepad into joystick axes
// and key states, per joystick ("joystick N button B") and over all ("joystick button B").
#pragma once

#include <cstdint>

class InputManager;
class ShellGameControllerList;

// The list the poll reads; null polls no controller (the aggregate keys still read released).
void SetGameControllerList(ShellGameControllerList* list);
ShellGameControllerList* GetGameControllerList();

// The poll over one input manager (the frame's, which looks it up once for the touches too).
void SampleGameControllers(InputManager& input, ShellGameControllerList* list);
// Pause flags and the key table start anew.
void ResetGameControllers();
