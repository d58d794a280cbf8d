// Movies on the shell's run loop: the movie layer's notices and timers run on the main run loop
// (work posted from other threads at the turn after it next wakes), and its clock is the engine's
// platform clock (virtual with -virtual-clock).
#pragma once

class ShellRunLoop;

// Null takes the hooks away again.
void InstallVideoRunLoop(ShellRunLoop* loop);
