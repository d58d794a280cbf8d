// The spring position: its arrival threshold relative to the start distance in local and world
// space, Begin reusing or adding the component and keeping a running spring's threshold, the
// time scale, and the arrival report (delegate, message and current).
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

using VornaEngine::Vector3;

namespace
{
// Drives SpringPosition by hand on a simulated clock, so that its motion does not depend on real
// time. A step adds 1/60 s to this variable and updates the time manager; the test then calls the
// spring's Update itself. Each test goes through Begin and Start before stepping, then reads the
// threshold, the position and the enabled state. The clock value is static so that the captureless
// lambda given to the platform clock can read it.
double s_SpringNow = 0.0;

// Frames of 1/60 s on the time manager's clock.
class SpringPositionTest : public UIToolkitScene
{
protected:
    void SetUp() override
    {
        s_SpringNow = 20.0;
        // The simulated clock goes in before the time manager, so that the manager never mixes
        // real time with simulated time.
        SetPlatformClock([] { return s_SpringNow; });
        m_Time = InstallTimeManagerForTests();
        Step();
    }
    void TearDown() override
    {
        // The scene is torn down while the time manager is still installed. Its slot is then
        // emptied before it is deleted, so that nothing can fetch a dangling pointer, and the
        // simulated clock goes last.
        UIToolkitScene::TearDown();
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
    }
    void Step()
    {
        // The clock must advance before the manager's update, otherwise the frame would have no
        // length.
        s_SpringNow += 1.0 / 60.0;
        m_Time->Update();
    }
    // Frames until the spring disables itself (at most a limit), and the last distance seen
    // before it snapped onto the target.
    int RunToArrival(SpringPosition& spring, float& lastDistance)
    {
        int frames = 0;
        // The limit of 2000 frames, about 33 s of simulated time, ends the loop for a spring that
        // never arrives; callers check that the count stays below it.
        while (spring.GetEnabled() && frames < 2000)
        {
            // Measured before the update, because the arriving update puts the object on the
            // target and the distance would read 0.
            const Vector3 before = spring.worldSpace ? spring.cachedTransform->GetPosition() : spring.cachedTransform->GetLocalPosition();
            lastDistance = (spring.target - before).GetMagnitude();
            Step();
            spring.Update();
            ++frames;
        }
        return frames;
    }
    TimeManager* m_Time = nullptr;
};

int s_Arrivals = 0;
SpringPosition* s_CurrentAtArrival = nullptr;
}

namespace SpringPositionTests
{
VORNA_DECLARE_ASSEMBLY(SpringPositionTestAssembly)
VORNA_ASSEMBLY(SpringPositionTestAssembly, "SpringPositionTests.dll")

class Listener : public System::Object
{
    VORNA_CLASS(Listener, System::Object)
public:
    static void Arrived()
    {
        ++s_Arrivals;
        // Current is noted during the call because it is cleared again once the report is over.
        s_CurrentAtArrival = SpringPosition::GetCurrent();
    }
};
}

// Registers Arrived with the managed class, so that the delegate test can find it by name.
VORNA_CLASS_BEGIN(SpringPositionTests::Listener, "SpringPositionTests", "Listener", SpringPositionTests::SpringPositionTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Arrived);
VORNA_CLASS_END

TEST_F(SpringPositionTest, ALocalSpringArrivesWithinAboutAThousandthOfItsStartDistanceAndAWorldOneWithinAHundredth)
{
    for (const bool world : {false, true})
    {
        Managed::Ref<VornaEngine::GameObject> object = MakeObject(world ? "world" : "local");
        Managed::Ref<SpringPosition> spring = SpringPosition::Begin(object.Get(), Vector3{100.0f, 0.0f, 0.0f}, 10.0f);
        // Set before the first Update, which derives the threshold from the distance in the chosen
        // space.
        spring->worldSpace = world;
        spring->Start();
        EXPECT_EQ(spring->strength, 10.0f);
        float lastDistance = 0.0f;
        const int frames = RunToArrival(*spring, lastDistance);
        EXPECT_LT(frames, 2000);
        EXPECT_FALSE(spring->GetEnabled());
        // The threshold is a squared distance. From 100 away, squared 10000, the world spring
        // takes a thousandth, 10, and arrives within about 3.16; the local one takes a
        // hundred-thousandth, 0.1, and arrives within about 0.32.
        EXPECT_NEAR(spring->threshold, world ? 10.0f : 0.1f, 1e-3f);
        const Vector3 at = world ? object->GetTransform()->GetPosition() : object->GetTransform()->GetLocalPosition();
        // Compared exactly, since arrival sets the target itself and leaves no remainder.
        EXPECT_EQ(at.x, 100.0f);
        // The step that arrived started farther out than the threshold distance allows.
        EXPECT_GT(lastDistance, std::sqrt(spring->threshold));
        EXPECT_LT(lastDistance, world ? 20.0f : 0.7f);
    }
}

TEST_F(SpringPositionTest, BeginReusesTheComponentAndARunningSpringKeepsItsThreshold)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("spring");
    Managed::Ref<SpringPosition> spring = SpringPosition::Begin(object.Get(), Vector3{10.0f, 0.0f, 0.0f}, 8.0f);
    spring->Start();
    Step();
    spring->Update();
    const float shortThreshold = spring->threshold;
    // A tenth of the other test's start distance gives a hundredth of its threshold: 10 squared is
    // 100, times 0.00001 is 0.001.
    EXPECT_NEAR(shortThreshold, 0.001f, 1e-6f);
    Managed::Ref<SpringPosition> again = SpringPosition::Begin(object.Get(), Vector3{1000.0f, 0.0f, 0.0f}, 12.0f);
    EXPECT_EQ(again.Get(), spring.Get());
    // Measured anew, the distance of almost 1000 would give a threshold near 10; the running
    // spring keeps 0.001 and takes over only the new target and strength.
    EXPECT_EQ(spring->threshold, shortThreshold);
    EXPECT_EQ(spring->strength, 12.0f);

    // On a disabled spring, Begin clears the threshold and enables the component again, so the old
    // start distance no longer counts.
    spring->SetEnabled(false);
    SpringPosition::Begin(object.Get(), Vector3{0.0f, 0.0f, 0.0f}, 12.0f);
    EXPECT_EQ(spring->threshold, 0.0f);
    EXPECT_TRUE(spring->GetEnabled());
}

TEST_F(SpringPositionTest, AtTimeScaleZeroOnlyAnUnscaledSpringMoves)
{
    Managed::Ref<VornaEngine::GameObject> a = MakeObject("scaled");
    Managed::Ref<VornaEngine::GameObject> b = MakeObject("unscaled");
    Managed::Ref<SpringPosition> scaled = SpringPosition::Begin(a.Get(), Vector3{50.0f, 0.0f, 0.0f}, 10.0f);
    Managed::Ref<SpringPosition> unscaled = SpringPosition::Begin(b.Get(), Vector3{50.0f, 0.0f, 0.0f}, 10.0f);
    unscaled->ignoreTimeScale = true;
    scaled->Start();
    unscaled->Start();
    // From here on scaled frames have no length, while unscaled ones still last 1/60 s.
    m_Time->SetTimeScale(0.0f);
    for (int i = 0; i < 5; ++i)
    {
        Step();
        scaled->Update();
        unscaled->Update();
    }
    m_Time->SetTimeScale(1.0f);
    EXPECT_EQ(a->GetTransform()->GetLocalPosition().x, 0.0f);
    EXPECT_GT(b->GetTransform()->GetLocalPosition().x, 1.0f);
}

TEST_F(SpringPositionTest, ArrivalCallsTheDelegateAndSendsTheMessageWithCurrentSet)
{
    Managed::Ref<VornaEngine::GameObject> object = MakeObject("arrives");
    Managed::Ref<SpringPosition> spring = SpringPosition::Begin(object.Get(), Vector3{0.0f, 0.0f, 0.0f}, 10.0f);
    spring->Start();
    s_Arrivals = 0;
    s_CurrentAtArrival = nullptr;
    // The target is null because Arrived is static.
    spring->onFinished = Managed::Cast<SpringPosition::FinishedHandler>(
        System::MulticastDelegate::Create(SpringPosition::FinishedHandler::StaticClass(), nullptr,
                                          *SpringPositionTests::Listener::StaticClass().FindMethod("Arrived"))
            .Get());
    // A start distance of 0 arrives on the first step.
    Step();
    spring->Update();
    EXPECT_EQ(s_Arrivals, 1);
    EXPECT_EQ(s_CurrentAtArrival, spring.Get());
    // Current holds only for the duration of the report.
    EXPECT_EQ(SpringPosition::GetCurrent(), nullptr);
    EXPECT_FALSE(spring->GetEnabled());
}
