// The engine of the game's script tests that need no devices: the core, transform, scripting,
// misc and camera classes, the managed runtime with the toolkit's, the game's and the localization
// kit's assemblies, the scene-call hooks, a time manager, a clock the test advances and a screen
// of the size the test sets (800 × 600 unless set) that records the resolutions asked of it.
#pragma once

#include <cstdint>

void AdvanceGameClock(double seconds);

struct TestScreenRequest
{
    int32_t width;
    int32_t height;
    int32_t fullscreen;
};
void SetTestScreenSize(int32_t width, int32_t height);
// The last resolution asked for since the size was set; width 0 when none was.
TestScreenRequest LastTestScreenRequest();
