// The time manager on an injected platform clock: resets, frame advance rules, smoothing,
// fixed steps, loads and pauses, setters, repairs and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Core/CoreTestSupport.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
// The reading the injected clock returns. It lives at namespace scope because the clock is a
// lambda without captures, and tests move time by assigning to it.
double s_TimeNow = 0.0;

// Registers the core classes and then the misc ones, and starts them, before the first test runs;
// a TimeManager cannot be produced by class ID until that is done. The cleanup runs once, after
// the last test.
class MiscEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        InvokeCoreClassRegistrations();
        InvokeMiscClassRegistrations();
        StartRegisteredClassesForTests();
    }

    void TearDown() override { CleanupAllClasses(); }
};

// The initializer runs before main, so the environment is known by the time the tests start.
// GoogleTest takes ownership of the object and deletes it, so nothing here may.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MiscEnvironment);

// Collects the log messages sent while it is in scope. The destructor unregisters with the same
// function and pointer as the constructor registered, so no callback is left pointing at a dead
// object, and a narrow scope limits the count to the calls made inside it.
class Messages
{
public:
    Messages() { RegisterLogMessageCallback(&Record, this); }
    ~Messages() { UnregisterLogMessageCallback(&Record, this); }
    const std::vector<std::string>& Get() const { return m_Messages; }

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        // The callback hands its user pointer back as const. Casting that away is valid as long as
        // the Messages object itself was not declared const.
        static_cast<Messages*>(const_cast<void*>(self))->m_Messages.push_back(message);
    }
    std::vector<std::string> m_Messages;
};

const float kNominal = 0.02f;
// The float widened to double, which is not the same number as the double literal 0.02. The clocks
// are doubles that advance by widened floats, so the exact comparisons below need this value.
const double kNominalStep = static_cast<double>(kNominal);

class TimeManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the manager is installed, since its reset takes this reading as the zero of
        // unscaled time. Most readings in the tests differ from 64 by sums of powers of two, such
        // as 0.03125, so their differences are exact and can be compared with EXPECT_EQ.
        s_TimeNow = 64.0;
        SetPlatformClock([] { return s_TimeNow; });
        m_Time = InstallTimeManagerForTests();
        ASSERT_NE(m_Time, nullptr);
    }

    void TearDown() override
    {
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
    }

    // One frame at the given clock reading.
    void FrameAt(double now)
    {
        // The clock moves first, because Update takes its reading from it.
        s_TimeNow = now;
        m_Time->Update();
    }

    // Runs the owed fixed steps as the player loop does; answers their count.
    int RunFixedSteps()
    {
        int steps = 0;
        // While StepFixedTime returns true, the current time and delta are those of the fixed
        // step. The call that returns false switches them back to the frame's values, so the loop
        // has to run to its end before a test reads GetCurTime as frame time.
        while (m_Time->StepFixedTime())
        {
            EXPECT_TRUE(m_Time->IsInFixedStep());
            EXPECT_EQ(m_Time->GetFixedTime(), m_Time->GetCurTime());
            EXPECT_EQ(m_Time->GetFixedDeltaTime(), m_Time->GetDeltaTime());
            ++steps;
        }
        EXPECT_FALSE(m_Time->IsInFixedStep());
        EXPECT_EQ(m_Time->GetFrameTime(), m_Time->GetCurTime());
        return steps;
    }

    TimeManager* m_Time = nullptr;
};

TEST_F(TimeManagerTest, DefaultsAndTheSlot)
{
    EXPECT_EQ(0.02f, m_Time->GetFixedDeltaTime());
    EXPECT_EQ(1.0f, m_Time->GetTimeScale());
    EXPECT_EQ(0.33333334f, m_Time->GetMaximumDeltaTime());
    EXPECT_EQ(1.0f / 0.02f, m_Time->GetFixedTimeRecord().invDeltaTime);
    EXPECT_EQ(m_Time, &GetTimeManager());
}

TEST_F(TimeManagerTest, FrameSequenceAfterAReset)
{
    // Reset: nominal delta until the first advancing frame.
    EXPECT_EQ(0.0, m_Time->GetCurTime());
    EXPECT_EQ(kNominal, m_Time->GetDeltaTime());
    EXPECT_EQ(50.0f, m_Time->GetInvDeltaTime());

    struct Step
    {
        double now;
        double time;
        float delta;
        // These values fit a weighted mean in which each older delta counts 0.8 times as much as
        // the one after it. For the fourth frame that is (0.0625 + 0.8 * 0.03125) / 1.8 =
        // 0.0486111, and for the fifth (0.125 + 0.8 * 0.0625 + 0.64 * 0.03125) / 2.44 = 0.079918.
        // The nominal step of the second frame has no part in them.
        float smoothDelta;
        int32_t frameCount;
        double unscaledDelta;
    };
    const Step steps[] = {
        // Counted, but the clocks stay.
        {64.5, 0.0, kNominal, 0.0f, 1, 0.5},
        // First advancing frame after a reset: the nominal step, the smoothing starts from it.
        {64.75, kNominalStep, kNominal, kNominal, 2, 0.25},
        // Then real time, exactly (time scale 1), and a restarted smoothing.
        {64.78125, kNominalStep + 0.03125, 0.03125f, 0x1p-5f, 3, 0.03125},
        {64.84375, kNominalStep + 0.09375, 0.0625f, 0x1.8e38e4p-5f, 4, 0.0625},
        {64.96875, kNominalStep + 0.21875, 0.125f, 0x1.475822p-4f, 5, 0.125},
    };
    for (const Step& step : steps)
    {
        FrameAt(step.now);
        EXPECT_EQ(step.time, m_Time->GetCurTime()) << step.now;
        EXPECT_EQ(step.delta, m_Time->GetDeltaTime()) << step.now;
        EXPECT_EQ(step.smoothDelta, m_Time->GetSmoothDeltaTime()) << step.now;
        EXPECT_EQ(1.0f / step.delta, m_Time->GetInvDeltaTime()) << step.now;
        EXPECT_EQ(step.frameCount, m_Time->GetFrameCount());
        EXPECT_EQ(step.frameCount, m_Time->GetRenderFrameCount());
        EXPECT_EQ(step.unscaledDelta, m_Time->GetUnscaledDeltaTime());
        // Unscaled time runs from the reset and includes the first frame, in which scaled time
        // stood still. At 64.75 it is 0.75, while the scaled time is only 0.02.
        EXPECT_EQ(step.now - 64.0, m_Time->GetUnscaledTime());
    }
    // No Update follows, so this shows that the real time is read from the clock at the moment of
    // the call: 70 - 64 = 6.
    s_TimeNow = 70.0;
    EXPECT_EQ(6.0, m_Time->GetRealtimeSinceStartup());
}

TEST_F(TimeManagerTest, FirstFixedStepAfterAResetRunsWithoutMovingTheFixedClock)
{
    FrameAt(64.5);
    // One step is owed although frame time and fixed time are both still 0, so fixed-step code
    // gets to run before the clocks move. The second call returns false. When the next frame
    // brings the frame time to 0.02, one ordinary step takes the fixed clock from 0 to 0.02.
    ASSERT_TRUE(m_Time->StepFixedTime());
    EXPECT_EQ(0.0, m_Time->GetFixedTime());
    EXPECT_EQ(0.0, m_Time->GetCurTime());
    EXPECT_EQ(kNominal, m_Time->GetDeltaTime());
    EXPECT_FALSE(m_Time->StepFixedTime());
    FrameAt(64.75);
    EXPECT_EQ(1, RunFixedSteps());
    EXPECT_EQ(kNominalStep, m_Time->GetFixedTime());
    EXPECT_EQ(0.0, m_Time->GetLastFixedTime());
}

TEST_F(TimeManagerTest, StallIsCappedAtTheMaximumDeltaAndOwesWholeFixedSteps)
{
    FrameAt(64.5);
    EXPECT_EQ(1, RunFixedSteps());
    FrameAt(64.75);
    EXPECT_EQ(1, RunFixedSteps());
    // Both clocks have to be level here, or the count of steps below would include a remainder
    // from before the stall.
    ASSERT_EQ(m_Time->GetFrameTime(), m_Time->GetFixedTime());

    const double before = m_Time->GetFrameTime();
    // The clock jumps by 2 seconds, yet the frame advances by the maximum of a third of a second.
    // That holds 16 whole steps of 0.02, or 0.32, and the remaining 0.0133 stays owed to later
    // frames.
    FrameAt(66.75);
    EXPECT_EQ(0.33333334f, m_Time->GetDeltaTime());
    EXPECT_EQ(before + static_cast<double>(0.33333334f), m_Time->GetFrameTime());
    EXPECT_EQ(16, RunFixedSteps());
    EXPECT_NEAR(0.0133333, m_Time->GetFrameTime() - m_Time->GetFixedTime(), 1e-6);
    // The cut-off time is never caught up: the next frame measures from the stall's end.
    FrameAt(66.8125);
    EXPECT_EQ(0.0625f, m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, FramesShorterThanTheMinimumAdvanceByScaleTimesTheMinimum)
{
    FrameAt(64.5);
    FrameAt(64.75);
    for (const float scale : {1.0f, 0.5f})
    {
        m_Time->SetTimeScale(scale);
        const double before = m_Time->GetFrameTime();
        // One microsecond is less than the minimum of 0.00001. The minimum is put in place of the
        // real delta before scaling, so at scale 0.5 the frame advances by 0.000005, not by
        // 0.00001. The inverse delta is then reported as 1 and not as a huge quotient.
        FrameAt(s_TimeNow + 0.000001);
        EXPECT_EQ(before + static_cast<double>(scale * 0.00001f), m_Time->GetFrameTime()) << scale;
        EXPECT_EQ(1.0f, m_Time->GetInvDeltaTime()) << scale;
    }
}

TEST_F(TimeManagerTest, ScaledFramesAdvanceByTheFloatProduct)
{
    FrameAt(64.5);
    FrameAt(64.75);
    m_Time->SetTimeScale(2.0f);
    const double before = m_Time->GetFrameTime();
    // 0.0625 seconds of real time at scale 2 give 0.125.
    FrameAt(64.8125);
    EXPECT_EQ(before + 0.125, m_Time->GetFrameTime());
    EXPECT_EQ(0.125f, m_Time->GetDeltaTime());

    // Time scale 0: nothing moves but the counters and the unscaled values.
    m_Time->SetTimeScale(0.0f);
    const double frozen = m_Time->GetFrameTime();
    FrameAt(64.875);
    EXPECT_EQ(frozen, m_Time->GetFrameTime());
    EXPECT_EQ(0.0f, m_Time->GetDeltaTime());
    // The inverse of a zero delta is reported as 1, so callers that multiply by it do not meet an
    // infinity.
    EXPECT_EQ(1.0f, m_Time->GetInvDeltaTime());
    EXPECT_EQ(0.0625, m_Time->GetUnscaledDeltaTime());
    EXPECT_EQ(4, m_Time->GetFrameCount());
    // The first call works off the steps left by the earlier frames, as none were run in this
    // test. Only the second shows that a frozen clock owes nothing more.
    RunFixedSteps();
    EXPECT_EQ(0, RunFixedSteps());
}

TEST_F(TimeManagerTest, LoadAndPauseRestartWithTheNominalStep)
{
    FrameAt(64.5);
    FrameAt(64.75);
    FrameAt(64.78125);
    m_Time->SetTimeScale(0.5f);

    // After a load the next frame leaves the time where it is, and the one after it advances by
    // the scaled nominal step, 0.5 * 0.02 = 0.01, although a whole second has passed on the clock.
    // Real deltas return with the third frame: 0.0625 * 0.5 = 0.03125.
    m_Time->DidFinishLoadingLevel();
    EXPECT_EQ(0.0, m_Time->GetTimeSinceLevelLoad());
    const double atLoad = m_Time->GetFrameTime();
    FrameAt(65.0);
    EXPECT_EQ(atLoad, m_Time->GetFrameTime());
    FrameAt(66.0);
    EXPECT_EQ(atLoad + static_cast<double>(0.5f * kNominal), m_Time->GetFrameTime());
    EXPECT_EQ(m_Time->GetFrameTime() - atLoad, m_Time->GetTimeSinceLevelLoad());
    // The smoothing starts again with the frame after the nominal one.
    FrameAt(66.0625);
    EXPECT_EQ(0.03125f, m_Time->GetDeltaTime());
    EXPECT_EQ(0.03125f, m_Time->GetSmoothDeltaTime());

    // A pause of any length counts as one nominal step.
    m_Time->OnPauseChanged();
    const double atPause = m_Time->GetFrameTime();
    // Unlike after a load, no standing frame comes first: the first frame after the pause already
    // takes the nominal step. The 23.9375 seconds since the last frame are dropped.
    FrameAt(90.0);
    EXPECT_EQ(atPause + static_cast<double>(0.5f * kNominal), m_Time->GetFrameTime());
    FrameAt(90.0625);
    EXPECT_EQ(0.03125f, m_Time->GetDeltaTime());
    EXPECT_EQ(0.03125f, m_Time->GetSmoothDeltaTime());
}

TEST_F(TimeManagerTest, TimeScaleOutsideZeroToHundredIsRefused)
{
    struct Case
    {
        float value;
        bool accepted;
    };
    // The order matters, since each case starts from the scale the previous one left: the three
    // refused values have to leave the accepted 0 in place, and the closing 3 shows that a refusal
    // does not block later changes. NaN is listed because its comparisons with both limits are
    // false, so a check written as "below 0 or above 100" would let it through.
    const Case cases[] = {
        {100.0f, true}, {0.0f, true}, {100.5f, false}, {-1.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false}, {3.0f, true},
    };
    for (const Case& c : cases)
    {
        const float before = m_Time->GetTimeScale();
        // Made anew for each case, so the count of one below belongs to this call alone.
        Messages messages;
        m_Time->SetTimeScale(c.value);
        if (c.accepted)
        {
            EXPECT_EQ(c.value, m_Time->GetTimeScale());
            EXPECT_TRUE(messages.Get().empty());
        }
        else
        {
            EXPECT_EQ(before, m_Time->GetTimeScale()) << c.value;
            ASSERT_EQ(1u, messages.Get().size());
            EXPECT_EQ("Time.timeScale is out of range. Needs to be between 0 and 100.", messages.Get()[0]);
        }
    }
}

TEST_F(TimeManagerTest, MaximumDeltaIsNeverBelowTheFixedStepAndNaNKeepsTheCap)
{
    // 0.001 is below the fixed step and is raised to it. A smaller cap would let a frame advance
    // by less than one fixed step, however long it took.
    m_Time->SetMaximumDeltaTime(0.001f);
    EXPECT_EQ(0.02f, m_Time->GetMaximumDeltaTime());
    m_Time->SetMaximumDeltaTime(0.25f);
    EXPECT_EQ(0.25f, m_Time->GetMaximumDeltaTime());
    {
        Messages messages;
        // NaN is refused with one message and the earlier 0.25 stays. Were it stored, comparisons
        // against the cap would be false and the stall of 5.25 seconds below could pass uncapped.
        m_Time->SetMaximumDeltaTime(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(1u, messages.Get().size());
    }
    EXPECT_EQ(0.25f, m_Time->GetMaximumDeltaTime());
    // The cap still applies.
    FrameAt(64.5);
    FrameAt(64.75);
    FrameAt(70.0);
    EXPECT_EQ(0.25f, m_Time->GetDeltaTime());
}

TEST_F(TimeManagerTest, TheFixedStepIsSetWithinItsRangeAndRaisesTheMaximumDelta)
{
    m_Time->SetMaximumDeltaTime(0.1f);
    // A sixtieth is below the maximum delta of 0.1, which therefore stays. The 0.5 that follows is
    // above it and pulls the maximum up to 0.5.
    m_Time->SetFixedDeltaTime(1.0f / 60.0f);
    EXPECT_EQ(1.0f / 60.0f, m_Time->GetFixedDeltaTime());
    EXPECT_EQ(0.1f, m_Time->GetMaximumDeltaTime());
    m_Time->SetFixedDeltaTime(0.5f);
    EXPECT_EQ(0.5f, m_Time->GetMaximumDeltaTime());
    // Out of range values are clamped to the nearer limit here, whereas SetTimeScale refuses them.
    // NaN has no nearer limit, so it is logged and the previous step is kept.
    m_Time->SetFixedDeltaTime(0.0f);
    EXPECT_EQ(TimeManager::kMinimumFixedTimestep, m_Time->GetFixedDeltaTime());
    m_Time->SetFixedDeltaTime(50.0f);
    EXPECT_EQ(TimeManager::kMaximumFixedTimestep, m_Time->GetFixedDeltaTime());
    {
        Messages messages;
        m_Time->SetFixedDeltaTime(std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(1u, messages.Get().size());
    }
    EXPECT_EQ(TimeManager::kMaximumFixedTimestep, m_Time->GetFixedDeltaTime());
}

TEST_F(TimeManagerTest, StoredSettingsAreRepaired)
{
    struct Case
    {
        float fixedStep;
        float maximum;
        float expectedFixed;
        float expectedMaximum;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fixed step is repaired first and the maximum is then measured against the result: 20
    // becomes 10, and 0.333 is raised to that 10, not to 20. A NaN maximum falls to the fixed
    // step, while a NaN fixed step becomes the default 0.02.
    const Case cases[] = {
        {0.0f, 0.33333334f, 0.0001f, 0.33333334f},
        {20.0f, 0.33333334f, 10.0f, 10.0f},
        {0.05f, 0.01f, 0.05f, 0.05f},
        {0.02f, nan, 0.02f, 0.02f},
        {nan, 0.33333334f, 0.02f, 0.33333334f},
    };
    for (const Case& c : cases)
    {
        TimeManager stored(kMemBaseObject, kCreateObjectDefault);
        // Fill the three stored fields through the real field list.
        float values[] = {c.fixedStep, c.maximum, 1.0f};
        // Has just the members that the manager's Transfer calls for, and gives out the values by
        // call order, ignoring the names. The array above must therefore follow the order of the
        // fields: fixed step, maximum, time scale.
        struct Filler
        {
            float* values;
            int index = 0;
            void Transfer(float& value, const char*, uint32_t = 0) { value = values[index++]; }
            bool IsReading() const { return true; }
            bool IsReadingPPtr() const { return true; }
            uint32_t GetFlags() const { return 0; }
        } filler{values};
        stored.Transfer(filler);
        // Has to come after the transfer, since it repairs the values that the transfer put in.
        stored.CheckConsistency();
        EXPECT_EQ(c.expectedFixed, stored.GetFixedDeltaTime()) << c.fixedStep << " " << c.maximum;
        EXPECT_EQ(c.expectedMaximum, stored.GetMaximumDeltaTime()) << c.fixedStep << " " << c.maximum;
    }
}

TEST_F(TimeManagerTest, StoredFormIsThreeFloatsInOrder)
{
    TestTransfer transfer;
    m_Time->Transfer(transfer);
    // Names and order are both checked, because a change to either alters the stored form.
    ASSERT_EQ(3u, transfer.m_Fields.size());
    EXPECT_EQ("Fixed Timestep", transfer.m_Fields[0].name);
    EXPECT_EQ("Maximum Allowed Timestep", transfer.m_Fields[1].name);
    EXPECT_EQ("m_TimeScale", transfer.m_Fields[2].name);
}

TEST_F(TimeManagerTest, StoredFormRoundTripsThroughTheBinaryTransfers)
{
    TimeManager source(kMemBaseObject, kCreateObjectDefault);
    source.Reset();
    source.SetMaximumDeltaTime(0.25f);
    source.SetTimeScale(2.0f);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer write(0);
    write.GetWriter().InitWrite(sink);
    // Through the object's entry point: the class's transfer functions are attached.
    source.TransferWrite(write);
    write.GetWriter().CompleteWriting();
    // Three floats of four bytes and nothing else: the binary form holds no names or lengths, so a
    // reader can tell the fields apart only by their order.
    ASSERT_EQ(12u, bytes.size());
    const float expected[] = {0.02f, 0.25f, 2.0f};
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), sizeof(expected)));

    // A fresh object whose maximum and scale differ from the stored 0.25 and 2, so finding those
    // values shows that they came from the bytes.
    TimeManager target(kMemBaseObject, kCreateObjectDefault);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read(0, kMemTempAlloc);
    read.GetReader().InitRead(reader, 0, bytes.size());
    target.TransferRead(read);
    EXPECT_EQ(0.02f, target.GetFixedDeltaTime());
    EXPECT_EQ(0.25f, target.GetMaximumDeltaTime());
    EXPECT_EQ(2.0f, target.GetTimeScale());
}

// A delayed call whose user data points at an int counter. The counter has to stay alive for as
// long as the call can still run.
int32_t CountCall(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
    return 0;
}

TEST_F(TimeManagerTest, DelayedCallsRunOnTheTimeManagersClocks)
{
    DelayedCallManager calls(kMemBaseObject, kCreateObjectDefault);
    int count = 0;
    FrameAt(64.5);
    FrameAt(64.75);
    // Due at frame time 0.02 + 0.0625; gated to the next frame.
    calls.CallDelayed(&CountCall, m_Time->GetInstanceID(), &count, nullptr, kRunDynamicFrameRate | kWaitForNextFrame, 0.0625f, 0.0f);
    // Still the frame in which the call was made, so it may not run. The next frame reaches only
    // 0.02 + 0.03125 = 0.05125, short of the due time of 0.0825.
    calls.Update(kRunDynamicFrameRate);
    FrameAt(64.78125);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ(0, count);
    // This frame lands exactly on 0.0825, so a call runs on the frame that reaches its due time
    // and need not wait for one beyond it.
    FrameAt(64.8125);
    calls.Update(kRunDynamicFrameRate);
    EXPECT_EQ(1, count);
}
}
