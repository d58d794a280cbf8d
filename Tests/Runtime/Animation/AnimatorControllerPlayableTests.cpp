// The controller playable: the graph it builds, its parameter codes, layer checks, state
// information and play requests with their warnings, curve-driven parameters, a controller
// whose constant changes or is missing, and the behaviours it copies for an animator.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"
#include "Tests/ScriptComponentsForTests.h"

namespace ControllerPlayableTests
{
using namespace Kinetra;

// A start time for RequestState that asks to leave a state alone if it is already playing. For
// another state it stands for that state's beginning. An ordinary time of 0 would restart the
// playing state instead.
constexpr float kKeepState = -std::numeric_limits<float>::infinity();



// The playable is driven directly through Play and Step, without an Animator component. A test
// that needs bindings or an evaluated pose has to build those parts and free them itself.
class ControllerPlayableTest : public ControllerTest
{
protected:
    // States A (to B on "Go", 0.5 s) and B; the layers given, all on state machine 0.
    ControllerDescription TwoStates(std::vector<LayerDescription> layers = {Layer(0)})
    {
        ControllerDescription description;
        // "Go" is a bool here and not a trigger, so it stays set until someone clears it. The test
        // with the changed constant relies on this to see the defaults return.
        description.parameters = {Parameter("Go", kValueTypeBool)};
        description.layers = std::move(layers);
        StateMachineDescription machine;
        machine.states = {ClipState("A", 0), ClipState("B", 1)};
        // The transition takes 0.5 s, so a step of 0.25 s after setting "Go" ends in the middle of
        // it, where the next state can be observed.
        machine.states[0].transitions = {Transition(1, 0.5f, {Condition(kConditionIf, "Go")})};
        description.stateMachines = {machine};
        return description;
    }
    // The state machine memory is dereferenced unchecked, so this is meant for a valid playable,
    // and the reference should be fetched again after each step that may rebuild the memory.
    static StateMachineMemory& Memory(AnimatorControllerPlayable& playable) { return *playable.GetStateMachineMemory(0); }
};

TEST_F(ControllerPlayableTest, TheGraphHasALayerMixerOverStateMachineMixersOverStateMixersOfClipsAndAPoseSlot)
{
    ControllerDescription description = TwoStates({Layer(0), Layer(0, 1, 0.5f)});
    // Layer 1 uses motion set 1 of the same state machine. Two sets have to exist for it, and each
    // gets a mixer of its own.
    description.stateMachines[0].motionSetCount = 2;
    AnimatorControllerPlayable& playable = Play(MakeController(description, Slides(2)));
    ASSERT_TRUE(playable.IsValid());
    EXPECT_EQ(playable.GetLocks(), kPlayableLockInputs | kPlayableLockWeights);
    AnimationLayerMixerPlayable* layers = playable.GetLayerMixer();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->GetInputCount(), 2u) << "one state machine mixer per layer, both over state machine 0";
    // The layers were described so that layer n uses motion set n, which lets one counter serve
    // both as the layer mixer's input and as the set.
    for (uint32_t set = 0; set < 2; ++set)
    {
        AnimationMixerPlayable* machine = playable.GetStateMachineMixer(0, set);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(layers->GetInputSource(set), machine);
        ASSERT_EQ(machine->GetInputCount(), 3u);
        // Before any step the weight is all on input 0, the current state.
        EXPECT_EQ(Weight(*machine, 0), 1.0f);
        EXPECT_EQ(Weight(*machine, 2), 0.0f);
        auto* current = static_cast<AnimationMixerPlayable*>(machine->GetInputSource(0));
        EXPECT_EQ(current->GetInputCount(), 2u) << "one clip playable (the largest tree has one node) and the pose slot";
        EXPECT_EQ(current->GetInputSource(0)->GetPlayState(), uint32_t(kPlayStatePaused));
        EXPECT_EQ(current->GetLocks(), kPlayableLockInputs | kPlayableLockWeights | kPlayableLockDestroy);
    }
}

TEST_F(ControllerPlayableTest, ParameterOperationsAnswerTheirCodes)
{
    // The curve carries the same name as the controller's "Driven" parameter. That match is what
    // makes the parameter curve-driven and closes it to SetFloat.
    AnimationClip& driving = MakeGenericClip("Driving", [](AnimationClip& clip) { AddFloat(clip, "", 95, "Driven", 0.0f, 1.0f); });
    ControllerDescription description = TwoStates();
    description.parameters = {Parameter("F", kValueTypeFloat), Parameter("I", kValueTypeInt), Parameter("B", kValueTypeBool),
                              Parameter("T", kValueTypeTrigger), Parameter("Driven", kValueTypeFloat, 0.25f)};
    AnimatorControllerPlayable& playable = Play(MakeController(description, {&driving, &Slide("Other")}));
    struct Case
    {
        const char* what;
        int32_t result;
        int32_t expected;
    };
    // The calls run while the array is filled, and a braced list is evaluated from first to last.
    // The trigger is therefore set and then reset before a result is compared, and moving rows
    // around changes the values read below.
    const Case cases[] = {
        {"float on a float", playable.SetFloat(Hash("F"), 2.0f), kParameterDone},
        {"float on an int", playable.SetFloat(Hash("I"), 2.0f), kParameterWrongType},
        {"float on nothing", playable.SetFloat(Hash("Nope"), 2.0f), kParameterNotFound},
        {"int on an int", playable.SetInteger(Hash("I"), 3), kParameterDone},
        {"int on a float", playable.SetInteger(Hash("F"), 3), kParameterWrongType},
        {"bool on a bool", playable.SetBool(Hash("B"), true), kParameterDone},
        {"bool on a trigger", playable.SetBool(Hash("T"), true), kParameterDone},
        {"bool on a float", playable.SetBool(Hash("F"), true), kParameterWrongType},
        {"trigger", playable.SetTrigger(Hash("T")), kParameterDone},
        {"trigger reset", playable.ResetTrigger(Hash("T")), kParameterDone},
        {"a curve drives it", playable.SetFloat(Hash("Driven"), 9.0f), kParameterDrivenByCurve},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    float f = 0.0f;
    EXPECT_EQ(playable.GetFloat(Hash("F"), f), kParameterDone);
    // Still the 2 of the first row: the later calls of the wrong type were refused without
    // touching the value.
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(playable.GetFloat(Hash("Driven"), f), kParameterDone);
    EXPECT_EQ(f, 0.25f) << "the curve-driven value is left";
    int32_t i = 0;
    EXPECT_EQ(playable.GetInteger(Hash("I"), i), kParameterDone);
    EXPECT_EQ(i, 3);
    // Starts as true, so a false afterwards has been written by GetBool and is not left over from
    // the variable. The trigger reads false because its reset came last.
    bool b = true;
    EXPECT_EQ(playable.GetBool(Hash("T"), b), kParameterDone);
    EXPECT_FALSE(b);
    EXPECT_EQ(playable.GetInteger(Hash("F"), i), kParameterWrongType);
    EXPECT_EQ(i, 0) << "0 on failure";
}

TEST_F(ControllerPlayableTest, AControllerWithoutConstantWarnsOnceAndLeavesThePlayableInvalid)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    // The constant is taken away before the playable is made, and the recorder starts before Play,
    // because the warning comes while the playable is being set up.
    controller.Invalidate();
    LogRecorderForTests log;
    AnimatorControllerPlayable& playable = Play(controller);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "The Animator Controller (TestController) you have used is not valid. Animations will not play");
    EXPECT_EQ(log.entries[0].type, kLogTypeWarning);
    EXPECT_FALSE(playable.IsValid());
    EXPECT_EQ(playable.GetInputCount(), 0u) << "no graph";
    float value = 1.0f;
    // "Go" is a bool and is asked for as a float, yet the answer is the invalid controller and not
    // the wrong type: the controller is checked before the parameter.
    EXPECT_EQ(playable.GetFloat(Hash("Go"), value), kParameterControllerInvalid);
    EXPECT_EQ(playable.SetBool(Hash("Go"), true), kParameterControllerInvalid);
    EXPECT_EQ(playable.GetLayerCount(), 0);
    EXPECT_FALSE(playable.RequestState(0, Hash("A"), 0.0f, 0.0f, 0.0f));
    // A frame on the invalid playable has to pass without touching a graph or memory that was
    // never made.
    Step(playable, 0.1f);
}

TEST_F(ControllerPlayableTest, LayerChecksStateInformationAndTheRequestWarnings)
{
    // Layer 0 runs state machine 0, layer 1 is synchronized to it with motion set 1, and layer 2
    // names state machine 7, which does not exist. Each of the refusals below needs one of these.
    ControllerDescription description = TwoStates({Layer(0), Layer(0, 1), Layer(7)});
    description.stateMachines[0].motionSetCount = 2;
    TestAnimatorController& controller = MakeController(description, Slides(2));
    AnimatorControllerPlayable& playable = Play(controller);
    ASSERT_EQ(playable.GetLayerCount(), 3);
    EXPECT_EQ(playable.GetLayerMixer()->GetInputCount(), 3u) << "a layer without its state machine keeps its place";
    struct Case
    {
        int32_t layer;
        uint32_t state;
        const char* warning;
    };
    // Layer -1 searches by state and fails on the unknown name. Layers 1 and 2 are refused
    // although they are valid indices, and 5 lies beyond the three layers. The state hash "A" is a
    // real one, so the layer is what causes those refusals.
    const Case cases[] = {
        {-1, Hash("Nowhere"), "Animator.GotoState: State could not be found"},
        {1, Hash("A"), "Calling Animator.GotoState on Synchronize layer"},
        {2, Hash("A"), "Animator.GotoState: Cannot find statemachine"},
        {5, Hash("A"), "Invalid Layer Index '5'"},
    };
    for (const Case& c : cases)
    {
        // A recorder for each case keeps the count at one message per refusal.
        LogRecorderForTests log;
        EXPECT_FALSE(playable.RequestState(c.layer, c.state, 0.0f, 0.0f, 0.0f)) << c.warning;
        ASSERT_EQ(log.entries.size(), 1u) << c.warning;
        EXPECT_EQ(log.entries[0].message, c.warning);
        EXPECT_EQ(log.entries[0].type, kLogTypeWarning);
    }

    Step(playable, 0.25f);
    AnimatorStateInfo info;
    ASSERT_TRUE(playable.GetStateInfo(0, kStateSideCurrent, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.A"));
    EXPECT_EQ(uint32_t(info.nameHash), Hash("A"));
    EXPECT_NEAR(info.normalizedTime, 0.25f, 1e-5f);
    EXPECT_NEAR(info.length, 1.0f, 1e-5f);
    EXPECT_EQ(info.loop, 1);
    EXPECT_FALSE(playable.GetStateInfo(0, kStateSideNext, info)) << "no transition";
    playable.SetBool(Hash("Go"), true);
    // The transition begins in this step and needs 0.5 s, so it is still running afterwards and B
    // is found on the next side, not yet as the current state.
    Step(playable, 0.25f);
    ASSERT_TRUE(playable.IsInTransition(0));
    ASSERT_TRUE(playable.GetStateInfo(0, kStateSideNext, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.B"));
    // Another 0.5 s takes the transition past its end. A is now the state that was left, and it is
    // reported with a normalized time of exactly 1.
    Step(playable, 0.5f);
    ASSERT_TRUE(playable.GetStateInfo(0, kStateSideExit, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.A"));
    EXPECT_EQ(info.normalizedTime, 1.0f);
    LogRecorderForTests log;
    // Unlike in RequestState, -1 does not mean a search here. It is an invalid layer, and the call
    // fails with one message.
    EXPECT_FALSE(playable.GetStateInfo(-1, kStateSideCurrent, info));
    EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(ControllerPlayableTest, ARequestOfThePlayingStateAtMinusInfinityKeepsItAndAtZeroRestartsIt)
{
    AnimatorControllerPlayable& playable = Play(MakeController(TwoStates(), Slides(2)));
    Step(playable, 0.5f);
    // The call succeeds although no request is recorded, as the wanted state is already playing.
    // The time then simply runs on from 0.5 to 0.6.
    EXPECT_TRUE(playable.RequestState(0, Hash("A"), kKeepState, 0.0f, 0.0f));
    EXPECT_FALSE(Memory(playable).m_ActiveGotoState) << "nothing requested";
    Step(playable, 0.1f);
    EXPECT_NEAR(Memory(playable).m_CurrentStatePreviousTime, 0.6f, 1e-5f);

    // Without a layer the state is named by its full path, "Base.A", which includes the layer's
    // name.
    EXPECT_TRUE(playable.RequestState(-1, Hash("Base.A"), 0.0f, 0.0f, 0.0f)) << "layer -1 finds the state's layer";
    Step(playable, 0.1f);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 0u);
    // Going on undisturbed would have given about 0.7 s. A restart followed by a 0.1 s step stays
    // well below 0.2.
    EXPECT_LT(Memory(playable).m_CurrentStatePreviousTime, 0.2f) << "restarted";

    EXPECT_TRUE(playable.RequestState(0, Hash("B"), kKeepState, 0.0f, 0.0f)) << "another state: from its start";
    Step(playable, 0.1f);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 1u);
}

TEST_F(ControllerPlayableTest, LayerZeroWeighsOneWhateverItsWeightAndOthersByTheirs)
{
    ControllerDescription description = TwoStates({Layer(0, 0, 0.3f)});
    // The second layer gets a state machine of its own, so it is a layer with its own states and
    // not a synchronized one.
    description.stateMachines.push_back(description.stateMachines[0]);
    description.layers.push_back(Layer(1, 0, 0.4f));
    AnimatorControllerPlayable& playable = Play(MakeController(description, Slides(2)));
    Step(playable, 0.1f);
    // The 0.3 given to layer 0 is ignored, as the lowest layer has nothing beneath it to blend
    // with.
    EXPECT_EQ(Weight(*playable.GetLayerMixer(), 0), 1.0f);
    EXPECT_NEAR(Weight(*playable.GetLayerMixer(), 1), 0.4f, 1e-6f);
    // Written straight into the controller memory. The mixer takes the weight over in the
    // following step, so the change shows after Step and not before.
    playable.GetControllerMemory()->m_LayerWeights.Get()[1] = 0.9f;
    Step(playable, 0.1f);
    EXPECT_NEAR(Weight(*playable.GetLayerMixer(), 1), 0.9f, 1e-6f);
}

TEST_F(ControllerPlayableTest, AChangedConstantRestartsTheStateMachinesAtTheNextFrame)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    AnimatorControllerPlayable& playable = Play(controller);
    // The playable is brought into a state that differs from a fresh one in every point checked
    // later: "Go" is set and a transition is running.
    playable.SetBool(Hash("Go"), true);
    Step(playable, 0.3f);
    ASSERT_TRUE(playable.IsInTransition(0));
    // Kept for comparing addresses; the memory behind it may be gone after the rebuild and must
    // not be read.
    const ControllerMemory* before = playable.GetControllerMemory();
    ControllerDescription changed = TwoStates();
    changed.stateMachines[0].defaultState = 1;
    // The same controller object is built anew, and the playable is not told. It notices at the
    // start of the next step and begins again in the new default state, B.
    controller.Build(changed, Slides(2));
    Step(playable, 0.1f);
    EXPECT_NE(playable.GetControllerMemory(), before);
    EXPECT_EQ(Memory(playable).m_CurrentStateIndex, 1u);
    EXPECT_FALSE(playable.IsInTransition(0));
    // Starts as true, the value set before the rebuild, so false can come from the new memory
    // alone.
    bool go = true;
    playable.GetBool(Hash("Go"), go);
    EXPECT_FALSE(go) << "parameters back at their defaults";
}

TEST_F(ControllerPlayableTest, CurveDrivenParametersTakeTheEvaluatedValuesAndDefaultTheBindings)
{
    AnimationClip& driving = MakeGenericClip("Driving", [](AnimationClip& clip) {
        AddFloat(clip, "", 95, "Driven", 0.0f, 1.0f);
        AddPosition(clip, "A", Vector3f(0, 0, 0), Vector3f(1, 0, 0));
    });
    ControllerDescription description = TwoStates();
    description.parameters.push_back(Parameter("Driven", kValueTypeFloat, 0.25f));
    TestAnimatorController& controller = MakeController(description, {&driving, &Slide("Other")});
    AnimatorControllerPlayable& playable = Play(controller);

    Transform& root = MakeRoot("Root");
    AddChild(root, "A");
    // An avatar without a skeleton is enough here, since the clip moves a transform and a float
    // and no skeleton nodes.
    AvatarConstant* avatar = NewAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, xform(), m_Allocator);
    AnimatorGenericBindings* bindings = CreateGenericBindings(*controller.GetSet(), root, *avatar, playable.GetConstant(), false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    const ValueArrayConstant& layout = *bindings->m_Values.m_ValueConstant;
    // The search gives the place in the whole value list, or a negative number if the name is
    // missing. The entry there holds the index within its own type, and that index is the one to
    // use in the float array.
    const int32_t entry = FindIndexInIDArray(&layout, Hash("Driven"));
    ASSERT_GE(entry, 0);
    const uint32_t index = layout.m_ValueArray.Get()[entry].m_Index;
    EXPECT_EQ(bindings->m_Values.m_DefaultValues->m_FloatValues.Get()[index], 0.25f) << "the controller's default for its curve";

    // The constant is put together by hand and merely points into the bindings, the avatar and the
    // clip set, so these have to stay alive until the evaluation is over.
    AnimatorEvaluationConstant constant;
    constant.m_ValueConstant = &layout;
    constant.m_DefaultValues = bindings->m_Values.m_DefaultValues;
    constant.m_Avatar = avatar;
    constant.m_ClipCount = controller.GetSet()->m_AnimationSet->m_ClipCount;
    constant.m_ClipEntries = controller.GetSet()->m_AnimationSet->m_ClipEntries;
    PlayableEvalOutput* output = AnimationPlayable::NewOutput(constant, m_Allocator);
    AvatarFrameInput frame;
    AnimationPlayableInput input;
    input.m_AvatarInput = &frame;
    Step(playable, 0.5f);
    // The order matters: the tree is prepared for this constant, then the bindings, and Evaluate
    // uses what both have set up. Step comes before them so that the states already stand at 0.5
    // s.
    AnimationPlayable::PrepareTree(playable, constant);
    playable.PrepareBindings(constant, nullptr);
    AnimationPlayableOutput out{output, false};
    playable.Evaluate(constant, input, out);
    float driven = 0.0f;
    playable.GetFloat(Hash("Driven"), driven);
    // The curve runs from 0 to 1, so at 0.5 s it gives 0.5. The default of 0.25 would still be
    // here if the evaluated value had not been carried back into the parameter.
    EXPECT_NEAR(driven, 0.5f, 1e-4f) << "the curve at the state's time";

    // Freed in the reverse order of creation, since the output was laid out from the bindings and
    // the bindings were made for the avatar.
    FreePlayableEvalOutput(output, m_Allocator);
    DestroyGenericBindings(bindings, m_Allocator);
    FreeAvatarConstant(avatar, m_Allocator);
}

TEST_F(ControllerPlayableTest, LayerFlagsSayWhetherALayerMovesTheRootMotionNode)
{
    ControllerDescription description = TwoStates({Layer(0), Layer(0), Layer(0), Layer(0)});
    // The masks differ in how they treat "Hips", the bone set as the root-motion bone below. Layer
    // 0 has no mask at all, and layer 2 lists the bone but with weight 0.
    description.layers[1].skeletonMask = {{Hash("Hips"), 1.0f}};
    description.layers[2].skeletonMask = {{Hash("Hips"), 0.0f}, {Hash("Spine"), 1.0f}};
    description.layers[3].skeletonMask = {{Hash("Spine"), 1.0f}};
    TestAnimatorController& controller = MakeController(description, Slides(2));

    Transform& root = MakeRoot("Root");
    AddChild(AddChild(root, "Hips"), "Spine");
    // A chain of three nodes; the root-motion bone is "Hips".
    memory::ChainedAllocator memory;
    const char* const paths[] = {"", "Hips", "Hips/Spine"};
    Skeleton* skeleton = NewSkeleton(3, 0, memory);
    SkeletonPose* pose = NewPose(*skeleton, memory);
    for (uint32_t i = 0; i < 3; ++i)
    {
        skeleton->m_ID.Get()[i] = Hash(paths[i]);
        skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
        pose->m_X.Get()[i] = xform();
    }
    AvatarConstant* avatar = NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, xform(), memory);
    // Index 1 is "Hips" in the chain of paths above. The masks name it by path hash, so index and
    // hash have to mean the same node.
    avatar->m_RootMotionBoneIndex = 1;
    AnimatorGenericBindings* bindings =
        CreateGenericBindings(*controller.GetSet(), root, *avatar, controller.GetControllerConstant(true), false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    ASSERT_EQ(bindings->m_Values.m_LayerCount, 4u);
    // A layer without a mask counts as moving all nodes, hence the first 1. A listed bone at
    // weight 0 is treated like one that is not listed, hence the two zeros.
    const uint8_t expected[] = {1, 1, 0, 0};
    for (uint32_t layer = 0; layer < 4; ++layer)
        EXPECT_EQ(bindings->m_Values.m_LayerFlags[layer], expected[layer]) << "layer " << layer << ": empty, listed, at weight 0, unlisted";
    // The bindings came from m_Allocator and are given back by hand. The avatar and skeleton live
    // in the local allocator and need no call of their own.
    DestroyGenericBindings(bindings, m_Allocator);
}
}
