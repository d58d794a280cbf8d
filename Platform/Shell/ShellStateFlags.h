// The shell's process-wide one-byte flags, shared by the application delegate, its frame clock
// and the present path. All start false.
#pragma once

struct ShellStateFlags
{
    // OS-version flags: this shell has every capability they stand for, so all are set at start.
    bool os70;
    bool os80;
    bool os81;
    bool os90;
    bool os91;
    bool graphicsInited;
    bool started;
    bool wasPausedBeforeResign;
    // Frames made outside the display link are computed but not presented.
    bool presentSuppressed;
    // The display-link tick repaints nothing and nothing is presented.
    bool inactiveOrQuitting;
    bool msaaSupported;
    // Feature switches set by main: no gyroscope start, ordinary stylus locations.
    bool startGyroscope;
    bool preciseStylus;
};

namespace shellstateflags
{
// Zero-initialised before any code runs, so it can be read at any time.
extern ShellStateFlags g_Flags;
}

// Inline: the touch callbacks read it at every event.
inline ShellStateFlags& GetShellStateFlags()
{
    return shellstateflags::g_Flags;
}
