// The start scene's on-screen controls: a touch input manager, a stick that takes touches on the
// left half of the screen (its knob a child of the stick's object), a Jump button on the right
// that only a touch inside its square presses (two screen images, released and pressed, the
// released one its hit area), and a StickTaps script that prints the stick's double taps and the
// button's presses.
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

class SceneContent;

bool AddTouchControls(SceneContent& scene);

// The Jump button's square: its centre as a viewport point (right of the crate, below the scroll
// view and above the canvas's tap targets) and its side in pixels, whatever the screen; cool
// colours, which the frame checks of the warm marker cube beside it tell apart.
inline constexpr Vector3f kJumpButtonPosition{0.88f, 0.42f, 0.0f};
constexpr float kJumpButtonPixels = 96.0f;
inline constexpr ColorRGBA32 kJumpReleasedColor(110, 210, 240, 255);
inline constexpr ColorRGBA32 kJumpPressedColor(40, 110, 220, 255);
