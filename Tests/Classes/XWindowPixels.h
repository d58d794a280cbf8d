// An X server of a test's own, and what it shows in its one top-level window (kept apart from
// engine headers: Xlib's macros clash with their names).
#pragma once

#include <cstdint>
#include <string>

// The window's pixel at (x, y) as 0xRRGGBB; false when the display cannot be opened or does not
// show exactly one window.
bool ReadXWindowPixel(const std::string& display, int32_t x, int32_t y, uint32_t& rgb);

class ChildProcess;
// Starts Xvfb on a display number it picks, with one screen of that size ("320x240x24"): the
// display's name (":N"), or "" with the server's output when it did not start.
std::string StartXvfb(ChildProcess& server, const char* screen);
