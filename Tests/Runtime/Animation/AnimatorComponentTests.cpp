// The Animator on a hierarchy: its stored form, binding a controller and playing it by script
// (Update, Play, triggers, the state information), the batch update of many animators, culling,
// root motion with and without a script taking it, behaviour messages of a frame, the avatar
// root search, the transform-change record and the root playable swap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Animator/Animator.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/AnimatorController.h"
#include "Runtime/Animation/Animator/Avatar.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobTransfer.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Animation/Kinetra/AvatarRecords.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Director/DirectorGraph.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/LogRecorderForTests.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Animation/Animator.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/ControllerFixture.h"
#include "Tests/ScriptComponentsForTests.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"

namespace AnimatorComponentTests
{
using namespace Kinetra;

// Objects come from MakeAnimated, so the child the clips move sits at index 0 and the tests read
// the outcome from its local x. An expected SlideX(t) stands for a total playing time of t, which
// shows at once when a step was counted twice or left out.
class AnimatorComponentTest : public ControllerTest
{
protected:
    // The action is a slot shared beyond one test, and it may still hold a lambda of the test that
    // just ended. It is emptied before the base class tears down, so that a script message sent
    // meanwhile cannot run it.
    void TearDown() override
    {
        AnimationScriptAction() = nullptr;
        ControllerTest::TearDown();
    }

    // A game object with a child "A" and an Animator playing the controller.
    Animator& MakeAnimated(const char* name, RuntimeAnimatorController* controller)
    {
        // The child is added before the controller is set, because setting the controller binds
        // the clip paths to the hierarchy and "A" has to be found by then. A null controller is
        // accepted and leaves the Animator unbound.
        GameObject& object = MakeObject(name);
        AddChild(TransformOf(object), "A");
        auto& animator = *static_cast<Animator*>(AddComponentByClassID(object, Animator::kClassID));
        animator.SetRuntimeAnimatorController(controller);
        return animator;
    }
    static Transform& ChildA(Animator& animator)
    {
        // Relies on "A" being the first child, so a test that adds further children has to do so
        // after MakeAnimated.
        return animator.GetGameObject().QueryComponent<Transform>()->GetChild(0);
    }
    // A then B on "Go", 0.5 s; A slides "A" along x, B holds it at 0 (clip C1 slides too).
    ControllerDescription TwoStates()
    {
        // State 0 plays clip 0 and state 1 plays clip 1, so a controller built from this needs at
        // least two clips, which Slides(2) supplies. Layer 0 runs the single state machine.
        ControllerDescription description;
        description.parameters = {Parameter("Go", kValueTypeTrigger)};
        description.layers = {Layer(0)};
        StateMachineDescription machine = Machine({ClipState("A", 0), ClipState("B", 1)});
        // The duration given here is 0, so A gives way to B within the update that sees the
        // trigger. Tests that expect B as the current state right after one update depend on it.
        machine.states[0].transitions = {Transition(1, 0.0f, {Condition(kConditionIf, "Go")})};
        description.stateMachines = {machine};
        return description;
    }
};

TEST_F(AnimatorComponentTest, AScriptUpdateAdvancesTheControllerAndWritesThePose)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Rider", &controller);
    ASSERT_TRUE(animator.IsBound());
    ASSERT_NE(animator.GetOwnedControllerPlayable(), nullptr);
    EXPECT_EQ(animator.GetRootPlayable(), animator.GetOwnedControllerPlayable());
    // The slide clip lasts one second, so 0.5 s of playing is also a normalized time of 0.5. Pose
    // and state information are checked against the same step.
    animator.UpdateFromScript(0.5f);
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, SlideX(0.5f), 1e-4f);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.A"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5f);

    // A trigger is just stored here and answers whether the parameter exists; the state changes in
    // the next update. The unknown name gets its own code and does not disturb the trigger already
    // set.
    EXPECT_EQ(animator.SetTrigger(Hash("Go")), kParameterDone);
    EXPECT_EQ(animator.SetTrigger(Hash("Missing")), kParameterNotFound);
    animator.UpdateFromScript(0.25f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.B"));
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, 0.0f, 1e-4f) << "B starts at its beginning in the frame it is entered";

    // PlayState takes the short name hash and a normalized time, and the request waits for an
    // update. An update of 0 s carries it out without adding time, so x is the slide at exactly
    // 0.75.
    animator.PlayState(0, Hash("A"), 0.75f);
    animator.UpdateFromScript(0.0f);
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(uint32_t(info.fullPathHash), Hash("Base.A"));
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, SlideX(0.75f), 1e-4f);
}

TEST_F(AnimatorComponentTest, WithoutAControllerTheScriptCallsDoNothing)
{
    // A null controller leaves nothing to bind, so each call below has to cope with an Animator
    // that has no playable.
    Animator& animator = MakeAnimated("Empty", nullptr);
    EXPECT_FALSE(animator.IsBound());
    AnimatorStateInfo info;
    EXPECT_FALSE(animator.GetCurrentStateInfo(0, info));
    EXPECT_EQ(info.fullPathHash, 0);
    EXPECT_EQ(animator.SetTrigger(Hash("Go")), 64);
    EXPECT_EQ(animator.ResetTrigger(Hash("Go")), 64);
    animator.PlayState(0, Hash("A"), 0.0f);
    animator.UpdateFromScript(0.1f);
    // Compared exactly rather than within a tolerance: with no controller nothing may write the
    // child, so it must still hold the 0 it was made with.
    EXPECT_EQ(ChildA(animator).GetLocalPosition().x, 0.0f);
}

TEST_F(AnimatorComponentTest, ADisabledAnimatorUpdatesByScriptByTheGivenTime)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Off", &controller);
    // Being disabled does not stop an update a script asks for; it advances by the 0.1 s passed
    // in.
    animator.SetEnabled(false);
    animator.UpdateFromScript(0.1f);
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, SlideX(0.1f), 1e-4f);
    animator.SetUpdateMode(kAnimatorUpdateUnscaled);
    // The clock moves on by 0.03 s, and that becomes the unscaled frame time. In the unscaled mode
    // the 0.1 passed to the next update is ignored, so the total is 0.1 + 0.03 = 0.13 s and not
    // 0.2 s.
    AdvanceClockTo(100.03);
    const float unscaled = float(m_Time->GetUnscaledDeltaTime());
    animator.UpdateFromScript(0.1f);
    EXPECT_NEAR(unscaled, 0.03f, 1e-4f);
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, SlideX(0.1f + unscaled), 1e-4f) << "the unscaled frame time instead";
}

TEST_F(AnimatorComponentTest, ABatchOnTheStackAndOneInTemporaryMemoryUpdateAlike)
{
    // The two counts lie on either side of the size at which the batch moves its working data from
    // the stack to temporary memory. If that limit changes, the counts have to follow it, or both
    // rounds take the same path.
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    std::vector<Animator*> animators;
    for (int i = 0; i < 125; ++i)
        animators.push_back(&MakeAnimated("Many", &controller));
    for (size_t count : {size_t(124), size_t(125)})
    {
        // A new graph for each round gives each batch a step of 0.2 s of its own. Animators 0 to
        // 123 are in both rounds and reach 0.4 s, while animator 124 joins in the second round and
        // reaches 0.2 s.
        DirectorGraph graph;
        graph.AdvanceTime(0.2);
        std::vector<DirectorStageEntry> entries;
        for (size_t i = 0; i < count; ++i)
            entries.push_back(DirectorStageEntry{&graph, animators[i], 0, animators[i]->GetRootPlayable(), 0});
        Animator::UpdateBatch(entries.data(), entries.size(), true, true, true);
    }
    EXPECT_NEAR(ChildA(*animators[0]).GetLocalPosition().x, SlideX(0.4f), 1e-4f);
    EXPECT_NEAR(ChildA(*animators[123]).GetLocalPosition().x, SlideX(0.4f), 1e-4f);
    EXPECT_NEAR(ChildA(*animators[124]).GetLocalPosition().x, SlideX(0.2f), 1e-4f) << "in the second batch only";
    // An empty batch comes with a null pointer, so the entries must not be read before the count
    // is looked at.
    Animator::UpdateBatch(nullptr, 0, true, true, false);
}

// A batch on workers goes out in ranges of animators, a small one runs on the calling thread:
// batches around the range sizes must move every animator as the inline batch does.
TEST_F(AnimatorComponentTest, BatchesOnWorkersMoveEveryAnimatorAsTheInlineBatchDoes)
{
    // The four counts add up to the 40 animators made here: 1 + 8 + 9 + 22. Changing one of them
    // means changing the number of animators, or some are left unmoved and fail the check at the
    // end.
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    std::vector<Animator*> animators;
    for (int i = 0; i < 40; ++i)
        animators.push_back(&MakeAnimated("Many", &controller));
    // A job system made by someone else is used as it is and left running. One is created just
    // when none exists, and the same flag decides at the end whether to destroy it.
    const bool hadJobs = IsMainJobSystemCreated();
    if (!hadJobs)
        CreateJobQueue("Vorna Job System", "Worker Thread", 3);
    // The batches are neighbouring slices without overlap: 0, then 1 to 8, 9 to 17 and 18 to 39.
    // Each animator is thus updated once, and a final x of SlideX(0.2) shows that a range was
    // neither skipped nor run twice.
    size_t first = 0;
    for (size_t count : {size_t(1), size_t(8), size_t(9), size_t(22)})
    {
        DirectorGraph graph;
        graph.AdvanceTime(0.2);
        std::vector<DirectorStageEntry> entries;
        for (size_t i = first; i < first + count; ++i)
            entries.push_back(DirectorStageEntry{&graph, animators[i], 0, animators[i]->GetRootPlayable(), 0});
        Animator::UpdateBatch(entries.data(), entries.size(), true, true, true);
        first += count;
    }
    if (!hadJobs)
        DestroyMainJobSystem();
    // The poses are read after all batches are through. The animator's index in the message tells
    // which batch and which end of a range went wrong.
    for (size_t i = 0; i < animators.size(); ++i)
        EXPECT_NEAR(ChildA(*animators[i]).GetLocalPosition().x, SlideX(0.2f), 1e-4f) << "animator " << i;
}

TEST_F(AnimatorComponentTest, AnInvisibleControllerOnlyAnimatorAdvancesButWritesNoPose)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Culled", &controller);
    // With this mode and no renderer, the state machine keeps its time while the pose is held
    // back. That is why the state information reads 0.3 while the child stays at exactly 0.
    animator.SetCullingMode(kAnimatorCullControllerOnly);
    EXPECT_FALSE(animator.IsVisible()) << "no renderer shows it";
    animator.UpdateFromScript(0.3f);
    AnimatorStateInfo info;
    ASSERT_TRUE(animator.GetCurrentStateInfo(0, info));
    EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-5f);
    EXPECT_EQ(ChildA(animator).GetLocalPosition().x, 0.0f);
    animator.SetCullingMode(kAnimatorCullAlways);
    EXPECT_TRUE(animator.IsVisible());
    EXPECT_TRUE(animator.GetCullingRenderers().empty());
    animator.UpdateFromScript(0.1f);
    // The unseen 0.3 s count: the pose resumes at 0.3 + 0.1 = 0.4 s and not at 0.1 s.
    EXPECT_NEAR(ChildA(animator).GetLocalPosition().x, SlideX(0.4f), 1e-4f);
}

TEST_F(AnimatorComponentTest, RootMotionMovesTheTransformUnlessAScriptTakesIt)
{
    // MotionT.z runs from 0 to 2 over the clip, so half a second gives a root step of 1 along z.
    // MotionQ.w stays at 1, which keeps the rotation at identity and the step on the z axis.
    AnimationClip& walk = MakeGenericClip("Walk", [](AnimationClip& clip) {
        clip.m_WrapMode = 2;
        AddFloat(clip, "", 95, "MotionT.z", 0.0f, 2.0f);
        AddFloat(clip, "", 95, "MotionQ.w", 1.0f, 1.0f);
    });
    ControllerDescription description;
    description.layers = {Layer(0)};
    description.stateMachines = {Machine({ClipState("Walk", 0)})};
    TestAnimatorController& controller = MakeController(description, {&walk});
    // Both rounds share the controller and differ by the script alone, so the difference in the
    // final position comes from the script.
    for (bool script : {false, true})
    {
        Animator& animator = MakeAnimated(script ? "Taken" : "Moved", &controller);
        animator.SetApplyRootMotion(true);
        // MakeAnimated has already bound the controller before root motion was switched on, so the
        // bindings are made again with the switch in place.
        animator.Rebind();
        if (script)
            AddScript(animator.GetGameObject(), "Mover");
        animator.UpdateFromScript(0.5f);
        const Vector3f position = animator.GetGameObject().QueryComponent<Transform>()->GetPosition();
        // The delta is worked out in both rounds. With the script present it is offered through
        // GetRootMotion but not applied, and the transform stays at 0.
        EXPECT_NEAR(animator.GetRootMotion().deltaPosition.z, 1.0f, 1e-3f) << script;
        EXPECT_NEAR(position.z, script ? 0.0f : 1.0f, 1e-3f) << script;
    }
    // One note for two updates: the object without a script sends nothing, and the other is told
    // once.
    EXPECT_EQ(AnimationScriptNotes(), std::vector<std::string>{"Mover.OnAnimatorMove"});
}

TEST_F(AnimatorComponentTest, AScriptThatDestroysItsAnimatorInOnAnimatorMoveLeavesTheBatchSound)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& first = MakeAnimated("Doomed", &controller);
    Animator& second = MakeAnimated("Kept", &controller);
    AddScript(first.GetGameObject(), "Mover");
    // The instance ID is kept instead of the pointer, because it can still be looked up once the
    // animator is gone and then gives null. The action needs this if "move" arrives again, and the
    // check after the batch uses it too.
    const int32_t doomed = first.GetInstanceID();
    AnimationScriptAction() = [doomed](const std::string& what) {
        if (what == "move")
            if (Object* animator = Object::IDToPointer(doomed))
                DestroyObjectHighLevel(animator);
    };
    DirectorGraph graph;
    graph.AdvanceTime(0.25);
    // The doomed animator stands first, so the batch still has "Kept" to go through after the
    // script has destroyed an animator it holds an entry for.
    const DirectorStageEntry entries[] = {{&graph, &first, 0, first.GetRootPlayable(), 0}, {&graph, &second, 0, second.GetRootPlayable(), 0}};
    Animator::UpdateBatch(entries, 2, true, false, true);
    EXPECT_EQ(Object::IDToPointer(doomed), nullptr);
    // The survivor gets an array of its own, since the first entry of the old one points to a
    // destroyed object. This second pass has the first switch off and the pose switch on. Both
    // passes together end at 0.25 s, so the time is counted once.
    const DirectorStageEntry pose[] = {{&graph, &second, 0, second.GetRootPlayable(), 0}};
    Animator::UpdateBatch(pose, 1, false, true, true);
    EXPECT_NEAR(ChildA(second).GetLocalPosition().x, SlideX(0.25f), 1e-4f);
}

// The stored form of version 2, with or without the physics switch.
struct StoredAnimator
{
    // Decides whether the field exists in the stored data at all, which is different from a stored
    // false.
    bool withSwitch = true;
    bool animatePhysics = true;

    static const char* GetTypeString() { return "Animator"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The same method describes the type tree and writes the bytes, so the two agree on
        // version, order and alignment. A field changed here changes both.
        transfer.SetVersion(2);
        PPtr<GameObject> gameObject;
        uint8_t enabled = 1;
        PPtr<Object> none;
        // A value other than the first mode, so that the reader has to take it from the data; the
        // test expects it back as kAnimatorCullControllerOnly.
        int32_t culling = 1;
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(none, "m_Avatar");
        transfer.Transfer(none, "m_Controller");
        transfer.Transfer(culling, "m_CullingMode");
        // Left out, the field is missing from the tree as well as from the bytes, so the reader
        // finds no such name and has to fall back.
        if (withSwitch)
            transfer.Transfer(animatePhysics, "m_AnimatePhysics");
        transfer.Align();
    }
};

TEST_F(AnimatorComponentTest, TheStoredFormReadsTheOldPhysicsSwitchAsTheUpdateMode)
{
    Animator& current = MakeAnimated("Stored", nullptr);
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    // The current form is described first: version 3, with the fields below by name, type and
    // flags. The order of the fields is not checked, as each line is searched for on its own.
    current.TransferGenerateTypeTree(build);
    EXPECT_EQ(tree.Root().GetNode().m_Version, 3);
    const std::string described = DescribeTypeTree(tree);
    for (const char* field : {"m_Avatar PPtr<Avatar>", "m_Controller PPtr<RuntimeAnimatorController>", "m_ApplyRootMotion bool 800000",
                              "m_LinearVelocityBlending bool 804000", "m_HasTransformHierarchy bool 800000",
                              "m_AllowConstantClipSamplingOptimization bool 804000"})
        EXPECT_NE(described.find(field), std::string::npos) << field << "\n" << described;

    // The cases are the switch on, the switch off and no switch. The last has animatePhysics true,
    // yet the field is never written, so the expected mode is the frame update as in the second
    // case.
    for (const StoredAnimator& stored : {StoredAnimator{true, true}, StoredAnimator{true, false}, StoredAnimator{false, true}})
    {
        // Transfer is not const because it also serves readers, so the const case is copied before
        // it is described and written.
        StoredAnimator copy = stored;
        TypeTree storedTree;
        TypeTreeBuildTransfer storedBuild(storedTree, 0);
        storedBuild.TransferRoot(copy, "Animator");
        const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(copy));
        auto* animator = static_cast<Animator*>(Object::Produce(Animator::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Starts from the mode that none of the cases expects. If reading left the mode alone, all
        // three would fail, the one without the switch included.
        animator->SetUpdateMode(kAnimatorUpdateUnscaled);
        MemoryCacheReader source(bytes.data(), bytes.size());
        ConvertingReadTransfer transfer;
        // The reader is given the tree the data was written with, and matches fields by name
        // against the current layout. The tree and the byte buffer both have to outlive the read.
        transfer.SetupReadTypeTree(storedTree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
        transfer.GetReader().InitRead(source, 0, bytes.size());
        animator->TransferSafeRead(transfer);
        EXPECT_EQ(animator->GetUpdateMode(), stored.withSwitch && stored.animatePhysics ? kAnimatorUpdateFixedStep : kAnimatorUpdateFrame);
        EXPECT_EQ(animator->GetCullingMode(), kAnimatorCullControllerOnly);
        DestroyObjectHighLevel(animator);
    }
}

TEST_F(AnimatorComponentTest, TheAvatarRootIsTheFirstBestMatchAndAMessageWithTheScaleBitTakesTheScaleOnly)
{
    memory::ChainedAllocator memory;
    const char* const paths[] = {"", "Hips", "Hips/Spine"};
    Skeleton* skeleton = NewSkeleton(3, 0, memory);
    for (uint32_t i = 0; i < 3; ++i)
    {
        skeleton->m_ID.Get()[i] = Hash(paths[i]);
        // Parents become -1, 0 and 1: a single chain in which each parent comes before its child.
        skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
    }
    Transform& top = MakeRoot("Top");
    // Both rigs hold the same bones and match equally well, so the result shows how a tie is
    // settled: the rig found first is kept.
    for (const char* rig : {"RigA", "RigB"})
        AddChild(AddChild(AddChild(top, rig), "Hips"), "Spine");
    Transform* best = Animator::FindBestAvatarRoot(*skeleton, nullptr, 0, top, true);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(std::string(best->GetGameObject().GetName()), "RigA");
    // The skeleton has three nodes, but RigA scores 2, for "Hips" and "Hips/Spine". Paths are
    // hashed step by step from the checksum's starting value, so they are relative to the
    // transform given and its own name plays no part.
    EXPECT_EQ(Animator::CountSkeletonMatches(*best, *skeleton, 0, CRC32Begin()), 2);

    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Scaled", &controller);
    Transform& transform = *animator.GetGameObject().QueryComponent<Transform>();
    // Taken as a value, not a reference, because the state in memory is about to change and the
    // old translation is compared afterwards.
    const xform before = animator.GetAvatarState().m_Memory->m_AvatarX;
    // Both setters skip the notice to listeners, so the animator learns of the change solely from
    // the explicit call below. Position really is different by then, which makes its unchanged
    // value in the avatar state meaningful.
    transform.SetLocalScaleNoNotify(Vector3f(2, 2, 2));
    transform.SetLocalPositionNoNotify(Vector3f(5, 0, 0));
    animator.OnTransformChanged(8);
    const xform after = animator.GetAvatarState().m_Memory->m_AvatarX;
    EXPECT_EQ(after.s, float3(2, 2, 2));
    EXPECT_EQ(after.t, before.t) << "the position bit was not set";
}

TEST_F(AnimatorComponentTest, AnotherRootPlayableReplacesTheOwnedControllerPlayable)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Swapped", &controller);
    AnimationPlayable* owned = animator.GetRootPlayable();
    // Setting the playable that is already the root counts as no change: the controller and its
    // playable stay.
    animator.SetRootPlayable(owned);
    EXPECT_EQ(animator.GetRootPlayable(), owned);
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), &controller);
    // This playable belongs to the test. The animator takes it as its root but does not own it, so
    // the test detaches it before deleting it at the end.
    auto* clip = NewAnimationPlayable<AnimationClipPlayable>();
    clip->SetClip(&Slide("Other"));
    animator.SetRootPlayable(clip);
    // The controller goes together with the playable made for it, and from here on the pointer
    // kept in owned is not used again.
    EXPECT_EQ(animator.GetRuntimeAnimatorController(), nullptr);
    EXPECT_EQ(animator.GetOwnedControllerPlayable(), nullptr);
    EXPECT_EQ(animator.GetRootPlayable(), clip);
    // Detaching comes before Delete, so that the animator does not keep a root that no longer
    // exists.
    animator.SetRootPlayable(nullptr);
    clip->Delete();
}

TEST_F(AnimatorComponentTest, AStateLeftAndOneEnteredInOneFrameTellTheirOwnBehaviours)
{
    ControllerDescription description = TwoStates();
    TestAnimatorController& controller = MakeController(description, Slides(2));
    // The same class is used twice on purpose. The two instances write the same kind of note, and
    // the state hash in the text tells which state was meant.
    for (const char* name : {"ShortEnter", "ShortEnter"})
    {
        ScriptingClassPtr klass = ScriptingManager::FindClassInContext("AnimationTests.dll", "AnimationTests", name);
        GameBehaviour* behaviour = testscripts::NewScriptBehaviour(testscripts::RuntimeScriptFor(klass, &m_Scripts), true);
        behaviour->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Objects.push_back(behaviour->GetInstanceID());
        controller.m_BehaviourIDs.push_back(behaviour->GetInstanceID());
    }
    // The first behaviour listens to A, the second to B.
    controller.m_Ranges = {BehaviourRange{Hash("Base.A"), 0, 0, 1}, BehaviourRange{Hash("Base.B"), 0, 1, 1}};
    // The ranges are put in ascending order of their key. The keys are hashes, so the order cannot
    // be read off the names and is settled here by comparing them.
    if (controller.m_Ranges[0].key > controller.m_Ranges[1].key)
    {
        std::swap(controller.m_Ranges[0], controller.m_Ranges[1]);
        controller.m_RangeIndices = {1, 0};
    }
    else
        controller.m_RangeIndices = {0, 1};
    // The behaviours are already listed in the controller at this point, because setting it on the
    // animator is when they are picked up.
    Animator& animator = MakeAnimated("Told", &controller);
    animator.UpdateFromScript(0.1f);
    // The hash is turned into a signed number, as in the script's own text, and may print with a
    // minus sign. The 0 at the end is the layer.
    EXPECT_EQ(AnimationScriptNotes(), std::vector<std::string>{"ShortEnter.OnStateEnter " + std::to_string(int32_t(Hash("Base.A"))) + " 0"});
    AnimationScriptNotes().clear();
    animator.SetTrigger(Hash("Go"));
    animator.UpdateFromScript(0.1f);
    // Leaving A and entering B fall into the same update because the transition takes no time. The
    // exit has to be told before the enter, and the vector comparison checks this order and that
    // nothing else was sent.
    EXPECT_EQ(AnimationScriptNotes(), (std::vector<std::string>{"ShortEnter.OnStateExit " + std::to_string(int32_t(Hash("Base.A"))) + " 0",
                                                                 "ShortEnter.OnStateEnter " + std::to_string(int32_t(Hash("Base.B"))) + " 0"}));
}
}

namespace AnimatorComponentTests
{
TEST_F(AnimatorComponentTest, ScriptsPlayTriggerReadAndUpdateThroughTheManagedAnimator)
{
    TestAnimatorController& controller = MakeController(TwoStates(), Slides(2));
    Animator& animator = MakeAnimated("Scripted", &controller);
    auto* managed = static_cast<VornaEngine::Animator*>(GetOrCreateScriptingWrapper(&animator));
    ASSERT_NE(managed, nullptr);
    // Asking twice for the wrapper of one object gives the same wrapper, so comparing pointers is
    // enough to see that it is the same controller.
    EXPECT_EQ(managed->GetRuntimeAnimatorController().Get(), GetOrCreateScriptingWrapper(&controller));
    managed->Update(0.5f);
    VornaEngine::AnimatorStateInfo info = managed->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.m_FullPath, int32_t(Hash("Base.A")));
    EXPECT_NEAR(info.m_NormalizedTime, 0.5f, 1e-5f);
    managed->SetTriggerByName(System::String::New("Go").Get());
    // The unknown name must not spoil the trigger set just before it: the next update still goes
    // to B.
    managed->SetTriggerByName(System::String::New("NoSuchParameter").Get());
    managed->Update(0.1f);
    EXPECT_EQ(managed->GetCurrentAnimatorStateInfo(0).m_FullPath, int32_t(Hash("Base.B")));
    // With kAnyLayer the state is looked up by its hash without naming a layer. As in the native
    // test, the update of 0 s carries the request out and leaves the time at 0.25.
    managed->Play(int32_t(Hash("A")), VornaEngine::Animator::kAnyLayer, 0.25f);
    managed->Update(0.0f);
    EXPECT_NEAR(managed->GetCurrentAnimatorStateInfo(0).m_NormalizedTime, 0.25f, 1e-5f);
    EXPECT_EQ(managed->GetCurrentAnimatorStateInfo(7).m_FullPath, 0) << "a layer it does not have";
}
}

namespace AnimatorComponentTests
{
// An animator whose hierarchy is optimized away, over an avatar of three nodes ("", "Hips",
// "Hips/Spine", one unit apart along x).
class OptimizedAnimatorTest : public AnimatorComponentTest
{
protected:
    Animator& MakeOptimized(bool hierarchy)
    {
        memory::ChainedAllocator memory;
        const char* const paths[] = {"", "Hips", "Hips/Spine"};
        Skeleton* skeleton = NewSkeleton(3, 0, memory);
        SkeletonPose* pose = NewPose(*skeleton, memory);
        uint32_t* names = NewBlobElements<uint32_t>(memory, 3);
        for (uint32_t i = 0; i < 3; ++i)
        {
            // A node's ID is the hash of its whole path, while the name array holds the hash of
            // the last part alone. For node 2 these are "Hips/Spine" and "Spine".
            skeleton->m_ID.Get()[i] = Hash(paths[i]);
            skeleton->m_Node.Get()[i].m_ParentId = int32_t(i) - 1;
            pose->m_X.Get()[i] = xform();
            // Offsets are local to the parent. Along the chain they add up to x = 0, 1 and 2, the
            // figures the skinning test builds on.
            pose->m_X.Get()[i].t = float3(i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f);
            names[i] = Hash(i == 0 ? "" : (i == 1 ? "Hips" : "Spine"));
        }
        AvatarConstant* constant = NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, xform(), memory);
        constant->m_SkeletonNameIDArray.Set(names);
        constant->m_SkeletonNameIDCount = 3;
        auto* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        avatar->SetName("Rider Avatar");
        // An ASSERT would return without a value, which a method returning a reference cannot do,
        // so a failure is recorded and the method goes on.
        EXPECT_TRUE(avatar->SetConstant(*constant, {}));
        avatar->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        m_Objects.push_back(avatar->GetInstanceID());
        Animator& animator = MakeAnimated(hierarchy ? "Full" : "Optimized", nullptr);
        // The hierarchy switch is set before the avatar, so that the avatar is bound in the wanted
        // form from the start.
        animator.SetHasTransformHierarchy(hierarchy);
        animator.SetAvatar(avatar);
        return animator;
    }
};

TEST_F(OptimizedAnimatorTest, BoneHashesFindTheirNodesUpToTheFirstMiss)
{
    KinetraAnimation module;
    // Filled with 7, a value none of the lookups gives, so that an entry left untouched can be
    // told from one written.
    uint16_t indices[3] = {7, 7, 7};
    const uint32_t hashes[] = {Hash("Hips"), Hash("Nowhere"), Hash("Hips/Spine")};
    {
        // The inner block ends the first recorder before the second one starts, which keeps the
        // messages of the two animators apart.
        Animator& full = MakeOptimized(true);
        LogRecorderForTests log;
        EXPECT_FALSE(module.GetSkeletonBoneIndices(full, hashes, 3, indices));
        EXPECT_TRUE(log.entries.empty()) << "a hierarchy fails quietly";
    }
    Animator& animator = MakeOptimized(false);
    LogRecorderForTests log;
    // No bones at all is a success and logs nothing: the single message counted below belongs to
    // the call with three.
    EXPECT_TRUE(module.GetSkeletonBoneIndices(animator, hashes, 0, indices));
    EXPECT_FALSE(module.GetSkeletonBoneIndices(animator, hashes, 3, indices));
    EXPECT_EQ(indices[0], 1);
    // The miss itself is marked with 0xFFFF and ends the search, so "Hips/Spine" is not looked up
    // although it exists.
    EXPECT_EQ(indices[1], 0xFFFF);
    EXPECT_EQ(indices[2], 7) << "nothing after the miss";
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].message, "The input bones do not match the skeleton of the Avatar(Rider Avatar).\nPlease check if the Avatar is generated in "
                                      "optimized mode, or if the Avatar is valid for the attached SkinnedMeshRenderer.");
    EXPECT_EQ(log.entries[0].type, kLogTypeError);
    // Compares addresses: the caller gets the animator's own fence and can wait on it or replace
    // it, not a copy.
    EXPECT_EQ(module.GetPoseFence(animator), &animator.GetPoseFence());
}

TEST_F(OptimizedAnimatorTest, ASkinningJobWithoutAPoseOfTheFrameShowsTheDefaultPoseAtTheRoot)
{
    Animator& animator = MakeOptimized(false);
    animator.GetGameObject().QueryComponent<Transform>()->SetPosition(Vector3f(5, 0, 0));
    ASSERT_NE(animator.GetAvatarConstant(), nullptr);
    // The output follows this list and not the node order, so output[0] is node 2 and output[1] is
    // node 1.
    const uint16_t bones[] = {2, 1};
    Matrix4x4f output[2];
    // A finished transform has 1 at (3, 3). Zeroing the matrices first makes that element tell
    // whether the job has written one.
    for (Matrix4x4f& matrix : output)
        matrix.SetZero();
    // A new block is allocated for each run, and the test neither reads nor frees it once the job
    // has been called.
    auto* empty = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
    *empty = AnimatorSkinningJobData{&animator, bones, 0, 0, nullptr, nullptr, true, output};
    AnimatorSkinningPoseJob(empty);
    EXPECT_EQ(output[0].Get(3, 3), 0.0f) << "no bones, nothing written";

    auto* data = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
    *data = AnimatorSkinningJobData{&animator, bones, 0, 2, nullptr, nullptr, true, output};
    AnimatorSkinningPoseJob(data);
    // The animator stands at x = 5 and node 2 lies 2 further along, which gives 7; node 1 gives 6.
    EXPECT_NEAR(output[0].Get(0, 3), 7.0f, 1e-5f) << "the root at the animator, two units further along the chain";
    EXPECT_NEAR(output[1].Get(0, 3), 6.0f, 1e-5f);
    EXPECT_EQ(output[0].Get(3, 3), 1.0f);

    // Relative to the root bone's node: the root's translation taken away.
    auto* relative = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
    *relative = AnimatorSkinningJobData{&animator, bones, 1, 2, nullptr, nullptr, false, output};
    AnimatorSkinningPoseJob(relative);
    // Node 1 is now the origin, so node 2 is at 2 - 1 = 1 and node 1 at 0. The animator's position
    // of 5 does not enter with the flag off.
    EXPECT_NEAR(output[0].Get(0, 3), 1.0f, 1e-5f);
    EXPECT_NEAR(output[1].Get(0, 3), 0.0f, 1e-5f);

    // The default pose the job makes in temporary memory goes back whole, its node array too.
    const BaseAllocator& temporary = *GetMemoryManager().GetAllocator(kMemTempAlloc);
    auto* again = static_cast<AnimatorSkinningJobData*>(VORNA_MALLOC(kMemTempJobAlloc, sizeof(AnimatorSkinningJobData)));
    *again = AnimatorSkinningJobData{&animator, bones, 0, 2, nullptr, nullptr, true, output};
    // Measured after the job's own block has been allocated, so that the difference covers nothing
    // but what the job itself takes from temporary memory and gives back.
    const uint64_t before = temporary.GetAllocatedMemorySize();
    AnimatorSkinningPoseJob(again);
    EXPECT_EQ(temporary.GetAllocatedMemorySize(), before);
}
}
