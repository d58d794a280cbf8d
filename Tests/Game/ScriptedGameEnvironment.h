// The engine of the game's script tests that need no devices: the core, transform, scripting,
// misc and camera classes, the managed runtime with the toolkit's, the game's and the localization
// kit's assemblies, the scene-call hooks, a time manager and a clock the test advances.
#pragma once

void AdvanceGameClock(double seconds);
