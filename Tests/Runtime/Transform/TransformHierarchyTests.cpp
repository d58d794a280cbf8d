/*
 * Exercises the block of parallel, slot-indexed arrays that a tree of transforms shares.
 * nextIndices and prevIndices chain the used slots in depth-first order, and the unused ones in a
 * list that starts at firstFree. Setters without a message leave bits in changeFlags until a send
 * walks the chain, gives receivers their own and inherited bits and resets the flags. Messages are
 * read back from Journal(), which outlives a single tree, so tests comparing it clear it after
 * building. Later tests cover resizing, dissolving, linking clones through a slot map and the
 * global change count.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "TransformTestSupport.h"

TEST(TransformHierarchy, CreateChainsEveryFreeSlotAndReserveTakesTheFirstOnes)
{
    TransformHierarchy* hierarchy = TransformHierarchy::Create(4);
    ASSERT_NE(hierarchy, nullptr);
    EXPECT_EQ(hierarchy->capacity, 4u);
    EXPECT_EQ(hierarchy->firstFree, 0);
    // With four slots the free list is 0, 1, 2, 3: next holds 1, 2, 3, -1 and prev holds -1, 0, 1,
    // 2, with -1 ending the list both ways.
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(hierarchy->nextIndices[i], i < 3 ? i + 1 : -1);
        EXPECT_EQ(hierarchy->prevIndices[i], i - 1);
    }
    // Sixteen bytes is the alignment that aligned four-float vector loads and stores require.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(hierarchy->localTransforms) % 16, 0u);
    // One block: every array lies after the header inside it.
    const char* block = reinterpret_cast<const char*>(hierarchy);
    EXPECT_GT(reinterpret_cast<const char*>(hierarchy->localTransforms), block);
    EXPECT_LT(reinterpret_cast<const char*>(hierarchy->hasChanged), block + 1024);

    // The argument is the index of the last slot to take, not a count: 1 takes slots 0 and 1. The
    // free list then starts at 2, and both lists must be cut at the border, so slot 2 has no
    // predecessor and slot 1 no successor.
    TransformHierarchy::ReserveFirstSlots(*hierarchy, 1);
    EXPECT_EQ(hierarchy->firstFree, 2);
    EXPECT_EQ(hierarchy->prevIndices[2], -1);
    EXPECT_EQ(hierarchy->nextIndices[1], -1);
    TransformHierarchy::Destroy(hierarchy);
    // Destroying null has to be accepted as a no-op.
    TransformHierarchy::Destroy(nullptr);
}

TEST(TransformHierarchy, ScaleClassification)
{
    struct Case
    {
        Vector3f scale;
        uint32_t type;
    };
    // An odd number of negative axes adds 4 to the type and an even number cancels out: (-1, -1,
    // -1) gives 6, (-1, -1, 1) only 2. Uniform scaling gives 1 and differing axes give 2, with
    // signs counted, so (-1, -1, 1) is not uniform. 1.00005 still passes for 1, and -0.0f counts
    // as negative, which takes a test of the sign bit since -0.0f < 0 is false.
    const Case cases[] = {
        {{-1, -1, -1}, 6}, {{-1, -1, 1}, 2}, {{1, 1, 1.00005f}, 0}, {{2, 2, 2}, 1}, {{1, 1, 1}, 0},
        {{1, 2, 1}, 2},    {{-0.0f, 1, 1}, 6}, {{2, 2, 1}, 2},       {{-2, 1, 1}, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeTransformType(c.scale), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
}

TEST(TransformHierarchy, CombinedTypeTogglesMirroringAndAccumulatesScale)
{
    Transform& root = MakeTransform("root");
    Transform& child = MakeTransform("child", &root);
    // Both nodes have type 6 on their own. Combined, the two mirrorings cancel and the non-uniform
    // bit stays, which leaves 2.
    root.SetLocalScale(Vector3f(-1, -1, -1));
    child.SetLocalScale(Vector3f(-1, -1, -1));
    EXPECT_EQ(child.GetTransformType(), 2u);
    // The child is now uniform (1) below a root of type 6: the non-uniform bit displaces the
    // uniform one and the single mirroring stays, so the result is 6 and not 7.
    child.SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(child.GetTransformType(), 6u);
    root.SetLocalScale(Vector3f(3, 3, 3));
    EXPECT_EQ(child.GetTransformType(), 1u);
    // The root has type 2 and the child type 1. Non-uniform wins again, giving 2 rather than 3.
    root.SetLocalScale(Vector3f(1, 3, 3));
    EXPECT_EQ(child.GetTransformType(), 2u);
    DestroyTree(root);
}

TEST(TransformHierarchy, LoneRootGrowsToTwiceWhatIsNeeded)
{
    Transform& lone = MakeTransform("lone");
    // A transform made without a parent gets storage for exactly one node, so the free list is
    // empty at once and the first child forces it to grow.
    EXPECT_EQ(lone.GetHierarchy()->capacity, 1u);
    EXPECT_EQ(lone.GetHierarchy()->firstFree, -1);

    Transform& other = MakeTransform("other");
    MakeTransform("a", &other);
    MakeTransform("b", &other);
    ExpectHierarchyConsistent(other);
    ASSERT_TRUE(other.SetParent(&lone, false));
    // One node in place plus three arriving makes four needed, and the new capacity is twice that,
    // 8. The arriving tree gives up its own storage, so both transforms report the same hierarchy
    // afterwards.
    EXPECT_EQ(lone.GetHierarchy()->capacity, 2u * (1u + 3u));
    EXPECT_EQ(other.GetHierarchy(), lone.GetHierarchy());
    ExpectHierarchyConsistent(lone);
    DestroyTree(lone);
}

TEST(TransformHierarchy, DispatchCarriesOwnAndInheritedBitsAndClearsNonReceivers)
{
    Transform& root = MakeJournaledTransform("root");
    Transform& rotated = MakeJournaledTransform("rotated", &root);
    Transform& idle = MakeJournaledTransform("idle", &root);
    Transform& silent = MakeTransform("silent", &root);
    Journal().clear();

    // These writes only store pending bits. They are made out of tree order, and the journal has
    // to stay empty until the send below.
    rotated.SetLocalRotationNoNotify(Quaternionf(0, 0.6f, 0, 0.8f));
    silent.SetLocalPositionNoNotify(Vector3f(1, 2, 3));
    root.SetLocalScaleNoNotify(Vector3f(2, 2, 2));
    EXPECT_TRUE(Journal().empty());
    // The root sends 0x100 plus its own pending 0x08. A scale on an ancestor also moves what lies
    // below, so 0x01 joins the inherited bits: rotated adds its own 0x02 and gets 0x10B, while
    // idle has nothing of its own and gets 0x119.
    root.SendTransformChanged(0x100);
    // Descendants with bits of their own lose 0x10; idle only moved with its parent.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"root:OnTransformChanged:" + std::to_string(0x108),
                                                   "rotated:OnTransformChanged:" + std::to_string(0x100 | 0x08 | 0x03),
                                                   "idle:OnTransformChanged:" + std::to_string(0x100 | 0x08 | 0x11)}));
    // silent has no journal, so its flags show that clearing does not depend on being a receiver.
    // A leftover bit would turn up in the next send.
    const TransformHierarchy& hierarchy = *root.GetHierarchy();
    for (Transform* t : {&root, &rotated, &idle, &silent})
        EXPECT_EQ(hierarchy.changeFlags[t->GetTransformAccess().slot], 0) << t->GetName();
    DestroyTree(root);
}

// The dispatch skips working out bits for a subtree without a receiver: it must still clear
// every node's pending bits there, and a receiver anywhere in the run (the last node of a chain
// below silent ones) must still get the bits its silent ancestors pass down.
TEST(TransformHierarchy, DispatchFindsTheOnlyReceiverDeepBelowAndClearsSilentSubtrees)
{
    struct Case
    {
        bool leafReceives;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {false, {}},
        {true, {"leaf:OnTransformChanged:" + std::to_string(0x100 | 0x01 | 0x02 | 0x10)}},
    };
    for (const Case& c : cases)
    {
        Transform& root = MakeTransform("root");
        Transform& middle = MakeTransform("middle", &root);
        Transform& lower = MakeTransform("lower", &middle);
        Transform& leaf = c.leafReceives ? MakeJournaledTransform("leaf", &lower) : MakeTransform("leaf", &lower);
        Journal().clear();

        // The leaf is untouched, so what it reports comes from above: 0x02 and 0x01 from the
        // rotated middle, 0x01 again from the moved lower, 0x100 from the send, and 0x10 because
        // it has no bits of its own.
        middle.SetLocalRotationNoNotify(Quaternionf(0, 0.6f, 0, 0.8f));
        lower.SetLocalPositionNoNotify(Vector3f(1, 2, 3));
        root.SendTransformChanged(0x100);
        EXPECT_EQ(Journal(), c.expected) << "leaf receives: " << c.leafReceives;
        const TransformHierarchy& hierarchy = *root.GetHierarchy();
        for (Transform* t : {&root, &middle, &lower, &leaf})
            EXPECT_EQ(hierarchy.changeFlags[t->GetTransformAccess().slot], 0) << t->GetName() << ", leaf receives: " << c.leafReceives;
        DestroyTree(root);
    }
}

TEST(TransformHierarchy, PendingChangesAreSentOncePerChangedSubtree)
{
    Transform& root = MakeJournaledTransform("root");
    Transform& a = MakeJournaledTransform("a", &root);
    Transform& a1 = MakeJournaledTransform("a1", &a);
    Transform& b = MakeJournaledTransform("b", &root);
    Journal().clear();

    // The root itself stays unchanged, so sending starts at a and at b. a1 is told once, within
    // a's subtree, with its own 0x08 and the inherited 0x01 merged into 0x09. Writing b's rotation
    // twice still leaves one pending bit and one message.
    a.SetLocalPositionNoNotify(Vector3f(1, 0, 0));
    a1.SetLocalScaleNoNotify(Vector3f(1, 2, 1));
    b.SetLocalRotationNoNotify(Quaternionf(0.6f, 0, 0, 0.8f));
    b.SetLocalRotationNoNotify(Quaternionf(0.6f, 0, 0, 0.8f));
    root.SendPendingTransformChanges();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:OnTransformChanged:1", "a1:OnTransformChanged:" + std::to_string(0x09),
                                                   "b:OnTransformChanged:2"}));
    Journal().clear();
    // The first send used up the pending bits, so a second one finds nothing to report.
    root.SendPendingTransformChanges();
    EXPECT_TRUE(Journal().empty());
    DestroyTree(root);
}

TEST(TransformHierarchy, NotificationListStaysOnTheStackUpTo124Nodes)
{
    EXPECT_TRUE(TransformChangeListFitsOnStack(124));
    EXPECT_FALSE(TransformChangeListFitsOnStack(125));

    // 125 receivers: the list comes from the temporary allocator and every node is told, in order.
    Transform& root = MakeJournaledTransform("n0");
    Transform* parent = &root;
    // Odd nodes hang under the node made just before them and even ones under the root: n1, then
    // n2 with n3, n4 with n5, and so on. The chain therefore has to climb back up as well as go
    // down.
    for (int i = 1; i < 125; ++i)
        parent = &MakeJournaledTransform(("n" + std::to_string(i)).c_str(), i % 2 ? parent : &root);
    Journal().clear();
    root.SendTransformChanged(kPositionChanged);
    // This has to stop the test on a mismatch: the loop below takes one step along the chain per
    // entry, and after the 125th node the index is -1.
    ASSERT_EQ(Journal().size(), 125u);
    const TransformHierarchy& hierarchy = *root.GetHierarchy();
    int32_t at = 0;
    for (const std::string& entry : Journal())
    {
        EXPECT_EQ(entry.substr(0, entry.find(':')), hierarchy.transforms[at]->GetName());
        at = hierarchy.nextIndices[at];
    }
    DestroyTree(root);
}

TEST(TransformHierarchy, ResizeAndDissolveKeepTheLocalValues)
{
    Transform& root = MakeTransform("root");
    Transform& child = MakeTransform("child", &root);
    child.SetLocalPosition(Vector3f(1, 2, 3));
    child.SetLocalScale(Vector3f(2, 2, 2));
    // An explicit resize takes the number as given, 10, without the doubling used when a parent
    // runs out of slots.
    root.ResizeHierarchy(10);
    EXPECT_EQ(root.GetHierarchy()->capacity, 10u);
    ExpectHierarchyConsistent(root);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(child.GetTransformType(), 1u);

    // Dissolving through any node drops the storage of the whole tree, so the root loses its
    // hierarchy too. The local values must survive in the serialized fields, because the rebuild
    // reads them from there.
    child.DissolveHierarchy();
    EXPECT_EQ(root.GetHierarchy(), nullptr);
    EXPECT_EQ(child.GetHierarchy(), nullptr);
    EXPECT_EQ(child.GetSerializedLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(child.GetSerializedLocalScale(), Vector3f(2, 2, 2));
    // Rebuilding from the child has to restore the whole tree, root included, and leaves the nodes
    // marked as changed.
    child.EnsureHierarchy();
    ExpectHierarchyConsistent(root);
    EXPECT_EQ(child.GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_TRUE(child.GetHasChanged());
    DestroyTree(root);
}

TEST(TransformHierarchy, ReceiverBitFollowsTheComponents)
{
    Transform& root = MakeTransform("root");
    const uint32_t slot = root.GetTransformAccess().slot;
    EXPECT_FALSE(root.GetHierarchy()->IsReceiver(slot));
    GameObject& gameObject = root.GetGameObject();
    auto* journal = static_cast<TransformJournal*>(Object::Produce(TransformJournal::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject.AddComponentEntry(*journal);
    EXPECT_TRUE(root.GetHierarchy()->IsReceiver(slot));
    EXPECT_EQ(root.GetChangeNotificationMask(), 8u);
    // The transform is component 0, so the journal is at index 1. Removal only takes the entry out
    // of the list and leaves the component alive, which is why it is deleted separately below.
    gameObject.RemoveComponentAtIndex(1);
    EXPECT_FALSE(root.GetHierarchy()->IsReceiver(slot));
    Object::DeleteLocked(journal);
    DestroyTree(root);
}

TEST(TransformHierarchy, LinkClonedTransformsRebuildsTheLinksThroughTheSlotMap)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    MakeTransform("b", &root);
    MakeTransform("a1", &a);
    // Move a's subtree out and back so the source slots are no longer in depth-first order.
    a.SetParent(nullptr, false);
    // The order is now root, b, a, a1, while the slots were handed out in another order. An
    // identity mapping from source slot to clone slot would therefore link the wrong nodes.
    a.SetParent(&root, false);
    ExpectHierarchyConsistent(root);

    // Clone into slots 0..3 in depth-first order, as object cloning does.
    const TransformHierarchy& source = *root.GetHierarchy();
    TransformHierarchy* clone = TransformHierarchy::Create(4);
    TransformHierarchy::CopySubtreeInto(source, 0, *clone);
    std::vector<Transform*> copies;
    std::vector<Transform*> sources(4);
    // Maps a source slot to its clone slot. It is sized by capacity, not by node count, since used
    // slots may lie anywhere in the block; -1 marks slots outside the cloned subtree.
    std::vector<int32_t> slotMap(source.capacity, -1);
    int32_t at = 0;
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        sources[slot] = source.transforms[at];
        slotMap[at] = slot;
        at = source.nextIndices[at];
    }
    for (int32_t slot = 0; slot < 4; ++slot)
    {
        Transform& copy = MakeTransform(sources[slot]->GetName());
        // MakeTransform gives the copy a one-node hierarchy of its own, which has to go before the
        // copy takes a slot in the clone.
        copy.DissolveHierarchy();
        clone->transforms[slot] = &copy;
        // The parent is looked up in the source tree and translated through the map, because the
        // copies have no links among themselves yet.
        const Transform* father = sources[slot]->GetParent();
        clone->parentIndices[slot] = father != nullptr ? slotMap[father->GetTransformAccess().slot] : -1;
        copies.push_back(&copy);
    }
    TransformHierarchy::LinkClonedTransforms(*clone, sources.data(), slotMap.data(), 0);
    ExpectHierarchyConsistent(*copies[0]);
    // Re-parenting appended a: the order is root, b, a, a1.
    EXPECT_EQ(copies[0]->Find("b", false), copies[1]);
    EXPECT_EQ(copies[0]->Find("a/a1", false), copies[3]);
    DestroyTree(*copies[0]);
    DestroyTree(root);
}

// Caches of world values are exact only if every write that can move a world matrix raises the
// change count: each case's write must, while the reads between them leave it alone.
TEST(TransformHierarchy, TheChangeCountRisesWithEveryPoseOrLinkWrite)
{
    Transform& root = MakeTransform("root");
    Transform& child = MakeTransform("child", &root);
    Transform& grandchild = MakeTransform("grandchild", &child);
    Transform& other = MakeTransform("other");
    struct Case
    {
        const char* name;
        void (*write)(Transform& root, Transform& child, Transform& grandchild, Transform& other);
    };
    // The cases run in order on the same four transforms and build on each other: "no parent"
    // undoes "a new parent", so that the child destroyed in the last case is the one added just
    // before it. Putting them in another order changes what they test.
    const Case kCases[] = {
        {"local position", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalPosition(Vector3f(1, 2, 3)); }},
        {"local rotation", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalRotation(Quaternionf(0, 0.6f, 0, 0.8f)); }},
        {"local scale", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalScale(Vector3f(2, 2, 2)); }},
        {"local TRS", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalTRS(Vector3f(0, 1, 0), Quaternionf::identity, Vector3f(1, 1, 1)); }},
        {"local position without a message", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalPositionNoNotify(Vector3f(4, 0, 0)); }},
        {"local rotation without a message",
         [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalRotationNoNotify(Quaternionf(0.6f, 0, 0, 0.8f)); }},
        {"local scale without a message", [](Transform&, Transform& c, Transform&, Transform&) { c.SetLocalScaleNoNotify(Vector3f(3, 3, 3)); }},
        {"world position", [](Transform&, Transform&, Transform& g, Transform&) { g.SetPosition(Vector3f(5, 5, 5)); }},
        {"world pose without a message",
         [](Transform&, Transform&, Transform& g, Transform&) { g.SetPositionAndRotationNoNotify(Vector3f(1, 1, 1), Quaternionf(0, 0, 0.6f, 0.8f)); }},
        {"rotation around an axis", [](Transform&, Transform&, Transform& g, Transform&) { g.RotateAround(Vector3f(0, 1, 0), 0.5f); }},
        {"a new parent", [](Transform&, Transform&, Transform& g, Transform& o) { g.SetParent(&o, false); }},
        {"no parent", [](Transform&, Transform&, Transform& g, Transform&) { g.SetParent(nullptr, false); }},
        {"back under the child keeping the world pose", [](Transform&, Transform& c, Transform& g, Transform&) { g.SetParent(&c, true); }},
        {"dissolved and rebuilt",
         [](Transform& r, Transform&, Transform&, Transform&) {
             r.DissolveHierarchy();
             r.EnsureHierarchy();
         }},
        {"a new transform", [](Transform&, Transform&, Transform&, Transform& o) { MakeTransform("added", &o); }},
        {"a destroyed transform", [](Transform&, Transform&, Transform&, Transform& o) { DestroyTree(o.GetChild(0)); }},
    };
    for (const Case& c : kCases)
    {
        const uint64_t before = TransformHierarchy::GetChangeCount();
        c.write(root, child, grandchild, other);
        // The count is static, one number for all hierarchies, so writes to other are seen here as
        // well.
        const uint64_t after = TransformHierarchy::GetChangeCount();
        EXPECT_LT(before, after) << c.name;
        (void)grandchild.GetLocalToWorldMatrix();
        (void)grandchild.GetWorldToLocalMatrix();
        (void)grandchild.GetPosition();
        // Clearing the changed mark is a write, but it moves no matrix, so it must leave the count
        // alone like the reads above it.
        grandchild.SetHasChanged(false);
        EXPECT_EQ(after, TransformHierarchy::GetChangeCount()) << c.name << ": reads";
    }
    DestroyTree(other);
    DestroyTree(root);
}
