#include "Platform/Shell/ShellTouch.h"

#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/Logging.h"

void ShellTouch::Begin(ShellTouchView* touchView, ShellTouchPoint at, double time)
{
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

void ShellTouch::MoveTo(ShellTouchPoint at, double time)
{
    previousLocation = location;
    location = at;
    timestamp = time;
}

ShellTouch* ShellTouchPool::Acquire()
{
    for (ShellTouch& touch : m_Touches)
        if (!touch.IsHeld())
        {
            touch.Retain();
            return &touch;
        }
    LogMessage("The shell has no free touch object: the finger is not reported", 0, __FILE__, __LINE__, kLogModeError);
    return nullptr;
}

bool IsShellForceTouchAvailable()
{
    static const bool s_Available = HasCommandLineArgument("force-touch");
    return s_Available;
}
