#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/TempString.h"

TEST(TempString, ShortTextsStayInlineLongTextsUseTheHeap)
{
    TempString s;
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.GetLabel(), kMemTempAlloc);
    s = "short";
    EXPECT_EQ(s.capacity(), StringWithLabel::kInlineCapacity);
    s.Append(" and now a good deal longer than inline");
    EXPECT_GT(s.capacity(), StringWithLabel::kInlineCapacity);
    EXPECT_EQ(s, "short and now a good deal longer than inline");

    StringWithLabel labelled("x", kMemString);
    EXPECT_EQ(labelled.GetLabel(), kMemString);
    labelled.Reserve(100);
    EXPECT_EQ(labelled.capacity(), 100u);
    labelled.Reserve(10);
    EXPECT_EQ(labelled.capacity(), 100u);
    EXPECT_EQ(labelled, "x");
    labelled.Destroy();
    EXPECT_TRUE(labelled.empty());
    EXPECT_EQ(labelled.capacity(), StringWithLabel::kInlineCapacity);
}

TEST(TempString, ReplaceInsertsRemovesAndAppends)
{
    TempString s("hello world");
    s.Replace(0, 5, "goodbye", 7);
    EXPECT_EQ(s, "goodbye world");
    s.Replace(7, 6, "", 0);
    EXPECT_EQ(s, "goodbye");
    s.Replace(s.size(), 0, ", cruel", 7);
    EXPECT_EQ(s, "goodbye, cruel");
    // A text taken from the string itself.
    s.Replace(s.size(), 0, s.c_str(), 7);
    EXPECT_EQ(s, "goodbye, cruelgoodbye");
    std::string big(300, 'q');
    s.Replace(1, 2, big.c_str(), big.size());
    EXPECT_EQ(s.size(), 21u - 2u + 300u);
    EXPECT_EQ(s.c_str()[0], 'g');
    EXPECT_EQ(s.c_str()[301], 'd');
}

TEST(TempString, CopyAndMoveKeepTextAndLabel)
{
    StringWithLabel a(std::string(100, 'a').c_str(), kMemUtility);
    StringWithLabel b(a);
    EXPECT_EQ(b.GetLabel(), kMemUtility);
    EXPECT_EQ(b.size(), 100u);
    EXPECT_NE(b.c_str(), a.c_str());
    const char* heap = a.c_str();
    StringWithLabel c(std::move(a));
    EXPECT_EQ(c.c_str(), heap);
    EXPECT_TRUE(a.empty());
}

TEST(TempString, FormatToStringFormatsShortAndLongTexts)
{
    EXPECT_EQ(FormatToString("%s %d", "x", 42), "x 42");
    const std::string big(3000, 'z');
    TempString formatted = FormatToString("[%s]", big.c_str());
    EXPECT_EQ(formatted.size(), 3002u);
    EXPECT_EQ(formatted, "[" + big + "]");
}
