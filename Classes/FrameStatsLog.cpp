/*
 * Prints one line of device counters for each finished frame when the switch is on. The command
 * line has to be read first, as logging is off until then.
 */
#include "Classes/FrameStatsLog.h"

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

core::string FormatFrameStatsLine(uint64_t frame, const GfxDeviceStatsCounters& counters)
{
    return FormatString("frame-stats %llu: draws %d, batches %d, passes %d, targets %d, casters %d, primitives %d, vertices %d",
                        (unsigned long long)frame, counters.drawCalls, counters.batches, counters.addedBatches,
                        counters.renderTargetChanges, counters.shadowCasters, counters.drawPrimitives, counters.drawVertices);
}

void FrameStatsLog::ReadCommandLine()
{
    m_On = HasCommandLineArgument("frame-stats");
}

void FrameStatsLog::OnTick(uint64_t tick) const
{
    // Tick 0 has no frame before it.
    if (!m_On || tick == 0)
        return;
    // At tick 120 the last counters belong to frame 119. Tick 0 has returned above, so the
    // unsigned subtraction cannot wrap.
    PrintConsole("%s\n", FormatFrameStatsLine(tick - 1, GetLastFrameDeviceCounters()).c_str());
}
