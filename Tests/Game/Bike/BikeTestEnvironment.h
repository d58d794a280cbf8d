// The bike tests' clock: the player loop's frames read it.
#pragma once

void AdvanceBikeClock(double seconds);
