// State machines stepped through their controller playable: which transitions fire (exit times
// with their overshoot, conditions, triggers, self transitions, interruptions in order), how a
// running transition blends and completes, how a synchronized layer fades, and the events a
// state that is left still reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Kinetra/ControllerMemory.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Runtime/Animation/Playables/StateMachineEvaluation.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"

namespace StateMachineTests
{
using namespace Kinetra;

// The fixture keeps to one state machine, at index 0. Memory and MachineMixer dereference what the
// playable returns, so a controller needs at least that one machine before a test may call them.
class StateMachineTest : public ControllerTest
{
protected:
    // One layer over one state machine of the states, with the parameters.
    AnimatorControllerPlayable& PlayStates(std::vector<StateDescription> states, std::vector<ParameterDescription> parameters = {},
                                           int clipCount = 3)
    {
        // The second argument of ClipState is an index into the slides made here, so clipCount has
        // to exceed the largest index a test uses: states on clips 0, 1 and 2 need the default of
        // 3.
        ControllerDescription description;
        description.parameters = std::move(parameters);
        description.layers = {Layer(0)};
        description.stateMachines.push_back(Machine(std::move(states)));
        return Play(MakeController(description, Slides(clipCount)));
    }
    static StateMachineMemory& Memory(AnimatorControllerPlayable& playable) { return *playable.GetStateMachineMemory(0); }
    static AnimationMixerPlayable& MachineMixer(AnimatorControllerPlayable& playable) { return *playable.GetStateMachineMixer(0, 0); }
};


// Each case puts its one transition on state A, steps a new controller until something fires and
// compares the step's number and the time carried over.
TEST_F(StateMachineTest, TransitionsFireAsTheirExitTimesAndConditionsSay)
{
    struct Case
    {
        const char* what;
        TransitionDescription transition;
        // Steps of 0.25 s (one-second states) before and including the one that fires, 0 never (in 12).
        int firesAtStep;
        // The time by which the firing step ran past the exit time, from which the next state
        // starts.
        float overshoot;
    };
    // Leads from state 0 back to state 0. The two copies differ only in canTransitionToSelf, so
    // the flag alone decides between never firing and firing at step 2.
    TransitionDescription self = ExitTransition(0, 0.5f, 0.0f);
    TransitionDescription selfAllowed = self;
    selfAllowed.canTransitionToSelf = true;
    // Traced for exit time 0.6: the steps reach 0.25, 0.5 and 0.75, so the third is the first past
    // it and 0.75 - 0.6 = 0.15 is left over. Exit time 2.5 is reached exactly at step 10, not at
    // 0.5 or 1.5 in the cycles before.
    const Case cases[] = {
        {"no exit time and no conditions never fires", Transition(1, 0.0f), 0, 0.0f},
        {"exit time 0.75 fires at 0.75", ExitTransition(1, 0.75f, 0.0f), 3, 0.0f},
        {"exit time 0.6 fires past it with the overshoot", ExitTransition(1, 0.6f, 0.0f), 3, 0.15f},
        {"exit time 2.5 fires once, in the third cycle", ExitTransition(1, 2.5f, 0.0f), 10, 0.0f},
        {"a transition to the playing state needs leave to", self, 0, 0.0f},
        {"a self transition that may", selfAllowed, 2, 0.0f},
    };
    for (const Case& c : cases)
    {
        // State machine memory carries over from step to step, so a playable of its own lets every
        // case start at time 0 in state A.
        std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1)};
        states[0].transitions = {c.transition};
        AnimatorControllerPlayable& playable = PlayStates(states);
        int fired = 0;
        for (int step = 1; step <= 12 && fired == 0; ++step)
        {
            Step(playable, 0.25f);
            const StateMachineMemory& memory = Memory(playable);
            // These transitions last 0 seconds and are complete by the end of the step that fires
            // them. The running flag alone would miss them; the clean-up flag is still set until
            // the next step.
            if (memory.m_InTransition || memory.m_CleanAfterTransition)
                fired = step;
        }
        EXPECT_EQ(fired, c.firesAtStep) << c.what;
        // The loop ended on the firing step, so the memory still holds that step's times. Cases
        // that never fire have no overshoot, and those that lead back to state 0 are left out
        // here.
        if (fired != 0 && c.transition.destination == 1)
        {
            EXPECT_NEAR(Memory(playable).m_CurrentStatePreviousTime, c.overshoot, 1e-5f) << c.what << ": the next state starts at the overshoot";
        }
    }
}

// Unlike the unconditioned exit time of 2.5 above, one below 1 comes round again in each cycle, so
// a condition that holds too late for the first cycle can still fire in the second.
TEST_F(StateMachineTest, AConditionalExitTimeBelowOneFiresInAnyCycleOnceItsConditionHolds)
{
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1)};
    states[0].transitions = {ExitTransition(1, 0.75f, 0.0f, {Condition(kConditionIf, "Go")})};
    AnimatorControllerPlayable& playable = PlayStates(states, {Parameter("Go", kValueTypeBool)});
    // Passes 0.75 in the first cycle while Go is still false, so that chance goes by unused.
    Step(playable, 1.2f);
    EXPECT_FALSE(Memory(playable).m_InTransition);
    ASSERT_EQ(playable.SetBool(ControllerNameHash("Go"), true), kParameterDone);
    // Goes from 1.2 to 1.8 and so passes 1.75, which is 0.75 of the second cycle; 1.8 - 1.75
    // leaves the 0.05 expected below.
    Step(playable, 0.6f);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 1u) << "1.75 lies in the second cycle";
    EXPECT_NEAR(Memory(playable).m_CurrentStatePreviousTime, 0.05f, 1e-5f);
}

TEST_F(StateMachineTest, ConditionsCompareEachParameterTypeByItsOwnRules)
{
    ControllerDescription description;
    description.parameters = {Parameter("F", kValueTypeFloat), Parameter("I", kValueTypeInt), Parameter("B", kValueTypeBool)};
    // The constant and the values are both allocated from here, so it is declared before them and
    // has to outlast the loop that reads them.
    memory::ChainedAllocator memory;
    const ControllerConstant* constant = BuildControllerConstant(description, memory);
    ValueArray* values = CreateValueArray(*constant->m_Parameters, memory);
    // Values lie in one array per type and each parameter is the only one of its type, hence index
    // 0 in all three arrays.
    values->m_FloatValues.Get()[0] = 0.5f;
    values->m_IntValues.Get()[0] = 3;
    values->m_BoolValues.Get()[0] = true;
    struct Case
    {
        ConditionConstant condition;
        bool holds;
    };
    // An int of 3 is greater than a threshold of 2.5 and not equal to it, so the threshold isn't
    // rounded up to 3. Float comparisons are strict, 0.5 not being greater than 0.5, and Equals
    // doesn't hold for a float even at the same value. A condition on a parameter the controller
    // lacks doesn't hold.
    const Case cases[] = {
        {Condition(kConditionGreater, "I", 2.5f), true},  {Condition(kConditionEquals, "I", 2.5f), false},
        {Condition(kConditionNotEqual, "I", 2.5f), true}, {Condition(kConditionLess, "I", 2.5f), false},
        {Condition(kConditionEquals, "I", 3.0f), true},   {Condition(kConditionGreater, "F", 0.5f), false},
        {Condition(kConditionLess, "F", 0.6f), true},     {Condition(kConditionEquals, "F", 0.5f), false},
        {Condition(kConditionIf, "B"), true},             {Condition(kConditionIfNot, "B"), false},
        {Condition(kConditionIf, "Missing"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TestCondition(c.condition, *constant->m_Parameters, *values), c.holds) << c.condition.m_ConditionMode << " " << c.condition.m_Threshold;
}

TEST_F(StateMachineTest, ATriggerIsConsumedOnlyByATransitionThatFires)
{
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1), ClipState("C", 2)};
    // Both conditions must hold, so Jump alone can be set without firing anything. The duration of
    // 0.5 keeps the transition running after the step that starts it, where the test can see it.
    states[0].transitions = {Transition(1, 0.5f, {Condition(kConditionIf, "Jump"), Condition(kConditionIf, "Ready")})};
    AnimatorControllerPlayable& playable = PlayStates(states, {Parameter("Jump", kValueTypeTrigger), Parameter("Ready", kValueTypeBool)});
    const uint32_t jump = ControllerNameHash("Jump");
    ASSERT_EQ(playable.SetTrigger(jump), kParameterDone);
    Step(playable, 0.1f);
    // A trigger is read back through GetBool, which reports whether it is still waiting.
    bool set = false;
    EXPECT_EQ(playable.GetBool(jump, set), kParameterDone);
    EXPECT_TRUE(set) << "the transition did not fire: the trigger waits";
    playable.SetBool(ControllerNameHash("Ready"), true);
    Step(playable, 0.1f);
    EXPECT_TRUE(Memory(playable).m_InTransition);
    // The variable is still true from the read before, so only a value written by this call can
    // make the next check pass.
    playable.GetBool(jump, set);
    EXPECT_FALSE(set) << "consumed";
}

TEST_F(StateMachineTest, ARunningTransitionBlendsTheTwoStatesAndSwapsTheirMixersTheFrameAfterItEnds)
{
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1)};
    // On a one-second state this runs from 0.5 to 1.0, which the steps below meet at its start,
    // its middle and its end.
    states[0].transitions = {ExitTransition(1, 0.5f, 0.5f)};
    AnimatorControllerPlayable& playable = PlayStates(states);
    AnimationMixerPlayable& machine = MachineMixer(playable);
    Step(playable, 0.5f);
    EXPECT_TRUE(Memory(playable).m_InTransition);
    EXPECT_NEAR(Weight(machine, 1), 0.0f, 1e-5f) << "starts at the exit time";
    // A quarter of a second into a transition of half a second: each side weighs 0.25 / 0.5 = 0.5.
    Step(playable, 0.25f);
    EXPECT_NEAR(Weight(machine, 0), 0.5f, 1e-5f);
    EXPECT_NEAR(Weight(machine, 1), 0.5f, 1e-5f);
    // Input 0 holds the playing state's mixer and input 1 the next one's. The pointer is kept to
    // follow B's mixer through the swap.
    auto* next = static_cast<AnimationMixerPlayable*>(machine.GetInputSource(1));
    auto* clip = static_cast<AnimationClipPlayable*>(next->GetInputSource(0));
    EXPECT_EQ(clip->GetClip()->GetName(), std::string("C1"));
    EXPECT_NEAR(clip->m_Time, 0.25f, 1e-5f);

    // The transition's time is used up, so the memory already names B as the current state while
    // B's mixer still sits at input 1. Code that looks for the current state's mixer in this frame
    // must not take input 0.
    Step(playable, 0.25f);
    EXPECT_FALSE(Memory(playable).m_InTransition);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 1u);
    EXPECT_EQ(Memory(playable).m_ExitStateIndex, 0u);
    EXPECT_TRUE(Memory(playable).m_CleanAfterTransition);
    EXPECT_EQ(machine.GetInputSource(1), next) << "the swap waits for the next frame";
    Step(playable, 0.25f);
    EXPECT_EQ(machine.GetInputSource(0), next);
    EXPECT_EQ(Weight(machine, 0), 1.0f);
    EXPECT_EQ(Weight(machine, 1), 0.0f);
    // B has been running since the transition began, not since it ended: three steps of 0.25 make
    // 0.75.
    EXPECT_NEAR(Memory(playable).m_CurrentStatePreviousTime, 0.75f, 1e-5f);
}

TEST_F(StateMachineTest, ATransitionOfDurationZeroCompletesAtOnceAndSwapsNextFrame)
{
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1)};
    states[0].transitions = {ExitTransition(1, 0.5f, 0.0f)};
    AnimatorControllerPlayable& playable = PlayStates(states);
    AnimationMixerPlayable& machine = MachineMixer(playable);
    // A's mixer, remembered so that the second step can show that input 0 has changed hands.
    Playable* first = machine.GetInputSource(0);
    Step(playable, 0.5f);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 1u);
    EXPECT_EQ(Weight(machine, 1), 1.0f) << "this frame shows the next state from its mixer";
    Step(playable, 0.1f);
    EXPECT_NE(machine.GetInputSource(0), first);
    EXPECT_EQ(Weight(machine, 0), 1.0f);
}

TEST_F(StateMachineTest, OrderedInterruptionFromTheSourceTakesOnlyTransitionsBelowTheRunningOne)
{
    // A's transitions 0 to B and 2 to D may interrupt A→C (index 1), destination list first.
    for (const char* interrupter : {"Low", "High"})
    {
        // D plays clip 0 again, as PlayStates makes only three clips by default.
        std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1), ClipState("C", 2), ClipState("D", 0)};
        TransitionDescription running = Transition(2, 1.0f, {Condition(kConditionIf, "Run")});
        // C has no transitions of its own, so the destination's list offers nothing and the
        // source's list decides.
        running.interruptionSource = kInterruptionDestinationThenSource;
        running.orderedInterruption = true;
        // The place in this list is the priority: Low at 0 stands before the running transition at
        // 1, High at 2 stands after it and may not interrupt.
        states[0].transitions = {Transition(1, 1.0f, {Condition(kConditionIf, "Low")}), running, Transition(3, 1.0f, {Condition(kConditionIf, "High")})};
        AnimatorControllerPlayable& playable =
            PlayStates(states, {Parameter("Run", kValueTypeBool), Parameter("Low", kValueTypeBool), Parameter("High", kValueTypeBool)});
        playable.SetBool(ControllerNameHash("Run"), true);
        Step(playable, 0.1f);
        ASSERT_TRUE(Memory(playable).m_InTransition);
        ASSERT_EQ(Memory(playable).m_NextStateIndex, 2u);
        // With Run off, the interrupter's condition is the only one that holds in the second step.
        // The running transition has used only 0.1 of its 1.0 s and would otherwise go on.
        playable.SetBool(ControllerNameHash("Run"), false);
        playable.SetBool(ControllerNameHash(interrupter), true);
        Step(playable, 0.1f);
        const bool low = std::string(interrupter) == "Low";
        EXPECT_EQ(Memory(playable).m_NextStateIndex, low ? 1u : 2u) << interrupter;
        EXPECT_EQ(Memory(playable).m_InInterruptedTransition, low) << interrupter;
        if (low)
        {
            // The blended pose of the interrupted transition plays as the source.
            AnimationMixerPlayable& machine = MachineMixer(playable);
            // Input 0 otherwise holds a state's mixer, so its type is asked at run time here, not
            // assumed by a static_cast as in the other tests.
            EXPECT_NE(dynamic_cast<AnimationPosePlayable*>(machine.GetInputSource(0)), nullptr);
        }
    }
}

TEST_F(StateMachineTest, ASyncedLayerFadesWhenTheNextStateHasNoMotionInItsSet)
{
    ControllerDescription description;
    // Both layers run state machine 0. The second takes its motions from set 1 and weighs 0.8, the
    // value the weights below are scaled from.
    description.layers = {Layer(0), Layer(0, 1, 0.8f)};
    StateMachineDescription machine;
    machine.motionSetCount = 2;
    StateDescription a = ClipState("A", 0);
    // One tree index for each motion set: set 0 plays the tree ClipState made and set 1 the tree
    // added on the next line, over clip 1.
    a.blendTreeIndices = {0, 1};
    a.trees.push_back(SingleClipTree(1));
    StateDescription b = ClipState("B", 2);
    // The -1 leaves B without a motion in set 1, so the second layer has nothing to blend towards.
    b.blendTreeIndices = {0, -1};
    a.transitions = {ExitTransition(1, 0.5f, 0.5f)};
    machine.states = {a, b};
    description.stateMachines = {machine};
    AnimatorControllerPlayable& playable = Play(MakeController(description, Slides(3)));
    AnimationLayerMixerPlayable& layers = *playable.GetLayerMixer();
    ASSERT_EQ(layers.GetInputCount(), 2u);
    EXPECT_NE(playable.GetStateMachineMixer(0, 1), nullptr) << "the synchronized layer's own state machine mixer";
    Step(playable, 0.25f);
    EXPECT_NEAR(Weight(layers, 0), 1.0f, 1e-5f);
    EXPECT_NEAR(Weight(layers, 1), 0.8f, 1e-5f);
    // This step reaches 0.5 and starts the transition; the next one reaches 0.75, half of its 0.5
    // s, where 0.8 has come down to 0.4.
    Step(playable, 0.25f);
    Step(playable, 0.25f);
    EXPECT_NEAR(Weight(layers, 1), 0.8f * 0.5f, 1e-5f) << "half way through the transition";
    // The first of these steps ends the transition at 1.0 and the second plays B alone, so the
    // weight has to stay at 0 after the mixers have swapped.
    Step(playable, 0.25f);
    Step(playable, 0.25f);
    EXPECT_NEAR(Weight(layers, 1), 0.0f, 1e-5f);
    EXPECT_NEAR(Weight(layers, 0), 1.0f, 1e-5f) << "layer 0 always weighs 1";
}

TEST_F(StateMachineTest, ALeftLoopingStateReportsNoEventsPastItsTransitionsEnd)
{
    AnimationClip& clip = Slide("Loop", true);
    AnimationEvent late;
    // Between the transition's end at 0.75 and the time of 0.9 that the steps reach, so only a cut
    // at 0.75 keeps it out.
    late.time = 0.9f;
    late.functionName = "Late";
    clip.m_Events.push_back(late);
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1)};
    // Runs from 0.5 to 0.75 of A, since A lasts one second.
    states[0].transitions = {ExitTransition(1, 0.5f, 0.25f)};
    ControllerDescription description;
    description.layers = {Layer(0)};
    description.stateMachines.push_back(Machine(states));
    TestAnimatorController& controller = MakeController(description, {&clip, &Slide("Other")});
    AnimatorControllerPlayable& playable = Play(controller);
    Step(playable, 0.6f);
    ASSERT_TRUE(Memory(playable).m_InTransition);
    // One step from 0.6 to 0.9 goes over the transition's end at 0.75, so A is left part of the
    // way through it.
    Step(playable, 0.3f);
    ASSERT_EQ(Memory(playable).m_CurrentStateIndex, 1u) << "the transition ended at 0.75 of A";
    // A's clip playable, on its last frame before the swap: from 0.6 to 0.9, cut at 0.75.
    AnimationMixerPlayable* old = static_cast<AnimationMixerPlayable*>(MachineMixer(playable).GetInputSource(0));
    auto* left = static_cast<AnimationClipPlayable*>(old->GetInputSource(0));
    ASSERT_EQ(left->GetClip(), &clip);
    AnimatorEvaluationConstant constant;
    // Filled by hand from the controller's own set, as the test runs the prepare pass itself and
    // not through an animator.
    constant.m_ClipCount = controller.GetSet()->m_AnimationSet->m_ClipCount;
    constant.m_ClipEntries = controller.GetSet()->m_AnimationSet->m_ClipEntries;
    // Has to come before the reads below: the exit message and the event range are looked at on
    // the clip playable after this pass.
    AnimationPlayable::PrepareTree(playable, constant);
    EXPECT_NE(left->m_StateMessages & kStateMessageOnExit, 0u);
    dynamic_array<AnimationPlayableEvent> events(kMemTempAlloc);
    left->CollectEvents(events, 0.0f);
    // The entry stands for a stretch of time, from m_PreviousTime to m_Time, which the 0.9 event
    // would have to lie in to be called.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NEAR(events[0].m_Time, 0.75f, 1e-4f) << "the 0.9 event lies past the exit point";
    EXPECT_NEAR(events[0].m_PreviousTime, 0.6f, 1e-4f);
}

TEST_F(StateMachineTest, EntryAndExitNodesLeadToTheStateTheirConditionsChoose)
{
    std::vector<StateDescription> states = {ClipState("A", 0), ClipState("B", 1), ClipState("C", 2)};
    // A destination from kEntryExitNodeBase on is an index into entryExitNodes, not a state: base
    // + 0 is the entry node and base + 1 the looping one.
    states[0].transitions = {Transition(kEntryExitNodeBase + 0, 0.0f, {Condition(kConditionIf, "Go")})};
    ControllerDescription description;
    description.parameters = {Parameter("Go", kValueTypeBool), Parameter("Left", kValueTypeBool)};
    description.layers = {Layer(0)};
    StateMachineDescription machine = Machine(states);
    EntryExitNodeDescription entry;
    entry.fullPathID = ControllerNameHash("Base.Sub");
    // Left is never set, so the first way is closed and the second, which has no conditions, leads
    // to state 2.
    entry.transitions = {{1, {Condition(kConditionIf, "Left")}}, {2, {}}};
    // A node leading back to itself resolves to state 0.
    EntryExitNodeDescription loop;
    loop.isEntry = false;
    loop.transitions = {{kEntryExitNodeBase + 1, {}}};
    machine.entryExitNodes = {entry, loop};
    description.stateMachines = {machine};
    AnimatorControllerPlayable& playable = Play(MakeController(description, Slides(3)));
    playable.SetBool(ControllerNameHash("Go"), true);
    Step(playable, 0.1f);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 2u) << "the entry's unconditioned way";
    EXPECT_EQ(Memory(playable).m_TransitionType & 2u, 2u) << "through an entry node";

    std::vector<StateDescription> loopStates = {ClipState("A", 0)};
    loopStates[0].transitions = {Transition(kEntryExitNodeBase + 1, 0.0f, {Condition(kConditionIf, "Go")})};
    // Only the states are replaced; the nodes stay. The entry node still names states 1 and 2,
    // which this machine lacks, but nothing leads to it.
    description.stateMachines[0].states = loopStates;
    AnimatorControllerPlayable& second = Play(MakeController(description, Slides(3)));
    second.SetBool(ControllerNameHash("Go"), true);
    Step(second, 0.1f);
    // State 0 is also where the machine started, so the index below can't show that a transition
    // ran. This flag does.
    EXPECT_TRUE(Memory(second).m_CleanAfterTransition);
    EXPECT_EQ(Memory(second).m_CurrentStateIndex, 0u) << "a loop of exit nodes ends, at state 0";
}
}
