#include <gtest/gtest.h>

#include "TransformTestSupport.h"

TEST(TransformFind, RelativePaths)
{
    Transform& root = MakeTransform("root");
    Transform& a1 = MakeTransform("a", &root);
    Transform& a2 = MakeTransform("a", &root);
    Transform& b = MakeTransform("b", &a2);
    Transform& c = MakeTransform("c", &b);
    MakeTransform("x", &a1);

    EXPECT_EQ(root.Find("", false), &root);
    EXPECT_EQ(root.Find("..", false), nullptr);
    EXPECT_EQ(root.Find("../a", false), nullptr);
    EXPECT_EQ(b.Find("..", false), &a2);
    // The first "a" has no child "b": the search goes on with the second.
    EXPECT_EQ(root.Find("a/b", false), &b);
    EXPECT_EQ(root.Find("a/b/c", false), &c);
    EXPECT_EQ(c.Find("../../b", false), &b);
    EXPECT_EQ(root.Find("a", false), &a1);
    EXPECT_EQ(root.Find("ab", false), nullptr);
    EXPECT_EQ(root.Find("a/bc", false), nullptr);
    // Only active children when asked: none of these game objects is active.
    EXPECT_EQ(root.Find("a", true), nullptr);
    DestroyTree(root);
}

TEST(TransformFind, GameObjectPathsMatchWholeNamesOnly)
{
    Transform& player = MakeTransform("Player");
    Transform& x = MakeTransform("x", &player);
    Transform& play = MakeTransform("Play");
    Transform& nested = MakeTransform("Nested", &play);
    // Under "Play", "er" completes "Player": a prefix match would wrongly find it.
    Transform& er = MakeTransform("er", &play);
    MakeTransform("x", &er);
    x.GetGameObject().Activate();
    nested.GetGameObject().Activate();
    er.GetGameObject().Activate();
    er.GetChild(0).GetGameObject().Activate();
    player.GetGameObject().Activate();
    play.GetGameObject().Activate();

    // "Play" is tried first (the most recently activated); its name is only a prefix of "Player".
    EXPECT_EQ(FindGameObjectByPath("Player/x"), &x);
    EXPECT_EQ(FindGameObjectByPath("Player"), &player);
    EXPECT_EQ(FindGameObjectByPath("Play/x"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("Play"), &play);
    EXPECT_EQ(FindGameObjectByPath("Pla"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("/Player/x"), &x);
    EXPECT_EQ(FindGameObjectByPath("Nested"), &nested);
    // Absolute paths start at roots only.
    EXPECT_EQ(FindGameObjectByPath("/Nested"), nullptr);
    EXPECT_EQ(FindGameObjectByPath("/"), nullptr);
    EXPECT_EQ(FindGameObjectByPath(""), nullptr);
    EXPECT_EQ(nested.Find("/Player/x", false), &x);

    player.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_EQ(FindGameObjectByPath("Player/x"), nullptr);
    play.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    DestroyTree(player);
    DestroyTree(play);
}
