/*
 * Checks string comparison, trimming, joining, lower-casing and splitting, then GUID creation and
 * the packing of a seconds count into two words. The tests share no state and can run in any
 * order. They feed literals straight to the functions and compare exact results, so a change in an
 * edge case, such as an empty piece or a suffix longer than its text, shows up as a failed
 * expectation.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Utilities/DateTime.h"
#include "Runtime/Utilities/GUID.h"
#include "Runtime/Utilities/Word.h"

namespace
{
// Turns the output-parameter call into a returned vector so that a case fits on one line. A
// maxParts of 0 means no limit.
std::vector<core::string> Split(const char* text, int maxParts)
{
    std::vector<core::string> out;
    SplitString(text, ',', out, maxParts);
    return out;
}
using Pieces = std::vector<core::string>;
}

TEST(Word, CompareStringsByUnsignedBytes)
{
    EXPECT_EQ(CompareStrings("abc", "abc"), 0);
    EXPECT_LT(CompareStrings("abc", "abd"), 0);
    EXPECT_GT(CompareStrings("\xff", "a"), 0); // unsigned, not signed char
    // The shorter string's terminator takes part: at index 2 the bytes are 0 and 'c', and 0 - 'c'
    // is the result. The exact difference is pinned, not just its sign.
    EXPECT_EQ(CompareStrings("ab", "abc"), -'c');
    EXPECT_EQ(CompareStringsIgnoreCase("BatchMode", "batchmode"), 0);
    // These two differ by 32, just as a capital and its small letter do, so folding by that bit
    // without a letter check would make them equal.
    EXPECT_NE(CompareStringsIgnoreCase("[", "{"), 0);
}

TEST(Word, BeginsAndEndsWith)
{
    EXPECT_TRUE(BeginsWith("m_Name", "m_"));
    EXPECT_FALSE(BeginsWith("m", "m_"));
    EXPECT_TRUE(BeginsWith("x", ""));
    EXPECT_TRUE(EndsWith("file.txt", 8, ".txt", 4));
    EXPECT_FALSE(EndsWith("file.TXT", 8, ".txt", 4));
    // The suffix is longer than the text, so lengths must be compared before bytes.
    EXPECT_FALSE(EndsWith("xt", 2, ".txt", 4));
    EXPECT_TRUE(EndsWithCaseInsensitive("file.TXT", 8, ".txt", 4));
    EXPECT_FALSE(EndsWithCaseInsensitive("file.TXS", 8, ".txt", 4));
}

TEST(Word, JoinConcatAndTrim)
{
    EXPECT_EQ(JoinWithSeparator("", "/", "x"), "x");
    EXPECT_EQ(JoinWithSeparator("a", "/", ""), "a");
    EXPECT_EQ(JoinWithSeparator("a", "/", "b"), "a/b");
    EXPECT_EQ(ConcatStrings("ab", "cd"), "abcd");
    EXPECT_EQ(ConcatStringAndCString("ab", nullptr), "ab");
    EXPECT_EQ(Trim("  a b \n", " \n"), "a b");
    EXPECT_EQ(Trim("xxxx", "x"), "");
    EXPECT_EQ(Trim("\tvalue\r\n"), "value");
    EXPECT_EQ(ToLowerAscii("AbC\xC3\x89"), "abc\xC3\x89");
}

// Every byte value, at every position of the eight-byte steps and in the tail, lowers as A-Z
// alone would.
TEST(Word, LowerCaseChangesOnlyAsciiCapitalsAtEveryPosition)
{
    core::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    // The leading Qs move the byte values through all eight offsets; the length, 256 + 2 * shift,
    // leaves tails of 0, 2, 4 or 6 bytes.
    for (size_t shift = 0; shift < 9; ++shift)
    {
        const core::string text = core::string(shift, 'Q') + all + core::string(shift, 'z');
        const core::string lower = ToLowerAscii(text);
        ASSERT_EQ(lower.size(), text.size());
        for (size_t i = 0; i < text.size(); ++i)
        {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const unsigned char expected = c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c;
            ASSERT_EQ(static_cast<unsigned char>(lower[i]), expected) << "byte " << int(c) << " at " << i;
        }
    }
}

TEST(Word, SplitStringWithAndWithoutLimit)
{
    EXPECT_EQ(Split("a,b,c", 0), (Pieces { "a", "b", "c" }));
    EXPECT_EQ(Split(",,a,,b,", 0), (Pieces { "a", "b" }));
    EXPECT_EQ(Split("a,b,c", 2), (Pieces { "a", "b,c" }));
    // The last allowed piece is the untouched rest: after "a" and one comma, ",b" keeps its own
    // comma.
    EXPECT_EQ(Split("a,,b", 2), (Pieces { "a", ",b" }));
    // Separators before a piece that is not the last are skipped, so they use up none of the
    // limit.
    EXPECT_EQ(Split(",,b,c", 2), (Pieces { "b", "c" }));
    EXPECT_EQ(Split("a,b,c,d", 3), (Pieces { "a", "b", "c,d" }));
    EXPECT_EQ(Split("a,", 2), (Pieces { "a" }));
    EXPECT_EQ(Split("a,b", 5), (Pieces { "a", "b" }));
    EXPECT_EQ(Split(",a,b", 1), (Pieces { ",a,b" }));
    EXPECT_EQ(Split("", 1), Pieces {});
    EXPECT_EQ(SplitByChar("x/y//z", 6, '/'), (Pieces { "x", "y", "z" }));
    EXPECT_EQ(SplitByChar("x/y//z", 3, '/'), (Pieces { "x", "y" }));
}

TEST(GUID, CreatesDistinctVersionFourUUIDs)
{
    std::set<std::string> seen;
    for (int i = 0; i < 16; ++i)
    {
        uint8_t guid[16];
        ASSERT_TRUE(CreateGUID(guid));
        EXPECT_EQ(guid[6] >> 4, 4);
        EXPECT_EQ(guid[8] & 0xC0, 0x80);
        // A GUID may hold zero bytes, so the length is given explicitly; insert reports false for
        // a duplicate.
        EXPECT_TRUE(seen.insert(std::string(reinterpret_cast<char*>(guid), 16)).second);
    }
}

TEST(DateTime, SplitsSecondsIntoHighAndLowWords)
{
    const DateTime none;
    EXPECT_EQ(none.highSeconds, 0u);
    EXPECT_EQ(none.lowSeconds, 0u);
    const DateTime t(0x0012345678ABCDEFull);
    // The value shifted down by 32 is 0x00123456, of which the low 16 bits, 0x3456, are kept.
    EXPECT_EQ(t.highSeconds, 0x3456u); // bits 48 and up are dropped
    EXPECT_EQ(t.lowSeconds, 0x78ABCDEFu);
}
