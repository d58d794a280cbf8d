// The legacy play head: wrap modes, fades, the stop at the end, and event firing with
// handlers that take control of the time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

namespace
{
using Notes = std::vector<std::string>;

// The helpers are public because the case functions below reach them through a reference to this
// class, which protected access would not allow.
class AnimationStateTest : public LegacyAnimationTest
{
public:
    // The clip's state on a new component, enabled at weight 1 at the time manager's time.
    AnimationState& PlayClip(AnimationClip& clip)
    {
        // Each call makes a new component and points m_Animation at it, so Step works with the
        // state returned last.
        Animation& animation = MakeAnimation("Rider", {&clip});
        m_Animation = &animation;
        AnimationState* state = animation.GetState(clip.GetName());
        EXPECT_NE(state, nullptr);
        state->SetEnabled(true);
        state->SetWeightImmediate(false, 1.0f);
        return *state;
    }

    // Advances to the global time and answers the events fired on the way.
    Notes Step(AnimationState& state, double globalTime, bool* stopped = nullptr)
    {
        // The notes are cleared first, so the returned copy holds just the events fired by this
        // step.
        AnimationScriptNotes().clear();
        // The update returns true when the state stopped during it.
        const bool result = state.UpdateAnimationState(globalTime, *m_Animation);
        if (stopped != nullptr)
            *stopped = result;
        return AnimationScriptNotes();
    }

    // Set by PlayClip, which must run before Step dereferences it.
    Animation* m_Animation = nullptr;
};

TEST_F(AnimationStateTest, WrapTimeOverTheModes)
{
    struct Case
    {
        int32_t mode;
        float time;
        float expected;
    };
    // The range is 1 to 2. Mode 2 repeats: 2.25 is 0.25 past the end and gives 1.25, and 0.75
    // gives 1.75. Mode 4 turns round: 2.25 gives 1.75, and 3.25 has turned twice and gives 1.25.
    // Modes 1 and 8 clamp, and modes 0 and 7 pass the time through.
    const Case cases[] = {
        {0, 2.5f, 2.5f}, {1, 2.5f, 2.0f}, {1, -1.0f, 1.0f}, {8, 3.0f, 2.0f}, {2, 2.25f, 1.25f}, {2, 0.75f, 1.75f},
        {4, 2.25f, 1.75f}, {4, 3.25f, 1.25f}, {4, 1.5f, 1.5f}, {7, 5.0f, 5.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AnimationState::WrapTime(1.0f, 2.0f, c.mode, c.time), c.expected) << "mode " << c.mode << " t " << c.time;
    // An empty range has nothing to repeat.
    EXPECT_EQ(AnimationState::WrapTime(1.0f, 1.0f, 2, 3.0f), 1.0f);
    // The turning mode also returns the start of the range when its length is 0.
    EXPECT_EQ(AnimationState::WrapTime(1.0f, 1.0f, 4, 3.0f), 1.0f);
}

// Each case gets a fresh one-second clip with its own events and wrap mode, and steps it by global
// times. Their first Step at 0.0 has no time to add; it takes up the time or speed just set.
TEST_F(AnimationStateTest, EdgeCases)
{
    struct Case
    {
        const char* name;
        std::vector<float> events;
        int32_t wrapMode;
        std::function<void(AnimationStateTest&, AnimationState&)> run;
    };
    const Case cases[] = {
        {"a loop wrap fires the events before the end, then those after the start",
         {0.05f, 0.95f},
         2,
         [](AnimationStateTest& t, AnimationState& s) {
             // Starts at 0.9, so a step of 0.2 goes through 0.95, wraps at 1 and reaches 0.05
             // before it rests at 0.1.
             s.SetTime(0.9);
             t.Step(s, 0.0);
             EXPECT_EQ(t.Step(s, 0.2), (Notes{"Rider.Act 0.95", "Rider.Act 0.05"}));
             EXPECT_NEAR(s.GetWrappedTime(), 0.1f, 1e-5f);
             // The unwrapped time keeps counting past the end: 0.9 + 0.2 = 1.1.
             EXPECT_NEAR(s.GetTime(), 1.1, 1e-6);
         }},
        {"a handler that sets the time stops this pass; the next one searches from the new time",
         {0.2f, 0.4f, 0.8f},
         0,
         [](AnimationStateTest& t, AnimationState& s) {
             // The handler runs in the middle of the update, between the event at 0.2 and the one
             // at 0.4.
             AnimationScriptAction() = [&s](const std::string& tag) {
                 if (tag == "0.2")
                     s.SetTime(0.7);
             };
             t.Step(s, 0.0);
             EXPECT_EQ(t.Step(s, 0.5), (Notes{"Rider.Act 0.2"}));
             // The handler's time wins over the 0.5 this step would have reached, and the event at
             // 0.4 is skipped.
             EXPECT_NEAR(s.GetTime(), 0.7, 1e-6);
             EXPECT_NEAR(s.GetWrappedTime(), 0.7f, 1e-6f);
             // The global time moves by 0.15, from 0.5 to 0.65, which takes the head from 0.7 to
             // 0.85 and over 0.8.
             EXPECT_EQ(t.Step(s, 0.65), (Notes{"Rider.Act 0.8"}));
         }},
        {"a handler that sets the speed to 0 parks the cursor; a new speed moves on without firing it again",
         {0.2f, 0.4f},
         0,
         [](AnimationStateTest& t, AnimationState& s) {
             AnimationScriptAction() = [&s](const std::string& tag) {
                 if (tag == "0.2")
                     s.SetSpeed(0.0f);
             };
             t.Step(s, 0.0);
             EXPECT_EQ(t.Step(s, 0.3), (Notes{"Rider.Act 0.2"}));
             EXPECT_EQ(s.GetCursorState(), AnimationState::kCursorParked);
             // The head rests on the event that stopped it, not on the 0.3 the step was heading
             // for.
             EXPECT_NEAR(s.GetWrappedTime(), 0.2f, 1e-6f);
             EXPECT_NEAR(s.GetTime(), 0.2, 1e-6);
             EXPECT_EQ(t.Step(s, 1.0), Notes{});
             AnimationScriptAction() = nullptr;
             s.SetSpeed(1.0f);
             EXPECT_EQ(s.GetCursorState(), 0);
             // Event 0 has been fired, so the search goes on with index 1, the event at 0.4.
             EXPECT_EQ(s.GetNextEvent(), 1);
             // The pause up to 1.0 does not count: the head moves by 0.3, from 0.2 to 0.5.
             EXPECT_EQ(t.Step(s, 1.3), (Notes{"Rider.Act 0.4"}));
         }},
        {"a second fade to the same target keeps the faster speed; a zero-length fade ends in one update",
         {},
         2,
         [](AnimationStateTest& t, AnimationState& s) {
             s.SetWeightImmediate(false, 0.0f);
             // From weight 0 to 1 in 0.1 seconds is a speed of 10 per second. The second call
             // would ask for 1 per second and is outdone, so after 0.05 seconds the weight is 0.5
             // and not 0.05.
             s.SetupFade(false, 1.0f, 0.1f);
             s.SetupFade(false, 1.0f, 1.0f);
             t.Step(s, 0.0);
             t.Step(s, 0.05);
             EXPECT_NEAR(s.GetWeight(), 0.5f, 1e-5f);
             // The first argument asks for a stop when the fade ends, which is why the state is
             // disabled as well as at weight 0.
             s.SetupFade(true, 0.0f, 0.0f);
             bool stopped = false;
             t.Step(s, 0.06, &stopped);
             EXPECT_TRUE(stopped);
             EXPECT_EQ(s.GetWeight(), 0.0f);
             EXPECT_FALSE(s.IsEnabled());
         }},
        {"backwards in wrap mode once stops below the range start",
         {},
         1,
         [](AnimationStateTest& t, AnimationState& s) {
             s.SetSpeed(-1.0f);
             s.SetTime(0.5);
             // Playing backwards, the end to reach is the start of the range.
             EXPECT_EQ(s.GetStopTime(), 0.0f);
             bool stopped = false;
             t.Step(s, 0.0);
             // 0.5 - 0.4 leaves 0.1, still inside the range. The next step arrives at -0.1 and
             // stops.
             t.Step(s, 0.4, &stopped);
             EXPECT_FALSE(stopped);
             t.Step(s, 0.6, &stopped);
             EXPECT_TRUE(stopped);
             EXPECT_FALSE(s.IsEnabled());
         }},
        {"clamp forever never stops and stays on the range's stop",
         {},
         8,
         [](AnimationStateTest& t, AnimationState& s) {
             bool stopped = false;
             t.Step(s, 0.0);
             t.Step(s, 5.0, &stopped);
             EXPECT_FALSE(stopped);
             EXPECT_TRUE(s.IsEnabled());
             EXPECT_EQ(s.GetWrappedTime(), 1.0f);
         }},
        {"a state played without fade stops in the update whose time passes the end",
         {},
         0,
         [](AnimationStateTest& t, AnimationState& s) {
             bool stopped = false;
             t.Step(s, 0.0);
             t.Step(s, 1.0, &stopped);
             // Standing exactly on the end, 1.0, does not stop the state; 1.01 does, and the time
             // goes back to 0.
             EXPECT_FALSE(stopped);
             t.Step(s, 1.01, &stopped);
             EXPECT_TRUE(stopped);
             EXPECT_EQ(s.GetTime(), 0.0);
         }},
        {"a ping-pong turn at the end fires the events on the way back",
         {0.3f, 0.9f},
         4,
         [](AnimationStateTest& t, AnimationState& s) {
             // From 0.8 a step of 0.4 leads to 1.2, which mirrors to 0.8. The event at 0.9 is met
             // at 0.9 going up and at 1.1 coming back.
             s.SetTime(0.8);
             t.Step(s, 0.0);
             // Up to the end and back: the head passes 0.9 twice.
             EXPECT_EQ(t.Step(s, 0.4), (Notes{"Rider.Act 0.9", "Rider.Act 0.9"}));
             EXPECT_NEAR(s.GetWrappedTime(), 0.8f, 1e-5f);
             // The step of 0.6 leads from 1.2 to 1.8, which mirrors to 0.2, and passes 0.3 at 1.7.
             EXPECT_EQ(t.Step(s, 1.0), (Notes{"Rider.Act 0.3"}));
             EXPECT_NEAR(s.GetWrappedTime(), 0.2f, 1e-5f);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 1.0f, c.events, c.wrapMode);
        AnimationState& state = PlayClip(clip);
        // The clock starts at the time manager's time; steps are global times from 0.
        state.UpdateAnimationState(0.0, *m_Animation);
        // Undoes whatever that first update added, so the cases start at 0.
        state.SetTime(0.0);
        c.run(*this, state);
        // The action is a process-wide static and its function may hold a reference to this case's
        // state, so it is cleared before the next case.
        AnimationScriptAction() = nullptr;
    }
}

TEST_F(AnimationStateTest, AnUnknownWrapModeLogsAndMovesLikeTheDefault)
{
    AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 1.0f, {0.1f}, 0);
    AnimationState& state = PlayClip(clip);
    state.SetWrapMode(5);
    Step(state, 0.0);
    // Recording starts after the first step, so the one message counted comes from the step below.
    LogRecorder log;
    // The event at 0.1 lies on the way from 0 to 0.25, yet it is not fired in an unknown mode; the
    // head moves all the same.
    EXPECT_EQ(Step(state, 0.25), Notes{});
    EXPECT_EQ(log.Count("Unknown wrapMode"), 1);
    EXPECT_NEAR(state.GetWrappedTime(), 0.25f, 1e-6f);
}

TEST_F(AnimationStateTest, EnablingAfterALongPauseAdvancesByOneStepOnly)
{
    AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 100.0f, {}, 2);
    Animation& animation = MakeAnimation("Rider", {&clip});
    AnimationState& state = *animation.GetState("Clip");
    AdvanceClockTo(110.0);
    // The start is read back from the time manager, so the step is exactly 0.25 after enabling
    // whatever time the clock landed on.
    const double enabledAt = m_Time->GetCurTime();
    state.SetEnabled(true);
    state.UpdateAnimationState(enabledAt + 0.25, animation);
    // Counting starts at the enabling. The time spent disabled, about 110 seconds, would otherwise
    // show up here.
    EXPECT_NEAR(state.GetTime(), 0.25, 1e-6);
}

TEST_F(AnimationStateTest, TheFinalSampleUsesTheStopTimeJustAboveTheThreshold)
{
    AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 1.0f);
    AnimationState& state = PlayClip(clip);
    // The fade lasts 0.5 seconds, so the step to 0.75 ends it and stops the state, which resets
    // its time to 0.
    state.SetupFade(true, 0.0f, 0.5f);
    Step(state, 0.0);
    bool stopped = false;
    Step(state, 0.75, &stopped);
    ASSERT_TRUE(stopped);
    EXPECT_EQ(state.GetWrappedTime(), 0.0f);
    // Puts back the time at which the state stopped, 0.75, and enables it with a marker weight, so
    // the pose can be sampled once more at that point. EndFinalSample must follow to return it to
    // the stopped values.
    state.BeginFinalSample();
    EXPECT_NEAR(state.GetWrappedTime(), 0.75f, 1e-6f);
    EXPECT_EQ(state.GetWeight(), AnimationState::kFinalSampleWeight);
    EXPECT_TRUE(state.IsEnabled());
    state.EndFinalSample();
    EXPECT_EQ(state.GetWrappedTime(), 0.0f);
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, ADestroyedStateClearsItsManagedObject)
{
    AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 1.0f);
    Animation& animation = MakeAnimation("Rider", {&clip});
    AnimationState& state = *animation.GetState("Clip");
    ScriptingObjectPtr wrapper = GetOrCreateHandleWrapper(state.GetScriptHandle(), AnimationBindingsClassCache::Get().animationState, &state);
    ASSERT_NE(wrapper, nullptr);
    // Keeps the managed object alive after its native state is gone, so that its cached pointer
    // can still be read. It has to be freed at the end.
    ScriptingGCHandle keep = ScriptingGCHandleNew(wrapper);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(wrapper), &state);
    // Taking the clips away destroys the state. From here on the reference must not be used; only
    // the wrapper is.
    animation.SetClips({});
    EXPECT_EQ(GetCachedPtrFromScriptingObject(wrapper), nullptr);
    ScriptingGCHandleFree(keep);
}

TEST_F(AnimationStateTest, TheClipGoingAwayLeavesTheStateWithoutClip)
{
    AnimationClip& clip = MakeLegacyClip("Clip", 0.0f, 1.0f, {0.5f});
    Animation& animation = MakeAnimation("Rider", {&clip});
    AnimationState& state = *animation.GetState("Clip");
    // Empties the mask, so the last check sees just the bits set by the destruction of the clip.
    state.TakeDirtyMask();
    EXPECT_NE(state.GetFlags() & AnimationState::kHasEvents, 0);
    DestroyObjectHighLevel(&clip);
    // The state outlives its clip: it drops the pointer and the events flag and marks its bindings
    // for a rebuild.
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_EQ(state.GetFlags() & AnimationState::kHasEvents, 0);
    EXPECT_EQ(state.TakeDirtyMask(), AnimationState::kDirtyBindings);
}
}
