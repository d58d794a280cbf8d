// The player's developer listing of the on-screen buttons (-events-pipe's "buttons" line): every
// object with a collider that the toolkit's event camera would hit at some point of its screen
// rectangle (the rectangle's centre first, then the points of a 3 x 3 grid inside it), with the
// point a tap there reaches, the rectangle, whether it takes taps (a visible button whose collider
// or button is switched off is listed as disabled) and the text of its first label. Positions are
// the events file's points from the screen's top left. A digest of what the UI shows (each visible
// widget's name, colour, sprite and text) follows, so a tool can tell whether a tap changed
// anything; the game's UI is the toolkit's, so the engine UI framework's selectables are not
// listed. Main thread, between frames.
#pragma once

#include <cstdint>

void PrintOnScreenButtons(uint64_t frame);
