// The start scene's on-screen controls: a touch input manager, a stick that takes touches on the
// left half of the screen (its knob a child of the stick's object), a button any new touch
// presses, and a StickTaps script that prints the stick's double taps and the button's presses.
#pragma once

class SceneContent;

bool AddTouchControls(SceneContent& scene);
