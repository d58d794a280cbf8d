// The screen, clock and time manager a game test program runs on: Start makes the screen from
// the factory, sets the clock and installs a time manager (its time not reset); Stop undoes them
// in the reverse order.
#pragma once

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

class ScreenClockAndTimeForTests
{
public:
    void Start(ScreenManagerFactory screen, PlatformClockFunction clock)
    {
        SetScreenManagerFactory(screen);
        CreateScreenManager();
        SetPlatformClock(clock);
        m_Time = InstallTimeManagerForTests(false);
    }

    void Stop()
    {
        RemoveTimeManagerForTests(m_Time);
        SetPlatformClock(nullptr);
        DestroyScreenManager();
        SetScreenManagerFactory(nullptr);
    }

private:
    TimeManager* m_Time = nullptr;
};
