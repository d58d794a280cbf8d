// The player's developer switch "-events-pipe PATH": event lines read from a pipe (a named
// pipe, the events file's syntax, absolute frame numbers) as the run goes, so that a tool can
// drive one player process and decide each step from what the last one showed. Two lines of its
// own: "<frame> buttons" prints the on-screen buttons at that frame (ButtonListing.h), and
// "<frame> picture" asks for a picture of that frame (the -screenshot-frames file of that frame,
// drawn under -draw-only-screenshots as theirs are). When no "buttons" line remains ahead, the
// player waits before the next frame (the one after the last listing's) for the next lines,
// reading up to and including the next "buttons" line; a line for a frame already past is
// reported and dropped; the pipe's end quits the player. Main thread.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Shell/ShellEventScript.h"

class FrameScreenshots;
class ShellHeadlessHost;

class EventsPipe
{
public:
    EventsPipe() = default;
    ~EventsPipe();
    EventsPipe(const EventsPipe&) = delete;
    EventsPipe& operator=(const EventsPipe&) = delete;

    // Opens the pipe of -events-pipe when given (waiting for its writer); false (reported) when
    // it cannot be opened.
    bool ReadCommandLine();
    bool IsOpen() const { return m_File != nullptr; }
    // Before the tick's frame and the host's own events: reads when nothing is asked ahead, then
    // delivers the tick's events through the host and prints the tick's listing. onEnd is called
    // once the pipe has ended.
    void OnTick(uint64_t tick, ShellHeadlessHost& host, FrameScreenshots& pictures, void (*onEnd)());

private:
    // Lines up to and including the next "buttons" line; false at the pipe's end.
    bool ReadBatch(uint64_t tick, FrameScreenshots& pictures);

    FILE* m_File = nullptr;
    std::vector<ShellScriptedEvent> m_Events;
    std::vector<uint64_t> m_ListingFrames;
    bool m_Ended = false;
};
