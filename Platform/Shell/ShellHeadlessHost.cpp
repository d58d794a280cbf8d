/*
 * Plays a list of scripted events into the application's callbacks as the ticks advance. A cursor
 * walks the list once, and each event is dispatched by kind: life-cycle events call straight
 * through, while input lines are first parsed from their words. Touches are gathered in the
 * tracker and flushed in batches, and pad lines change stored pad state that the application
 * polls. Launch is expected before the first tick's events.
 */
#include "Platform/Shell/ShellHeadlessHost.h"

#include <utility>

#include "Platform/Shell/ShellInputLines.h"
#include "Platform/Shell/ShellRunLoop.h"

namespace
{
// A callback left null is skipped, so an application may fill in only the ones it needs.
void ShellHostCall(void (*callback)())
{
    if (callback != nullptr)
        callback();
}
}

// Time comes from the monotonic clock until SetClock replaces it.
ShellHeadlessHost::ShellHeadlessHost(const ShellApplicationCallbacks& callbacks, std::vector<ShellScriptedEvent> events)
    : m_Callbacks(callbacks), m_Events(std::move(events)), m_Clock(&ShellMonotonicSeconds)
{
    m_Touches.SetCallback(callbacks.touches);
}

void ShellHeadlessHost::Launch()
{
    ShellHostCall(m_Callbacks.didFinishLaunching);
    ShellHostCall(m_Callbacks.didBecomeActive);
}

void ShellHeadlessHost::DeliverEventsForTick(uint64_t tick)
{
    // The test is "at or before", so skipped ticks lose nothing: with events at ticks 1, 3 and 3,
    // a first call for tick 3 delivers all three. The list must be in tick order, as a later tick
    // at the cursor holds back what follows it.
    while (m_Next < m_Events.size() && m_Events[m_Next].tick <= tick)
    {
        // The cursor moves on before delivery, so a callback that asks HasPendingEvents sees this
        // event as already taken.
        const ShellScriptedEvent& event = m_Events[m_Next++];
        // A tick's touches reach the application before anything that follows them.
        if (event.kind != ShellEventKind::kTouch)
            m_Touches.Flush();
        DeliverEvent(event);
    }
    // Touches at the end of the tick's events have no later event to flush them.
    m_Touches.Flush();
}

void ShellHeadlessHost::DeliverEvent(const ShellScriptedEvent& event)
{
    switch (event.kind)
    {
        case ShellEventKind::kResign: ShellHostCall(m_Callbacks.willResignActive); break;
        case ShellEventKind::kActivate: ShellHostCall(m_Callbacks.didBecomeActive); break;
        case ShellEventKind::kBackground: ShellHostCall(m_Callbacks.didEnterBackground); break;
        case ShellEventKind::kForeground: ShellHostCall(m_Callbacks.willEnterForeground); break;
        case ShellEventKind::kMemoryWarning: ShellHostCall(m_Callbacks.didReceiveMemoryWarning); break;
        case ShellEventKind::kTerminate: ShellHostCall(m_Callbacks.willTerminate); break;
        case ShellEventKind::kQuit: ShellHostCall(m_Callbacks.requestQuit); break;
        case ShellEventKind::kTouch: DeliverTouch(event); break;
        case ShellEventKind::kAccel: DeliverAcceleration(event); break;
        case ShellEventKind::kPad: DeliverPad(event); break;
        case ShellEventKind::kKeyboard: DeliverKeyboard(event); break;
        case ShellEventKind::kKey: DeliverKey(event); break;
        // Any word but "on" turns it off; at() throws if the line has no word.
        case ShellEventKind::kForceTouch: SetShellForceTouchAvailable(event.arguments.at(0) == "on"); break;
        case ShellEventKind::kPreview: ShellHostCall(m_Callbacks.previewDone); break;
        case ShellEventKind::kRecord:
            if (m_Callbacks.record != nullptr)
                m_Callbacks.record(event.arguments.at(0) == "start");
            break;
        case ShellEventKind::kGameCenter:
            if (m_Callbacks.gameCenter != nullptr)
                m_Callbacks.gameCenter(event.arguments);
            break;
        case ShellEventKind::kNotification:
            if (m_Callbacks.notification != nullptr)
                m_Callbacks.notification(event.arguments);
            break;
    }
}

void ShellHeadlessHost::DeliverTouch(const ShellScriptedEvent& event)
{
    ShellTouchLine line;
    std::string why;
    // A line that does not parse is dropped and its reason discarded. A force of 0 or more is
    // reported against a maximum of 1; a negative one passes -1 as the maximum.
    if (ParseShellTouchLine(event.arguments, line, why))
        m_Touches.Report(line.finger, line.phase, ShellTouchPoint {line.x, line.y}, m_Clock(), line.taps, line.force,
                         line.force >= 0.0f ? 1.0f : -1.0f);
}

void ShellHeadlessHost::DeliverAcceleration(const ShellScriptedEvent& event)
{
    ShellAccelLine line;
    std::string why;
    // The sample is stamped when it is delivered, not with its scripted tick.
    if (m_Callbacks.acceleration != nullptr && ParseShellAccelLine(event.arguments, line, why))
        m_Callbacks.acceleration(line.x, line.y, line.z, m_Clock());
}

void ShellHeadlessHost::DeliverPad(const ShellScriptedEvent& event)
{
    ShellPadLine line;
    std::string why;
    // No callback runs for a pad line unless it presses start; an index of 8 or more changes
    // nothing.
    if (ParseShellPadLine(event.arguments, line, why))
        m_Pads.SetElement(line.pad, line.element, line.value);
}

void ShellHeadlessHost::DeliverKeyboard(const ShellScriptedEvent& event)
{
    ShellKeyboardLine line;
    std::string why;
    if (m_Callbacks.keyboard != nullptr && ParseShellKeyboardLine(event.arguments, line, why))
        m_Callbacks.keyboard(line);
}

void ShellHeadlessHost::DeliverKey(const ShellScriptedEvent& event)
{
    ShellKeyLine line;
    std::string why;
    if (m_Callbacks.key != nullptr && ParseShellKeyLine(event.arguments, line, why))
        m_Callbacks.key(line);
}
