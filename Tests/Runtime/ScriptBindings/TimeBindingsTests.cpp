/*
 * Checks that the script-side Time members read and write the engine's time manager, and that a
 * real-time wait follows the platform clock. The fixture replaces that clock with a function
 * returning a file-level variable and puts a new manager into its context slot, so time moves only
 * when a test changes the variable. Manager values are compared after an Update, while the wait is
 * stepped with no Update at all.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Core/KeepWaitingInstruction.h"
#include "ScriptingAPI/Core/Time.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

using VornaEngine::Time;

namespace
{
// At namespace scope so that the clock lambda can read it without a capture.
double s_TimeBindingsNow = 0.0;

// A time manager in its context slot on a clock the test moves.
class TimeBindings : public testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is set and installed before the manager is made, so a start time it reads is
        // 50 and not the machine's.
        s_TimeBindingsNow = 50.0;
        SetPlatformClock([] { return s_TimeBindingsNow; });
        m_Time = InstallTimeManagerForTests();
        ASSERT_NE(m_Time, nullptr);
    }
    void TearDown() override
    {
        // The slot is emptied before the delete, so the context never points to a dead manager.
        // The test clock stays until the manager is gone.
        SetManagerInContext(kTimeManagerSlot, nullptr);
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
    }
    TimeManager* m_Time = nullptr;
};

TEST_F(TimeBindings, MembersReadTheTimeManager)
{
    s_TimeBindingsNow = 50.25;
    m_Time->Update();
    // The casts narrow the manager's values as the bindings do, which is why exact equality can be
    // asked for.
    EXPECT_EQ(Time::GetTime(), float(m_Time->GetCurTime()));
    EXPECT_EQ(Time::GetDeltaTime(), m_Time->GetDeltaTime());
    EXPECT_EQ(Time::GetSmoothDeltaTime(), m_Time->GetSmoothDeltaTime());
    EXPECT_EQ(Time::GetFixedDeltaTime(), m_Time->GetFixedDeltaTime());
    EXPECT_EQ(Time::GetUnscaledTime(), float(m_Time->GetUnscaledTime()));
    EXPECT_EQ(Time::GetUnscaledDeltaTime(), float(m_Time->GetUnscaledDeltaTime()));
    EXPECT_EQ(Time::GetTimeSinceLevelLoad(), float(m_Time->GetTimeSinceLevelLoad()));
    EXPECT_EQ(Time::GetFrameCount(), m_Time->GetFrameCount());
    EXPECT_EQ(Time::GetRealtimeSinceStartup(), float(m_Time->GetRealtimeSinceStartup()));
}

TEST_F(TimeBindings, AnOutOfRangeOrNaNScaleIsRefusedAndTheMaximumDeltaStaysAboveTheFixedDelta)
{
    Time::SetTimeScale(100.0f);
    EXPECT_EQ(Time::GetTimeScale(), 100.0f);
    // NaN fails every ordered comparison, so a check for "below 0 or above 100" alone would let it
    // through.
    for (float refused : {100.5f, -0.5f, std::nanf("")})
    {
        // A new recorder for each value, so the count of one message is per refusal.
        LogRecorder log;
        Time::SetTimeScale(refused);
        EXPECT_EQ(Time::GetTimeScale(), 100.0f) << refused;
        ASSERT_EQ(log.entries.size(), 1u) << refused;
        EXPECT_NE(log.entries[0].first.find("Time.timeScale is out of range. Needs to be between 0 and 100."), std::string::npos);
    }
    // Half the fixed delta is raised to the fixed delta; 0.5 below is larger and is kept as given.
    Time::SetMaximumDeltaTime(m_Time->GetFixedDeltaTime() / 2.0f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), m_Time->GetFixedDeltaTime());
    Time::SetMaximumDeltaTime(0.5f);
    EXPECT_EQ(m_Time->GetMaximumDeltaTime(), 0.5f);
}

// The wait is fixed at creation on the real-time clock: a paused game time does not hold it,
// and a wait of 0 seconds or less finishes at its first step.
TEST_F(TimeBindings, RealtimeWaitCountsRealTimeWhateverTheTimeScale)
{
    Managed::Ref<VornaEngine::RealtimeWait> none = Managed::New<VornaEngine::RealtimeWait>(0.0f);
    Managed::Ref<VornaEngine::RealtimeWait> past = Managed::New<VornaEngine::RealtimeWait>(-1.0f);
    EXPECT_FALSE(Managed::EnumeratorMoveNext(none.Get()));
    EXPECT_FALSE(Managed::EnumeratorMoveNext(past.Get()));
    EXPECT_EQ(Managed::EnumeratorGetCurrent(none.Get()), nullptr);

    Time::SetTimeScale(0.0f);
    Managed::Ref<VornaEngine::RealtimeWait> wait = Managed::New<VornaEngine::RealtimeWait>(0.5f);
    EXPECT_TRUE(Managed::EnumeratorMoveNext(wait.Get()));
    // 0.25 of the 0.5 seconds have passed, so the wait goes on; the next move makes it 0.55, clear
    // of the exact boundary, and ends it.
    s_TimeBindingsNow += 0.25;
    EXPECT_TRUE(Managed::EnumeratorMoveNext(wait.Get()));
    s_TimeBindingsNow += 0.3;
    EXPECT_FALSE(Managed::EnumeratorMoveNext(wait.Get()));
    Time::SetTimeScale(1.0f);
}
}
