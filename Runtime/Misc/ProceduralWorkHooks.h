// What loading asks of the procedural-texture system, which lives in a module above this one: its
// installation fills the entries, and every caller skips an empty one (no system installed).
#pragma once

#include <cstdint>

struct ProceduralWorkHooks
{
    // Queued or unfinished procedural work.
    bool (*isBusy)() = nullptr;
    // The preload thread's update of the system.
    void (*update)() = nullptr;
    // A loading operation started.
    void (*loadStarted)() = nullptr;
    // Blocks until the queued work is done.
    void (*waitForAll)() = nullptr;
};

ProceduralWorkHooks& GetProceduralWorkHooks();
