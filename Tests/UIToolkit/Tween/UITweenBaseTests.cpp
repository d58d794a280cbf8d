// The tween base over scripted time: the rate and the play direction, the three styles at
// their ends, delays, the unscaled clock, the easings and the default curve, the finish with its
// callbacks, message and current, Toggle and ResetToStart, and Begin's reuse and reset.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Tween/UITweenBase.h"

using Managed::Ref;

namespace UITweenBaseTests
{
// Drives UITweenBase by hand: a test moves a scripted clock with Tick, calls Update itself and
// reads what ProbeTween recorded from the last OnUpdate. PlayForward and PlayReverse take a step
// of their own, so a tween with no duration and no delay finishes inside the call. FinishListener
// is the target of the finish callbacks, and some of its methods change the callback list or
// replay the tween while the finish is still running. Those methods work on the tween and entries
// that the test stored in the listener beforehand.
VORNA_DECLARE_ASSEMBLY(UITweenBaseTestAssembly)
VORNA_ASSEMBLY(UITweenBaseTestAssembly, "UITweenBaseTests.dll")

// Records what the base hands to a concrete tween.
class ProbeTween : public UITweenBase
{
    VORNA_CLASS(ProbeTween, UITweenBase)
public:
    void OnUpdate(float value, bool finished) override
    {
        lastValue = value;
        lastFinished = finished;
        ++updates;
    }
    // Starts outside the range from 0 to 1, so a recorded sample of 0 can be told from no sample.
    float lastValue = -1.0f;
    bool lastFinished = false;
    int32_t updates = 0;
};

// Finish callbacks and the finish message land here.
class FinishListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FinishListener, VornaEngine::GameBehaviour)
public:
    void Count()
    {
        ++counts;
        // Read during the callback, because current is null again once the finish is over.
        currentSeen = UITweenBase::GetCurrent();
    }
    void CountOnce() { ++onceCounts; }
    void CountLate() { ++lateCounts; }
    // Adds CountLate to the tween's list while the finish runs.
    void AddLate() { tween->AddFinishedCallbackEntry(lateEntry.Get()); }
    // Like AddLate, this uses tween and an entry without a null check, so the test must set both
    // before it plays.
    void RemoveCount() { tween->RemoveFinishedCallback(countEntry.Get()); }
    // Steps the finished tween again from inside its own finish.
    void Replay() { tween->PlayForward(); }
    void OnTweenDone(UITweenBase* done) { messaged = done; }

    int32_t counts = 0;
    int32_t onceCounts = 0;
    int32_t lateCounts = 0;
    UITweenBase* currentSeen = nullptr;
    UITweenBase* messaged = nullptr;
    // Replay, AddLate and RemoveCount act on this tween, so it must be changed whenever the test
    // moves on to another probe.
    Ref<UITweenBase> tween;
    Ref<EventDelegate> lateEntry;
    Ref<EventDelegate> countEntry;
};
}

VORNA_CLASS_BEGIN(UITweenBaseTests::ProbeTween, "UITweenBaseTests", "ProbeTween", UITweenBaseTests::UITweenBaseTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnUpdate).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UITweenBaseTests::FinishListener, "UITweenBaseTests", "FinishListener", UITweenBaseTests::UITweenBaseTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Count);
    // Entry picks its callback by a string, so the names registered here must match the strings in
    // the tests.
    VORNA_METHOD(CountOnce);
    VORNA_METHOD(CountLate);
    VORNA_METHOD(AddLate);
    VORNA_METHOD(RemoveCount);
    VORNA_METHOD(Replay);
    // Reached through finishMessage and not through an EventDelegate, with the finished tween as
    // its argument.
    VORNA_METHOD(OnTweenDone);
VORNA_CLASS_END

namespace
{
using UITweenBaseTests::FinishListener;
using UITweenBaseTests::ProbeTween;

// Frames on a scripted clock: the unscaled clock always runs, the scaled one at the time scale.
class UITweenBaseTest : public UIToolkitScene
{
protected:
    // The start values equal those of m_Scaled and m_Unscaled, so the first Tick goes on from here
    // without a jump. Both deltas are 0, so a play before the first Tick has no time to consume.
    void SetUp() override { UIToolkitUITest::SetTestClock(0.0f, 100.0f, 0.0f, 0.0f); }
    // Moves both clocks and sets the deltas that go with them. Tick(0.1f, 0.0f) from the start
    // takes the unscaled clock from 100 to 100.1, while the scaled one stays at 0 with a delta of
    // 0.
    void Tick(float unscaledDelta, float timeScale = 1.0f)
    {
        m_Unscaled += unscaledDelta;
        m_Scaled += unscaledDelta * timeScale;
        UIToolkitUITest::SetTestClock(m_Scaled, m_Unscaled, unscaledDelta, unscaledDelta * timeScale);
    }
    Ref<ProbeTween> MakeProbe(float duration = 1.0f)
    {
        Ref<ProbeTween> probe = MakeObject("probe")->AddComponentOfType<ProbeTween>();
        probe->duration = duration;
        // Without a curve the sample is the eased factor itself, so tests can compare lastValue
        // with plain arithmetic.
        probe->curve = nullptr;
        return probe;
    }
    Ref<EventDelegate> Entry(FinishListener* listener, const char* method, bool once = false)
    {
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(listener, System::String::New(method).Get());
        // A one-shot entry leaves the tween's list after it has run; the others stay for the next
        // finish.
        entry->oneShot = once;
        return entry;
    }
    float m_Unscaled = 100.0f;
    float m_Scaled = 0.0f;
};
}

TEST_F(UITweenBaseTest, TheRateFollowsTheDurationAndKeepsItsSignAsTheDirection)
{
    Ref<ProbeTween> probe = MakeProbe(2.0f);
    // The rate is 1 / duration, here 1 / 2.
    EXPECT_EQ(probe->GetAmountPerDelta(), 0.5f);
    EXPECT_EQ(probe->GetDirection(), Forward);
    probe->amountPerDelta = -probe->amountPerDelta;
    EXPECT_EQ(probe->GetDirection(), Reverse);
    // Zero and negative durations both give a rate of size 1000, and the negative sign set above
    // survives.
    for (const float duration : {0.0f, -1.0f})
    {
        probe->duration = duration;
        EXPECT_EQ(probe->GetAmountPerDelta(), -1000.0f);
    }
    // A changed duration gives a new rate, 1 / 4, which takes over only the sign of the old one.
    probe->duration = 4.0f;
    EXPECT_EQ(probe->GetAmountPerDelta(), -0.25f);
    // The setter clamps to the range from 0 to 1, so 1.5 is stored as 1.
    probe->SetTweenFactor(1.5f);
    EXPECT_EQ(probe->GetTweenFactor(), 1.0f);
}

TEST_F(UITweenBaseTest, AOnceTweenWaitsOutItsDelayMovesAndFinishesAtTheEndWithItsCallbacks)
{
    Ref<ProbeTween> probe = MakeProbe(1.0f);
    Ref<FinishListener> listener = MakeObject("listener")->AddComponentOfType<FinishListener>();
    probe->delay = 0.5f;
    // The callback list and the receiver with its message are both set up, to show that one finish
    // serves both.
    EventDelegate::AddEntry(probe->onFinished.Get(), Entry(listener.Get(), "Count").Get());
    probe->finishReceiver = listener->GetGameObject();
    probe->finishMessage = System::String::New("OnTweenDone");

    // Starts the delay at 100, so it ends at 100.5. The step at 100.25 still falls inside it and
    // samples nothing.
    probe->PlayForward();
    EXPECT_EQ(probe->updates, 0);
    Tick(0.25f);
    probe->Update();
    EXPECT_EQ(probe->updates, 0);
    // The clock is now at 100.75. The step uses its whole delta of 0.5 and not just the 0.25 since
    // the delay ended, so the factor is 0.5.
    Tick(0.5f);
    probe->Update();
    EXPECT_FLOAT_EQ(probe->factor, 0.5f);
    EXPECT_FLOAT_EQ(probe->lastValue, 0.5f);
    EXPECT_FALSE(probe->lastFinished);
    // 0.5 + 0.75 is 1.25, which is past the end, so the factor is clamped to 1 before the last
    // sample.
    Tick(0.75f);
    probe->Update();
    EXPECT_EQ(probe->factor, 1.0f);
    EXPECT_EQ(probe->lastValue, 1.0f);
    EXPECT_TRUE(probe->lastFinished);
    EXPECT_FALSE(probe->GetEnabled());
    EXPECT_EQ(listener->counts, 1);
    EXPECT_EQ(listener->currentSeen, probe.Get());
    EXPECT_EQ(listener->messaged, probe.Get());
    EXPECT_EQ(UITweenBase::GetCurrent(), nullptr);

    // Replayed without a reset: the end again on the first step with a non-zero delta.
    probe->delay = 0.0f;
    // The factor is still 1 and this call's own step does not push it past the end, so the count
    // stays at 1. The step of 0.1 below gives 1.1, which is clamped and finishes again.
    probe->PlayForward();
    EXPECT_EQ(listener->counts, 1);
    Tick(0.1f);
    probe->Update();
    EXPECT_EQ(listener->counts, 2);
    EXPECT_EQ(probe->lastValue, 1.0f);
}

TEST_F(UITweenBaseTest, ADurationOfZeroFinishesAtTheEndOfItsDirectionOnTheFirstStepAfterTheDelay)
{
    Ref<ProbeTween> probe = MakeProbe(0.0f);
    probe->delay = 0.2f;
    probe->PlayForward();
    EXPECT_EQ(probe->GetAmountPerDelta(), 1000.0f);
    EXPECT_EQ(probe->updates, 0);
    // The clock lands exactly on the end of the delay, and that already counts as having waited it
    // out.
    Tick(0.2f);
    probe->Update();
    EXPECT_TRUE(probe->lastFinished);
    EXPECT_EQ(probe->lastValue, 1.0f);
    EXPECT_FALSE(probe->GetEnabled());
    probe->delay = 0.0f;
    // With no delay the reverse end is reached inside PlayReverse, without a call to Update.
    probe->PlayReverse();
    EXPECT_EQ(probe->lastValue, 0.0f);
}

TEST_F(UITweenBaseTest, PingPongReflectsAtBothEndsAndLoopWrapsOnlyAboveOne)
{
    struct Case
    {
        int32_t style;
        float factor;
        float rate;
        float delta;
        float expectedFactor;
        float expectedRate;
    };
    // Traced with a step of 0.25: PingPong goes from 1 to 1.25, folds back to 2 - 1.25 = 0.75 and
    // turns its rate negative. At the other end -0.25 becomes 0.25 and the rate turns positive.
    // Loop drops the whole part of 1.25 and keeps its rate.
    const Case cases[] = {
        {UITweenBase::PingPong, 1.0f, 1.0f, 0.25f, 0.75f, -1.0f},
        {UITweenBase::PingPong, 0.0f, -1.0f, 0.25f, 0.25f, 1.0f},
        {UITweenBase::Loop, 1.0f, 1.0f, 0.25f, 0.25f, 1.0f},
        // Played in reverse a loop keeps falling; the sample stays at the start.
        {UITweenBase::Loop, 0.0f, -1.0f, 0.25f, -0.25f, -1.0f},
    };
    for (const Case& c : cases)
    {
        Ref<ProbeTween> probe = MakeProbe(1.0f);
        probe->style = c.style;
        // Gets the tween's first step out of the way before the case's factor and rate are put in,
        // so the Update after Tick is an ordinary step.
        probe->Update();
        probe->factor = c.factor;
        // Matches the probe's duration, and the rates in the table have the size 1 that this
        // duration gives.
        probe->lastDuration = 1.0f;
        probe->amountPerDelta = c.rate;
        Tick(c.delta);
        probe->Update();
        EXPECT_FLOAT_EQ(probe->factor, c.expectedFactor) << c.style << " " << c.factor;
        EXPECT_EQ(probe->amountPerDelta, c.expectedRate);
        // The factor may lie below 0 but the sample is clamped: -0.25 is handed on as 0.
        EXPECT_FLOAT_EQ(probe->lastValue, std::fmax(c.expectedFactor, 0.0f));
        // Neither style finishes at an end, so the tween stays enabled.
        EXPECT_TRUE(probe->GetEnabled());
    }
}

TEST_F(UITweenBaseTest, OnlyATweenOnTheUnscaledClockMovesWhileTheGameIsPaused)
{
    Ref<ProbeTween> unscaled = MakeProbe(1.0f);
    Ref<ProbeTween> scaled = MakeProbe(1.0f);
    // Only this probe is changed, as the unscaled clock is the default.
    scaled->ignoreTimeScale = false;
    unscaled->PlayForward();
    scaled->PlayForward();
    for (int i = 0; i < 3; ++i)
    {
        Tick(0.1f, 0.0f);
        unscaled->Update();
        scaled->Update();
    }
    // Three steps of 0.1 add up with rounding, hence the float comparison; the scaled factor had
    // nothing added and is exactly 0.
    EXPECT_FLOAT_EQ(unscaled->factor, 0.3f);
    EXPECT_EQ(scaled->factor, 0.0f);
}

TEST_F(UITweenBaseTest, EasingsShapeTheClampedFactorAndTheDefaultCurveKeepsIt)
{
    struct Case
    {
        int32_t easing;
        bool steep;
        float factor;
        float expected;
    };
    const float halfPi = 1.5707964f;
    const float twoPi = 6.2831855f;
    // About 0.293. The steep variant squares it to about 0.086, so the movement starts more
    // slowly.
    const float easeIn = std::sin((1.0f - 0.5f) * -halfPi) + 1.0f;
    // The second bounce arc at 0.5.
    const float bounce = 7.5625f * (0.5f - 0.545454f) * (0.5f - 0.545454f) + 0.75f;
    // The factor is clamped before it is eased, so Linear at 1.7 gives 1. At 0.5 EaseOut gives
    // about 0.707. BounceIn gives the bounce value itself, about 0.766, and BounceOut what is left
    // of 1, about 0.234.
    const Case cases[] = {
        {UITweenBase::Linear, false, 0.3f, 0.3f},
        {UITweenBase::Linear, false, 1.7f, 1.0f},
        {UITweenBase::EaseIn, false, 0.5f, easeIn},
        {UITweenBase::EaseIn, true, 0.5f, easeIn * easeIn},
        {UITweenBase::EaseOut, false, 0.5f, std::sin(0.5f * halfPi)},
        {UITweenBase::EaseOut, true, 0.5f, 1.0f - (1.0f - std::sin(0.5f * halfPi)) * (1.0f - std::sin(0.5f * halfPi))},
        {UITweenBase::EaseInOut, false, 0.25f, 0.25f - std::sin(0.25f * twoPi) / twoPi},
        {UITweenBase::EaseInOut, true, 0.5f, 0.5f},
        {UITweenBase::EaseInOut, true, 0.25f, -1.0f * (1.0f - 0.5f * 0.5f) * 0.5f + 0.5f},
        {UITweenBase::BounceIn, false, 0.5f, bounce},
        {UITweenBase::BounceOut, false, 0.5f, 1.0f - bounce},
    };
    Ref<ProbeTween> probe = MakeProbe();
    for (const Case& c : cases)
    {
        probe->easing = c.easing;
        probe->steepEasing = c.steep;
        // Sample takes the factor as an argument, so the clock plays no part and one probe can
        // serve every case.
        probe->Sample(c.factor, false);
        EXPECT_FLOAT_EQ(probe->lastValue, c.expected) << c.easing << " steep " << c.steep << " at " << c.factor;
    }
    // The default curve runs straight from (0, 0) to (1, 1).
    Ref<ProbeTween> curved = MakeObject("curved")->AddComponentOfType<ProbeTween>();
    // This probe was not made with MakeProbe, which would have removed the curve.
    ASSERT_TRUE(curved->curve);
    curved->Sample(0.25f, false);
    EXPECT_NEAR(curved->lastValue, 0.25f, 1e-5f);

    EXPECT_EQ(UITweenBase::Bounce(0.0f), 0.0f);
    EXPECT_NEAR(UITweenBase::Bounce(1.0f), 1.0f, 1e-5f);
    // At each joint one arc hands over to the next. The nearest float below the joint must give
    // almost the same value as the joint, or the movement would jump there.
    for (const float joint : {0.363636f, 0.727272f, 0.90909f})
        EXPECT_NEAR(UITweenBase::Bounce(std::nextafter(joint, 0.0f)), UITweenBase::Bounce(joint), 1e-4f) << joint;
}

TEST_F(UITweenBaseTest, FinishCallbacksComeBackAsCopiesOneShotsGoAndCallbacksAddedDuringTheFinishRunNextTime)
{
    Ref<ProbeTween> probe = MakeProbe(0.0f);
    Ref<FinishListener> listener = MakeObject("listener")->AddComponentOfType<FinishListener>();
    listener->tween = probe;
    listener->lateEntry = Entry(listener.Get(), "CountLate");
    EventDelegate::AddEntry(probe->onFinished.Get(), Entry(listener.Get(), "Count").Get());
    EventDelegate::AddEntry(probe->onFinished.Get(), Entry(listener.Get(), "CountOnce", true).Get());
    // The first finish runs Count, CountOnce and AddLate. The CountLate entry added meanwhile
    // waits, so the second finish runs Count and CountLate.
    EventDelegate::AddEntry(probe->onFinished.Get(), Entry(listener.Get(), "AddLate", true).Get());
    probe->PlayForward();
    EXPECT_EQ(listener->counts, 1);
    EXPECT_EQ(listener->onceCounts, 1);
    EXPECT_EQ(listener->lateCounts, 0);
    probe->PlayForward();
    EXPECT_EQ(listener->counts, 2);
    EXPECT_EQ(listener->onceCounts, 1);
    EXPECT_EQ(listener->lateCounts, 1);
    // Count and CountLate are left, as both one-shot entries are gone.
    EXPECT_EQ(probe->onFinished->GetCount(), 2);
    // The list used while a finish runs must be let go afterwards.
    EXPECT_FALSE(probe->finishingList);
}

TEST_F(UITweenBaseTest, RemovingACallbackInsideAFinishAndFinishingAgainInsideItFireNothingMore)
{
    Ref<ProbeTween> probe = MakeProbe(0.0f);
    Ref<FinishListener> listener = MakeObject("listener")->AddComponentOfType<FinishListener>();
    listener->tween = probe;
    listener->countEntry = Entry(listener.Get(), "Count");
    // The order matters: RemoveCount has to come before Count to take it out ahead of its turn.
    // The other way round Count would already have run once.
    EventDelegate::AddEntry(probe->onFinished.Get(), Entry(listener.Get(), "RemoveCount").Get());
    EventDelegate::AddEntry(probe->onFinished.Get(), listener->countEntry.Get());
    probe->PlayForward();
    EXPECT_EQ(listener->counts, 0);
    EXPECT_EQ(probe->onFinished->GetCount(), 1);

    // A finish inside the finish sees current already set and fires nothing.
    Ref<ProbeTween> replayed = MakeProbe(0.0f);
    // Replay plays listener->tween, so this must point to the new probe, or the finish would not
    // be nested in its own.
    listener->tween = replayed;
    EventDelegate::AddEntry(replayed->onFinished.Get(), Entry(listener.Get(), "Replay").Get());
    EventDelegate::AddEntry(replayed->onFinished.Get(), Entry(listener.Get(), "CountLate").Get());
    replayed->PlayForward();
    // Exactly 1 shows that the inner finish fires nothing and the outer one still goes on to its
    // remaining entries. With a duration of 0 each replay ends at once, so without this rule
    // Replay would call itself without end.
    EXPECT_EQ(listener->lateCounts, 1);
    EXPECT_EQ(UITweenBase::GetCurrent(), nullptr);
}

TEST_F(UITweenBaseTest, ToggleReversesAMovedTweenAndResetToStartSamplesItsStartEnd)
{
    Ref<ProbeTween> probe = MakeProbe(1.0f);
    // At factor 0 there is nothing to turn back from, so Toggle plays forward; from 0.4 each call
    // flips the direction.
    probe->Toggle();
    EXPECT_EQ(probe->GetDirection(), Forward);
    probe->factor = 0.4f;
    probe->Toggle();
    EXPECT_EQ(probe->GetDirection(), Reverse);
    probe->Toggle();
    EXPECT_EQ(probe->GetDirection(), Forward);

    probe->PlayReverse();
    probe->ResetToStart();
    EXPECT_FALSE(probe->started);
    // The start depends on the direction: a tween in reverse starts at 1.
    EXPECT_EQ(probe->factor, 1.0f);
    EXPECT_EQ(probe->lastValue, 1.0f);
    EXPECT_FALSE(probe->lastFinished);
}

TEST_F(UITweenBaseTest, BeginReusesGroupZeroResetsTheRunAndKeepsTheSettings)
{
    Ref<VornaEngine::GameObject> object = MakeObject("begin");
    Ref<ProbeTween> grouped = object->AddComponentOfType<ProbeTween>();
    // Begin looks for a tween of group 0, so it passes this one over and adds another.
    grouped->tweenGroup = 1;
    Ref<ProbeTween> fresh = UITweenBase::Begin<ProbeTween>(object.Get(), 2.0f);
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh.Get(), grouped.Get());

    // From here the run state and settings are moved off their defaults, so that the next Begin
    // shows which of them it resets.
    fresh->easing = UITweenBase::EaseOut;
    fresh->delay = 0.3f;
    fresh->style = UITweenBase::PingPong;
    fresh->factor = 0.7f;
    fresh->amountPerDelta = -0.5f;
    fresh->started = true;
    fresh->finishMessage = System::String::New("x");
    fresh->curve = nullptr;
    fresh->SetEnabled(false);
    Ref<ProbeTween> again = UITweenBase::Begin<ProbeTween>(object.Get(), 4.0f);
    EXPECT_EQ(again.Get(), fresh.Get());
    EXPECT_TRUE(again->GetEnabled());
    EXPECT_FALSE(again->started);
    EXPECT_EQ(again->factor, 0.0f);
    // The rate is 1 / 4 and positive again: Begin drops the reverse direction as well as the old
    // duration.
    EXPECT_EQ(again->amountPerDelta, 0.25f);
    EXPECT_EQ(again->style, UITweenBase::Once);
    EXPECT_TRUE(again->curve);
    EXPECT_FALSE(again->finishMessage);
    // Easing and delay survive, so a caller that reuses a tween gets the earlier values unless it
    // sets its own.
    EXPECT_EQ(again->easing, UITweenBase::EaseOut);
    EXPECT_EQ(again->delay, 0.3f);
}
