/*
 * Checks the path helpers as plain text functions: each call gets literal strings and its result
 * is compared with a literal, without a file system being involved.
 */
#include <gtest/gtest.h>

#include "Runtime/Files/PathNameUtility.h"

TEST(PathNameUtility, JoinPathPutsExactlyOneSlashBetween)
{
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("a", "/b"), "a/b");
    // An empty side adds no slash; the other side comes back unchanged.
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("a", ""), "a");
}

TEST(PathNameUtility, ParentPathEdgeCases)
{
    struct Case
    {
        const char* path;
        const char* parent;
    };
    // A trailing slash is ignored, a run of slashes counts as one separator, and the root stays a
    // slash as the parent of /a. A path of slashes alone has no parent.
    const Case cases[] = {
        { "/a/b/", "/a" }, { "/a", "/" }, { "a", "" }, { "///", "" }, { "a//b", "a" }, { "/a/b", "/a" }, { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
    EXPECT_EQ(ParentPathBySeparators("a\\b/c", "/\\"), "a\\b");
    EXPECT_EQ(ParentPathBySeparators("\\x", "/\\"), "\\");
}

TEST(PathNameUtility, ExtensionsLookOnlyAtTheLastComponent)
{
    EXPECT_EQ(GetPathExtension("a/b.c/d"), "");
    EXPECT_EQ(GetPathExtension("a/b.tar.gz"), "gz");
    EXPECT_EQ(StripPathExtension("a.b/c"), "a.b/c");
    EXPECT_EQ(StripPathExtension("a/b.tar.gz"), "a/b.tar");
    EXPECT_EQ(AppendPathExtension("x", ""), "x");
    EXPECT_EQ(AppendPathExtension("x", "bak"), "x.bak");
}

TEST(PathNameUtility, ComponentsAndSlashes)
{
    EXPECT_EQ(PathLastComponent("a/b/c"), "c");
    EXPECT_EQ(PathLastComponent("abc"), "abc");
    EXPECT_EQ(StripFirstPathComponent("a/b/c"), "b/c");
    EXPECT_EQ(StripFirstPathComponent("abc"), "");
    // The slash goes only when it is single and something follows it, so the root and a double
    // slash stay as they are.
    EXPECT_EQ(StripLeadingSlash("/"), "/");
    EXPECT_EQ(StripLeadingSlash("//a"), "//a");
    EXPECT_EQ(StripLeadingSlash("/a"), "a");
    core::string text = "a\\b\\c";
    ConvertBackslashes(text);
    EXPECT_EQ(text, "a/b/c");
}

TEST(PathNameUtility, ParentComponentsAreFoundOnlyWhole)
{
    // Two dots count only as a complete component: names such as ..a, a.. and ... do not match.
    const struct
    {
        const char* path;
        bool hasParent;
    } kCases[] = {{"..", true},    {"../a", true},   {"a/..", true}, {"a/../b", true},  {"/..", true},
                  {"a/b", false},  {"..a", false},   {"a..", false}, {"a/.../b", false}, {".", false},
                  {"", false},     {"a/./b", false}, {"a//b", false}};
    for (const auto& c : kCases)
        EXPECT_EQ(HasParentPathComponent(c.path), c.hasParent) << c.path;
}

TEST(PathNameUtility, SkipPathPrefix)
{
    const char* path = "mem://x/y";
    EXPECT_STREQ(SkipPathPrefix(path, "mem:", 4, true), "x/y");
    // The last argument decides whether the prefix must stand at the start. Slashes after the
    // prefix are skipped too, and without a match the path comes back whole.
    EXPECT_STREQ(SkipPathPrefix("a/mem:/z", "mem:", 4, false), "z");
    EXPECT_STREQ(SkipPathPrefix("a/mem:/z", "mem:", 4, true), "a/mem:/z");
    EXPECT_STREQ(SkipPathPrefix("abc", "zz", 2, false), "abc");
}
