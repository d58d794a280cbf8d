// The tween kit on real transforms and managed delegates: eased values at fixed points, the
// shortest rotation, relative and one-axis moves, loop counts (restart and yoyo), one completion
// report, kills leaving the value where it was, safe mode dropping a destroyed target, and the
// hidden ticker on scaled time.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenEase.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/Tween/TweenSequence.h"
#include "Platform/Tween/TweenTicker.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/ScriptedClassesForTests.h"

using Managed::Ref;
using VornaEngine::Vector3;

namespace
{
// The delegates call static methods, so what they read and write is kept in these process-wide
// variables. The fixture's SetUp resets the first three before each test; s_TweenNow is the clock
// of the ticker test, which sets it itself.
int s_TweenCompletions = 0;
float s_TweenFloat = 0.0f;
Vector3 s_TweenVector{};
double s_TweenNow = 0.0;

class TweenKitEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptedClassesForTests();
        TweenKit::StaticClass();
        TweenTicker::StaticClass();
        m_Host.Start("TweenKitTests", {"TweenKit.dll", "TweenKitTests.dll"});
    }
    void TearDown() override { m_Host.Stop(); }

private:
    ScriptHostForTests m_Host;
};

// Registered while statics are initialised, so GoogleTest knows of the environment before it runs
// the tests. It runs SetUp once before the first test and TearDown once after the last, and it
// owns and deletes the object.
testing::Environment* const s_TweenKitEnvironment = testing::AddGlobalTestEnvironment(new TweenKitEnvironment);
}

namespace TweenKitTests
{
VORNA_DECLARE_ASSEMBLY(TweenKitTestAssembly)
VORNA_ASSEMBLY(TweenKitTestAssembly, "TweenKitTests.dll")

class Listener : public System::Object
{
    // The methods are static so that a delegate on them needs no target object: ListenerDelegate
    // passes null for it.
    VORNA_CLASS(Listener, System::Object)
public:
    static void Completed() { ++s_TweenCompletions; }
    // A completion that stops every other tween, as a menu closing would.
    static void CompletedKillingAll()
    {
        ++s_TweenCompletions;
        // This runs from inside TweenKit::Tick, so the kit has to bear having its tweens killed
        // while it is still stepping them.
        TweenKit::KillAll();
    }
    static float GetFloat() { return s_TweenFloat; }
    static void SetFloat(float value) { s_TweenFloat = value; }
    // A setter whose object went with its scene.
    static void SetFloatOnGoneObject(float) { Managed::Raise<System::NullReferenceException>(); }
    static Vector3 GetVector() { return s_TweenVector; }
    static void SetVector(Vector3 value) { s_TweenVector = value; }
};
}

// ListenerDelegate finds a method by its name through the class, so a method that a test names
// there needs its entry in this list as well as its definition above.
VORNA_CLASS_BEGIN(TweenKitTests::Listener, "TweenKitTests", "Listener", TweenKitTests::TweenKitTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Completed);
    VORNA_METHOD(CompletedKillingAll);
    VORNA_METHOD(GetFloat);
    VORNA_METHOD(SetFloat);
    VORNA_METHOD(SetFloatOnGoneObject);
    VORNA_METHOD(GetVector);
    VORNA_METHOD(SetVector);
VORNA_CLASS_END

namespace
{
// Makes a managed delegate of the asked type over one of Listener's static methods. Create is
// given the delegate's class, no target and the method found by name; its result is of a general
// type, hence the cast.
template<class Delegate>
Ref<Delegate> ListenerDelegate(const char* method)
{
    return Managed::Cast<Delegate>(
        System::MulticastDelegate::Create(Delegate::StaticClass(), nullptr, *TweenKitTests::Listener::StaticClass().FindMethod(method)).Get());
}

class TweenKitTest : public testing::Test
{
protected:
    // Init is repeated for every test because some tests call it again with safe mode, its second
    // argument, switched off; without this the setting would carry over to the next test.
    void SetUp() override
    {
        s_TweenCompletions = 0;
        s_TweenFloat = 0.0f;
        s_TweenVector = Vector3{};
        TweenKit::Init(false, true, TweenKit::kLogDefault);
    }
    void TearDown() override
    {
        // Tweens are stopped before their objects are destroyed below, so that none is left
        // running on a dead target when the next test begins.
        TweenKit::KillAll();
        TweenKit::Tick(0.0f);
        // A test may have destroyed its object already. The reference is then still in the list,
        // but OperatorBool says false for it and it is not destroyed a second time.
        for (Ref<VornaEngine::GameObject>& object : m_Objects)
            if (VornaEngine::Object::OperatorBool(object.Get()))
                VornaEngine::Object::DestroyImmediate(object.Get(), false);
        m_Objects.clear();
    }
    // The object is kept in m_Objects, which lets TearDown destroy it; the caller holds only its
    // transform.
    Ref<VornaEngine::Transform> MakeTransform(const char* name)
    {
        Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New(name).Get());
        m_Objects.push_back(object);
        return object->GetTransform();
    }
    // A float tween from 0 to 1 over one second.
    Ref<Tween> UnitFloatTween()
    {
        // The start is whatever GetFloat gives, not a fixed 0, so a test that makes several of
        // these in a row sets s_TweenFloat back to 0 before each one.
        return TweenKit::ToFloat(ListenerDelegate<TweenFloatGetter>("GetFloat").Get(), ListenerDelegate<TweenFloatSetter>("SetFloat").Get(),
                                 1.0f, 1.0f);
    }
    // Each step is a tick of its own: {0.25, 1.0} ticks twice, which is not the same as one tick
    // of 1.25 when a tween ends or loops in between.
    static void Ticks(std::initializer_list<float> steps)
    {
        for (const float dt : steps)
            TweenKit::Tick(dt);
    }
    std::vector<Ref<VornaEngine::GameObject>> m_Objects;
};

TEST_F(TweenKitTest, EasesGiveTheirValuesAtFixedPointsThroughAFloatTween)
{
    struct Case
    {
        int32_t ease;
        float at25, at50, at75;
    };
    // The numbers follow from the usual formulas. Out-quad at 0.25 is 1 - 0.75 * 0.75 = 0.4375;
    // in-expo is 2^(10(t - 1)), which gives 2^-5 = 0.03125 at 0.5. The in-out eases mirror around
    // the middle, so their values at 0.25 and 0.75 add up to 1.
    const Case cases[] = {
        {TweenEase::kUnset, 0.25f, 0.5f, 0.75f},
        {TweenEase::kLinear, 0.25f, 0.5f, 0.75f},
        {TweenEase::kOutQuad, 0.4375f, 0.75f, 0.9375f},
        {TweenEase::kInOutQuad, 0.125f, 0.5f, 0.875f},
        {TweenEase::kInExpo, 0.0055243f, 0.03125f, 0.1767767f},
        {TweenEase::kInOutElastic, 0.0119694f, 0.5f, 0.9880306f},
        // A code the kit does not know eases linearly.
        {3, 0.25f, 0.5f, 0.75f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ease);
        s_TweenFloat = 0.0f;
        Ref<Tween> tween = UnitFloatTween()->SetEase(c.ease);
        TweenKit::Tick(0.25f);
        EXPECT_NEAR(s_TweenFloat, c.at25, 1e-5f);
        TweenKit::Tick(0.25f);
        EXPECT_NEAR(s_TweenFloat, c.at50, 1e-5f);
        TweenKit::Tick(0.25f);
        EXPECT_NEAR(s_TweenFloat, c.at75, 1e-5f);
        TweenKit::Tick(0.25f);
        // Four ticks of 0.25 add up to exactly 1 in floating point, so the tween ends on this
        // tick. The end value is compared without a tolerance: a finished tween must land on it
        // exactly, whatever its ease.
        EXPECT_EQ(s_TweenFloat, 1.0f);
        EXPECT_FALSE(tween->IsActive());
        // The plain in-expo formula gives 2^-10, about 0.001, at time 0. Every ease must return
        // exactly 0 here, or a tween would jump as it starts.
        EXPECT_EQ(TweenEase::Evaluate(c.ease, 0.0f), 0.0f);
    }
}

TEST_F(TweenKitTest, TransformTweensMoveFromWhereTheTargetIsWhenTheyFirstRun)
{
    Ref<VornaEngine::Transform> moved = MakeTransform("moved");
    moved->SetLocalPosition(Vector3{1.0f, 1.0f, 1.0f});
    TweenKit::DoLocalMove(moved.Get(), Vector3{3.0f, 5.0f, -1.0f}, 2.0f);
    // Placed again before the first tick: the tween starts from here.
    moved->SetLocalPosition(Vector3{1.0f, 1.0f, 1.0f});
    // Half of the two seconds, so each axis is midway between start and end: x (1 + 3) / 2 = 2, y
    // (1 + 5) / 2 = 3, z (1 - 1) / 2 = 0.
    TweenKit::Tick(1.0f);
    EXPECT_NEAR(moved->GetLocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(moved->GetLocalPosition().y, 3.0f, 1e-5f);
    EXPECT_NEAR(moved->GetLocalPosition().z, 0.0f, 1e-5f);

    // One axis moves; relative adds to the start.
    Ref<VornaEngine::Transform> axis = MakeTransform("axis");
    axis->SetLocalPosition(Vector3{1.0f, 2.0f, 3.0f});
    // Relative makes 4 the distance and not the end: y goes from 2 to 2 + 4 = 6, while x and z
    // keep their 1 and 3. SetRelative comes before the first tick, when the start is not yet
    // taken.
    TweenKit::DoLocalMoveY(axis.Get(), 4.0f, 1.0f)->SetRelative(true);
    Ticks({0.5f, 0.5f});
    EXPECT_NEAR(axis->GetLocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(axis->GetLocalPosition().y, 6.0f, 1e-5f);
    EXPECT_NEAR(axis->GetLocalPosition().z, 3.0f, 1e-5f);

    // From yaw 350 to yaw 10 the shortest way passes 0, not 180.
    Ref<VornaEngine::Transform> turned = MakeTransform("turned");
    turned->SetLocalEulerAngles(Vector3{0.0f, 350.0f, 0.0f});
    TweenKit::DoLocalRotate(turned.Get(), Vector3{0.0f, 10.0f, 0.0f}, 1.0f, 0);
    TweenKit::Tick(0.5f);
    const float yaw = turned->GetLocalEulerAngles().y;
    // The turn is 20 degrees long, so its middle is yaw 360, which is 0. Rounding can put the
    // reading on either side of the wrap, as a tiny angle or as one just below 360, and both
    // count. The long way round would read 180 here.
    EXPECT_TRUE(yaw < 0.01f || yaw > 359.99f) << yaw;
    TweenKit::Tick(0.5f);
    EXPECT_NEAR(turned->GetLocalEulerAngles().y, 10.0f, 1e-3f);

    // The world rotation under a turned parent.
    Ref<VornaEngine::Transform> parent = MakeTransform("parent");
    parent->SetLocalEulerAngles(Vector3{0.0f, 90.0f, 0.0f});
    Ref<VornaEngine::Transform> child = MakeTransform("child");
    child->SetParent(parent.Get(), false);
    TweenKit::DoRotate(child.Get(), Vector3{0.0f, 180.0f - 1.0f, 0.0f}, 1.0f, 0);
    TweenKit::Tick(1.0f);
    // DoRotate takes its end in world space. Under a parent turned by 90, a world yaw of 179
    // leaves 89 for the child's own rotation, so both readings are checked.
    EXPECT_NEAR(child->GetEulerAngles().y, 179.0f, 1e-3f);
    EXPECT_NEAR(child->GetLocalEulerAngles().y, 89.0f, 1e-3f);
}

TEST_F(TweenKitTest, KillStopsATargetsTweensWhereTheyAreWithoutCompleting)
{
    Ref<VornaEngine::Transform> killed = MakeTransform("killed");
    Ref<VornaEngine::Transform> kept = MakeTransform("kept");
    TweenKit::DoLocalMoveX(killed.Get(), 10.0f, 1.0f)->OnComplete(ListenerDelegate<TweenCallback>("Completed").Get());
    TweenKit::DoLocalRotate(killed.Get(), Vector3{0.0f, 90.0f, 0.0f}, 1.0f, 0);
    TweenKit::DoLocalMoveX(kept.Get(), 10.0f, 1.0f);
    TweenKit::Tick(0.5f);
    // Kill returns how many tweens it stopped: the move and the rotation the first time, none the
    // second, because a killed tween no longer counts for its target.
    EXPECT_EQ(TweenKit::Kill(killed.Get()), 2);
    EXPECT_EQ(TweenKit::Kill(killed.Get()), 0);
    // These ticks run well past the one second the killed tweens had. They must stay at their
    // halfway values, 5 and 45 degrees, and not report completion, while the other target's tween
    // reaches its end at 10.
    Ticks({0.25f, 1.0f});
    EXPECT_NEAR(killed->GetLocalPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(killed->GetLocalEulerAngles().y, 45.0f, 1e-3f);
    EXPECT_EQ(s_TweenCompletions, 0);
    EXPECT_NEAR(kept->GetLocalPosition().x, 10.0f, 1e-5f);

    TweenKit::DoLocalMoveX(kept.Get(), 0.0f, 1.0f);
    UnitFloatTween();
    TweenKit::Tick(0.5f);
    // Two are counted, the new move and the float tween. The first move of this target has
    // completed, so it no longer counts.
    EXPECT_EQ(TweenKit::KillAll(), 2);
    TweenKit::Tick(0.5f);
    EXPECT_NEAR(kept->GetLocalPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(s_TweenFloat, 0.5f, 1e-5f);
    EXPECT_EQ(TweenKit::TotalPlayingTweens(), 0);
}

TEST_F(TweenKitTest, LoopCountsRestartOrYoyoAndReportCompletionOnce)
{
    struct Case
    {
        int32_t loops;
        int32_t type;
        float checkAt;
        float valueThere;
        float endsAfter;  // 0: still running after 100 s
        float endValue;
    };
    // A yoyo runs every second pass backwards. With 2 loops, 1.25 s is a quarter into the backward
    // pass, so the value is 0.75 and the end is 0; with 3 loops the last pass goes forward again
    // and ends at 1. A count of 0 plays once, like 1, and any negative count goes on without end:
    // at 101.25 s the pass with index 101 is odd, so it runs backwards and gives 0.75.
    const Case cases[] = {
        {3, Tween::kRestart, 2.25f, 0.25f, 3.0f, 1.0f},
        {0, Tween::kRestart, 0.5f, 0.5f, 1.0f, 1.0f},
        {1, Tween::kYoyo, 0.75f, 0.75f, 1.0f, 1.0f},
        {2, Tween::kYoyo, 1.25f, 0.75f, 2.0f, 0.0f},
        {3, Tween::kYoyo, 2.25f, 0.25f, 3.0f, 1.0f},
        {-1, Tween::kYoyo, 101.25f, 0.75f, 0.0f, 0.0f},
        {-7, Tween::kRestart, 100.25f, 0.25f, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.loops << " loops of type " << c.type);
        s_TweenFloat = 0.0f;
        s_TweenCompletions = 0;
        Ref<Tween> tween = UnitFloatTween()->SetLoops(c.loops, c.type)->OnComplete(ListenerDelegate<TweenCallback>("Completed").Get());
        // Steps of 0.25 s so every loop boundary is crossed exactly once.
        int steps = 0;
        // The small slack keeps rounding from adding a tick. For 2.25 s the loop ticks nine times,
        // with steps going from 0 to 8.
        for (; steps * 0.25f < c.checkAt - 1e-4f; ++steps)
            TweenKit::Tick(0.25f);
        EXPECT_NEAR(s_TweenFloat, c.valueThere, 1e-5f);
        if (c.endsAfter == 0.0f)
        {
            EXPECT_TRUE(tween->IsActive());
            EXPECT_EQ(s_TweenCompletions, 0);
            // An endless tween has to be killed here, or it would go on writing s_TweenFloat
            // during the next case.
            TweenKit::KillAll();
            continue;
        }
        // Goes on from the same step count, so the ticks of both loops together make up endsAfter.
        // Checking for activity before each tick shows that the tween does not end early; the
        // check after the loop shows that it does not end late.
        for (; steps * 0.25f < c.endsAfter - 1e-4f; ++steps)
        {
            EXPECT_TRUE(tween->IsActive());
            TweenKit::Tick(0.25f);
        }
        EXPECT_FALSE(tween->IsActive());
        EXPECT_EQ(s_TweenFloat, c.endValue);
        // Ticks after the end must not report completion again; the count below covers the whole
        // case.
        Ticks({0.25f, 5.0f});
        EXPECT_EQ(s_TweenCompletions, 1);
    }
}

TEST_F(TweenKitTest, AStepPastTheEndCompletesOnceAtTheEndValueAndACompletionMayKillTheRest)
{
    Ref<VornaEngine::Transform> other = MakeTransform("other");
    UnitFloatTween()->SetLoops(4, Tween::kRestart)->OnComplete(ListenerDelegate<TweenCallback>("CompletedKillingAll").Get());
    TweenKit::DoLocalMoveZ(other.Get(), 8.0f, 10.0f);
    // One tick covers all four loops and far more. The value must still stop at the end of the
    // last loop, and completion is reported once, not once per loop.
    TweenKit::Tick(100.0f);
    EXPECT_EQ(s_TweenFloat, 1.0f);
    EXPECT_EQ(s_TweenCompletions, 1);
    EXPECT_EQ(TweenKit::TotalPlayingTweens(), 0);
    // Made after the completing tween, the transform tween was killed before its step.
    EXPECT_EQ(other->GetLocalPosition().z, 0.0f);

    // A zero duration completes on its first tick.
    Ref<Tween> instant = TweenKit::ToVector3(ListenerDelegate<TweenVector3Getter>("GetVector").Get(),
                                             ListenerDelegate<TweenVector3Setter>("SetVector").Get(), Vector3{1.0f, 2.0f, 3.0f}, 0.0f);
    instant->OnComplete(ListenerDelegate<TweenCallback>("Completed").Get());
    TweenKit::Tick(0.0f);
    EXPECT_EQ(s_TweenVector.z, 3.0f);
    // One report comes from the looping tween above and one from this tween, as the counter is not
    // reset in between.
    EXPECT_EQ(s_TweenCompletions, 2);
}

TEST_F(TweenKitTest, SafeModeDropsATweenWhoseTargetWasDestroyed)
{
    // Both settings must give the same result: a destroyed target is noticed and its tweens
    // dropped even with safe mode off. Safe mode makes a difference for exceptions, which the next
    // test covers.
    for (const bool safe : {true, false})
    {
        SCOPED_TRACE(safe);
        s_TweenFloat = 0.0f;
        TweenKit::Init(false, safe, TweenKit::kLogDefault);
        Ref<VornaEngine::Transform> doomed = MakeTransform("doomed");
        Ref<Tween> tween = TweenKit::DoLocalMoveX(doomed.Get(), 1.0f, 1.0f);
        tween->OnComplete(ListenerDelegate<TweenCallback>("Completed").Get());
        // A value tween may name an engine object as its target too.
        Ref<Tween> value = UnitFloatTween()->SetTarget(doomed.Get());
        TweenKit::Tick(0.5f);
        // Only the engine object goes. The managed reference in doomed stays, so the tweens hold a
        // target that is not null and yet no longer exists.
        VornaEngine::Object::DestroyImmediate(doomed->GetGameObject().Get(), false);
        TweenKit::Tick(0.5f);
        EXPECT_FALSE(tween->IsActive());
        EXPECT_FALSE(value->IsActive());
        // The second tick would have brought the value to 1 and completed both tweens. It stays at
        // 0.5 with no completion, so they were dropped before their step.
        EXPECT_NEAR(s_TweenFloat, 0.5f, 1e-5f);
        EXPECT_EQ(s_TweenCompletions, 0);
    }
}

// In safe mode a throwing tween is reported once and dropped, and the tweens after it go on;
// outside it the exception reaches the tick's caller.
TEST_F(TweenKitTest, SafeModeReportsATweenThatThrowsOnceAndTheOthersGoOn)
{
    for (const bool safe : {true, false})
    {
        SCOPED_TRACE(safe);
        TweenKit::Init(false, safe, TweenKit::kLogDefault);
        s_TweenFloat = 0.0f;
        Ref<Tween> throwing = TweenKit::ToFloat(ListenerDelegate<TweenFloatGetter>("GetFloat").Get(),
                                                ListenerDelegate<TweenFloatSetter>("SetFloatOnGoneObject").Get(), 1.0f, 1.0f);
        // Made after the throwing tween, so it can only reach 0.75 in three ticks if the exception
        // does not stop the rest of the tick.
        Ref<Tween> next = UnitFloatTween();
        LogRecorderForTests log;
        if (!safe)
        {
            EXPECT_THROW(TweenKit::Tick(0.25f), Managed::ManagedException);
            // Nothing dropped the tweens in this mode, so they are killed by hand. The log is not
            // looked at on this pass.
            TweenKit::KillAll();
            continue;
        }
        Ticks({0.25f, 0.25f, 0.25f});
        EXPECT_FALSE(throwing->IsActive());
        EXPECT_NEAR(s_TweenFloat, 0.75f, 1e-5f);
        // Three ticks but one entry: the tween was dropped at its first exception and not tried
        // again. The assertion stops the test before entries[0] is read from an empty list.
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_NE(log.entries[0].message.find("NullReferenceException"), std::string::npos) << log.entries[0].message;
        EXPECT_EQ(log.entries[0].type, kLogTypeException);
    }
}

TEST_F(TweenKitTest, TheHiddenTickerRunsOnScaledTimeAndTimeScaleZeroHolds)
{
    s_TweenNow = 10.0;
    SetPlatformClock([] { return s_TweenNow; });
    TimeManager* time = InstallTimeManagerForTests();
    // One frame by hand: the clock moves on 0.1 s, the time manager works out the frame's step
    // from it, and only then does the ticker advance the tweens by that step. With the last two
    // swapped the tweens would get the step of the frame before.
    auto frame = [&] {
        s_TweenNow += 0.1;
        time->Update();
        TweenKit::GetTicker()->Update();
    };
    // The first frame after a reset takes the default step; from the second on the clock counts.
    frame();
    frame();
    // Made after the two warm-up frames, so that the first step it gets is a plain 0.1 s.
    UnitFloatTween();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(TweenKit::GetTicker()));
    EXPECT_NE(TweenKit::GetTicker()->GetGameObject()->GetHideFlags(), 0);
    frame();
    EXPECT_NEAR(s_TweenFloat, 0.1f, 1e-4f);
    time->SetTimeScale(0.0f);
    // The clock still moves on in these two frames, but scaled by 0 their step is 0 and the value
    // holds.
    frame();
    frame();
    EXPECT_NEAR(s_TweenFloat, 0.1f, 1e-4f);
    time->SetTimeScale(2.0f);
    frame();
    // At scale 2 the frame's 0.1 s counts as 0.2, added to the 0.1 reached before the hold.
    EXPECT_NEAR(s_TweenFloat, 0.3f, 1e-4f);

    // The manager leaves its slot before it is deleted, so that nothing can find it there
    // afterwards. The test's clock is taken away last.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    time->CleanupBeforeDestroy();
    Object::DeleteLocked(time);
    SetPlatformClock(nullptr);
}

TEST_F(TweenKitTest, ASequencePlaysAppendedJoinedAndInsertedTweensOnOneTimeline)
{
    Ref<VornaEngine::Transform> a = MakeTransform("SequenceA");
    a->SetPosition(Vector3{1.0f, 0.0f, 0.0f});
    Ref<TweenSequence> sequence = TweenKit::Sequence();
    // Append puts a tween at the sequence's end, Join starts one together with the tween appended
    // last, and Insert puts one at a given time. The two appended seconds make a length of 2; the
    // joined half second and the inserted two seconds both fit inside, so the length does not
    // grow.
    sequence->Append(TweenKit::DoMoveY(a.Get(), 2.0f, 1.0f).Get());
    sequence->Join(TweenKit::DoScaleY(a.Get(), 3.0f, 0.5f).Get());
    sequence->Append(TweenKit::DoMoveX(a.Get(), 5.0f, 1.0f).Get());
    EXPECT_FLOAT_EQ(2.0f, sequence->GetDuration());
    sequence->Insert(0.0f, TweenKit::DoLocalMoveZ(a.Get(), 4.0f, sequence->GetDuration())->SetRelative(true).Get());
    EXPECT_FLOAT_EQ(2.0f, sequence->GetDuration());
    EXPECT_EQ(1, TweenKit::TotalPlayingTweens()) << "the sequence's tweens play inside it";
    struct Point
    {
        float dt;
        Vector3 position;
        float scaleY;
    };
    // The joined scale starts with the first move; the second move waits for the first.
    const Point points[] = {
        {0.25f, {1.0f, 0.5f, 0.5f}, 2.0f},
        {0.25f, {1.0f, 1.0f, 1.0f}, 3.0f},
        {0.5f, {1.0f, 2.0f, 2.0f}, 3.0f},
        {0.5f, {3.0f, 2.0f, 3.0f}, 3.0f},
    };
    // The dt values are steps, so the checks fall at 0.25, 0.5, 1 and 1.5 s. At 0.25 s the
    // half-second scale from 1 to 3 is halfway, at 2; at 1.5 s the second move is halfway from 1
    // to 5, at 3, and the relative z move has done three quarters of its 4.
    for (const Point& point : points)
    {
        TweenKit::Tick(point.dt);
        const Vector3 p = a->GetPosition();
        EXPECT_NEAR(point.position.x, p.x, 1e-4f);
        EXPECT_NEAR(point.position.y, p.y, 1e-4f);
        EXPECT_NEAR(point.position.z, p.z, 1e-4f);
        EXPECT_NEAR(point.scaleY, a->GetLocalScale().y, 1e-4f);
    }
    TweenKit::Tick(0.5f);
    EXPECT_NEAR(5.0f, a->GetPosition().x, 1e-4f);
    EXPECT_NEAR(4.0f, a->GetPosition().z, 1e-4f);
    EXPECT_FALSE(sequence->IsActive());
    EXPECT_EQ(0, TweenKit::TotalPlayingTweens());
}

TEST_F(TweenKitTest, AYoyoSequenceRunsBackwardsEverySecondPassWithoutAddingUpRelativeMoves)
{
    Ref<VornaEngine::Transform> a = MakeTransform("SequenceB");
    Ref<TweenSequence> sequence = TweenKit::Sequence();
    sequence->Append(TweenKit::DoMoveY(a.Get(), 2.0f, 1.0f).Get());
    sequence->Insert(0.0f, TweenKit::DoMoveX(a.Get(), 4.0f, 1.0f)->SetRelative(true).Get());
    sequence->SetLoops(3, Tween::kYoyo)->OnComplete(ListenerDelegate<TweenCallback>("Completed").Get());
    // Two values per one-second pass: up to 4, back to 0, up to 4 again. If the relative move took
    // its start anew on the third pass, or added its distance once more, x would not retrace the
    // same values. The y move covers half the distance in the same time, hence x / 2.
    const float expected[] = {2.0f, 4.0f, 2.0f, 0.0f, 2.0f, 4.0f};
    for (const float x : expected)
    {
        TweenKit::Tick(0.5f);
        EXPECT_NEAR(x, a->GetPosition().x, 1e-4f);
        EXPECT_NEAR(x / 2.0f, a->GetPosition().y, 1e-4f);
    }
    EXPECT_EQ(1, s_TweenCompletions);
    EXPECT_FALSE(sequence->IsActive());
    // A tween in a sequence cannot go in another; a missing one is refused.
    Ref<Tween> placed = TweenKit::DoMoveX(a.Get(), 1.0f, 1.0f);
    TweenKit::Sequence()->Append(placed.Get());
    EXPECT_THROW(TweenKit::Sequence()->Append(placed.Get()), Managed::Thrown<System::ArgumentException>);
    EXPECT_THROW(TweenKit::Sequence()->Join(nullptr), Managed::Thrown<System::ArgumentNullException>);
}
}
