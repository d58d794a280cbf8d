// Reads what an X server shows in its one top-level window (kept apart from engine headers:
// Xlib's macros clash with their names).
#pragma once

#include <cstdint>
#include <string>

// The window's pixel at (x, y) as 0xRRGGBB; false when the display cannot be opened or does not
// show exactly one window.
bool ReadXWindowPixel(const std::string& display, int32_t x, int32_t y, uint32_t& rgb);
