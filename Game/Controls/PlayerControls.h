// PlayerControls, as far as the trick controller and the bike read it: the trick stick's angle,
// the three trick buttons, the trick request, the trick axis with its offset, the lock (the drive
// input held), flag 07, the lean axis, the jump and action inputs, three control flags and two
// one-shot requests. The controls issue turns buttons, stick, tilt and keys into these values;
// until then they are set by whoever drives the rider.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

// The input state in declaration order: type, name; each has a get_ and a set_ accessor.
#define PLAYER_CONTROLS_PROPERTIES(X)                                                                                  \
    X(float, TrickInput) X(bool, TrickButtonA) X(bool, TrickButtonB) X(bool, TrickButtonC) X(bool, TrickRequest)     \
    X(float, TrickAxis) X(float, TrickAxisOffset) X(bool, IsLocked) X(bool, StateFlag07) X(float, LeanAxis)             \
    X(bool, JumpInputA) X(bool, JumpInputB) X(bool, ActionInputA) X(bool, ActionInputB) X(bool, StateFlag01)           \
    X(bool, StateFlag02) X(bool, StateFlag18) X(bool, PendingRequestA) X(bool, PendingRequestB)

class PlayerControls : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PlayerControls, VornaEngine::GameBehaviour)
public:
#define PLAYER_CONTROLS_DECLARE(Type, Name)                                                                            \
    Type Name {};                                                                                                      \
    Type get_##Name() const { return Name; }                                                                           \
    void set_##Name(Type value) { Name = value; }
    PLAYER_CONTROLS_PROPERTIES(PLAYER_CONTROLS_DECLARE)
#undef PLAYER_CONTROLS_DECLARE

    // The on-screen controls' part: hidden until the menus show them again.
    void HideControls() { controlsHidden = true; }
    // Every input back to rest.
    void ResetInputs();

    bool controlsHidden = false;
};
