/*
 * Resets and hands out pooled touch objects, and keeps the process's force-touch answer, which is
 * read from the command line on first use unless already settled.
 */
#include "Platform/Shell/ShellTouch.h"

#include <atomic>

#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

void ShellTouch::Begin(ShellTouchView* touchView, ShellTouchPoint at, double time)
{
    // The retain count, eventMark and tableSlot are not reset, so a reused touch carries them
    // over.
    view = touchView;
    location = at;
    previousLocation = at;
    timestamp = time;
    phase = kShellTouchBegan;
    tapCount = 1;
    type = kShellTouchDirect;
    force = 0.0f;
    maximumPossibleForce = 0.0f;
    majorRadius = 0.0f;
    majorRadiusTolerance = 0.0f;
}

ShellTouch* ShellTouchPool::Acquire()
{
    for (ShellTouch& touch : m_Touches)
        if (!touch.IsHeld())
        {
            // Retained before it is returned, so the next Acquire cannot pick the same object.
            touch.Retain();
            return &touch;
        }
    LogMessage("The shell has no free touch object: the finger is not reported", 0, __FILE__, __LINE__, kLogModeError);
    return nullptr;
}

namespace shelltouch
{
std::atomic<int> s_ForceTouch {-1};
ShellForceTouchObserver s_ForceTouchObserver = nullptr;
}

bool IsShellForceTouchAvailable()
{
    int answer = shelltouch::s_ForceTouch.load();
    if (answer < 0)
    {
        // -1 means not decided yet. The exchange stores the command line's answer only if that
        // still holds, so a value set in the meantime wins.
        int unset = -1;
        shelltouch::s_ForceTouch.compare_exchange_strong(unset, HasCommandLineArgument("force-touch") ? 1 : 0);
        answer = shelltouch::s_ForceTouch.load();
    }
    return answer == 1;
}

void SetShellForceTouchAvailable(bool available)
{
    // Reading the old answer first also settles an undecided one. The observer runs after the
    // store, so a query from inside it gets the new answer.
    const bool previous = IsShellForceTouchAvailable();
    shelltouch::s_ForceTouch.store(available ? 1 : 0);
    if (previous != available && shelltouch::s_ForceTouchObserver != nullptr)
        shelltouch::s_ForceTouchObserver(previous);
}

void SetShellForceTouchObserver(ShellForceTouchObserver observer)
{
    shelltouch::s_ForceTouchObserver = observer;
}
