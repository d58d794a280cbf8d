/*
 * Builds transform trees with damaged links or values and checks that they are repaired. Loaded
 * trees are imitated by dissolving the hierarchy storage and then writing parent and child links
 * by hand, each direction separately, which allows the two to disagree. CheckConsistency works on
 * those links and values, and EnsureHierarchy builds the storage from them afterwards. A log
 * recorder is created just before the checks where a test counts messages. DestroyTree comes after
 * the storage is back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TransformTestSupport.h"

namespace
{
// A loaded tree: links and serialized values only, no storage yet.
Transform& MakeLoadedTransform(const char* name)
{
    Transform& transform = MakeTransform(name);
    transform.DissolveHierarchy();
    return transform;
}

void DestroyLoaded(Transform& transform)
{
    // Both directions are cut before the storage is built, so the transform becomes a tree of its
    // own and DestroyTree does not follow links to others.
    transform.GetChildrenInternal().clear();
    transform.SetParentInternal(nullptr);
    transform.EnsureHierarchy();
    DestroyTree(transform);
}
}

TEST(TransformConsistency, DuplicateChildrenAreRemovedWithOneMessage)
{
    Transform& parent = MakeLoadedTransform("parent");
    Transform& a = MakeLoadedTransform("A");
    Transform& b = MakeLoadedTransform("B");
    a.SetParentInternal(&parent);
    b.SetParentInternal(&parent);
    Transform::TransformComList& children = parent.GetChildrenInternal();
    children.push_back(&a);
    children.push_back(&a);
    children.push_back(&b);
    children.push_back(&a);

    // The list is A, A, B, A. The first occurrence of each child stays, giving A, B in the old
    // order, and the two removals share one message.
    TransformLogRecorder log;
    parent.CheckConsistency();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0].Get(), &a);
    EXPECT_EQ(children[1].Get(), &b);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent"), 1u);

    parent.EnsureHierarchy();
    ExpectHierarchyConsistent(parent);
    DestroyTree(parent);
}

TEST(TransformConsistency, BrokenLinksAreRepaired)
{
    Transform& parent = MakeLoadedTransform("parent");
    Transform& stranger = MakeLoadedTransform("stranger");
    Transform& unlisted = MakeLoadedTransform("unlisted");
    Transform& elsewhere = MakeLoadedTransform("elsewhere");
    elsewhere.SetParentInternal(&stranger);
    // One direction only: the child names its parent, but the parent's list does not contain it.
    unlisted.SetParentInternal(&parent);
    Transform::TransformComList& children = parent.GetChildrenInternal();
    children.push_back(nullptr);
    children.push_back(&elsewhere);

    TransformLogRecorder log;
    // Both ends are checked. The list starts as null and a child that belongs to another parent,
    // and ends with just the child that was missing from it.
    unlisted.CheckConsistency();
    parent.CheckConsistency();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].Get(), &unlisted);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1u);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1u);

    // Its link to the stranger is cut and it is destroyed first, so it does not point to a
    // destroyed parent.
    elsewhere.SetParentInternal(nullptr);
    DestroyLoaded(elsewhere);
    DestroyLoaded(stranger);
    parent.EnsureHierarchy();
    DestroyTree(parent);
}

TEST(TransformConsistency, NonFiniteValuesBecomeZeroAndRotationsUnitLength)
{
    Transform& transform = MakeLoadedTransform("t");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Position and scale are repaired per component, so (inf, 1, nan) becomes (0, 1, 0) and the
    // finite 1 survives. A rotation made of NaN has no direction to keep and becomes the identity.
    transform.SetSerializedLocalTRS(Vector3f(inf, 1, nan), Quaternionf(nan, nan, nan, nan), Vector3f(2, -inf, 3));
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetSerializedLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(transform.GetSerializedLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(transform.GetSerializedLocalScale(), Vector3f(2, 0, 3));

    // A finite rotation of length 2 is scaled rather than replaced: dividing by 2 gives (0, 0, 0,
    // 1).
    transform.SetSerializedLocalTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 2), Vector3f(1, 1, 1));
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetSerializedLocalRotation(), Quaternionf(0, 0, 0, 1));
    DestroyLoaded(transform);
}

TEST(TransformConsistency, AnExtraTransformIsMergedIntoTheKeptOne)
{
    Transform& parent = MakeTransform("parent");
    Transform& kept = MakeTransform("kept", &parent);
    Transform& child = MakeTransform("child", &kept);
    GameObject& gameObject = kept.GetGameObject();
    auto* extra = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    extra->Reset();
    // Adds a second transform to a game object that already has one, the state the validation has
    // to clear up.
    gameObject.AddComponentEntryQuiet(*extra);
    Transform& orphan = MakeTransform("orphan");
    extra->GetChildrenInternal().push_back(&orphan);
    orphan.DissolveHierarchy();
    // The link is set from both sides, so the orphan is a proper child of the extra transform and
    // has to move with it.
    orphan.SetParentInternal(extra);

    EXPECT_FALSE(gameObject.ValidateTransformComponent(false, true));
    ASSERT_EQ(gameObject.GetComponentCount(), 1u);
    EXPECT_EQ(gameObject.GetTransform<Transform>(), &kept);
    EXPECT_EQ(kept.GetParent(), &parent);
    // The kept transform's own child stays first and the child taken over follows it.
    ASSERT_EQ(kept.GetChildrenCount(), 2u);
    EXPECT_EQ(&kept.GetChild(0), &child);
    EXPECT_EQ(&kept.GetChild(1), &orphan);
    EXPECT_EQ(orphan.GetParent(), &kept);
    ExpectHierarchyConsistent(parent);
    DestroyTree(parent);
}

TEST(TransformConsistency, AChildThatCouldNotBeLoadedGetsNoNode)
{
    Transform& parent = MakeLoadedTransform("parent");
    Transform& child = MakeLoadedTransform("child");
    child.SetParentInternal(&parent);
    parent.GetChildrenInternal().push_back(&child);
    parent.GetChildrenInternal().push_back(nullptr);
    // No CheckConsistency runs before this, so building the hierarchy has to cope with the null
    // entry by itself.
    parent.EnsureHierarchy();
    EXPECT_EQ(parent.GetChildrenCount(), 1u);
    ExpectHierarchyConsistent(parent);
    DestroyTree(parent);
}

// Parent links that run in a loop (only a crafted file stores them): the checked transform
// becomes a root, so walking up to a root ends, and the loop is gone after the checks.
TEST(TransformConsistency, ParentChainsThatLoopAreBroken)
{
    struct Case
    {
        const char* shape;
        int length; // transforms in the loop
        bool tail;  // one more transform hangs below the loop and is checked first
    };
    for (const Case& c : {Case{"self", 1, false}, Case{"pair", 2, false}, Case{"three", 3, false}, Case{"tail into pair", 2, true}})
    {
        std::vector<Transform*> loop;
        for (int i = 0; i < c.length; ++i)
            loop.push_back(&MakeLoadedTransform("loop"));
        for (int i = 0; i < c.length; ++i)
        {
            Transform& child = *loop[size_t(i)];
            // The parent of each transform is the next one, and the modulo closes the ring: for
            // three, 0 to 1 to 2 to 0. With a length of one the transform is its own parent and
            // child.
            Transform& father = *loop[size_t((i + 1) % c.length)];
            child.SetParentInternal(&father);
            father.GetChildrenInternal().push_back(&child);
        }
        std::vector<Transform*> checked = loop;
        if (c.tail)
        {
            Transform& tail = MakeLoadedTransform("tail");
            tail.SetParentInternal(loop[0]);
            loop[0]->GetChildrenInternal().push_back(&tail);
            // At the front, so its check walks up into a loop it is not part of while that loop is
            // still whole.
            checked.insert(checked.begin(), &tail);
        }

        TransformLogRecorder log;
        for (Transform* transform : checked)
            transform->CheckConsistency();
        EXPECT_GE(log.Count("CheckConsistency: Transform parent chain loops; the transform becomes a root"), 1u) << c.shape;
        for (Transform* transform : checked)
        {
            // Every chain now ends, and each child is listed by its parent.
            size_t steps = 0;
            // The step limit keeps a surviving loop from hanging the test. With two transforms the
            // walk would stop at 3 steps, which fails the check below.
            for (Transform* up = transform->GetParent(); up != nullptr && steps <= checked.size(); up = up->GetParent())
                ++steps;
            EXPECT_LE(steps, checked.size()) << c.shape;
            if (Transform* parent = transform->GetParent())
            {
                // Exactly one entry is required: 0 would mean the link was cut on one side only, 2
                // a duplicate.
                size_t listed = 0;
                for (size_t i = 0; i < parent->GetChildrenCount(); ++i)
                    listed += &parent->GetChild(i) == transform ? 1 : 0;
                EXPECT_EQ(listed, 1u) << c.shape;
            }
        }
        for (Transform* transform : checked)
            DestroyLoaded(*transform);
    }
}
