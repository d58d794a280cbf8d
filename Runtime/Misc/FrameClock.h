// Paces the shell's frames the way a display link does: one frame every `interval` ticks of a
// 60 Hz clock, the interval following the target frame rate.
#pragma once

class FrameClock
{
public:
    static constexpr double kRefreshRate = 60.0;

    // max(1, 60 / target); no target (zero or negative) is every tick.
    static int IntervalForFrameRate(int targetFrameRate);

    void SetTargetFrameRate(int targetFrameRate) { m_Interval = IntervalForFrameRate(targetFrameRate); }
    int GetInterval() const { return m_Interval; }

    // Sleeps until the next frame is due. A frame that ran late starts the next period now
    // rather than running frames back to back to catch up.
    void WaitForNextFrame();

private:
    int m_Interval = 1;
    double m_NextFrame = -1.0;
};
