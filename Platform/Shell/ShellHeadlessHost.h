// The host without a window: it launches the application and activates it right after launch,
// then hands the scripted life-cycle events (-events) to the application delegate on the
// display-link tick each names.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Shell/ShellEventScript.h"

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

private:
    ShellApplicationCallbacks m_Callbacks;
    std::vector<ShellScriptedEvent> m_Events;
    size_t m_Next = 0;
};
