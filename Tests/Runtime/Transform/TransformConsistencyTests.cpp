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
    unlisted.SetParentInternal(&parent);
    Transform::TransformComList& children = parent.GetChildrenInternal();
    children.push_back(nullptr);
    children.push_back(&elsewhere);

    TransformLogRecorder log;
    unlisted.CheckConsistency();
    parent.CheckConsistency();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].Get(), &unlisted);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child can't be loaded"), 1u);
    EXPECT_EQ(log.Count("CheckConsistency: Transform child has another parent"), 1u);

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
    transform.SetSerializedLocalTRS(Vector3f(inf, 1, nan), Quaternionf(nan, nan, nan, nan), Vector3f(2, -inf, 3));
    transform.CheckConsistency();
    EXPECT_EQ(transform.GetSerializedLocalPosition(), Vector3f(0, 1, 0));
    EXPECT_EQ(transform.GetSerializedLocalRotation(), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(transform.GetSerializedLocalScale(), Vector3f(2, 0, 3));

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
    gameObject.AddComponentEntryQuiet(*extra);
    Transform& orphan = MakeTransform("orphan");
    extra->GetChildrenInternal().push_back(&orphan);
    orphan.DissolveHierarchy();
    orphan.SetParentInternal(extra);

    EXPECT_FALSE(gameObject.ValidateTransformComponent(false, true));
    ASSERT_EQ(gameObject.GetComponentCount(), 1u);
    EXPECT_EQ(gameObject.GetTransform<Transform>(), &kept);
    EXPECT_EQ(kept.GetParent(), &parent);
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
    parent.EnsureHierarchy();
    EXPECT_EQ(parent.GetChildrenCount(), 1u);
    ExpectHierarchyConsistent(parent);
    DestroyTree(parent);
}
