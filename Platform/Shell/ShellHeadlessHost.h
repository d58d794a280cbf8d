// The host without a window: it launches the application and activates it right after launch,
// then hands the scripted life-cycle events (-events) to the application delegate on the
// display-link tick each names. The input lines become touches (the lines of one tick one
// callback), accelerometer samples and pad elements.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Shell/ShellEventScript.h"
#include "Platform/Shell/ShellGameControllers.h"
#include "Platform/Shell/ShellInputLines.h"
#include "Platform/Shell/ShellTouchTracker.h"

// What a host tells the application: the delegate's callbacks and a quit request.
struct ShellApplicationCallbacks
{
    void (*didFinishLaunching)();
    void (*didBecomeActive)();
    void (*willResignActive)();
    void (*didEnterBackground)();
    void (*willEnterForeground)();
    void (*didReceiveMemoryWarning)();
    void (*willTerminate)();
    // The scripted "quit": the engine's own quit request, taken up after the next frame.
    void (*requestQuit)();
    // The touches of one tick's touch lines, as one platform callback.
    ShellTouchTracker::Callback touches;
    // One accelerometer sample (g along the device's axes) at the host's monotonic seconds.
    void (*acceleration)(float x, float y, float z, double timestamp);
    // One keyboard line, checked; the keyboard host plays it on the on-screen keyboard.
    void (*keyboard)(const ShellKeyboardLine& line);
    // One hardware key pressed or released, checked.
    void (*key)(const ShellKeyLine& line);
    // The user finishes the screen recording's preview.
    void (*previewDone)();
    // A screen recording starts (true) or stops.
    void (*record)(bool start);
    // A "gamecenter" line's words and a "notification" line's words, checked.
    void (*gameCenter)(const std::vector<std::string>& words);
    void (*notification)(const std::vector<std::string>& words);
};

class ShellHeadlessHost
{
public:
    ShellHeadlessHost(const ShellApplicationCallbacks& callbacks, std::vector<ShellScriptedEvent> events);

    // Launch, then the first activation.
    void Launch();
    // Every event scheduled up to the tick (0 is the first display-link tick) that has not
    // been delivered, in order; called before the tick's repaint.
    void DeliverEventsForTick(uint64_t tick);
    void DeliverEvent(const ShellScriptedEvent& event);
    bool HasPendingEvents() const { return m_Next < m_Events.size(); }
    // The view the scripted touches are located in.
    void SetTouchView(ShellTouchView* view) { m_Touches.SetView(view); }
    // The pads the "pad" lines set.
    ShellScriptedGameControllers& GetScriptedPads() { return m_Pads; }
    const ShellTouchTracker& GetTouchTracker() const { return m_Touches; }
    // The clock the scripted touches and accelerometer samples are stamped with (the run loop's,
    // so that a run on the virtual clock sees the same times between them on any machine).
    using Clock = double (*)();
    void SetClock(Clock clock) { m_Clock = clock; }

private:
    void DeliverTouch(const ShellScriptedEvent& event);
    void DeliverAcceleration(const ShellScriptedEvent& event);
    void DeliverPad(const ShellScriptedEvent& event);
    void DeliverKeyboard(const ShellScriptedEvent& event);
    void DeliverKey(const ShellScriptedEvent& event);

    ShellApplicationCallbacks m_Callbacks;
    std::vector<ShellScriptedEvent> m_Events;
    size_t m_Next = 0;
    ShellTouchTracker m_Touches;
    ShellScriptedGameControllers m_Pads;
    Clock m_Clock;
};
