// The frame clock: a 60 Hz timer of the run loop whose target runs on every frameInterval-th
// refresh. Paused, it still counts refreshes but calls nothing.
#pragma once

#include <cstdint>
#include <functional>

class ShellRunLoop;

class ShellDisplayLink
{
public:
    static constexpr double kRefreshRate = 60.0;
    using Target = std::function<void()>;
    using TargetFunction = void (*)();

    explicit ShellDisplayLink(Target target) : m_Target(std::move(target)) {}
    // A plain function (the shell's repaint) is called directly, without the std::function hop.
    explicit ShellDisplayLink(TargetFunction target) : m_TargetFunction(target) {}
    ~ShellDisplayLink();
    ShellDisplayLink(const ShellDisplayLink&) = delete;
    ShellDisplayLink& operator=(const ShellDisplayLink&) = delete;

    void AddToRunLoop(ShellRunLoop& loop);
    // Values below 1 are taken as 1.
    void SetFrameInterval(int32_t interval) { m_FrameInterval = interval < 1 ? 1 : interval; }
    int32_t GetFrameInterval() const { return m_FrameInterval; }
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    // Targets called so far: the display-link ticks.
    uint64_t GetTickCount() const { return m_Ticks; }
    // One refresh of the 60 Hz timer (the run loop calls it; tests may too).
    void Refresh();

private:
    Target m_Target;
    TargetFunction m_TargetFunction = nullptr;
    ShellRunLoop* m_Loop = nullptr;
    uint32_t m_Timer = 0;
    int32_t m_FrameInterval = 1;
    uint64_t m_Refreshes = 0;
    uint64_t m_Ticks = 0;
    bool m_Paused = false;
};
