#include "Platform/Shell/ShellHeadlessHost.h"

#include <utility>

namespace
{
void ShellHostCall(void (*callback)())
{
    if (callback != nullptr)
        callback();
}
}

ShellHeadlessHost::ShellHeadlessHost(const ShellApplicationCallbacks& callbacks, std::vector<ShellScriptedEvent> events)
    : m_Callbacks(callbacks), m_Events(std::move(events))
{
}

void ShellHeadlessHost::Launch()
{
    ShellHostCall(m_Callbacks.didFinishLaunching);
    ShellHostCall(m_Callbacks.didBecomeActive);
}

void ShellHeadlessHost::DeliverEventsForTick(uint64_t tick)
{
    while (m_Next < m_Events.size() && m_Events[m_Next].tick <= tick)
        DeliverEvent(m_Events[m_Next++]);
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
    }
}
