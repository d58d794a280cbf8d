// A clock that only the run loop moves: where the loop would sleep until its next timer, the
// clock jumps there at once. Frames then follow one another as fast as they are made, and every
// frame sees the display link's exact interval, however loaded the machine (repeatable runs).
#pragma once

// Seconds since the clock started, as far as the loop has moved it.
double ShellVirtualSeconds();
// The run loop's sleep: moves the clock on by the time asked for (nothing for none or less).
void ShellAdvanceVirtualSeconds(double seconds);
