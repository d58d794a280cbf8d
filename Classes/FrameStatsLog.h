// The player's developer switch "-frame-stats": before each display-link tick the player prints
// what the device was asked to do in the frame before it (draw calls, batches, shader passes
// applied, render-target changes, shadow-caster draws, primitives and vertices), one line a frame,
// so that a change to the content or the render loops can be weighed by what it asks of the
// device. The pixels a driver shades are not visible through OpenGL ES (it has no sample counts);
// on Mesa they come from the driver's own counters (docs/graphics.md). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/EngineString.h"

struct GfxDeviceStatsCounters;

// The line printed for a frame's counters.
core::string FormatFrameStatsLine(uint64_t frame, const GfxDeviceStatsCounters& counters);

class FrameStatsLog
{
public:
    void ReadCommandLine();
    bool IsOn() const { return m_On; }
    // Before the tick's frame: prints the counters of the frame before it.
    void OnTick(uint64_t tick) const;

private:
    bool m_On = false;
};
