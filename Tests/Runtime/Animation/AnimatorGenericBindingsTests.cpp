// An animator's hierarchy bound to its clips' value layout: the walk and its path hashes, the
// skeleton nodes it binds, which constant keys it keeps, the defaults it reads, how destroyed
// targets unbind and what the writers put back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animation/Animator/AnimationSetBindings.h"
#include "Runtime/Animation/Animator/AnimatorGenericBindings.h"
#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Animator/AnimatorTransformWalk.h"
#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/SkeletonOperations.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviourPropertyBinding.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"
#include "Tests/Runtime/Animation/AvatarRigForTests.h"

namespace
{
using namespace Kinetra;

// Hashes the characters without the terminating zero. The tests compare the result with the hashes
// that the walk and the set bindings hold, so it has to stay the same hash over the same text.
uint32_t PathHashOf(const char* path)
{
    return ComputeCRC32(path, std::strlen(path));
}

// A generic avatar whose skeleton nodes are the given paths (each parent listed before its
// children, "" the root); node IDs and name IDs are the paths' hashes.
class PathAvatar
{
public:
    // Builds skeleton, pose and name IDs from one list, so index i means the same path in all
    // three. No human is passed, which makes the avatar generic.
    explicit PathAvatar(const std::vector<std::string>& paths)
    {
        const uint32_t count = uint32_t(paths.size());
        Skeleton* skeleton = NewSkeleton(count, 0, m_Allocator);
        SkeletonPose* pose = NewPose(*skeleton, m_Allocator);
        m_Names = NewBlobElements<uint32_t>(m_Allocator, count);
        for (uint32_t i = 0; i < count; ++i)
        {
            const std::string& path = paths[i];
            skeleton->m_ID.Get()[i] = PathHashOf(path.c_str());
            m_Names[i] = skeleton->m_ID.Get()[i];
            const size_t slash = path.rfind('/');
            // "Hips/Spine" gives the parent "Hips", and "Bar", having no slash, gives "". The root
            // path itself gives "-", which matches no listed path, so the root never becomes its
            // own child.
            const std::string parent = slash == std::string::npos ? (path.empty() ? "-" : "") : path.substr(0, slash);
            // Only earlier entries are searched. A path whose parent is missing from the list or
            // comes later keeps the parent ID that NewSkeleton gave it.
            for (uint32_t p = 0; p < i; ++p)
                if (paths[p] == parent)
                    skeleton->m_Node.Get()[i].m_ParentId = int32_t(p);
            // The x position is the node's index, so a value taken from this pose shows which node
            // it came from.
            pose->m_X.Get()[i].t = float3(float(i), 0.0f, 0.0f);
            pose->m_X.Get()[i].s = float3(1.0f, 1.0f, 1.0f);
        }
        constant = NewAvatarConstant(skeleton, pose, pose, nullptr, nullptr, -1, xform(), m_Allocator);
        // The name array is separate from the skeleton's IDs although it starts with the same
        // hashes, so a test can reorder one without touching the other. Like the constant, it
        // comes from m_Allocator and must not be used after this object is gone.
        constant->m_SkeletonNameIDArray.Set(m_Names);
        constant->m_SkeletonNameIDCount = count;
    }

    AvatarConstant* constant = nullptr;

private:
    memory::ChainedAllocator m_Allocator;
    uint32_t* m_Names = nullptr;
};

// The test rig's five-node avatar over a hierarchy: Extra (node 0) with Rig, Rig/Hips and
// Rig/Hips/Leg (human nodes 0, 1, 2 on avatar nodes 1, 2, 3) and Other (node 4, no human bone).
class HumanAvatar
{
public:
    HumanAvatar()
    {
        const char* paths[5] = {"Extra", "Extra/Rig", "Extra/Rig/Hips", "Extra/Rig/Hips/Leg", "Extra/Other"};
        for (uint32_t i = 0; i < 5; ++i)
        {
            m_Rig.avatar->m_ID.Get()[i] = PathHashOf(paths[i]);
            // Avatar nodes 1 to 3 are human nodes 0 to 2, hence i - 1. Both skeletons get the same
            // hash for the same bone; Hips, for example, is avatar node 2 and human node 1.
            if (i >= 1 && i <= 3)
                m_Rig.rig.skeleton->m_ID.Get()[i - 1] = PathHashOf(paths[i]);
        }
        constant = NewAvatarConstant(m_Rig.avatar, m_Rig.avatarPose, m_Rig.avatarPose, m_Rig.rig.human, nullptr, -1, xform(), m_Rig.rig.allocator);
    }

    AvatarConstant* constant = nullptr;

private:
    AvatarRigForTests m_Rig;
};

class AnimatorBindingsTest : public AnimatorTest
{
protected:
    // Releases whatever the test left in the three members before the base class tears down. A
    // test that created none of them passes null pointers here.
    void TearDown() override
    {
        DestroyGenericBindings(m_Generic, m_Allocator);
        DestroySkeletonBindings(m_Skeleton, m_Allocator);
        DestroyAnimationSetBindings(m_Set, m_Allocator);
        AnimatorTest::TearDown();
    }

    // Replaces the clip set. It has to run before Bind, which dereferences m_Set, and the returned
    // reference ends with the next Set or with TearDown.
    AnimationSetBindings& Set(const std::vector<const AnimationClip*>& clips)
    {
        DestroyAnimationSetBindings(m_Set, m_Allocator);
        m_Set = CreateAnimationSetBindings(clips.data(), uint32_t(clips.size()), m_Allocator);
        return *m_Set;
    }
    // Binds the current set to the hierarchy again, reading the scene as it is now. The previous
    // bindings are destroyed first, so references taken from an earlier Bind or from Defaults must
    // not be used afterwards.
    AnimatorGenericBindings& Bind(Transform& root, const AvatarConstant& avatar, bool optimise = true)
    {
        DestroyGenericBindings(m_Generic, m_Allocator);
        m_Generic = CreateGenericBindings(*m_Set, root, avatar, nullptr, optimise, m_Allocator);
        EXPECT_NE(m_Generic, nullptr);
        return *m_Generic;
    }
    ValueArray& Defaults() { return *m_Generic->m_Values.m_DefaultValues; }
    // Counts the values of every kind in the layout, not just transforms: one kept position and
    // one float make 2.
    uint32_t KeptValues() const { return m_Generic->m_Values.m_ValueConstant->m_Count; }

    // A value array of the bindings' layout, filled by the function.
    template<class Fill>
    void WriteValues(Fill fill)
    {
        ValueArray* values = CreateValueArray(*m_Generic->m_Values.m_ValueConstant, m_Allocator);
        // Starting from the defaults means that a value which fill leaves alone is written as its
        // default rather than as whatever a new array holds.
        ValueArrayCopy(Defaults(), *values);
        fill(*values);
        // Null names no transform to skip. The root key test calls this writer itself to pass the
        // root.
        WriteTransformBindingValues(*m_Generic, *values, nullptr);
        WriteFloatBindingValues(*m_Generic, *values);
        DestroyValueArray(values, m_Allocator);
    }

    AnimationSetBindings* m_Set = nullptr;
    AnimatorGenericBindings* m_Generic = nullptr;
    SkeletonBindings* m_Skeleton = nullptr;
};

TEST_F(AnimatorBindingsTest, TheWalkHashesPathsBelowTheRootAndFindsNodesBySkeletonOrName)
{
    Transform& root = MakeRoot("Root");
    Transform& hips = AddChild(root, "Hips");
    AddChild(hips, "Spine");
    AddChild(root, "Bar");
    // "Hips" is left out on purpose. The walk must still visit it and go on to its child, but
    // report node -1 for it.
    PathAvatar avatar({"", "Hips/Spine", "Bar"});
    // The name IDs list the paths in another order than the skeleton.
    std::swap(avatar.constant->m_SkeletonNameIDArray.Get()[1], avatar.constant->m_SkeletonNameIDArray.Get()[2]);

    dynamic_array<HierarchyEntry> entries(kMemTempAlloc);
    CollectAnimatorTransforms(root, *avatar.constant, HierarchyNodes::kBySkeleton, entries);
    ASSERT_EQ(entries.size(), 4u);
    // Entries come parent first, and a child's subtree comes before its next sibling. Paths start
    // below the root, so the names are "Hips" and "Hips/Spine" without "Root" in front.
    const uint32_t expectedPaths[4] = {0u, PathHashOf("Hips"), PathHashOf("Hips/Spine"), PathHashOf("Bar")};
    const int32_t bySkeleton[4] = {0, -1, 1, 2};
    // After the swap the name IDs stand for "", "Bar", "Hips/Spine". Spine is therefore node 1 by
    // skeleton but 2 by name, and Bar the reverse.
    const int32_t byName[4] = {0, -1, 2, 1};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(entries[i].m_PathHash, expectedPaths[i]) << i;
        EXPECT_EQ(entries[i].m_Node, bySkeleton[i]) << i;
    }
    EXPECT_EQ(entries[2].m_Transform->GetName(), std::string("Spine"));
    // The same array is passed again. The checks below hold only if the call replaces the earlier
    // entries, since appended ones would leave the skeleton indices in the first four places.
    CollectAnimatorTransforms(root, *avatar.constant, HierarchyNodes::kByName, entries);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(entries[i].m_Node, byName[i]) << i;
}

TEST_F(AnimatorBindingsTest, SkeletonBindingsTakeHumanBonesAndTheFirstOnesAncestorsOnly)
{
    Transform& root = MakeRoot("Animator");
    Transform& extra = AddChild(root, "Extra");
    Transform& rig = AddChild(extra, "Rig");
    Transform& hips = AddChild(rig, "Hips");
    Transform& leg = AddChild(hips, "Leg");
    AddChild(extra, "Other");
    // An offset set in the scene before binding, so that the check on the pose of node 2 shows it
    // was read from the transform.
    hips.SetLocalPosition(Vector3f(0, 2, 0));
    HumanAvatar avatar;

    m_Skeleton = CreateSkeletonBindings(root, *avatar.constant, m_Allocator);
    ASSERT_NE(m_Skeleton, nullptr);
    ASSERT_EQ(m_Skeleton->m_NodeCount, 5u);
    // Extra is no human bone but is bound as an ancestor of Rig, the first one. Other hangs below
    // Extra without a human bone, so its node stays null.
    const Transform* expected[5] = {&extra, &rig, &hips, &leg, nullptr};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Skeleton->m_NodeTransforms[i], expected[i]) << i;
    EXPECT_EQ(m_Skeleton->m_BoundMask, 3u);
    EXPECT_EQ(m_Skeleton->m_RootInstanceID, root.GetGameObject().GetInstanceID());
    EXPECT_EQ(m_Skeleton->m_Pose->m_X.Get()[2].t, float3(0, 2, 0));

    // The pose goes back to the bound transforms from the first node given.
    SkeletonPose* pose = NewPose(*avatar.constant->m_AvatarSkeleton, m_Allocator);
    // Each node's z is 10 plus its index, so a written position tells its node: Leg, node 3, must
    // end up at 13.
    for (uint32_t i = 0; i < 5; ++i)
        pose->m_X.Get()[i].t = float3(0, 0, float(10 + i));
    // Starting at node 1 leaves out Extra, node 0, which keeps its position while the nodes after
    // it are written.
    WriteSkeletonPoseToTransforms(*m_Skeleton, *pose, 1);
    EXPECT_EQ(extra.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(leg.GetLocalPosition(), Vector3f(0, 0, 13));

    // A destroyed node transform is dropped; the others are still written.
    DestroyObjectHighLevel(&leg.GetGameObject());
    // Destroying the object clears the pointer in the existing bindings, with no new bind needed.
    // The write that follows has to pass over this empty node.
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[3], nullptr);
    WriteSkeletonPoseToTransforms(*m_Skeleton, *pose, 0);
    EXPECT_EQ(extra.GetLocalPosition(), Vector3f(0, 0, 10));
    FreePose(pose, m_Allocator);

    // A generic avatar binds no node.
    PathAvatar generic({"Extra", "Extra/Rig"});
    // The human bindings are released before the member is overwritten; TearDown then releases the
    // generic ones.
    DestroySkeletonBindings(m_Skeleton, m_Allocator);
    m_Skeleton = CreateSkeletonBindings(root, *generic.constant, m_Allocator);
    EXPECT_EQ(m_Skeleton->m_BoundMask, 0u);
    EXPECT_EQ(m_Skeleton->m_NodeTransforms[0], nullptr);
}

TEST_F(AnimatorBindingsTest, ConstantKeysAreKeptUpToTheLastThatWouldMoveTheScene)
{
    Transform& root = MakeRoot("Root");
    Transform& a = AddChild(root, "A");
    Transform& b = AddChild(root, "B");
    Transform& c = AddChild(root, "C");
    // The scene starts exactly at the value of the clip's constant keys, so at first none of them
    // would move anything.
    for (Transform* t : {&a, &b, &c})
        t->SetLocalPosition(Vector3f(1, 2, 3));
    const AnimationClip& clip = MakeGenericClip("Constants", [](AnimationClip& clip) {
        AddPosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 1, 0));
        for (const char* path : {"A", "B", "C"})
            AddPosition(clip, path, Vector3f(1, 2, 3), Vector3f(1, 2, 3));
        AddFloat(clip, "", 108, "m_Intensity", 0.0f, 1.0f);
    });
    AnimationSetBindings& set = Set({&clip});
    // The set places the varying key at index 0 and the three constant ones at 1 to 3. The
    // trimming below relies on that order, as it can only cut the end of the layout.
    ASSERT_EQ(set.m_VaryingTransformCount, 1u);
    ASSERT_EQ(set.m_TransformCount, 4u);
    PathAvatar avatar({""});

    // Every constant equals its transform: the layout ends after the varying key.
    Bind(root, *avatar.constant);
    EXPECT_EQ(m_Generic->m_TransformBindingCount, 1u);
    // One position for the varying root key plus the one float.
    EXPECT_EQ(KeptValues(), 2u);
    EXPECT_TRUE(m_Generic->m_AllKeptKeysVary);

    // The second constant key's transform is 0.0001 away: keys up to it stay.
    Transform* moved = nullptr;
    // The order of A, B and C among the constant keys is not assumed. Index 2 is the second
    // constant key, and its path hash tells which transform it drives; for a direct child the path
    // is just the name.
    for (Transform* t : {&a, &b, &c})
        if (set.m_TransformBindings[2].path == PathHashOf(t->GetName()))
            moved = t;
    ASSERT_NE(moved, nullptr);
    moved->SetLocalPosition(Vector3f(1, 2, 3.0001f));
    Bind(root, *avatar.constant);
    // The first constant key still equals its transform but stays, because it lies before the one
    // that differs. That gives the varying key plus two constants, and with the float four values.
    EXPECT_EQ(m_Generic->m_TransformBindingCount, 3u);
    EXPECT_EQ(KeptValues(), 4u);
    EXPECT_FALSE(m_Generic->m_AllKeptKeysVary);
    // The default is the scene's 3.0001, not the 3 that the clip holds.
    EXPECT_EQ(Defaults().m_PositionValues.Get()[2], float4(1, 2, 3.0001f, 0));

    // Within the tolerance nothing changes; without the optimisation everything is kept.
    moved->SetLocalPosition(Vector3f(1, 2, 3.000005f));
    // A difference of about 0.000005 counts as equal where 0.0001 did not, so the layout shrinks
    // back to the varying key.
    Bind(root, *avatar.constant);
    EXPECT_EQ(m_Generic->m_TransformBindingCount, 1u);
    Bind(root, *avatar.constant, false);
    EXPECT_EQ(m_Generic->m_TransformBindingCount, 4u);
    EXPECT_FALSE(m_Generic->m_AllKeptKeysVary);
}

TEST_F(AnimatorBindingsTest, RootKeysGetRootIndicesAndTheirOwnWriter)
{
    Transform& root = MakeRoot("Root");
    AddChild(root, "Arm");
    const AnimationClip& clip = MakeGenericClip("Root", [](AnimationClip& clip) {
        AddPosition(clip, "Arm", Vector3f(0, 0, 0), Vector3f(0, 1, 0));
        AddPosition(clip, "", Vector3f(0, 0, 0), Vector3f(0, 2, 0));
        AddEuler(clip, "", Vector3f(0, 0, 0), Vector3f(0, 90, 0));
    });
    Set({&clip});
    PathAvatar avatar({""});
    Bind(root, *avatar.constant);
    // Arm and the root both have a position key and their order is not assumed, so the root's
    // index may be 0 or 1. The Euler key is the sole rotation, so its index must be 0.
    EXPECT_GE(m_Generic->m_RootPositionIndex, 0);
    EXPECT_EQ(m_Generic->m_RootRotationIndex, 0) << "an Euler key on the root counts as its rotation";
    EXPECT_EQ(m_Generic->m_RootScaleIndex, -1);
    EXPECT_EQ(m_Generic->m_TransformChangeMask, 3u);

    struct Case
    {
        bool positionOrRotation;
        bool scale;
        bool rootMotion;
        bool expected;
    };
    // With root motion on, a position or rotation key alone does not count as a root value to
    // write. A scale key counts either way, as root motion does not replace it.
    const Case cases[] = {
        {true, false, true, false}, {true, false, false, true}, {true, true, true, true},
        {false, false, false, false}, {false, true, false, true}, {false, true, true, true},
    };
    // A bare set of bindings in which just the three root indices matter; -1 means that the root
    // has no such key.
    AnimatorGenericBindings probe;
    for (const Case& c : cases)
    {
        probe.m_RootPositionIndex = c.positionOrRotation ? 0 : -1;
        probe.m_RootRotationIndex = -1;
        probe.m_RootScaleIndex = c.scale ? 0 : -1;
        EXPECT_EQ(HasRootTransformValues(probe, c.rootMotion), c.expected) << c.positionOrRotation << c.scale << c.rootMotion;
    }

    ValueArray* values = CreateValueArray(*m_Generic->m_Values.m_ValueConstant, m_Allocator);
    // Only the root's element is set, and the Arm value is not checked afterwards. The three
    // writes below share this array, so the root moves or stays because of the arguments alone.
    values->m_PositionValues.Get()[m_Generic->m_RootPositionIndex] = float4(0, 5, 0, 0);
    WriteTransformBindingValues(*m_Generic, *values, &root);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0)) << "the skipped root";
    WriteRootTransformValues(*m_Generic, *values, root, true);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 0, 0)) << "root motion moves the root instead";
    WriteRootTransformValues(*m_Generic, *values, root, false);
    EXPECT_EQ(root.GetLocalPosition(), Vector3f(0, 5, 0));
    DestroyValueArray(values, m_Allocator);
}

TEST_F(AnimatorBindingsTest, ADestroyedTargetUnbindsAndTheOthersKeepTheirValues)
{
    Transform& root = MakeRoot("Root");
    Transform& a = AddChild(root, "A");
    Transform& b = AddChild(root, "B");
    Transform& c = AddChild(root, "C");
    const AnimationClip& clip = MakeGenericClip("Three", [](AnimationClip& clip) {
        for (const char* path : {"A", "B", "C"})
            AddPosition(clip, path, Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    });
    AnimationSetBindings& set = Set({&clip});
    PathAvatar avatar({""});
    Bind(root, *avatar.constant);
    // Maps each value index to the transform it drives, found by path hash because the set's order
    // need not be A, B, C.
    Transform* byValue[3] = {};
    for (uint64_t i = 0; i < 3; ++i)
        for (Transform* t : {&a, &b, &c})
            if (set.m_TransformBindings[i].path == PathHashOf(t->GetName()))
                byValue[i] = t;
    // The middle target is chosen so that a bound neighbour remains on each side.
    Transform* doomed = byValue[1];
    DestroyObjectHighLevel(&doomed->GetGameObject());
    EXPECT_EQ(m_Generic->m_TransformBindings[1].targetObject, nullptr);
    // The binding keeps its type and its place and loses just the target, so the later bindings
    // still line up with their value indices.
    EXPECT_EQ(m_Generic->m_TransformBindings[1].targetType, kBindTransformPosition);
    WriteValues([](ValueArray& values) {
        for (uint32_t i = 0; i < 3; ++i)
            values.m_PositionValues.Get()[i] = float4(float(i + 1), 0, 0, 0);
    });
    EXPECT_EQ(byValue[0]->GetLocalPosition(), Vector3f(1, 0, 0));
    // Value i carries x = i + 1. Had the destroyed binding's slot been closed up, the last
    // transform would have received 2 instead of 3.
    EXPECT_EQ(byValue[2]->GetLocalPosition(), Vector3f(3, 0, 0));
}

TEST_F(AnimatorBindingsTest, ScriptFieldsReadDefaultsAndTellTheirComponentOncePerRun)
{
    Transform& root = MakeRoot("Root");
    GameObject& rider = MakeObject("Rider");
    TransformOf(rider).SetParent(&root, false);
    GameBehaviour& tuner = AddScript(rider, "Tuner");
    auto* instance = reinterpret_cast<AnimationTests::Tuner*>(tuner.GetInstance());
    // Set before Bind, because the default is read from the field at bind time.
    instance->m_Lean = 0.25f;
    const int32_t script = tuner.GetScriptPPtr().GetInstanceID();
    const AnimationClip& clip = MakeGenericClip("Fields", [script](AnimationClip& clip) {
        AddFloat(clip, "Rider", 114, "m_Lean", 0.0f, 1.0f, script);
        AddFloat(clip, "Rider", 114, "m_Grind", 0.0f, 1.0f, script);
    });
    Set({&clip});
    PathAvatar avatar({""});
    Bind(root, *avatar.constant);
    ASSERT_EQ(m_Generic->m_FloatBindingCount, 2u);
    for (uint64_t i = 0; i < 2; ++i)
        EXPECT_EQ(m_Generic->m_FloatBindings[i].targetObject, &tuner);
    // The two float keys may come in either order. The index of m_Lean is looked up, and 1 - lean
    // is then m_Grind.
    const int32_t lean = m_Set->m_FloatBindings[0].attribute == PathHashOf("m_Lean") ? 0 : 1;
    EXPECT_EQ(Defaults().m_FloatValues.Get()[lean], 0.25f);

    WriteValues([&](ValueArray& values) {
        values.m_FloatValues.Get()[lean] = 0.75f;
        values.m_FloatValues.Get()[1 - lean] = 1.0f;
    });
    EXPECT_EQ(instance->m_Lean, 0.75f);
    EXPECT_TRUE(instance->m_Grind);
    // Both fields belong to one component and are written one after the other, so a single note
    // covers the two changes.
    EXPECT_EQ(AnimationScriptNotes(), std::vector<std::string>{"Tuner.Applied"});

    // Unchanged values tell nobody.
    AnimationScriptNotes().clear();
    WriteValues([&](ValueArray& values) {
        values.m_FloatValues.Get()[lean] = 0.75f;
        values.m_FloatValues.Get()[1 - lean] = 1.0f;
    });
    EXPECT_TRUE(AnimationScriptNotes().empty());
}

TEST_F(AnimatorBindingsTest, AScriptsEnabledFlagBindsThroughItsHandler)
{
    KinetraAnimation module;
    // The module and the handler are set up before the clip is made, since the clip's binding
    // already has to carry the handler's custom type.
    SetKinetraAnimationModule(&module);
    GameBehaviourPropertyBinding::Register();
    Transform& root = MakeRoot("Root");
    GameObject& rider = MakeObject("Rider");
    TransformOf(rider).SetParent(&root, false);
    GameBehaviour& tuner = AddScript(rider, "Tuner");
    const int32_t script = tuner.GetScriptPPtr().GetInstanceID();
    const AnimationClip& clip = MakeGenericClip("Switch", [script](AnimationClip& clip) {
        AddFloat(clip, "Rider", 114, "m_Enabled", 1.0f, 0.0f, script);
    });
    EXPECT_EQ(clip.m_GenericBindings[0].customType, GameBehaviourPropertyBinding::kBindingType);
    Set({&clip});
    PathAvatar avatar({""});
    Bind(root, *avatar.constant);
    EXPECT_EQ(m_Generic->m_FloatBindings[0].targetType, GameBehaviourPropertyBinding::kBindingType);
    EXPECT_EQ(Defaults().m_FloatValues.Get()[0], 1.0f);
    // The flag goes off, on and off again. 0.0005 counts as zero while -0.002 does not, so the
    // test has a tolerance between the two and a negative value also enables. The middle step
    // makes the final 0 a real change.
    for (const float value : {0.0005f, -0.002f, 0.0f})
    {
        WriteValues([value](ValueArray& values) { values.m_FloatValues.Get()[0] = value; });
        EXPECT_EQ(tuner.GetEnabled(), value == -0.002f) << value;
    }
    GameBehaviourPropertyBinding::Unregister();
    EXPECT_EQ(GetAnimationBindingCache()->GetBindingHandler(GameBehaviourPropertyBinding::kBindingType), nullptr);
    // Cleared last, since the line above still reaches the binding cache. The module is a local
    // object, so the global pointer must not outlive this test.
    SetKinetraAnimationModule(nullptr);
}

TEST_F(AnimatorBindingsTest, AlternatingTargetsAreToldOncePerSwitch)
{
    GameObject& first = MakeObject("First");
    GameObject& second = MakeObject("Second");
    GameBehaviour& a = AddScript(first, "Tuner");
    GameBehaviour& b = AddScript(second, "Tuner");
    auto* ta = reinterpret_cast<AnimationTests::Tuner*>(a.GetInstance());
    auto* tb = reinterpret_cast<AnimationTests::Tuner*>(b.GetInstance());
    // Bindings made by hand to fix the order a, b, a, which a set built from clips would not
    // promise.
    BoundCurve bindings[3];
    bindings[0] = BoundCurve{&ta->m_Lean, kBindFloat, nullptr, &a};
    bindings[1] = BoundCurve{&tb->m_Lean, kBindFloat, nullptr, &b};
    bindings[2] = BoundCurve{&ta->m_Grind, kBindFloatToBool, nullptr, &a};
    // Borrows the local array and is never stored in m_Generic, so TearDown does not try to
    // release it.
    AnimatorGenericBindings generic;
    generic.m_FloatBindings = bindings;
    generic.m_FloatBindingCount = 3;
    ValueArrayConstant* constant = CreateValueArrayConstant(kValueTypeFloat, 3, m_Allocator);
    ValueArray* values = CreateValueArray(*constant, m_Allocator);
    for (uint32_t i = 0; i < 3; ++i)
        values->m_FloatValues.Get()[i] = 1.0f;
    WriteFloatBindingValues(generic, *values);
    // A run ends whenever the target changes, so a is told twice, once for each of its separated
    // fields, and b once.
    EXPECT_EQ(AnimationScriptNotes(), (std::vector<std::string>{"Tuner.Applied", "Tuner.Applied", "Tuner.Applied"}));
    EXPECT_EQ(tb->m_Lean, 1.0f);
    DestroyValueArray(values, m_Allocator);
    DestroyValueArrayConstant(constant, m_Allocator);
}

TEST_F(AnimatorBindingsTest, HumanBonesAreLeftToTheHumanoidPass)
{
    Transform& root = MakeRoot("Animator");
    Transform& extra = AddChild(root, "Extra");
    Transform& rig = AddChild(extra, "Rig");
    Transform& hips = AddChild(rig, "Hips");
    AddChild(hips, "Leg");
    Transform& other = AddChild(extra, "Other");
    // One key for each kind of node: Extra is an ancestor of the human bones, Hips is one of them
    // and Other is outside their chain.
    const AnimationClip& clip = MakeGenericClip("Body", [](AnimationClip& clip) {
        for (const char* path : {"Extra", "Extra/Rig/Hips", "Extra/Other"})
            AddPosition(clip, path, Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    });
    AnimationSetBindings& set = Set({&clip});
    HumanAvatar avatar;
    Bind(root, *avatar.constant);
    // The human bone's key keeps its slot and merely has no target, so value indices still match
    // the set's order.
    ASSERT_EQ(m_Generic->m_TransformBindingCount, 3u);
    for (uint64_t i = 0; i < 3; ++i)
    {
        const uint32_t path = set.m_TransformBindings[i].path;
        const Object* target = m_Generic->m_TransformBindings[i].targetObject;
        EXPECT_EQ(target, path == PathHashOf("Extra/Rig/Hips") ? nullptr : (path == PathHashOf("Extra") ? &extra : &other)) << i;
        // Each key's node knows its value; the human bone's key has no bound node.
        const int32_t node = path == PathHashOf("Extra") ? 0 : (path == PathHashOf("Extra/Other") ? 4 : 2);
        // Node 2 is Hips. Its index is -1 although the layout holds a value for its key, while
        // Extra and Other point at theirs.
        EXPECT_EQ(m_Generic->m_Values.m_NodeValueIndices[node].m_PositionIndex, node == 2 ? -1 : int32_t(i));
    }
    WriteValues([](ValueArray& values) {
        for (uint32_t i = 0; i < 3; ++i)
            values.m_PositionValues.Get()[i] = float4(0, 9, 0, 0);
    });
    // All three values were set to y = 9, so Hips staying at zero shows that its value is not
    // written here.
    EXPECT_EQ(hips.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(other.GetLocalPosition(), Vector3f(0, 9, 0));
}

TEST_F(AnimatorBindingsTest, OptimizedScaleFlagsFollowScaledParentsButStopAtHumanBones)
{
    // Exposed: Extra (node 0, scaled), Other (node 4 below Extra), Leg (node 3 below the human
    // bones Rig and Hips): Other inherits the scale, Leg does not.
    Transform& root = MakeRoot("Animator");
    // The exposed transforms are all direct children of the root, and their names are whole paths.
    // Parentage must therefore come from the avatar's skeleton, not from the scene.
    Transform& exposedExtra = AddChild(root, "Extra");
    AddChild(root, "Extra/Other");
    AddChild(root, "Extra/Rig/Hips/Leg");
    AddChild(root, "Unknown");
    const AnimationClip& clip = MakeGenericClip("Scale", [](AnimationClip& clip) {
        AddScale(clip, "Extra", Vector3f(1, 1, 1), Vector3f(2, 2, 2));
        AddFloat(clip, "Extra", 114, "m_Lean", 0.0f, 1.0f);
    });
    Set({&clip});
    HumanAvatar avatar;
    // Name IDs by the exposed transforms' own paths.
    uint32_t names[5];
    const char* namePaths[5] = {"Extra", "Extra/Rig", "Extra/Rig/Hips", "Extra/Rig/Hips/Leg", "Extra/Other"};
    for (int i = 0; i < 5; ++i)
        names[i] = PathHashOf(namePaths[i]);
    // The constant now points at a local array that is destroyed before the avatar, so it is
    // detached again at the end of the test.
    avatar.constant->m_SkeletonNameIDArray.Set(names);
    avatar.constant->m_SkeletonNameIDCount = 5;

    m_Skeleton = CreateExposedSkeletonBindings(root, *avatar.constant, m_Allocator);
    ASSERT_EQ(m_Skeleton->m_ExposedCount, 3u) << "the transform naming no node is dropped";
    EXPECT_EQ(m_Skeleton->m_ExposedTransforms[0].m_Transform, &exposedExtra);
    // The exposed skeleton bindings are an input here and have to be created first; their order is
    // also the order of the scale flags.
    m_Generic = CreateExposedGenericBindings(*m_Set, root, *avatar.constant, nullptr, *m_Skeleton, true, m_Allocator);
    ASSERT_NE(m_Generic, nullptr);
    EXPECT_EQ(m_Generic->m_TransformBindingCount, 0u);
    ASSERT_EQ(m_Generic->m_ScaleFlagCount, 3u);
    // The flags stand for Extra, Other and Leg. Extra has the scale key, Other takes it from its
    // parent node, and Leg's way up to Extra passes Hips and Rig, where the search stops.
    EXPECT_EQ(m_Generic->m_ScaleFlags[0], 1);
    EXPECT_EQ(m_Generic->m_ScaleFlags[1], 1);
    EXPECT_EQ(m_Generic->m_ScaleFlags[2], 0);
    // The scale's default comes from the avatar's reference pose through its node.
    EXPECT_EQ(m_Generic->m_Values.m_NodeValueIndices[0].m_ScaleIndex, 0);
    EXPECT_EQ(Defaults().m_ScaleValues.Get()[0], float4(1, 1, 1, 1));
    avatar.constant->m_SkeletonNameIDArray.Set(nullptr);
    avatar.constant->m_SkeletonNameIDCount = 0;
}
}
