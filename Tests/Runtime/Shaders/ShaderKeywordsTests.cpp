// Keywords: the built-in indices, registering, splitting and joining texts, and the limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Checks the keyword map and the keyword sets built on it: names become small indices, texts
// become sets of indices, and sets turn back into sorted names. The map is state shared by the
// whole program, so a name one test creates is still there for the next. The tests that fill the
// map therefore call Cleanup and then Initialize both before and after their work, while the first
// two tests run on whatever map they find.
TEST(ShaderKeywords, BuiltinsComeFirstAndNamesAreRegisteredOnce)
{
    EXPECT_EQ(0, ShaderKeywordMap::Create("SPOT"));
    EXPECT_EQ(3, ShaderKeywordMap::Create("POINT"));
    EXPECT_EQ(19, ShaderKeywordMap::Create("FOG_EXP2"));
    EXPECT_EQ(28, ShaderKeywordMap::Create("ETC1_EXTERNAL_ALPHA"));
    EXPECT_STREQ("VORNA_HDR_ON", ShaderKeywordMap::GetName(23));
    const int32_t first = ShaderKeywordMap::Create("_MY_TEST_KEYWORD");
    // The new name's index depends on what was registered before it, so only the lower bound set
    // by the built-ins is checked.
    EXPECT_GE(first, kBuiltinShaderKeywordCount);
    const int32_t count = ShaderKeywordMap::GetCount();
    EXPECT_EQ(first, ShaderKeywordMap::Create("_MY_TEST_KEYWORD"));
    EXPECT_EQ(count, ShaderKeywordMap::GetCount());
    EXPECT_STREQ("", ShaderKeywordMap::GetName(-1));
}

TEST(ShaderKeywords, TextsSplitAtBlanksAndJoinInByteOrder)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> bits;
    };
    const Case cases[] = {
        {"FOG_EXP2  _EMISSION", {19, 20}},
        {"", {}},
        {"   ", {}},
        {" SPOT ", {0}},
    };
    for (const Case& c : cases)
    {
        ShaderKeywordSet set;
        // Bit 100 is in no expected set, so this shows that parsing replaces the set's old content
        // instead of adding to it, even for an empty or blank text.
        set.Enable(100);
        ShaderKeywordSetFromString(c.text, set);
        ShaderKeywordSet expected;
        for (int32_t bit : c.bits)
            expected.Enable(bit);
        EXPECT_EQ(expected, set) << '"' << c.text << '"';
    }
    ShaderKeywordSet set;
    ShaderKeywordSetFromString("_EMISSION DIRECTIONAL FOG_EXP", set);
    core::string text;
    ShaderKeywordSetToString(set, text);
    // Neither the input order nor the index order decides here: 'D' (68) sorts before 'F' (70),
    // and both before '_' (95).
    EXPECT_EQ("DIRECTIONAL FOG_EXP _EMISSION", text);
    ShaderKeywordSetToString(ShaderKeywordSet(), text);
    EXPECT_EQ("", text);
}

// Starts from a full map and leaves a fresh one behind: every set's names are those of its
// enabled indices, each index asked alone, in byte order; an index without a name gives "".
TEST(ShaderKeywords, ASetsNamesAreThoseOfEachEnabledIndex)
{
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
    // Stops one short of the limit, so index 255 stays without a name and the cases holding it
    // expect an "" entry, which sorts first.
    for (int32_t i = ShaderKeywordMap::GetCount(); i < kMaxShaderKeywords - 1; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "_NAMED_%d", i);
        ShaderKeywordMap::Create(name);
    }
    // The indices around 63/64, 127/128 and 191/192 lie on both sides of multiples of 64.
    const std::vector<int32_t> cases[] = {
        {}, {0}, {63}, {64}, {255}, {0, 1, 2, 63, 64, 65, 127, 128, 191, 192, 254, 255}, {5, 70, 140, 210}, {28, 29, 30, 100, 200},
    };
    for (const std::vector<int32_t>& bits : cases)
    {
        ShaderKeywordSet set;
        for (int32_t bit : bits)
            set.Enable(bit);
        std::vector<std::string> expected;
        for (int32_t i = 0; i < kMaxShaderKeywords; ++i)
            if (set.IsEnabled(i))
                expected.emplace_back(ShaderKeywordMap::GetName(i));
        std::sort(expected.begin(), expected.end());
        dynamic_array<core::string> names;
        // A leftover entry shows that the call empties the array before filling it.
        names.emplace_back("stale");
        ShaderKeywordSetToNames(set, names);
        ASSERT_EQ(expected.size(), names.size()) << bits.size() << " bits";
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(expected[i], std::string(names[i].c_str())) << i;
    }
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
}

// Starts from a fresh map and leaves a fresh one behind.
TEST(ShaderKeywords, TheLimitAnswers255AndIsLoggedOncePerName)
{
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
    for (int32_t i = ShaderKeywordMap::GetCount(); i < kMaxShaderKeywords; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "_FILL_%d", i);
        EXPECT_EQ(i, ShaderKeywordMap::Create(name));
    }
    LogCapture log;
    // Messages are held back per name, so names remembered from earlier would upset the count
    // below.
    ClearLogMessageOnce();
    // The answer is the last index, which _FILL_255 already holds.
    EXPECT_EQ(255, ShaderKeywordMap::Create("_ONE_TOO_MANY"));
    EXPECT_EQ(255, ShaderKeywordMap::Create("_ONE_TOO_MANY"));
    EXPECT_EQ(255, ShaderKeywordMap::Create("_ANOTHER_TOO_MANY"));
    // Three refused calls give two messages, because the repeated name stays silent.
    ASSERT_EQ(2u, log.messages.size());
    // Position 0 makes this a prefix check; the rest of the keyword list is left open.
    EXPECT_EQ(0u, log.messages[0].find("Maximum number (256) of shader keywords exceeded, keyword _ONE_TOO_MANY will be "
                                       "ignored.\nYou will have to delete some shaders or make them use less "
                                       "keywords.\nKeywords used in project now: DIRECTIONAL"));
    EXPECT_EQ(kMaxShaderKeywords, ShaderKeywordMap::GetCount());
    ShaderKeywordMap::Cleanup();
    ShaderKeywordMap::Initialize();
}
}
