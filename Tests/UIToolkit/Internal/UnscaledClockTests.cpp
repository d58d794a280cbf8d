// The toolkit's clock keeps running while the game is paused with a time scale of 0.
#include <gtest/gtest.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/UnscaledClock.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
// Kept at file level so that the clock lambda can read it without a capture.
double s_ClockNow = 0.0;
}

TEST(UnscaledClock, RunsOnAtTimeScaleZeroWhileTheScaledClockStands)
{
    s_ClockNow = 10.0;
    SetPlatformClock([] { return s_ClockNow; });
    TimeManager* time = InstallTimeManagerForTests();

    for (int frame = 0; frame < 3; ++frame)
    {
        s_ClockNow += 0.02;
        time->Update();
    }
    time->SetTimeScale(0.0f);
    // Both readings are taken after the scale change but before the next Update, so the
    // differences below cover just the five paused frames.
    const float scaledBefore = VornaEngine::Time::GetTime();
    const float unscaledBefore = UnscaledClock::GetTime();
    for (int frame = 0; frame < 5; ++frame)
    {
        s_ClockNow += 0.02;
        time->Update();
        EXPECT_EQ(VornaEngine::Time::GetDeltaTime(), 0.0f) << frame;
        EXPECT_NEAR(UnscaledClock::GetDeltaTime(), 0.02f, 1e-4f) << frame;
    }
    EXPECT_EQ(VornaEngine::Time::GetTime(), scaledBefore);
    // Five frames of 0.02 s make 0.1 s; the tolerance absorbs float rounding.
    EXPECT_NEAR(UnscaledClock::GetTime() - unscaledBefore, 0.1f, 1e-3f);

    // The slot is emptied before the manager is deleted, so no later lookup through it can reach a
    // freed object.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    SetPlatformClock(nullptr);
}
