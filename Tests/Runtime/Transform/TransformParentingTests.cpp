/*
 * Checks what moving a transform does to the tree, its poses, its messages and its active states.
 * SetParent is called with true to keep the world pose or false to keep the local values, and
 * after most moves ExpectHierarchyConsistent compares the links of the trees involved. Messages
 * are collected in Journal(), which is cleared right before the step under test because building a
 * tree can add entries. Sibling order, release of slots, tree queries and the bits sent by the
 * setters follow. A tree split by a test has to be destroyed once per resulting root.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Transform/TransformHierarchy.h"
#include "Runtime/Transform/TransformMath.h"
#include "TransformTestSupport.h"

namespace
{
// Ninety degrees around Z: z and w are the sine and cosine of half the angle, both the square root
// of one half. It takes (x, y) to (-y, x).
const Quaternionf kQuarterTurnZ(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));

// Lists the children's names in list order, so that one comparison checks both which children
// there are and their sequence.
std::vector<std::string> Names(const Transform& parent)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < parent.GetChildrenCount(); ++i)
        names.push_back(parent.GetChild(i).GetName());
    return names;
}
}

TEST(TransformParenting, SameParentSucceedsSilentlyAndCyclesAreRefused)
{
    Transform& root = MakeJournaledTransform("root");
    Transform& child = MakeJournaledTransform("child", &root);
    Transform& grandchild = MakeJournaledTransform("grandchild", &child);
    Journal().clear();
    // Asking for the current parent counts as success but must do nothing. Refusing a descendant
    // or the transform itself has to come before the first message, since the journal is checked
    // for all three calls together.
    EXPECT_TRUE(child.SetParent(&root, true));
    EXPECT_FALSE(root.SetParent(&grandchild, true));
    EXPECT_FALSE(child.SetParent(&child, true));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(root.GetParent(), nullptr);
    ExpectHierarchyConsistent(root);
    DestroyTree(root);
}

TEST(TransformParenting, MessagesArriveInTheSpecifiedOrder)
{
    Transform& oldParent = MakeJournaledTransform("old");
    Transform& newParent = MakeJournaledTransform("new");
    Transform& moving = MakeJournaledTransform("moving", &oldParent);
    MakeJournaledTransform("leaf", &moving);
    Journal().clear();
    // The local values stay, yet the full set of bits goes out, because the world pose may differ
    // under the new parent.
    ASSERT_TRUE(moving.SetParent(&newParent, false));
    // The "before" messages reach the whole subtree while the old links still hold, and the other
    // messages follow the move. 0x8B is 0x80 | 0x08 | 0x02 | 0x01, and the leaf gets 0x10 on top
    // because it only moved along. The old parent hears of its lost child before the new one hears
    // of its gain.
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "moving:OnBeforeTransformParentChanged",
                             "leaf:OnBeforeTransformParentChanged",
                             "moving:OnTransformChanged:" + std::to_string(0x8B),
                             "leaf:OnTransformChanged:" + std::to_string(0x8B | 0x10),
                             "moving:OnTransformParentChanged",
                             "leaf:OnTransformParentChanged",
                             "old:OnTransformChildrenChanged",
                             "new:OnTransformChildrenChanged",
                         }));
    EXPECT_TRUE(moving.GetHasChanged());
    ExpectHierarchyConsistent(oldParent);
    ExpectHierarchyConsistent(newParent);
    DestroyTree(oldParent);
    DestroyTree(newParent);
}

TEST(TransformParenting, KeepsTheWorldPoseAcrossEveryKindOfMove)
{
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    Transform& a1 = MakeTransform("a1", &a);
    Transform& a2 = MakeTransform("a2", &a);
    Transform& moving = MakeTransform("moving", &a1);
    MakeTransform("leaf", &moving);
    // The scales are uniform on purpose of the check: a rotated child under a non-uniform scale
    // would shear, and no local scale could reproduce that. With these values moving starts at
    // world (0.5, 3, 5): (0.5, 0.25, 1) doubled is (1, 0.5, 2), turned (-0.5, 1, 2), then shifted
    // by (1, 2, 3).
    a.SetLocalTRS(Vector3f(1, 2, 3), kQuarterTurnZ, Vector3f(2, 2, 2));
    b.SetLocalTRS(Vector3f(-4, 0, 1), Quaternionf(0.6f, 0, 0, 0.8f), Vector3f(3, 3, 3));
    moving.SetLocalTRS(Vector3f(0.5f, 0.25f, 1), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(1, 1, 1));

    // In order: another branch of the same tree, a different tree, no parent at all, back into the
    // first tree, and deeper within it. moving ends under a1, which the step after the loop relies
    // on.
    Transform* const targets[] = {&a2, &b, nullptr, &a, &a1};
    for (Transform* target : targets)
    {
        // The pose is read again before each move, so the tolerance covers the rounding of one
        // move rather than the sum of five.
        const Vector3f position = moving.GetPosition();
        const Quaternionf rotation = moving.GetRotation();
        const Vector3f scale = moving.GetLossyScale();
        ASSERT_TRUE(moving.SetParent(target, true));
        EXPECT_EQ(moving.GetParent(), target);
        ExpectVectorNear(moving.GetPosition(), position, 1e-4f);
        ExpectRotationNear(moving.GetRotation(), rotation, 1e-4f);
        ExpectVectorNear(moving.GetLossyScale(), scale, 1e-4f);
        ExpectHierarchyConsistent(a);
        ExpectHierarchyConsistent(b);
        ExpectHierarchyConsistent(moving);
    }
    // A root joining a tree: its own storage goes, its nodes move in.
    ASSERT_TRUE(b.SetParent(&moving, true));
    ExpectHierarchyConsistent(a);
    EXPECT_EQ(b.GetHierarchy(), a.GetHierarchy());
    DestroyTree(a);
}

// A branched subtree moved between trees: its run ends at its last descendant, which is not
// on its first child's chain, and both trees stay linked as their children lists say.
TEST(TransformParenting, BranchedSubtreeMovesBetweenTreesWhole)
{
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    MakeTransform("b1", &b);
    Transform& moving = MakeTransform("moving", &a);
    Transform& left = MakeTransform("left", &moving);
    MakeTransform("leftLeaf", &left);
    Transform& right = MakeTransform("right", &moving);
    MakeTransform("rightLeaf", &right);
    MakeTransform("after", &a);
    for (int pass = 0; pass < 3; ++pass)
    {
        // The passes go to b, back to a, and to b again. The run of five nodes is moving, left,
        // leftLeaf, right, rightLeaf. Ending it at leftLeaf would leave right's branch behind in
        // the old tree. On the first pass a's chain must also close over the gap, from a to after.
        ASSERT_TRUE(moving.SetParent(pass % 2 == 0 ? &b : &a, true));
        ExpectHierarchyConsistent(a);
        ExpectHierarchyConsistent(b);
        EXPECT_EQ(moving.GetLastDescendantSlot(), static_cast<int32_t>(right.GetChild(0).GetTransformAccess().slot));
        EXPECT_EQ(right.GetChild(0).GetHierarchy(), moving.GetParent()->GetHierarchy());
    }
    DestroyTree(a);
    DestroyTree(b);
}

TEST(TransformParenting, WithoutKeepingTheLocalValuesStay)
{
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    a.SetLocalPosition(Vector3f(5, 0, 0));
    b.SetLocalPosition(Vector3f(1, 2, 3));
    ASSERT_TRUE(b.SetParent(&a, false));
    EXPECT_EQ(b.GetLocalPosition(), Vector3f(1, 2, 3));
    // a is neither turned nor scaled, so the world position is the plain sum: (5, 0, 0) + (1, 2,
    // 3).
    EXPECT_EQ(b.GetPosition(), Vector3f(6, 2, 3));
    DestroyTree(a);
}

TEST(TransformParenting, NonUniformRotatedParentKeepsOnlyTheDiagonalScale)
{
    Transform& parent = MakeTransform("parent");
    Transform& moving = MakeTransform("moving");
    // The quaternion is a turn of 45 degrees around Z, with the sine and cosine of 22.5 degrees as
    // z and w. moving gets the same turn, so its local rotation comes out near identity and its
    // local scale near (1, 1/3, 1), the inverse of the parent's scale.
    parent.SetLocalTRS(Vector3f(0, 0, 0), Quaternionf(0, 0, 0.38268343f, 0.92387953f), Vector3f(1, 3, 1));
    moving.SetLocalRotation(Quaternionf(0, 0, 0.38268343f, 0.92387953f));
    ASSERT_TRUE(moving.SetParent(&parent, true));
    const Vector3f scale = moving.GetLocalScale();
    EXPECT_TRUE(std::isfinite(scale.x) && std::isfinite(scale.y) && std::isfinite(scale.z));
    ExpectRotationNear(moving.GetRotation(), Quaternionf(0, 0, 0.38268343f, 0.92387953f), 1e-4f);
    DestroyTree(parent);
}

// The kept scale goes through the inverse of the new parent's world matrix: that matrix is the
// product from the parent up, as the world getters form it, bit for bit (a product from the
// root down rounds differently under these rotations and non-uniform scales).
TEST(TransformParenting, KeptScaleUsesTheParentsWorldMatrixExactly)
{
    Transform& root = MakeTransform("root");
    Transform& middle = MakeTransform("middle", &root);
    Transform& parent = MakeTransform("parent", &middle);
    Transform& moving = MakeTransform("moving");
    root.SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0.1f, 0.2f, 0.3f, 0.9f), Vector3f(1.5f, 0.5f, 2.5f));
    middle.SetLocalTRS(Vector3f(-1, 0.5f, 2), Quaternionf(-0.3f, 0.1f, 0.2f, 0.9f), Vector3f(0.7f, 1.9f, 1.3f));
    parent.SetLocalTRS(Vector3f(0.25f, -2, 1), Quaternionf(0.5f, -0.4f, 0.1f, 0.7f), Vector3f(2.1f, 0.3f, 1.1f));
    moving.SetLocalTRS(Vector3f(3, 1, -2), Quaternionf(0.2f, 0.6f, -0.1f, 0.7f), Vector3f(1.2f, 0.8f, 1.7f));
    // Both values have to be read before the move: they are the inputs from which SetParent
    // derives the new local scale, and afterwards the getters work from the new parent.
    const Quaternionf rotation = moving.GetRotation();
    const Matrix3x3f worldScale = moving.GetWorldScaleMatrix();

    ASSERT_TRUE(moving.SetParent(&parent, true));

    const TransformAccess parentAccess = parent.GetTransformAccess();
    Matrix3x3f parentMatrix;
    TransformHierarchy::GetWorldRotationAndScale(*parentAccess.hierarchy, parentAccess.slot, parentMatrix);
    Matrix3x3f rotationMatrix;
    QuaternionToMatrix3x3(rotation, rotationMatrix);
    // The new parent's inverse times the old rotation and scale gives the matrix moving needs
    // relative to that parent. It can hold shear as well as rotation and scale.
    const Matrix3x3f relative =
        TransformMath::Multiply(TransformMath::InverseOrIdentity(parentMatrix), TransformMath::Multiply(rotationMatrix, worldScale));
    Matrix3x3f localRotationMatrix;
    QuaternionToMatrix3x3(moving.GetLocalRotation(), localRotationMatrix);
    const Vector3f scale = moving.GetLocalScale();
    // Each component is the dot product of column i of the local rotation with column i of the
    // relative matrix, which is the diagonal left after undoing the rotation. The comparison is
    // exact, so the order of the products and sums matters here too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scale[i], localRotationMatrix.Get(0, i) * relative.Get(0, i) + localRotationMatrix.Get(1, i) * relative.Get(1, i) +
                                localRotationMatrix.Get(2, i) * relative.Get(2, i))
            << "axis " << i;
    DestroyTree(root);
}

TEST(TransformParenting, RefusedWhileAParentIsBeingActivated)
{
    Transform& parent = MakeTransform("parent");
    Transform& other = MakeTransform("other");
    Transform& child = MakeJournaledTransform("child", &parent);
    // The child is activated first and becomes active only once its parent is, hence the check
    // after both calls.
    child.GetGameObject().Activate();
    parent.GetGameObject().Activate();
    ASSERT_TRUE(child.GetGameObject().IsActive());
    auto* journal = child.GetGameObject().QueryComponent<TransformJournal>();
    static Transform* s_Other = nullptr;
    // Starts as true so that the false expected below proves the callback ran and was refused. The
    // variables are static because the lambda captures nothing.
    static bool s_Result = true;
    s_Other = &other;
    journal->m_OnDeactivate = [](TransformJournal& self) { s_Result = self.GetGameObject().GetTransform<Transform>()->SetParent(s_Other, true); };
    // The recorder has to exist before the deactivation, since the message is logged from inside
    // that call.
    TransformLogRecorder log;
    parent.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_FALSE(s_Result);
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1u);
    EXPECT_EQ(child.GetParent(), &parent);
    // Cleared before the trees go, so that the callback cannot attempt another move during
    // destruction.
    journal->m_OnDeactivate = nullptr;
    DestroyTree(parent);
    DestroyTree(other);
}

// A move re-checks the active state of the whole moved subtree: between two active parents
// nothing changes, under an inactive one every object goes inactive (each component told once),
// and an object below whose state was never settled is settled by the move even when the moved
// object's own state stays.
TEST(TransformParenting, ActiveStatesFollowTheNewParent)
{
    Transform& active = MakeTransform("active");
    Transform& otherActive = MakeTransform("otherActive");
    Transform& inactive = MakeTransform("inactive");
    Transform& moving = MakeJournaledTransform("moving", &active);
    Transform& leaf = MakeJournaledTransform("leaf", &moving);
    for (Transform* transform : {&leaf, &moving, &active, &otherActive})
        transform->GetGameObject().Activate();
    ASSERT_TRUE(leaf.GetGameObject().IsActive());
    static int s_Deactivations = 0;
    // Reset by hand because a static keeps its value when the test runs more than once in a
    // process.
    s_Deactivations = 0;
    for (Transform* transform : {&moving, &leaf})
        transform->GetGameObject().QueryComponent<TransformJournal>()->m_OnDeactivate = [](TransformJournal&) { ++s_Deactivations; };

    ASSERT_TRUE(moving.SetParent(&otherActive, true));
    EXPECT_TRUE(leaf.GetGameObject().IsActive());
    EXPECT_EQ(s_Deactivations, 0);

    // The new parent was never activated. moving and leaf each carry one journal, so the counter
    // goes from 0 to 2.
    ASSERT_TRUE(moving.SetParent(&inactive, true));
    EXPECT_FALSE(moving.GetGameObject().IsActive());
    EXPECT_FALSE(leaf.GetGameObject().IsActive());
    EXPECT_EQ(s_Deactivations, 2);

    // The objects' own active flags were untouched, so an active parent brings both back without
    // another call to Activate.
    ASSERT_TRUE(moving.SetParent(&active, true));
    EXPECT_TRUE(leaf.GetGameObject().IsActive());
    // A copy's fields forget the cached state (as a clone's do until it is woken).
    CopyGameObjectFields(moving.GetGameObject(), leaf.GetGameObject());
    ASSERT_FALSE(leaf.GetGameObject().HasKnownActiveState());
    // moving goes from one active parent to another, so its own state stays the same. The walk
    // must still go down to leaf and settle it as active, without a deactivation: the counter
    // stays at 2.
    ASSERT_TRUE(moving.SetParent(&otherActive, true));
    EXPECT_TRUE(leaf.GetGameObject().HasKnownActiveState());
    EXPECT_TRUE(leaf.GetGameObject().IsActive());
    EXPECT_EQ(s_Deactivations, 2);

    for (Transform* transform : {&moving, &leaf})
        transform->GetGameObject().QueryComponent<TransformJournal>()->m_OnDeactivate = nullptr;
    DestroyTree(active);
    DestroyTree(otherActive);
    DestroyTree(inactive);
}

TEST(TransformParenting, SiblingIndexMovesTheChainAndNegativeMeansLast)
{
    Transform& parent = MakeJournaledTransform("parent");
    Transform& a = MakeJournaledTransform("a", &parent);
    MakeTransform("a1", &a);
    Transform& b = MakeTransform("b", &parent);
    Transform& c = MakeTransform("c", &parent);
    MakeTransform("c1", &c);
    Journal().clear();

    // a is at index 0 already, so nothing is sent even though messages are asked for.
    a.SetSiblingIndex(0, true);
    EXPECT_TRUE(Journal().empty());
    // The order goes from a, b, c to b, c, a, and a1 has to travel along: the chain becomes
    // parent, b, c, c1, a, a1. The message carries 0x200 alone, as no pose changed.
    a.SetSiblingIndex(-1, true);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"b", "c", "a"}));
    ExpectHierarchyConsistent(parent);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:OnTransformChanged:" + std::to_string(0x200), "parent:OnTransformChildrenChanged"}));

    // Index 7 is beyond the three children and is brought back to the last place, 2.
    b.SetSiblingIndex(2 + 5, false);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"c", "a", "b"}));
    ExpectHierarchyConsistent(parent);
    a.SetSiblingIndex(0, false);
    EXPECT_EQ(Names(parent), (std::vector<std::string>{"a", "c", "b"}));
    ExpectHierarchyConsistent(parent);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    DestroyTree(parent);
}

TEST(TransformParenting, RemoveFromParentReleasesTheSlots)
{
    Transform& parent = MakeJournaledTransform("parent");
    Transform& child = MakeTransform("child", &parent);
    MakeTransform("leaf", &child);
    Journal().clear();
    child.RemoveFromParent(kRemoveFromParentAndReleaseSlots);
    EXPECT_EQ(parent.GetChildrenCount(), 0u);
    // A node counts itself, so 1 means that the parent has no descendants left. The count had to
    // drop by two, for child and leaf.
    EXPECT_EQ(parent.GetHierarchy()->deepChildCounts[0], 1u);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"parent:OnTransformChildrenChanged"}));
    // The released subtree is what the destruction path deletes.
    child.SetParentInternal(nullptr);
    // The pointers are gathered before anything is deleted, because the leaf can be reached only
    // through the child.
    std::vector<Transform*> released = {&child, &child.GetChild(0)};
    for (Transform* t : released)
        DeleteGameObjectOf(*t);
    // The free list now holds both slots again.
    Transform& again = MakeTransform("again", &parent);
    ExpectHierarchyConsistent(parent);
    EXPECT_EQ(again.GetHierarchy()->capacity, parent.GetHierarchy()->capacity);
    DestroyTree(parent);
}

TEST(TransformParenting, TreeQueries)
{
    Transform& root = MakeTransform("root");
    Transform& a = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &a);
    EXPECT_EQ(b.GetRoot(), &root);
    // Depth counts the steps up to the root, so the root itself has depth 0.
    EXPECT_EQ(b.GetDepth(), 2);
    EXPECT_TRUE(b.IsChildOf(root));
    // A transform counts as a child of itself, so callers that need a strict descendant have to
    // rule out equality themselves.
    EXPECT_TRUE(b.IsChildOf(b));
    EXPECT_FALSE(root.IsChildOf(b));
    // The given ancestor is left out of the path, while null means the path starts with the root's
    // own name. Relative to itself the path is empty.
    EXPECT_EQ(b.GetPath(&root), "a/b");
    EXPECT_EQ(b.GetPath(nullptr), "root/a/b");
    EXPECT_EQ(b.GetPath(&b), "");
    EXPECT_EQ(root.GetLastDescendantSlot(), static_cast<int32_t>(b.GetTransformAccess().slot));
    // a leaves with its own subtree and becomes a root, so there are two trees to destroy at the
    // end, and b goes with a.
    root.DetachChildren();
    EXPECT_EQ(root.GetChildrenCount(), 0u);
    EXPECT_EQ(a.GetParent(), nullptr);
    ExpectHierarchyConsistent(a);
    DestroyTree(root);
    DestroyTree(a);
}

TEST(TransformNotifications, EachSetterSendsItsBitsOnlyWhenAValueChanges)
{
    Transform& root = MakeJournaledTransform("root");
    MakeJournaledTransform("child", &root);
    struct Case
    {
        const char* name;
        void (*apply)(Transform&);
        std::vector<std::string> expected;
    };
    // The child's entry when only the root's position changed: the inherited 0x01 plus 0x10 for
    // having moved with its parent.
    const std::string root11 = "child:OnTransformChanged:" + std::to_string(0x11);
    // The cases share one root and run in order, so "same position" and "world position" are
    // silent only because the case before them set that value. Journal numbers are decimal: 11 is
    // 0x0B. Setting position and rotation together reports both bits, 3, even though only the
    // position differs, while the unchanged scale adds no 0x08. The last case does change the
    // position but sends nothing.
    const Case cases[] = {
        {"position", [](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); }, {"root:OnTransformChanged:1", root11}},
        {"same position", [](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); }, {}},
        {"rotation", [](Transform& t) { t.SetLocalRotation(Quaternionf(0, 1, 0, 0)); }, {"root:OnTransformChanged:2", "child:OnTransformChanged:" + std::to_string(0x13)}},
        {"scale", [](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); }, {"root:OnTransformChanged:11", "child:OnTransformChanged:" + std::to_string(0x1B)}},
        {"trs without scale", [](Transform& t) { t.SetLocalTRS(Vector3f(2, 0, 0), Quaternionf(0, 1, 0, 0), Vector3f(2, 2, 2)); },
         {"root:OnTransformChanged:3", "child:OnTransformChanged:" + std::to_string(0x13)}},
        {"world pose", [](Transform& t) { t.SetPositionAndRotation(Vector3f(3, 0, 0), Quaternionf(0, 1, 0, 0)); },
         {"root:OnTransformChanged:3", "child:OnTransformChanged:" + std::to_string(0x13)}},
        {"world position", [](Transform& t) { t.SetPosition(Vector3f(3, 0, 0)); }, {}},
        {"no notify", [](Transform& t) { t.SetPositionNoNotify(Vector3f(4, 0, 0)); }, {}},
    };
    for (const Case& c : cases)
    {
        Journal().clear();
        c.apply(root);
        EXPECT_EQ(Journal(), c.expected) << c.name;
    }
    DestroyTree(root);
}
