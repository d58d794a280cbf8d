// A controller played by a director player: each frame the director prepares its graph on a
// job thread, which steps both layers' state machines; the cross-fades show in the clip times
// and the mixer weights frame by frame. Animators played by the director run their batches on
// job threads too.
#include <gtest/gtest.h>

#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Animation/ControllerTestSupport.h"
#include "Tests/Runtime/Director/DirectorTestSupport.h"

namespace
{
// Holds the main job system for the length of each test, so graphs can be prepared on worker
// threads.
class ControllerCrossFadeTest : public DirectorTest
{
protected:
    void SetUp() override
    {
        DirectorTest::SetUp();
        m_Jobs.Acquire();
    }
    void TearDown() override
    {
        // The order is the same as in SetUp, not reversed: the base fixture cleans up its players
        // and graphs while the job system is still held, and only then is it released.
        DirectorTest::TearDown();
        m_Jobs.Release();
    }

    MainJobSystemForTests m_Jobs;
};

// Builds a transition that is taken once the bool "Go" is true. The destination is the index of a
// state within the same state machine.
Kinetra::TransitionDescription OnGo(uint32_t destination, float duration)
{
    Kinetra::TransitionDescription transition;
    transition.destination = destination;
    transition.duration = duration;
    transition.conditions = {Kinetra::ConditionConstant{Kinetra::kConditionIf, Hash("Go"), 0.0f}};
    return transition;
}

// The clip playable of a state mixer's first input and its time.
float ClipTime(const AnimationMixerPlayable& machine, int32_t side)
{
    // Side 0 is the current state and side 1 the next one. The casts are unchecked, so this works
    // only for states whose mixer has a clip playable at input 0.
    const auto* mixer = static_cast<const AnimationMixerPlayable*>(machine.GetInputSource(uint32_t(side)));
    return static_cast<const AnimationClipPlayable*>(mixer->GetInputSource(0))->m_Time;
}

TEST_F(ControllerCrossFadeTest, TwoLayersCrossFadeFrameByFrameWhileTheDirectorPreparesTheGraph)
{
    AnimationClip& first = MakeSlideClip("First");
    AnimationClip& second = MakeSlideClip("Second");
    m_Objects.push_back(first.GetInstanceID());
    m_Objects.push_back(second.GetInstanceID());
    Kinetra::ControllerDescription description;
    description.parameters = {Parameter("Go", Kinetra::kValueTypeBool)};
    Kinetra::LayerDescription base;
    // The layer refers to its state machine by index into description.stateMachines, so the base
    // layer runs "lower" and the upper layer runs "top".
    base.stateMachine = 0;
    Kinetra::LayerDescription upper;
    upper.stateMachine = 1;
    upper.defaultWeight = 0.5f;
    description.layers = {base, upper};
    Kinetra::StateMachineDescription lower = Machine({ClipState("A", 0), ClipState("B", 1)});
    // Both machines wait for the same parameter, so one SetBool starts both fades in the same
    // frame; they differ only in length, 0.5 against 0.25.
    lower.states[0].transitions = {OnGo(1, 0.5f)};
    Kinetra::StateMachineDescription top = Machine({ClipState("C", 0), ClipState("D", 1)});
    top.states[0].transitions = {OnGo(1, 0.25f)};
    description.stateMachines = {lower, top};
    TestAnimatorController& controller = TestAnimatorController::Make(description, {&first, &second});
    m_Objects.push_back(controller.GetInstanceID());

    auto* playable = NewAnimationPlayable<AnimatorControllerPlayable>();
    m_Playables.push_back(playable);
    playable->SetController(&controller);
    TestDirectorPlayer& player = MakePlayer("Animated");
    player.Play(playable, nullptr);
    // Stage 2 is where a playing graph is prepared, and being in the parallel list is what sends
    // it to the job threads.
    ASSERT_EQ(GetDirectorManager()->GetParallelEntries(2).size(), 1u) << "a thread-safe controller graph is prepared on job threads";

    AnimationLayerMixerPlayable& layers = *playable->GetLayerMixer();
    AnimationMixerPlayable& machine0 = *playable->GetStateMachineMixer(0, 0);
    AnimationMixerPlayable& machine1 = *playable->GetStateMachineMixer(1, 0);
    // The first frame's step is the time manager's own; the fade is counted from there.
    RunStages(0.25);
    // The length of the first step is not known in advance, so later times of the current clip are
    // measured from this value.
    const float start = ClipTime(machine0, 0);
    EXPECT_GT(start, 0.0f);
    // Set after the first frame, so the fade begins in the first frame of the loop below.
    playable->SetBool(Hash("Go"), true);

    struct Frame
    {
        // Layer 0's current and next weights, its current clip's time past the start and its
        // next clip's time; layer 1's next weight.
        float current, next, currentTime, nextTime, upperNext;
    };
    // The first row starts the fade, so the next weight is still 0. A frame later 0.25 has passed:
    // layer 0 is at 0.25 / 0.5 = 0.5 and layer 1 at 0.25 / 0.25 = 1. In the last row layer 0
    // reaches 1, while layer 1's input 1 is back at 0, because its finished fade has moved the new
    // state to input 0.
    const Frame frames[] = {
        {1.0f, 0.0f, 0.25f, 0.0f, 0.0f},
        {0.5f, 0.5f, 0.5f, 0.25f, 1.0f},
        {0.0f, 1.0f, 0.75f, 0.5f, 0.0f},
    };
    for (const Frame& f : frames)
    {
        RunStages(0.25);
        // Puts the state's previous time into any failure message, since the loop has no frame
        // number to print.
        SCOPED_TRACE(playable->GetStateMachineMemory(0)->m_CurrentStatePreviousTime);
        EXPECT_NEAR(Playable::GetInputWeight(machine0, 0), f.current, 1e-5f);
        EXPECT_NEAR(Playable::GetInputWeight(machine0, 1), f.next, 1e-5f);
        EXPECT_NEAR(ClipTime(machine0, 0) - start, f.currentTime, 1e-5f);
        EXPECT_NEAR(ClipTime(machine0, 1), f.nextTime, 1e-5f);
        EXPECT_NEAR(Playable::GetInputWeight(machine1, 1), f.upperNext, 1e-5f);
        // Layer weights are separate from the fades: the base stays at 1 and the upper layer at
        // its default of 0.5 throughout.
        EXPECT_EQ(Playable::GetInputWeight(layers, 0), 1.0f);
        EXPECT_NEAR(Playable::GetInputWeight(layers, 1), 0.5f, 1e-5f);
    }
    // The memory already names state 1 as current, although layer 0's mixer still has B at input
    // 1. The swap of the inputs follows one frame later.
    EXPECT_EQ(playable->GetStateMachineMemory(0)->m_CurrentStateIndex, 1u);
    EXPECT_EQ(playable->GetStateMachineMemory(1)->m_CurrentStateIndex, 1u);
    // The frame after, the finished transition's mixers have swapped: B plays from input 0.
    RunStages(0.25);
    EXPECT_EQ(Playable::GetInputWeight(machine0, 0), 1.0f);
    // B had reached 0.5 at input 1; one more step of 0.25 gives 0.75, so the swap neither restarts
    // the clip nor skips time.
    EXPECT_NEAR(ClipTime(machine0, 0), 0.75f, 1e-5f);
    player.Stop();
}
}

namespace
{
// Animators get their graphs into the director without a player being told to play, and have to
// move their objects through the normal stages.
TEST_F(ControllerCrossFadeTest, AnimatorsRunTheirBatchAtTheirTwoStagesOnJobThreads)
{
    AnimationClip& slide = MakeSlideClip("Slide");
    m_Objects.push_back(slide.GetInstanceID());
    Kinetra::ControllerDescription description;
    Kinetra::LayerDescription layer;
    layer.stateMachine = 0;
    description.layers = {layer};
    description.stateMachines = {Machine({ClipState("A", 0)})};
    TestAnimatorController& controller = TestAnimatorController::Make(description, {&slide});
    m_Objects.push_back(controller.GetInstanceID());
    std::vector<Animator*> animators;
    // The animators share one controller, but each has its own child object, so no two of them
    // move the same transform.
    for (int i = 0; i < 8; ++i)
    {
        TestDirectorPlayer& holder = MakePlayer("Animated");
        GameObject& object = holder.GetGameObject();
        GameObject* child = CreateGameObject("A");
        child->QueryComponent<Transform>()->SetParent(object.QueryComponent<Transform>(), false);
        auto* animator = static_cast<Animator*>(AddComponentByClassID(object, Animator::kClassID));
        // Assigning the controller is what gives the animator its graph, as the check after the
        // loop shows.
        animator->SetRuntimeAnimatorController(&controller);
        animators.push_back(animator);
    }
    ASSERT_NE(animators[0]->GetGraph(), nullptr);
    // Animator graphs sit at stage 3, one stage after those that a director player plays by
    // default.
    EXPECT_EQ(animators[0]->GetGraph()->m_Stage, 3u);
    RunStages(0.25);
    // The first step has no fixed length, so the position reached is kept for comparison instead
    // of being checked against a number.
    const float first = animators[0]->GetGameObject().QueryComponent<Transform>()->GetChild(0).GetLocalPosition().x;
    EXPECT_GT(first, 0.0f);
    RunStages(0.25);
    // All animators have run equally long, so after a second frame each child must be past the
    // point the first one had reached after one.
    for (Animator* animator : animators)
        EXPECT_GT(animator->GetGameObject().QueryComponent<Transform>()->GetChild(0).GetLocalPosition().x, first);
}
}
