/*
 * Checks which scene's root list holds a transform as it wakes, gains a parent, leaves it and is
 * destroyed. The fixture installs s_Hooks, so the transform code calls back into AddRoot and
 * RemoveRoot, which edit the roots vector of a SceneRecord. s_Integrating selects the scene that
 * newly made roots join: s_Loading while it points there, s_Active while it is null.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Runtime/Transform/TransformSceneHooks.h"
#include "TransformTestSupport.h"

struct SceneRecord
{
    std::vector<Transform*> roots;
};

namespace
{
SceneRecord s_Active;
SceneRecord s_Loading;
SceneRecord* s_Integrating = nullptr;

void AddRoot(SceneRecord& scene, Transform& transform)
{
    scene.roots.push_back(&transform);
    TransformRootListNode& node = transform.GetRootListNode();
    // The vector keeps the order, so the node is merely linked to itself, and RemoveRoot sets both
    // pointers back to null.
    node.next = node.prev = &node;
    transform.SetSceneInternal(&scene);
}

void RemoveRoot(Transform& transform)
{
    auto& roots = transform.GetSceneInternal()->roots;
    // The transform must be in this list, because erasing at end() is undefined.
    roots.erase(std::find(roots.begin(), roots.end(), &transform));
    TransformRootListNode& node = transform.GetRootListNode();
    node.next = node.prev = nullptr;
    transform.SetSceneInternal(nullptr);
}

const TransformSceneHooks s_Hooks = {
    &AddRoot,
    &RemoveRoot,
    []() -> SceneRecord* { return &s_Active; },
    []() -> SceneRecord* { return s_Integrating; },
};

class TransformSceneRoots : public testing::Test
{
protected:
    void SetUp() override { SetTransformSceneHooks(&s_Hooks); }
    void TearDown() override
    {
        SetTransformSceneHooks(nullptr);
        // The lists are static, so their pointers would otherwise carry over into the next test.
        s_Active.roots.clear();
        s_Loading.roots.clear();
        s_Integrating = nullptr;
    }
};

void Destroy(Transform& root)
{
    root.CleanupBeforeDestroy();
    DestroyTree(root);
}
}

TEST_F(TransformSceneRoots, AwakeJoinsTheIntegratingOrActiveSceneAndParentingMovesRoots)
{
    Transform& a = MakeTransform("a");
    s_Integrating = &s_Loading;
    Transform& b = MakeTransform("b");
    s_Integrating = nullptr;
    EXPECT_EQ(s_Active.roots, (std::vector<Transform*>{&a}));
    EXPECT_EQ(s_Loading.roots, (std::vector<Transform*>{&b}));
    EXPECT_EQ(a.GetScene(), &s_Active);

    ASSERT_TRUE(a.SetParent(&b, true));
    EXPECT_TRUE(s_Active.roots.empty());
    EXPECT_EQ(a.GetScene(), &s_Loading);
    // Leaving the parent: the old parent's scene takes it.
    ASSERT_TRUE(a.SetParent(nullptr, true));
    // push_back put a behind b, which joined while it was made.
    EXPECT_EQ(s_Loading.roots, (std::vector<Transform*>{&b, &a}));
    Destroy(a);
    Destroy(b);
    EXPECT_TRUE(s_Loading.roots.empty());
}

TEST_F(TransformSceneRoots, WithoutHooksThereAreNoScenes)
{
    SetTransformSceneHooks(nullptr);
    Transform& a = MakeTransform("a");
    EXPECT_FALSE(a.GetRootListNode().IsLinked());
    EXPECT_EQ(a.GetScene(), nullptr);
    Destroy(a);
}

TEST_F(TransformSceneRoots, AnActivationDuringDetachingDoesNotListTheRootTwice)
{
    s_Integrating = &s_Loading;
    Transform& parent = MakeTransform("parent");
    Transform& child = MakeTransform("child", &parent);
    s_Integrating = nullptr;
    // Active itself, inactive through its parent; leaving the parent wakes it (and links it).
    child.GetGameObject().Activate();
    ASSERT_FALSE(child.GetGameObject().IsActive());
    ASSERT_TRUE(child.SetParent(nullptr, true));
    EXPECT_TRUE(child.GetGameObject().IsActive());
    // s_Integrating is null by now, so a wake that chose its own scene would land in s_Active; the
    // child has to appear once in its old parent's list instead.
    EXPECT_TRUE(s_Active.roots.empty());
    EXPECT_EQ(s_Loading.roots, (std::vector<Transform*>{&parent, &child}));
    child.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    Destroy(child);
    Destroy(parent);
}
